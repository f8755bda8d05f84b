#include "aui/Container.h"

#include "aal/AGL_Shape.h"

namespace aui {

Container::Container(const std::string& layoutName) : AGL_Node(layoutName) {
  _myInteractive = true;
  _myInteractiveChildren = true;
  _view = std::make_shared<aal::AGL_Node>();
  _view->_myInteractiveChildren = true;
  // A transparent backing as large as the content at construction (nothing yet).
  auto backing = std::make_shared<aal::AGL_Shape>();
  backing->_myInteractive = false;
  aal::AGL_Rect box = _view->get_localBox();
  backing->draw_solid_rect(0, 0, box.width, box.height, 0, 0);
  _view->add_child(backing);
  _items = std::make_shared<aal::AGL_Node>();
  _items->_myInteractiveChildren = true;
  _view->add_child(_items);
  add_child(_view);
  _window = {0, 0, box.width, box.height};
}

aal::NodePtr Container::addItem(aal::NodePtr item) {
  return _items->add_child(std::move(item));
}

aal::NodePtr Container::getItemAt(int index) const {
  return _items->get_child_at(index);
}

int Container::get_num_items() const {
  return _items->get_num_children();
}

void Container::fitItems() {
  aal::AGL_Rect box = _items->get_localBox();
  _window = {0, 0, box.width, box.height};
}

}  // namespace aui
