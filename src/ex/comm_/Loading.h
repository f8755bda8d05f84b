#pragma once
// Loading: the spinner, a frame sequence at half opacity. The owner places it and calls
// play() and stop().

#include "aal/AGL_Movie.h"

namespace ex::comm_ {

class Loading : public aal::AGL_Movie {
 public:
  static constexpr const char* EXPORT = "ex.comm_.Loading";
  explicit Loading(const std::string& layoutName = EXPORT);
};

}  // namespace ex::comm_
