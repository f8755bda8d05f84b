#pragma once
// SelectLanguage: the language chooser of the home screen, one radio per row of the language
// table (nine on the first line, eight on the second, the rest on the third). It builds its
// list the first time it reaches the stage; a press on a language reports its field at once.

#include <functional>
#include <string>

#include "aal/AGL_Node.h"

namespace aui {
class Container;
struct ARaidoEvent;
}  // namespace aui

namespace ex::view_ {

class SelectLanguage : public aal::AGL_Node {
 public:
  static constexpr const char* EXPORT = "ex.view_.SelectLanguage";
  // The radio group of the chooser.
  static constexpr int GROUP = 257;

  using Callback = std::function<void(const std::string& field)>;

  explicit SelectLanguage(const std::string& layoutName = EXPORT);

  void init(Callback callback, const void* scope);
  void onAddedToStage();
  void onSelectItem(aui::ARaidoEvent& event);

  Callback _callback;
  const void* _callbackScope = nullptr;
  std::shared_ptr<aui::Container> _list;
  bool _inited = false;
};

}  // namespace ex::view_
