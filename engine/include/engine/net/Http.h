#pragma once
// The engine's shared HTTP client.
//
//   engine::open_http();
//   app.add_poller(engine::poll_http);         // or call engine::poll_http() once per frame
//   engine::http().get({.url = "https://example.org/levels.csv"},
//                      [](engine::HttpResponse r) { if (r.ok()) use(r.text); });
//   engine::close_http();

#include <memory>

#include "engine/net/HttpClient.h"

namespace engine {

// The platform's client (curl on desktop and phones).
std::unique_ptr<HttpClient> create_http_client();

// Makes `client` (by default the platform's) the shared one. Opening again first closes the
// open client, dropping its pending requests without callbacks.
void open_http(std::unique_ptr<HttpClient> client = {});
void close_http();
bool is_http_open();

// The shared client; asserts that open_http was called.
HttpClient& http();

// The per-frame hook: polls the shared client; does nothing while none is open.
void poll_http();

}  // namespace engine
