#pragma once
// The libcurl backend: one multi handle, advanced without waiting from poll().

#include <memory>

#include "engine/net/HttpClient.h"

namespace engine {

std::unique_ptr<HttpClient> create_curl_http_client();

}  // namespace engine
