#pragma once
// Container: a plain list of items. It neither scrolls nor clips; its window only records the
// size of the items after fitItems.

#include "aal/AGL_Node.h"
#include "aal/AGL_Rect.h"

namespace aal {
class AGL_Shape;
}

namespace aui {

class Container : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "aui.Container";

  explicit Container(const std::string& layoutName = "");

  aal::NodePtr addItem(aal::NodePtr item);
  // The item at a 0-based index, or null.
  aal::NodePtr getItemAt(int index) const;
  int get_num_items() const;
  // The window becomes the size of the items' bounding box.
  void fitItems();

  std::shared_ptr<aal::AGL_Node> _view;
  std::shared_ptr<aal::AGL_Node> _items;
  aal::AGL_Rect _window;
};

}  // namespace aui
