#pragma once
// Board: the news board, a dialog showing a text aligned left and to the top.

#include "aal/ALB.h"
#include "aui/BaseView.h"

namespace ex::view_ {

class Board : public aui::BaseView {
 public:
  static constexpr const char* EXPORT = "ex.view_.Board";
  static constexpr aal::Binding BINDINGS[] = {
      {"_content", "aal.AGL_Text"}, {"_close", "aui.Button"}, {"_title", "aal.AGL_Text", false}};

  explicit Board(const std::string& layoutName = EXPORT);
  static std::shared_ptr<Board> New(const std::string& text);

  void set_text(const std::string& text);
};

}  // namespace ex::view_
