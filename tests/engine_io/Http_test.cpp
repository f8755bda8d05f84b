#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "TestSupport.h"

namespace {

using engine::HttpBody;
using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;
using felt_test::LogCapture;
using felt_test::Reply;
using felt_test::TempDir;
using felt_test::TestServer;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> ball_rgba() {
  return {255, 255, 255, 255, 200, 0, 0, 255, 0, 0, 0, 0, 10, 20, 30, 40};  // 2 x 2
}

std::string as_string(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

std::string file_url(const std::filesystem::path& path) {
  return "file://" + path.string();
}

class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loopback requests must not wander off to a proxy configured for the machine.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  }

  HttpTest() : server_(routes()) {}

  static Reply reply(std::string body, int status = 200) {
    Reply r;
    r.body = std::move(body);
    r.status = status;
    return r;
  }

  static std::map<std::string, Reply> routes() {
    std::map<std::string, Reply> routes;
    routes["/hello"] = reply("hello, table");
    routes["/ball.png"] = reply(as_string(felt_test::make_png(2, 2, ball_rgba())));
    routes["/ball.png"].content_type = "image/png";
    routes["/fake.png"] = reply("hello");
    routes["/fake.png"].content_type = "image/png";
    routes["/missing"] = reply("no such level", 404);
    routes["/slow"] = reply("late");
    routes["/slow"].delay_ms = 3000;
    routes["/big"] = reply(std::string(100 * 1024, 'x'));
    routes["/big-stream"] = reply(std::string(100 * 1024, 'x'));
    routes["/big-stream"].send_length = false;
    routes["/exact"] = reply(std::string(16 * 1024, 'x'));
    routes["/moved"] = reply("", 302);
    routes["/moved"].location = "/hello";
    return routes;
  }

  void SetUp() override { client_ = engine::create_http_client(); }

  // Polls like a frame loop until `done` or a deadline; returns false on the deadline.
  template <class Done>
  bool poll_until(Done done, int max_ms = 5000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(max_ms);
    while (!done()) {
      if (Clock::now() > deadline) return false;
      client_->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  void poll_for(int ms) {
    poll_until([] { return false; }, ms);
  }

  // One request, polled to its single callback.
  HttpResponse fetch(HttpRequest request) {
    int calls = 0;
    HttpResponse got;
    client_->get(std::move(request), [&](HttpResponse r) {
      ++calls;
      got = std::move(r);
    });
    EXPECT_EQ(calls, 0) << "callbacks come from poll(), never from get()";
    EXPECT_TRUE(poll_until([&] { return calls > 0; }));
    poll_for(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client_->pending_count(), 0u);
    return got;
  }

  TempDir dir_;
  TestServer server_;
  std::unique_ptr<engine::HttpClient> client_;
};

TEST_F(HttpTest, AnswersFromTheLocalServer) {
  const struct Case {
    const char* name;
    std::string path;
    HttpBody body = HttpBody::text;
    double timeout = 10;
    std::size_t max_bytes = 8 * 1024 * 1024;
    int status;
    HttpError error;
    std::string text;
  } cases[] = {
      {"text", "/hello", HttpBody::text, 10, 8 << 20, 200, HttpError::none, "hello, table"},
      {"not found keeps the body", "/missing", HttpBody::text, 10, 8 << 20, 404, HttpError::none,
       "no such level"},
      {"redirect followed", "/moved", HttpBody::text, 10, 8 << 20, 200, HttpError::none, "hello, table"},
      {"slower than the timeout", "/slow", HttpBody::text, 0.3, 8 << 20, 0, HttpError::timed_out, ""},
      {"oversized, announced", "/big", HttpBody::text, 10, 16 * 1024, 0, HttpError::too_large, ""},
      {"oversized, streamed", "/big-stream", HttpBody::text, 10, 16 * 1024, 0, HttpError::too_large, ""},
      {"exactly at the cap", "/exact", HttpBody::text, 10, 16 * 1024, 200, HttpError::none,
       std::string(16 * 1024, 'x')},
      {"image that is none", "/fake.png", HttpBody::image, 10, 8 << 20, 0, HttpError::bad_image, ""},
      {"image not found", "/missing", HttpBody::image, 10, 8 << 20, 404, HttpError::none, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const auto started = Clock::now();
    HttpResponse r = fetch(
        {.url = server_.url(c.path), .body = c.body, .timeout_seconds = c.timeout, .max_bytes = c.max_bytes});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.error, c.error) << r.message;
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.url, server_.url(c.path));
    const bool ok = c.error == HttpError::none && c.status == 200;
    EXPECT_EQ(r.ok(), ok);
    // Every failure is one line that names the module and the URL.
    EXPECT_EQ(log.count("http", server_.url(c.path)), ok ? 0 : 1);
    if (!ok) {
      EXPECT_FALSE(r.message.empty());
    }
    if (c.error == HttpError::timed_out) {
      EXPECT_LT(Clock::now() - started, std::chrono::seconds(2)) << "the timeout did not cut the wait short";
    }
  }
}

TEST_F(HttpTest, LogLinesLeaveOutPasswords) {
  LogCapture log;
  const std::string url = "http://felt:s3cret@127.0.0.1:" + std::to_string(server_.port()) + "/missing";
  HttpResponse r = fetch({.url = url});
  EXPECT_EQ(r.status, 404);
  ASSERT_EQ(log.count("http", "/missing"), 1);
  EXPECT_EQ(log.count("http", "s3cret"), 0);
}

TEST_F(HttpTest, ImageAnswerCarriesBytesAndDecodedPixels) {
  HttpResponse r = fetch({.url = server_.url("/ball.png"), .body = HttpBody::image});
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.bytes, felt_test::make_png(2, 2, ball_rgba()));
  EXPECT_EQ(r.image.width, 2);
  EXPECT_EQ(r.image.height, 2);
  EXPECT_EQ(r.image.rgba, ball_rgba());
  EXPECT_TRUE(r.text.empty());
}

TEST_F(HttpTest, RefusesEverySchemeButHttpAndHttpsBeforeConnecting) {
  const auto file = dir_.write("level.csv", "1,2,3\n");
  const struct {
    std::string url;
    HttpError error;
  } cases[] = {
      {"ftp://127.0.0.1:" + std::to_string(server_.port()) + "/hello", HttpError::refused_scheme},
      {"gopher://127.0.0.1/", HttpError::refused_scheme},
      {"dict://127.0.0.1/", HttpError::refused_scheme},
      {file_url(file), HttpError::refused_scheme},
      {"FILE://" + file.string(), HttpError::refused_scheme},
      {"", HttpError::bad_url},
      {"no scheme at all", HttpError::bad_url},
      {"127.0.0.1/hello", HttpError::bad_url},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    LogCapture log;
    HttpResponse r = fetch({.url = c.url});
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(log.count("http"), 1);
  }
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(HttpTest, FileUrlsOnlyWhenTheRequestAllowsThem) {
  const auto file = dir_.write("level.csv", "1,2,3\n");
  const auto png = dir_.write("p/1.png", felt_test::make_png(2, 2, ball_rgba()));

  HttpResponse text = fetch({.url = file_url(file), .allow_file = true});
  EXPECT_TRUE(text.ok()) << text.message;
  EXPECT_EQ(text.status, 200);
  EXPECT_EQ(text.text, "1,2,3\n");

  HttpResponse image = fetch({.url = file_url(png), .body = HttpBody::image, .allow_file = true});
  ASSERT_TRUE(image.ok()) << image.message;
  EXPECT_EQ(image.image.width, 2);

  LogCapture log;
  HttpResponse missing = fetch({.url = file_url(dir_.path() / "none.csv"), .allow_file = true});
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(log.count("http", "none.csv"), 1);

  HttpResponse refused = fetch({.url = file_url(file)});
  EXPECT_EQ(refused.error, HttpError::refused_scheme);
  EXPECT_TRUE(refused.text.empty());
}

TEST_F(HttpTest, ServerCannotRedirectToAFile) {
  const auto file = dir_.write("secret.txt", "do not leak");
  Reply to_file = reply("", 302);
  to_file.location = file_url(file);
  TestServer redirecting({{"/to-file", to_file}});
  LogCapture log;
  HttpResponse r = fetch({.url = redirecting.url("/to-file"), .allow_file = true});
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, HttpError::refused_scheme);
  EXPECT_EQ(r.text.find("leak"), std::string::npos);
}

TEST_F(HttpTest, CancelMeansNoCallback) {
  int calls = 0;
  auto count = [&](HttpResponse) { ++calls; };
  engine::HttpHandle slow = client_->get({.url = server_.url("/slow")}, count);
  EXPECT_TRUE(client_->is_pending(slow));
  ASSERT_TRUE(poll_until([&] { return !server_.requests().empty(); }));
  EXPECT_TRUE(client_->cancel(slow));
  EXPECT_FALSE(client_->is_pending(slow));
  EXPECT_FALSE(client_->cancel(slow));
  EXPECT_FALSE(client_->cancel({}));

  // A request that already failed but was not delivered yet can be cancelled too, also from the
  // callback of another request of the same batch.
  engine::HttpHandle second;
  client_->get({.url = "ftp://127.0.0.1/"}, [&](HttpResponse) {
    ++calls;
    EXPECT_TRUE(client_->cancel(second));
  });
  second = client_->get({.url = "gopher://127.0.0.1/"}, count);
  engine::HttpHandle done = client_->get({.url = server_.url("/hello")}, count);
  LogCapture log;
  ASSERT_TRUE(poll_until([&] { return !client_->is_pending(done); }));
  poll_for(100);
  EXPECT_EQ(calls, 2);  // the ftp one and /hello; never /slow, never gopher
  EXPECT_EQ(client_->pending_count(), 0u);
}

TEST_F(HttpTest, ManyRequestsAtOnceEachCallBackOnce) {
  std::vector<int> calls(8, 0);
  for (int i = 0; i < 8; ++i) {
    client_->get({.url = server_.url(i % 2 ? "/hello" : "/ball.png"),
                  .body = i % 2 ? HttpBody::text : HttpBody::image},
                 [&calls, i](HttpResponse r) {
                   EXPECT_TRUE(r.ok()) << r.message;
                   ++calls[i];
                 });
  }
  ASSERT_TRUE(poll_until([&] { return client_->pending_count() == 0; }));
  for (int c : calls) EXPECT_EQ(c, 1);
}

TEST_F(HttpTest, ThrowingCallbackIsLoggedAndTheBatchGoesOn) {
  LogCapture log;
  int calls = 0;
  client_->get({.url = "ftp://127.0.0.1/"}, [&](HttpResponse) {
    ++calls;
    throw std::runtime_error("level list broken");
  });
  client_->get({.url = "gopher://127.0.0.1/"}, [&](HttpResponse) { ++calls; });
  client_->poll();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(log.count("http", "level list broken"), 1);
  // The client still works.
  HttpResponse r = fetch({.url = server_.url("/hello")});
  EXPECT_TRUE(r.ok());
}

TEST_F(HttpTest, DestroyingTheClientDropsPendingCallbacks) {
  int calls = 0;
  client_->get({.url = server_.url("/slow")}, [&](HttpResponse) { ++calls; });
  client_->get({.url = "ftp://x/"}, [&](HttpResponse) { ++calls; });
  client_.reset();
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, SharedClientIsPolledByTheFrameHookAndMayCloseFromACallback) {
  engine::poll_http();  // nothing open: nothing happens
  engine::open_http();
  ASSERT_TRUE(engine::is_http_open());
  int calls = 0;
  engine::http().get({.url = server_.url("/hello")}, [&](HttpResponse r) {
    ++calls;
    EXPECT_EQ(r.text, "hello, table");
    engine::close_http();
  });
  engine::http().get({.url = server_.url("/slow")}, [&](HttpResponse) { ++calls; });
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (engine::is_http_open() && Clock::now() < deadline) {
    engine::poll_http();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(engine::is_http_open());
  engine::poll_http();
  EXPECT_EQ(calls, 1);
}

}  // namespace
