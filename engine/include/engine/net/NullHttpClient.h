#pragma once
// The HTTP client that never touches the network: headless runs and tests give it canned
// answers by URL and look at what was requested. It follows the same rules as the real one
// (schemes, the size cap, image decoding, callbacks once and only from poll(), cancel means no
// callback), so code tested against it behaves the same on the real client.

#include <map>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine {

class NullHttpClient final : public HttpClient {
 public:
  // The answer for a URL. A request matches a canned URL exactly or, failing that, with its
  // query string left out (so "a/b.json" answers "a/b.json?1700000000"). Requests that match
  // nothing fail as if offline (HttpError::connect_failed, status 0).
  void set_answer(std::string url, int status, std::string body);
  void clear_answers() { answers_.clear(); }

  // Every request made, oldest first, refused ones included.
  const std::vector<HttpRequest>& requests() const { return requests_; }
  void clear_requests() { requests_.clear(); }

  HttpHandle get(HttpRequest request, HttpCallback callback) override;
  bool cancel(HttpHandle handle) override;
  void cancel_all() override;
  bool is_pending(HttpHandle handle) const override;
  std::size_t pending_count() const override;
  void poll() override;

 private:
  struct Answer {
    int status = 200;
    std::string body;
  };
  struct Pending {
    HttpHandle handle;
    HttpCallback callback;
    HttpResponse response;
    bool cancelled = false;
  };

  HttpResponse answer(const HttpRequest& request) const;

  std::map<std::string, Answer> answers_;
  std::vector<HttpRequest> requests_;
  std::vector<Pending> pending_;
  std::uint64_t next_id_ = 1;
  bool polling_ = false;
};

}  // namespace engine
