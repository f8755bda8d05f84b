// The browser's HTTP client: emscripten's fetch (XMLHttpRequest underneath), with the rules of
// the desktop client: http and https only, a timeout over the whole transfer, a cap on the size
// of the answer, callbacks only from poll().
//
// Pictures: PNG goes through the engine's own decoder, as on the desktop. JPEG from the network
// is handed to the browser's decoder (createImageBitmap), which is built for hostile input; the
// browser build's own JPEG reader only ever sees our bundled pictures.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <optional>

#include "engine/io/Log.h"
#include "engine/net/Http.h"
#include "image/ImageDecoder.h"
#include "net/ImageDecoding.h"

namespace engine {
namespace {

class FetchHttpClient;
FetchHttpClient* g_client = nullptr;  // for the browser's picture decoder to report back
// The fetch being closed: closing one in flight reports it failed from inside the close, which
// must not close it again.
emscripten_fetch_t* g_closing = nullptr;

bool is_jpeg(const std::vector<std::uint8_t>& b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// The scheme in lower case, or none when the text is no absolute URL with a host.
std::optional<std::string> scheme_of(const std::string& url) {
  const auto colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return std::nullopt;
    scheme += static_cast<char>(std::tolower(c));
  }
  const std::size_t host = colon + 3;
  if (host >= url.size() || url[host] == '/' || url[host] == '?' || url[host] == '#') return std::nullopt;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return std::nullopt;
  return scheme;
}

}  // namespace
}  // namespace engine

// clang-format off
EM_JS(void, felt_fetch_decode_picture, (unsigned id, const std::uint8_t* bytes, int size, int max_side, double max_pixels), {
  const done = function(w, h, pixels) {
    let ptr = 0;
    if (pixels) {
      ptr = _malloc(pixels.length);
      HEAPU8.set(pixels, ptr);
    }
    _felt_fetch_picture_decoded(id, w, h, ptr);
  };
  if (typeof createImageBitmap !== "function" || typeof OffscreenCanvas !== "function") {
    setTimeout(function() { done(0, 0, null); }, 0);
    return;
  }
  const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: "image/jpeg"});
  createImageBitmap(blob, {premultiplyAlpha: "none", colorSpaceConversion: "none"}).then(function(bitmap) {
    const w = bitmap.width, h = bitmap.height;
    if (w < 1 || h < 1 || w > max_side || h > max_side || w * h > max_pixels) { bitmap.close(); done(0, 0, null); return; }
    const canvas = new OffscreenCanvas(w, h);
    const g = canvas.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    bitmap.close();
    done(w, h, g.getImageData(0, 0, w, h).data);
  }).catch(function() { done(0, 0, null); });
});
// Closing a fetch frees it but leaves its request running, whose later events would write into
// the freed memory: the request is stopped first and its handlers taken away.
EM_JS(void, felt_fetch_abort, (unsigned id), {
  const xhr = Fetch.xhrs[id - 1];
  if (!xhr) return;
  xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
  try { xhr.abort(); } catch (e) {}
});
// clang-format on

namespace engine {
namespace {

void close_fetch(emscripten_fetch_t* f) {
  if (!f || f == g_closing) return;
  felt_fetch_abort(f->id);
  g_closing = f;
  emscripten_fetch_close(f);
  g_closing = nullptr;
}

class FetchHttpClient final : public HttpClient {
 public:
  FetchHttpClient() { g_client = this; }
  ~FetchHttpClient() override {
    cancel_all();
    if (g_client == this) g_client = nullptr;
  }

  HttpHandle get(HttpRequest request, HttpCallback callback) override {
    const HttpHandle handle{next_id_++};
    Transfer& t = transfers_[handle.id];
    t.request = std::move(request);
    t.callback = std::move(callback);
    t.response.url = t.request.url;

    const std::optional<std::string> scheme = scheme_of(t.request.url);
    if (!scheme) {
      finish(t, HttpError::bad_url, "not a URL");
    } else if (*scheme != "http" && *scheme != "https") {
      // file:// has no meaning for a page: the browser would refuse it anyway.
      finish(t, HttpError::refused_scheme, "only http and https addresses are fetched");
    } else {
      emscripten_fetch_attr_t attr;
      emscripten_fetch_attr_init(&attr);
      std::strcpy(attr.requestMethod, "GET");
      attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
      attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, t.request.timeout_seconds * 1000));
      attr.userData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle.id));
      attr.onsuccess = &FetchHttpClient::on_done;
      attr.onerror = &FetchHttpClient::on_done;
      attr.onprogress = &FetchHttpClient::on_progress;
      t.deadline_ms = emscripten_get_now() + t.request.timeout_seconds * 1000;
      t.fetch = emscripten_fetch(&attr, t.request.url.c_str());
      if (!t.fetch) finish(t, HttpError::connect_failed, "the browser refused the request");
    }
    return handle;
  }

  bool cancel(HttpHandle handle) override {
    auto it = transfers_.find(handle.id);
    if (it == transfers_.end()) return false;
    close(it->second);
    transfers_.erase(it);
    return true;
  }

  void cancel_all() override {
    for (auto& [id, t] : transfers_) close(t);
    transfers_.clear();
  }

  bool is_pending(HttpHandle handle) const override { return transfers_.count(handle.id) != 0; }
  std::size_t pending_count() const override { return transfers_.size(); }

  void poll() override {
    const double now = emscripten_get_now();
    std::vector<std::uint64_t> due;
    for (auto& [id, t] : transfers_) {
      if (!t.finished && !t.decoding && now > t.deadline_ms) {
        close(t);
        finish(t, HttpError::timed_out, "timed out");
      }
      if (t.finished) due.push_back(id);
    }
    for (std::uint64_t id : due) {
      auto it = transfers_.find(id);
      if (it == transfers_.end()) continue;  // cancelled by an earlier callback
      HttpCallback cb = std::move(it->second.callback);
      HttpResponse r = std::move(it->second.response);
      transfers_.erase(it);
      try {
        if (cb) cb(std::move(r));
      } catch (const std::exception& e) {
        log_warn("http", std::string("a request's callback threw: ") + e.what());
      } catch (...) {
        log_warn("http", "a request's callback threw");
      }
    }
  }

  void picture_decoded(unsigned id, int w, int h, std::uint8_t* pixels) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;  // cancelled meanwhile
    Transfer& t = it->second;
    t.decoding = false;
    if (!pixels) {
      finish(t, HttpError::bad_image, "the answer is no picture we can show");
      return;
    }
    t.response.image.width = w;
    t.response.image.height = h;
    t.response.image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    t.finished = true;
  }

 private:
  struct Transfer {
    HttpRequest request;
    HttpCallback callback;
    HttpResponse response;
    emscripten_fetch_t* fetch = nullptr;
    double deadline_ms = 0;
    bool finished = false;
    bool decoding = false;
  };

  static Transfer* transfer_of(emscripten_fetch_t* f) {
    if (!g_client) return nullptr;
    auto it = g_client->transfers_.find(reinterpret_cast<std::uintptr_t>(f->userData));
    return it == g_client->transfers_.end() || it->second.fetch != f ? nullptr : &it->second;
  }

  static void on_progress(emscripten_fetch_t* f) {
    if (f == g_closing) return;
    Transfer* t = transfer_of(f);
    if (!t) return;
    const std::uint64_t seen = std::max<std::uint64_t>(f->totalBytes, f->dataOffset + f->numBytes);
    if (seen > t->request.max_bytes) {
      close(*t);
      finish(*t, HttpError::too_large, "answer too large");
    }
  }

  static void on_done(emscripten_fetch_t* f) {
    if (f == g_closing) return;
    Transfer* t = transfer_of(f);
    if (!t) {
      close_fetch(f);
      return;
    }
    t->fetch = nullptr;
    HttpResponse& r = t->response;
    if (f->status == 0) {
      close_fetch(f);
      // The browser's own timeout runs on the same clock as ours and may end the request first.
      if (emscripten_get_now() >= t->deadline_ms - 1)
        finish(*t, HttpError::timed_out, "timed out");
      else
        finish(*t, HttpError::connect_failed, "the server could not be reached");
      return;
    }
    if (f->numBytes > t->request.max_bytes) {
      close_fetch(f);
      finish(*t, HttpError::too_large, "answer too large");
      return;
    }
    r.status = f->status;
    const bool ok = r.status >= 200 && r.status <= 299;
    if (t->request.body == HttpBody::text || !ok) {
      r.text.assign(f->data, static_cast<std::size_t>(f->numBytes));
      if (!ok) r.message = "HTTP status " + std::to_string(r.status);
      close_fetch(f);
      t->finished = true;
      return;
    }
    r.bytes.assign(reinterpret_cast<const std::uint8_t*>(f->data),
                   reinterpret_cast<const std::uint8_t*>(f->data) + f->numBytes);
    const auto id = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(f->userData));
    close_fetch(f);  // f is gone from here on
    if (is_jpeg(r.bytes)) {
      // The browser decodes it, but the size its header claims is judged here first.
      const detail::PictureLimits limits{t->request.max_image_side, t->request.max_image_pixels};
      int w = 0, h = 0;
      std::string error;
      if (detail::picture_header_size(r.bytes, w, h) && !detail::picture_size_ok(w, h, limits, error)) {
        finish(*t, HttpError::bad_image, error);
        return;
      }
      t->decoding = true;
      felt_fetch_decode_picture(id, r.bytes.data(), static_cast<int>(r.bytes.size()),
                                std::min(limits.max_side, detail::kMaxImageSide),
                                static_cast<double>(limits.max_pixels));
      return;
    }
    std::string error;
    if (!detail::decode_http_image(r.bytes, t->request, r.image, error)) {
      finish(*t, HttpError::bad_image, error);
      return;
    }
    t->finished = true;
  }

  static void close(Transfer& t) {
    emscripten_fetch_t* f = t.fetch;
    t.fetch = nullptr;
    close_fetch(f);
  }

  static void finish(Transfer& t, HttpError error, std::string message) {
    t.response.status = 0;
    t.response.error = error;
    t.response.message = std::move(message);
    t.response.image = {};
    t.finished = true;
    t.decoding = false;
  }

  std::map<std::uint64_t, Transfer> transfers_;
  std::uint64_t next_id_ = 1;
};

}  // namespace

std::unique_ptr<HttpClient> create_http_client() {
  return std::make_unique<FetchHttpClient>();
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void felt_fetch_picture_decoded(unsigned id, int w, int h,
                                                                std::uint8_t* pixels) {
  if (engine::g_client) engine::g_client->picture_decoded(id, w, h, pixels);
  std::free(pixels);
}
