/*
 * Serves canned replies over loopback sockets. The constructor binds a port and starts
 * accept_loop, which hands each connection to a worker thread; serve then reads one request head,
 * records its path, finds the route and writes one response. mutex_ guards the request and worker
 * lists, while routes_ is read without it because it does not change after construction. stopping_
 * ends the loops and wake_ cuts reply delays short.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace felt_test {
namespace {

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

// send may take only part of the data, so the loop advances until nothing is left. MSG_NOSIGNAL
// turns a closed connection into an error return instead of a SIGPIPE, which would end the test
// process.
bool send_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;  // the client went away (aborted, timed out): fine for these tests
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TestServer::TestServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listen_fd_ < 0) throw std::runtime_error("test server: socket failed");
  int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // any free port
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 16) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error("test server: bind/listen on 127.0.0.1 failed");
  }
  // Port 0 let the system choose, so the real number is read back here for port() and url().
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started in the body, not in the initializer list, because acceptor_ is declared before mutex_,
  // wake_ and workers_, which the thread uses.
  acceptor_ = std::thread([this] { accept_loop(); });
}

TestServer::~TestServer() {
  stop();
}

std::string TestServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TestServer::stop() {
  // exchange lets only the first caller go on, so after an explicit stop() the destructor returns
  // here and nothing is joined or closed twice.
  if (stopping_.exchange(true)) return;
  wake_.notify_all();
  if (acceptor_.joinable()) acceptor_.join();
  // With the acceptor joined, no new worker can appear. The list is swapped out so that the joins
  // run without mutex_, which a worker may still need to finish serve.
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& w : workers) w.join();
  ::close(listen_fd_);
}

// True means the whole delay passed, false that the server is stopping. wait_for returns the
// predicate's value, hence the negation, and releases mutex_ while it waits.
bool TestServer::wait_or_stop(int ms) {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void TestServer::accept_loop() {
  while (!stopping_) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The 20 ms timeout makes the loop look at stopping_ regularly; a blocking accept would keep
    // stop() waiting for another client.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // Finished threads stay in workers_ until stop() joins them. Closing fd here covers every
    // early return in serve.
    workers_.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

void TestServer::serve(int fd) {
  // Read the request head (bounded in size and time).
  std::string head;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The size is tested before each read, so head can grow to 16383 + 2048 bytes at most.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
    if (stopping_ || std::chrono::steady_clock::now() > deadline) return;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    char buffer[2048];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  // "GET /path HTTP/1.1"
  const auto first_space = head.find(' ');
  // In "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, which gives the 6 characters "/a?x=1".
  // Without a first space, npos + 1 wraps to 0 and this search fails as well.
  const auto second_space = head.find(' ', first_space + 1);
  if (first_space == std::string::npos || second_space == std::string::npos) return;
  const std::string path = head.substr(first_space + 1, second_space - first_space - 1);
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(path);
  }
  // Requests are recorded with their query but matched without it. If there is no '?', find gives
  // npos and substr keeps the whole path.
  const std::string route = path.substr(0, path.find('?'));
  Reply reply;
  if (auto it = routes_.find(route); it != routes_.end()) {
    reply = it->second;
  } else {
    reply.status = 404;
    reply.body = "no route " + route;
  }
  if (reply.delay_ms > 0 && !wait_or_stop(reply.delay_ms)) return;
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
  out += "Content-Type: " + reply.content_type + "\r\n";
  if (!reply.location.empty()) out += "Location: " + reply.location + "\r\n";
  if (reply.send_length) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  if (!send_all(fd, out.data(), out.size())) return;
  // Large bodies go out in pieces so that a client that gives up stops the loop early.
  const std::size_t piece = 16384;
  // min trims the last piece: a body of 40000 bytes goes out as 16384, 16384 and 7232.
  for (std::size_t at = 0; at < reply.body.size() && !stopping_; at += piece) {
    if (!send_all(fd, reply.body.data() + at, std::min(piece, reply.body.size() - at))) return;
  }
  ::shutdown(fd, SHUT_WR);
}

}  // namespace felt_test
