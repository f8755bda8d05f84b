#include "net/curl/CurlHttpClient.h"
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Log.h"
#include "net/ImageDecoding.h"

namespace engine {
namespace {

constexpr std::string_view kModule = "http";
constexpr long kMaxRedirects = 5;

std::string lowercase(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string format_seconds(double seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g s", seconds);
  return buffer;
}

// URL checks before anything goes out: the scheme decides what the request may touch, so it is
// read with curl's own parser (the one that will do the transfer) rather than guessed.
struct ParsedUrl {
  bool valid = false;
  std::string scheme;   // lower case
  std::string for_log;  // the URL without any user name or password
};

ParsedUrl parse_url(const std::string& url) {
  ParsedUrl parsed;
  if (url.empty() || url.find_first_of(" \t\r\n") != std::string::npos) return parsed;
  CURLU* u = curl_url();
  if (!u) return parsed;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
      parsed.valid = true;
      parsed.scheme = lowercase(scheme);
    }
    curl_free(scheme);
    curl_url_set(u, CURLUPART_USER, nullptr, 0);
    curl_url_set(u, CURLUPART_PASSWORD, nullptr, 0);
    char* clean = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &clean, 0) == CURLUE_OK && clean) parsed.for_log = clean;
    curl_free(clean);
  }
  curl_url_cleanup(u);
  if (parsed.for_log.empty()) parsed.for_log = url.substr(0, 200);
  return parsed;
}

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient() {
    init_curl_once();
    multi_ = curl_multi_init();
    if (!multi_) log_error(kModule, "cannot create the transfer handle; every request will fail");
  }

  ~CurlHttpClient() override {
    cancel_all();
    if (multi_) curl_multi_cleanup(multi_);
  }

  HttpHandle get(HttpRequest request, HttpCallback callback) override {
    assert(callback && "HttpClient::get without a callback: pass one (it may ignore the answer)");
    auto transfer = std::make_unique<Transfer>();
    transfer->handle = HttpHandle{next_id_++};
    transfer->parsed = parse_url(request.url);
    transfer->request = std::move(request);
    transfer->callback = std::move(callback);
    Transfer& t = *transfer;
    transfers_.emplace(t.handle.id, std::move(transfer));
    if (auto refusal = check_request(t)) {
      fail_early(t, refusal->first, std::move(refusal->second));
    } else if (!start(t)) {
      fail_early(t, HttpError::transfer_failed, "cannot start the transfer");
    }
    return t.handle;
  }

  bool cancel(HttpHandle handle) override {
    if (auto it = transfers_.find(handle.id); it != transfers_.end()) {
      stop(*it->second);
      transfers_.erase(it);
      return true;
    }
    for (auto& t : delivering_) {
      if (t->handle == handle && !t->delivered) {
        t->delivered = true;  // its callback is skipped
        return true;
      }
    }
    return false;
  }

  void cancel_all() override {
    for (auto& [id, t] : transfers_) stop(*t);
    transfers_.clear();
    for (auto& t : delivering_) t->delivered = true;
  }

  bool is_pending(HttpHandle handle) const override {
    if (transfers_.count(handle.id)) return true;
    return std::any_of(delivering_.begin(), delivering_.end(),
                       [&](const auto& t) { return t->handle == handle && !t->delivered; });
  }

  std::size_t pending_count() const override {
    return transfers_.size() +
           static_cast<std::size_t>(std::count_if(delivering_.begin(), delivering_.end(),
                                                  [](const auto& t) { return !t->delivered; }));
  }

  void poll() override {
    // A callback that polls again would deliver out of order; the outer poll finishes the batch.
    if (polling_) return;
    polling_ = true;
    collect_finished();
    // Callbacks may start or cancel requests: new ones go into transfers_ and wait for the next
    // poll; a cancel of one in this batch marks it delivered.
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
      Transfer& t = *delivering_[i];
      if (t.delivered) continue;
      t.delivered = true;
      HttpCallback callback = std::move(t.callback);
      // The game's code must not unwind through the frame loop, nor leave this batch half done.
      try {
        callback(std::move(t.response));
      } catch (const std::exception& e) {
        log_error(kModule, "callback for " + t.parsed.for_log + " threw: " + e.what());
      } catch (...) {
        log_error(kModule, "callback for " + t.parsed.for_log + " threw");
      }
    }
    delivering_.clear();
    polling_ = false;
  }

 private:
  struct Transfer {
    HttpHandle handle;
    HttpRequest request;
    HttpCallback callback;
    ParsedUrl parsed;
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    bool too_large = false;
    bool finished_early = false;
    bool delivered = false;
    HttpResponse response;
    char error_text[CURL_ERROR_SIZE] = {};
  };

  static std::size_t on_write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n > t.request.max_bytes - std::min(t.request.max_bytes, t.body.size())) {
      t.too_large = true;
      return 0;  // anything but n aborts the transfer
    }
    t.body.insert(t.body.end(), data, data + n);
    return n;
  }

  std::optional<std::pair<HttpError, std::string>> check_request(const Transfer& t) const {
    if (!multi_) return std::pair{HttpError::transfer_failed, std::string("no transfer handle")};
    if (!t.parsed.valid) return std::pair{HttpError::bad_url, std::string("not a URL")};
    const std::string& scheme = t.parsed.scheme;
    if (scheme == "http" || scheme == "https") return std::nullopt;
    if (scheme == "file") {
      if (t.request.allow_file) return std::nullopt;
      return std::pair{HttpError::refused_scheme, std::string("file URLs are not allowed for this request")};
    }
    return std::pair{HttpError::refused_scheme, "scheme '" + scheme + "' refused (only http and https)"};
  }

  bool start(Transfer& t) {
    CURL* easy = curl_easy_init();
    if (!easy) return false;
    t.easy = easy;
    const double seconds = t.request.timeout_seconds > 0 ? t.request.timeout_seconds : 0.001;
    const long timeout_ms = static_cast<long>(std::min(std::ceil(seconds * 1000.0), 86400000.0));
    curl_easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
    // Checked above already; set again so that nothing inside curl can widen it, and so that
    // a server can never redirect us to a file or any other scheme.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, t.parsed.scheme == "file" ? "file" : "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Felt");
    const auto max_size =
        std::min<std::uintmax_t>(t.request.max_bytes, std::numeric_limits<curl_off_t>::max());
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_size));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttpClient::on_write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error_text);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      curl_easy_cleanup(easy);
      t.easy = nullptr;
      return false;
    }
    return true;
  }

  void stop(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  void fail_early(Transfer& t, HttpError error, std::string message) {
    stop(t);
    t.finished_early = true;
    t.response.url = t.request.url;
    t.response.error = error;
    t.response.message = std::move(message);
  }

  // Moves every finished transfer, in the order they finished, into delivering_.
  void collect_finished() {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
      if (it->second->finished_early) {
        log_result(*it->second);
        delivering_.push_back(std::move(it->second));
        it = transfers_.erase(it);
      } else {
        ++it;
      }
    }
    if (!multi_ || transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      auto it = raw ? transfers_.find(raw->handle.id) : transfers_.end();
      if (it == transfers_.end()) continue;
      Transfer& t = *it->second;
      finish(t, msg->data.result);
      stop(t);
      log_result(t);
      delivering_.push_back(std::move(it->second));
      transfers_.erase(it);
    }
  }

  void finish(Transfer& t, CURLcode code) {
    HttpResponse& r = t.response;
    r.url = t.request.url;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const bool is_file = t.parsed.scheme == "file";
    switch (code) {
      case CURLE_OK:
        // Files have no status line; give them the ones a server would.
        r.status = is_file ? 200 : static_cast<int>(status);
        break;
      case CURLE_FILE_COULDNT_READ_FILE:
        r.status = 404;
        r.message = "file not found";
        break;
      case CURLE_OPERATION_TIMEDOUT:
        r.error = HttpError::timed_out;
        r.message = "timed out after " + format_seconds(t.request.timeout_seconds);
        break;
      case CURLE_FILESIZE_EXCEEDED:
        r.error = HttpError::too_large;
        break;
      case CURLE_WRITE_ERROR:
        r.error = t.too_large ? HttpError::too_large : HttpError::transfer_failed;
        break;
      case CURLE_UNSUPPORTED_PROTOCOL:
        r.error = HttpError::refused_scheme;
        r.message = "redirected to a scheme other than http or https";
        break;
      case CURLE_URL_MALFORMAT:
        r.error = HttpError::bad_url;
        break;
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_CONNECT:
      case CURLE_SSL_CONNECT_ERROR:
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CERTPROBLEM:
      case CURLE_SSL_CIPHER:
      case CURLE_SSL_CACERT_BADFILE:
        r.error = HttpError::connect_failed;
        break;
      default:
        r.error = HttpError::transfer_failed;
        break;
    }
    if (r.error == HttpError::too_large) {
      r.message = "answer larger than " + std::to_string(t.request.max_bytes) + " bytes";
    }
    if (r.error != HttpError::none) {
      // A broken transfer has no answer to speak of, whatever status line came first: callers
      // that test the status alone must not take a cut-off body for a success.
      r.status = 0;
      if (r.message.empty()) r.message = t.error_text[0] ? t.error_text : curl_easy_strerror(code);
      t.body.clear();
      return;
    }
    if (t.request.body == HttpBody::text) {
      r.text.assign(t.body.begin(), t.body.end());
      t.body.clear();
    } else {
      r.bytes = std::move(t.body);
      if (r.ok()) {
        std::string why;
        if (!detail::decode_http_image(r.bytes, t.request, r.image, why)) {
          r.error = HttpError::bad_image;
          r.message = "not an image: " + why;
          r.status = 0;
        }
      }
    }
    if (r.message.empty() && !r.ok()) r.message = "HTTP " + std::to_string(r.status);
  }

  void log_result(const Transfer& t) const {
    if (t.response.ok()) return;
    std::string line = "GET " + t.parsed.for_log + ": " + t.response.message;
    log_warn(kModule, line);
  }

  CURLM* multi_ = nullptr;
  std::uint64_t next_id_ = 1;
  // Keyed by id, so that transfers that fail at once are delivered in the order they were made.
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  std::vector<std::unique_ptr<Transfer>> delivering_;
  bool polling_ = false;
};

}  // namespace

std::unique_ptr<HttpClient> create_curl_http_client() {
  return std::make_unique<CurlHttpClient>();
}

}  // namespace engine

namespace engine {

// The desktop's client.
std::unique_ptr<HttpClient> create_http_client() {
  return create_curl_http_client();
}

}  // namespace engine
