// AGL_Movie: a looping frame sequence shown through one content image.
#pragma once

#include "aal/AGL_Image.h"
#include "engine/Node.h"

namespace aal {

class AGL_Movie : public AGL_Node {
 public:
  static constexpr const char* EXPORT = "aal.AGL_Movie";

  explicit AGL_Movie(const std::string& layoutName = "");
  ~AGL_Movie() override;

  // Shows the i-th (1-based) record of the entry's frames.
  void set_frame(int i);
  int get_frame() const { return _myFrameIndex; }
  int get_num_frames() const;
  AGL_Node* get_content_view() const override { return _myContentView.get(); }
  // Advances one frame per engine frame, wrapping, until stop or until the movie leaves the stage.
  void play();
  void stop();
  bool get_playing() const { return _myIsPlaying; }

  int _myFrameIndex = 0;
  bool _myIsPlaying = false;
  std::shared_ptr<AGL_Image> _myContentView;
  const nlohmann::json* _myDOM = nullptr;

 protected:
  void onNodeEvent(const std::string& name) override;

 private:
  engine::UpdateId _updateId = 0;
};

}  // namespace aal
