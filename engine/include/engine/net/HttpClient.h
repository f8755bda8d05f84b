#pragma once
// HTTP GET with text or image answers, behind one interface:
//   curl   libcurl's multi interface (desktop, phones);
//   (later a fetch backend for the browser).
//
// Nothing blocks and no callback runs on another thread: requests advance, and their callbacks
// run, inside poll(), which the application calls once per frame on the main thread.
//
// Every request that is not cancelled calls its callback exactly once, from poll() (never from
// inside get(), even when the request is refused at once). Cancelling, or destroying the client,
// means no callback at all. A callback may start and cancel requests; it must not destroy the
// client that calls it (engine::close_http() from a callback is fine). An exception thrown by a
// callback is logged and goes no further.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HttpBody { text, image };

struct HttpRequest {
  std::string url;
  HttpBody body = HttpBody::text;
  double timeout_seconds = 10;              // the whole transfer, connecting included
  std::size_t max_bytes = 8 * 1024 * 1024;  // a longer answer is aborted and reported
  bool allow_file = false;                  // file:// URLs; http and https always work
  // HttpBody::image: the largest picture taken, by the size its header claims; a larger one is
  // refused as bad_image before it is decoded. Nothing over 8192 on a side is ever decoded.
  int max_image_side = 8192;
  std::size_t max_image_pixels = std::size_t{8192} * 8192;
};

enum class HttpError {
  none,
  bad_url,         // not a URL at all
  refused_scheme,  // neither http nor https (nor file with allow_file)
  timed_out,
  too_large,        // the answer passed max_bytes
  connect_failed,   // name lookup, connection or TLS failed
  transfer_failed,  // the connection broke off or the answer was malformed
  bad_image,        // HttpBody::image, but the bytes are no image we can decode
};

// A short phrase for messages: "timed out", "answer too large", ...
std::string_view describe(HttpError error);

// A downloaded picture: 8-bit RGBA, rows from the top, not premultiplied.
struct HttpImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

struct HttpResponse {
  std::string url;  // as requested
  // The HTTP status of the answer (after redirects). 0 whenever error != none: a refused,
  // unreachable, timed-out, cut-off or undecodable answer has no status worth acting on.
  // file:// URLs answer 200, or 404 when the file is missing.
  int status = 0;
  HttpError error = HttpError::none;
  std::string message;  // one line for people when error != none or the status is not 2xx

  // HttpBody::text: the body as received (also for error statuses, which often explain).
  std::string text;
  // HttpBody::image: the received bytes and their decoding (only when ok()).
  std::vector<std::uint8_t> bytes;
  HttpImage image;

  // Transfer complete, a 2xx status, and for images a decoded picture.
  bool ok() const { return error == HttpError::none && status >= 200 && status <= 299; }
};

using HttpCallback = std::function<void(HttpResponse response)>;

// Names a request; the default value names none. Ids are never reused within one client.
struct HttpHandle {
  std::uint64_t id = 0;

  explicit operator bool() const { return id != 0; }
  bool operator==(const HttpHandle&) const = default;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a request; returns at once. The callback runs later from poll().
  virtual HttpHandle get(HttpRequest request, HttpCallback callback) = 0;
  // Stops the request and drops its callback. True when it was still pending (its callback had
  // not run yet); false for an unknown, finished or already cancelled request.
  virtual bool cancel(HttpHandle handle) = 0;
  virtual void cancel_all() = 0;
  virtual bool is_pending(HttpHandle handle) const = 0;
  virtual std::size_t pending_count() const = 0;

  // Advances every transfer without waiting and runs the callbacks of those that finished.
  // Callbacks may start or cancel requests.
  virtual void poll() = 0;
};

}  // namespace engine
