#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace host {

// Something the host wants the player to see: a tip, the name of a saved snapshot, a QR code.
struct Notice {
  std::string text;
  std::string image_path;  // a picture to show with the text (the QR code); empty for none
};

// Notices from the host to the game's interface. With a listener set (the UI, once it can show
// them) each notice goes straight to it; until then they wait in a short queue that the UI may
// drain, the oldest giving way when it is full. Every notice is also logged. Main thread only.
class NoticeQueue {
 public:
  static constexpr std::size_t CAPACITY = 16;
  using Listener = std::function<void(const Notice&)>;

  void push(Notice notice);
  std::optional<Notice> pop();
  bool empty() const { return _queue.empty(); }

  // Setting a listener hands it the notices that were waiting.
  void set_listener(Listener listener);

 private:
  std::deque<Notice> _queue;
  Listener _listener;
};

}  // namespace host
