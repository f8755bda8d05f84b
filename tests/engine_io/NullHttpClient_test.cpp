/*
 * Exercises the HTTP client that answers from canned URLs: a test registers answers with
 * set_answer, queues requests with get and receives its callbacks from poll. The cases cover the
 * mapping to status and error, PNG decoding, cancelling, and use through the shared engine::http()
 * functions. The callbacks capture locals by reference, so each test polls while those locals are
 * still in scope.
 */
#include "engine/net/NullHttpClient.h"

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/net/Http.h"

namespace {

using engine::HttpBody;
using engine::HttpError;
using engine::HttpResponse;

std::string png_2x3() {
  // make_png reads width x height x 4 bytes, here 24, all of them 200.
  const auto png = felt_test::make_png(2, 3, std::vector<std::uint8_t>(2 * 3 * 4, 200));
  return {png.begin(), png.end()};
}

TEST(NullHttpClientTest, AnswersFromCannedUrlsWithTheRulesOfTheRealClient) {
  engine::NullHttpClient client;
  client.set_answer("https://levels.example/list.csv", 200, "1,2\n");
  client.set_answer("https://levels.example/p/1.png", 200, png_2x3());
  client.set_answer("https://levels.example/gone.csv", 404, "gone");
  // 100 bytes against the max_bytes of 64 used in the loop below gives too_large.
  client.set_answer("https://levels.example/big.csv", 200, std::string(100, 'x'));

  // A 404 is a complete answer: it keeps its status and text and has HttpError::none. The rows
  // with an error expect status 0 and no text. The second row shows that the lookup ignores the
  // query, as list.csv?1700000000 finds the answer set for list.csv.
  const struct {
    std::string url;
    HttpBody body;
    int status;
    HttpError error;
    std::string text;
  } cases[] = {
      {"https://levels.example/list.csv", HttpBody::text, 200, HttpError::none, "1,2\n"},
      {"https://levels.example/list.csv?1700000000", HttpBody::text, 200, HttpError::none, "1,2\n"},
      {"https://levels.example/gone.csv", HttpBody::text, 404, HttpError::none, "gone"},
      {"https://levels.example/other.csv", HttpBody::text, 0, HttpError::connect_failed, ""},
      {"https://levels.example/list.csv", HttpBody::image, 0, HttpError::bad_image, ""},
      {"https://levels.example/big.csv", HttpBody::text, 0, HttpError::too_large, ""},
      {"ftp://levels.example/list.csv", HttpBody::text, 0, HttpError::refused_scheme, ""},
      {"file:///list.csv", HttpBody::text, 0, HttpError::refused_scheme, ""},
      {"no url", HttpBody::text, 0, HttpError::bad_url, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    felt_test::LogCapture log;
    int calls = 0;
    HttpResponse got;
    client.get({.url = c.url, .body = c.body, .max_bytes = 64}, [&](HttpResponse r) {
      ++calls;
      got = std::move(r);
    });
    // get must not call back by itself. The first poll delivers the response and the second must
    // not deliver it again, so calls goes from 0 to 1 and stays there.
    EXPECT_EQ(calls, 0);
    client.poll();
    client.poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.error, c.error);
    EXPECT_EQ(got.text, c.text);
    // A response that is ok logs no "http" line with its URL, any other exactly one. The capture
    // is made afresh for each row, so lines from earlier rows are not counted.
    EXPECT_EQ(log.count("http", c.url), got.ok() ? 0 : 1);
  }
  // Refused and failed requests are recorded too, one per row, and the URL is kept as sent, with
  // its query.
  ASSERT_EQ(client.requests().size(), std::size(cases));
  EXPECT_EQ(client.requests()[1].url, "https://levels.example/list.csv?1700000000");
}

TEST(NullHttpClientTest, ImagesAreDecodedAndCancelMeansNoCallback) {
  engine::NullHttpClient client;
  client.set_answer("https://levels.example/p/1.png", 200, png_2x3());
  HttpResponse got;
  client.get({.url = "https://levels.example/p/1.png", .body = HttpBody::image},
             [&](HttpResponse r) { got = std::move(r); });
  int cancelled_calls = 0;
  auto handle =
      client.get({.url = "https://levels.example/p/1.png"}, [&](HttpResponse) { ++cancelled_calls; });
  EXPECT_TRUE(client.is_pending(handle));
  EXPECT_TRUE(client.cancel(handle));
  // The first cancel already took the request out, so a second one with the same handle has
  // nothing to act on and returns false.
  EXPECT_FALSE(client.cancel(handle));
  // The other request was queued before the cancelled one and must still be delivered by this
  // poll.
  client.poll();
  ASSERT_TRUE(got.ok()) << got.message;
  EXPECT_EQ(got.image.width, 2);
  EXPECT_EQ(got.image.height, 3);
  EXPECT_EQ(cancelled_calls, 0);
  EXPECT_EQ(client.pending_count(), 0u);
}

std::vector<std::uint8_t> three_by_two() {
  // Red, green, blue on top; white, black, half-transparent grey below.
  return {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
          255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128};
}

TEST(NullHttpClientTest, PicturesDecodeToRgbaRowsFromTheTopAndBadOnesAreRefused) {
  const auto png = felt_test::make_png(3, 2, three_by_two());
  const std::string good(png.begin(), png.end());
  const std::string truncated = good.substr(0, good.size() / 2);
  // A valid header claiming 100000 x 100000 pixels must be refused before any allocation.
  std::string huge = good;
  // 0x000186a0 is 65536 + 134 * 256 + 160 = 100000. The casts are needed because 0x86 and 0xa0 do
  // not fit a signed char, and braces forbid narrowing.
  const char big[4] = {0x00, 0x01, static_cast<char>(0x86), static_cast<char>(0xa0)};  // IHDR, big-endian
  // Width is at offset 16 and height at 20, after 8 signature bytes, 4 of chunk length and 4 of
  // chunk type. The explicit length 4 matters because big starts with a zero byte, which would end
  // a C string.
  huge.replace(16, 4, big, 4);
  huge.replace(20, 4, big, 4);

  const struct {
    const char* name;
    std::string body;
    bool ok;
  } cases[] = {
      {"good", good, true},  {"empty", "", false}, {"text", "hello", false}, {"truncated", truncated, false},
      {"huge", huge, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::NullHttpClient client;
    client.set_answer("https://levels.example/p.png", 200, c.body);
    HttpResponse got;
    felt_test::LogCapture log;
    client.get({.url = "https://levels.example/p.png", .body = HttpBody::image},
               [&](HttpResponse r) { got = std::move(r); });
    client.poll();
    EXPECT_EQ(got.ok(), c.ok) << got.message;
    // The raw body stays available in bytes even when decoding fails; only image is left empty.
    EXPECT_EQ(got.bytes.size(), c.body.size());
    if (c.ok) {
      EXPECT_EQ(got.image.width, 3);
      EXPECT_EQ(got.image.height, 2);
      // The half-transparent pixel must come back as 128 in all four channels, so alpha may not be
      // multiplied into the colours.
      EXPECT_EQ(got.image.rgba, three_by_two());
    } else {
      EXPECT_EQ(got.error, HttpError::bad_image);
      EXPECT_EQ(got.status, 0);
      EXPECT_EQ(got.image.width, 0);
      EXPECT_TRUE(got.image.rgba.empty());
      EXPECT_EQ(log.count("http", "not an image"), 1);
    }
  }
}

TEST(NullHttpClientTest, ServesAsTheSharedClient) {
  auto owned = std::make_unique<engine::NullHttpClient>();
  // Ownership moves into open_http below, so this raw pointer is the way to reach the client
  // afterwards; it is last used before close_http.
  engine::NullHttpClient* client = owned.get();
  client->set_answer("http://news.example/news.json", 200, "{}");
  engine::open_http(std::move(owned));
  std::string text;
  engine::http().get({.url = "http://news.example/news.json?5"}, [&](HttpResponse r) { text = r.text; });
  engine::poll_http();
  EXPECT_EQ(text, "{}");
  EXPECT_EQ(client->requests().size(), 1u);
  engine::close_http();
}

}  // namespace
