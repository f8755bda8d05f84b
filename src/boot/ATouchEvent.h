// The record that touch routing hands to every receiver of a touch.
#pragma once

#include <string>

#include "aal/AGL_Point.h"

namespace aal {
class AGL_Node;
}

// Declared by the event names (AEvent) in aui, where the widgets read it.
namespace aui {

struct ATouchEvent {
  std::string type;                        // the event name: TOUCH_DOWN, TOUCH_UP, TOUCH_MOVE, ...
  aal::AGL_Point point;                    // window pixels from the top-left corner, y down
  int touchId = 0;                         // the engine's identifier of the touch
  aal::AGL_Node* currentTarget = nullptr;  // the receiver of this record
  aal::AGL_Node* target = nullptr;         // the node the touch is attributed to
  bool _isStopped = false;

  // No further receiver gets this touch.
  void stopPropagation() { _isStopped = true; }
};

}  // namespace aui
