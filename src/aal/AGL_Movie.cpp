#include "aal/AGL_Movie.h"

#include "aal/ALB.h"
#include "engine/Node.h"

namespace aal {

AGL_Movie::AGL_Movie(const std::string& layoutName) : AGL_Node() {
  _myInteractive = true;
  _myInteractiveChildren = true;
  _myContentView = std::make_shared<AGL_Image>();
  add_child(_myContentView);
  if (layoutName.empty()) return;
  _myDOM = ALB::entry(layoutName);
  if (_myDOM) set_frame(1);
}

AGL_Movie::~AGL_Movie() {
  stop();
}

int AGL_Movie::get_num_frames() const {
  if (!_myDOM) return 0;
  auto f = _myDOM->find("frames");
  return f != _myDOM->end() && f->is_array() ? static_cast<int>(f->size()) : 0;
}

void AGL_Movie::set_frame(int i) {
  _myFrameIndex = i;
  if (i < 1 || i > get_num_frames()) return;
  const nlohmann::json& rec = (*_myDOM)["frames"][static_cast<size_t>(i - 1)];
  if (auto b = rec.find("B"); b != rec.end() && b->is_string())
    _myContentView->set_src(b->get<std::string>());
  ALB::BundleInitNode(*_myContentView, rec, false);
}

void AGL_Movie::play() {
  stop();
  int n = get_num_frames();
  // The update lives on this node's own engine node and is cancelled in stop, which the
  // destructor and every exit from the stage call.
  _updateId = _myView->schedule_update([this, n](float) {
    if (n > 0) set_frame(_myFrameIndex % n + 1);
  });
  _myIsPlaying = true;
}

void AGL_Movie::stop() {
  if (_myIsPlaying) _myView->unschedule_update(_updateId);
  _myIsPlaying = false;
}

void AGL_Movie::onNodeEvent(const std::string& name) {
  if (name == "exit") stop();
}

}  // namespace aal
