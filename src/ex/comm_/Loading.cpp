#include "ex/comm_/Loading.h"

namespace ex::comm_ {

Loading::Loading(const std::string& layoutName) : AGL_Movie(layoutName) {
  set_alpha(0.5);
}

}  // namespace ex::comm_
