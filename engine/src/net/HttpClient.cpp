#include "engine/net/HttpClient.h"

namespace engine {

std::string_view describe(HttpError error) {
  switch (error) {
    case HttpError::none:
      return "no error";
    case HttpError::bad_url:
      return "not a URL";
    case HttpError::refused_scheme:
      return "scheme refused";
    case HttpError::timed_out:
      return "timed out";
    case HttpError::too_large:
      return "answer too large";
    case HttpError::connect_failed:
      return "cannot connect";
    case HttpError::transfer_failed:
      return "transfer failed";
    case HttpError::bad_image:
      return "not an image";
  }
  return "unknown error";
}

}  // namespace engine
