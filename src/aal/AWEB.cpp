#include "aal/AWEB.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <utility>

#include "aal/AGL_Image.h"
#include "aal/AHB.h"
#include "alib/ATween.h"
#include "alib/Console.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/net/Http.h"

namespace aal {
namespace {

AWEB g_instance;

std::string lowerScheme(const std::string& url) {
  auto colon = url.find("://");
  if (colon == std::string::npos) return {};
  std::string s = url.substr(0, colon);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool isPicture(const std::string& url) {
  return url.find(".png") != std::string::npos || url.find(".jpg") != std::string::npos;
}

// A ".." path segment, also written with percent escapes.
bool climbsOut(std::string path) {
  std::string lower;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && path[i + 1] == '2' &&
        (path[i + 2] == 'e' || path[i + 2] == 'E')) {
      lower += '.';
      i += 2;
    } else {
      lower += path[i] == '\\' ? '/' : path[i];
    }
  }
  size_t start = 0;
  while (start <= lower.size()) {
    size_t end = lower.find_first_of("/?#", start);
    std::string seg = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (seg == "..") return true;
    if (end == std::string::npos || lower[end] != '/') break;
    start = end + 1;
  }
  return false;
}

// The pixels move into the texture cache: a preview can be megabytes.
std::shared_ptr<AGL_Image> pictureNode(engine::HttpResponse& r) {
  engine::Image image;
  image.width = r.image.width;
  image.height = r.image.height;
  image.rgba = std::move(r.image.rgba);
  auto texture = engine::TextureCache::instance().add_image("web:" + r.url, std::move(image));
  if (!texture) return nullptr;
  auto node = std::make_shared<AGL_Image>("", engine::Sprite::create_with_texture(texture));
  node->_myW = r.image.width;
  node->_myH = r.image.height;
  return node;
}

}  // namespace

AWEB* AWEB::ins = &g_instance;

std::string AWEB::bustUrl(const std::string& url, long long seconds) {
  return url + (url.find('?') != std::string::npos ? "&" : "?") + std::to_string(seconds);
}

bool AWEB::isAllowed(const std::string& url, Origin origin) {
  std::string scheme = lowerScheme(url);
  if (scheme == "http" || scheme == "https") return true;
  return scheme == "file" && origin == Origin::host;
}

AWEB::Resolved AWEB::resolveContentUrl(const std::string& raw) {
  Resolved r;
  r.url = AHB::ins->convertUrlVar(raw);
  bool hostBase = raw.rfind("$webHost", 0) == 0 || raw.rfind("$cdnHost", 0) == 0;
  // The base must end where the variable does: "$webHost-private/x" names a sibling of the
  // content, not a place below it.
  const std::string rest = hostBase ? raw.substr(8) : "";
  const bool below = rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#';
  if (hostBase && below && !climbsOut(rest)) r.origin = Origin::host;
  return r;
}

engine::HttpHandle AWEB::download(const std::string& url, Callback callback, bool bust, Origin origin,
                                  Limits limits) {
  const bool picture = isPicture(url);
  long long now = clock ? clock() : static_cast<long long>(std::time(nullptr));
  engine::HttpRequest request;
  request.url = bust ? bustUrl(url, now) : url;
  request.body = picture ? engine::HttpBody::image : engine::HttpBody::text;
  request.timeout_seconds = limits.timeoutSeconds;
  request.max_bytes = limits.maxBytes;
  request.max_image_side = limits.maxImageSide;
  request.max_image_pixels = limits.maxImagePixels;
  const bool allowed = isAllowed(url, origin);
  request.allow_file = allowed && origin == Origin::host;
  if (!allowed) {
    alib::console("AWEB: refused address " + url + " (downloaded addresses may only be http or https)");
    // The engine refuses it as well and answers through poll, so the callback still runs once.
    request.url = "refused:" + request.url;
  }
  if (!engine::is_http_open()) {
    alib::console("AWEB: no HTTP client is open; " + url + " fails");
    // Still never from inside download: the caller may not be ready for its answer yet.
    alib::ATween::newTimer(1, [cb = std::move(callback)] { cb(0, std::monostate{}); })->retain();
    return {};
  }
  auto once = std::make_shared<Callback>(std::move(callback));
  return engine::http().get(std::move(request), [once, picture](engine::HttpResponse r) {
    if (!*once) return;
    Callback cb = std::move(*once);
    *once = nullptr;
    if (r.ok()) {
      if (picture) {
        if (auto node = pictureNode(r)) {
          cb(200, node);
          return;
        }
        cb(0, std::monostate{});
        return;
      }
      cb(200, std::move(r.text));
      return;
    }
    // A refused picture says why (too large, or what is broken in it).
    if (r.error == engine::HttpError::bad_image && !r.message.empty())
      alib::console("AWEB: " + r.url + " failed (" + r.message + ")");
    else if (r.error != engine::HttpError::none)
      alib::console("AWEB: " + r.url + " failed (" + std::string(engine::describe(r.error)) + ")");
    cb(r.status, std::monostate{});
  });
}

}  // namespace aal
