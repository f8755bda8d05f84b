#include "engine/net/NullHttpClient.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/io/Log.h"
#include "net/ImageDecoding.h"

namespace engine {
namespace {

constexpr std::string_view kModule = "http";

std::string scheme_of(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return {};
  }
  return scheme;
}

}  // namespace

void NullHttpClient::set_answer(std::string url, int status, std::string body) {
  answers_[std::move(url)] = Answer{status, std::move(body)};
}

HttpResponse NullHttpClient::answer(const HttpRequest& request) const {
  HttpResponse r;
  r.url = request.url;
  const std::string scheme = scheme_of(request.url);
  if (scheme.empty()) {
    r.error = HttpError::bad_url;
    r.message = "not a URL";
    return r;
  }
  if (scheme != "http" && scheme != "https" && !(scheme == "file" && request.allow_file)) {
    r.error = HttpError::refused_scheme;
    r.message = scheme == "file" ? "file URLs are not allowed for this request"
                                 : "scheme '" + scheme + "' refused (only http and https)";
    return r;
  }
  auto it = answers_.find(request.url);
  if (it == answers_.end()) it = answers_.find(request.url.substr(0, request.url.find('?')));
  if (it == answers_.end()) {
    r.error = HttpError::connect_failed;
    r.message = "no network (null client)";
    return r;
  }
  const Answer& a = it->second;
  if (a.body.size() > request.max_bytes) {
    r.error = HttpError::too_large;
    r.message = "answer larger than " + std::to_string(request.max_bytes) + " bytes";
    return r;
  }
  r.status = a.status;
  if (request.body == HttpBody::text) {
    r.text = a.body;
  } else {
    r.bytes.assign(a.body.begin(), a.body.end());
    if (r.ok()) {
      std::string why;
      if (!detail::decode_http_image(r.bytes, request, r.image, why)) {
        r.error = HttpError::bad_image;
        r.message = "not an image: " + why;
        r.status = 0;
      }
    }
  }
  if (!r.ok() && r.message.empty()) r.message = "HTTP " + std::to_string(r.status);
  return r;
}

HttpHandle NullHttpClient::get(HttpRequest request, HttpCallback callback) {
  const HttpHandle handle{next_id_++};
  // Answered now, delivered at the next poll, so that callers see the same order of events as
  // with a real transfer.
  pending_.push_back({handle, std::move(callback), answer(request), false});
  requests_.push_back(std::move(request));
  return handle;
}

bool NullHttpClient::cancel(HttpHandle handle) {
  for (auto& p : pending_) {
    if (p.handle == handle && !p.cancelled) {
      p.cancelled = true;
      return true;
    }
  }
  return false;
}

void NullHttpClient::cancel_all() {
  for (auto& p : pending_) p.cancelled = true;
}

bool NullHttpClient::is_pending(HttpHandle handle) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const Pending& p) { return p.handle == handle && !p.cancelled; });
}

std::size_t NullHttpClient::pending_count() const {
  return static_cast<std::size_t>(
      std::count_if(pending_.begin(), pending_.end(), [](const Pending& p) { return !p.cancelled; }));
}

void NullHttpClient::poll() {
  if (polling_) return;
  polling_ = true;
  // Requests made by the callbacks below wait for the next poll, as with the real client.
  const std::size_t batch = pending_.size();
  for (std::size_t i = 0; i < batch; ++i) {
    if (pending_[i].cancelled) continue;
    pending_[i].cancelled = true;
    HttpCallback callback = std::move(pending_[i].callback);
    HttpResponse response = std::move(pending_[i].response);
    const std::string url = response.url;
    if (!response.ok()) log_warn(kModule, "GET " + url + ": " + response.message);
    try {
      callback(std::move(response));
    } catch (const std::exception& e) {
      log_error(kModule, "callback for " + url + " threw: " + e.what());
    } catch (...) {
      log_error(kModule, "callback for " + url + " threw");
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(batch));
  polling_ = false;
}

}  // namespace engine
