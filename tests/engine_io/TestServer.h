#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the HTTP client tests: one thread accepts, one thread
// per connection answers from the routes the test gives. Every wait is bounded and stop()
// interrupts slow answers, so a failing test cannot hang.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace felt_test {

struct Reply {
  int status = 200;
  std::string content_type = "text/plain";
  std::string body;
  std::string location;     // sent as Location when not empty
  int delay_ms = 0;         // before the status line
  bool send_length = true;  // false: no Content-Length, the body ends when the connection does
};

class TestServer {
 public:
  explicit TestServer(std::map<std::string, Reply> routes);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const;
  // Request paths seen so far, in order.
  std::vector<std::string> requests() const;
  void stop();

 private:
  void accept_loop();
  void serve(int fd);
  bool wait_or_stop(int ms);

  std::map<std::string, Reply> routes_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::thread> workers_;
  std::vector<std::string> requests_;
};

}  // namespace felt_test
