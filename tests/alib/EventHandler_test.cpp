#include "alib/EventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AEvent.h"

namespace {

// Payload records of our own (the real ones live in the layers above).
struct Touch {
  int touchId = 0;
};
struct Radio {
  bool checked = false;
};
struct View {
  virtual ~View() = default;
};
struct Home : View {};

constexpr alib::EventKey<Touch> DOWN{"pointerdown"};
constexpr alib::EventKey<Touch> CLICK{"pointerdown"};
constexpr alib::EventKey<View> ACTIVE{"ACTIVE_VIEW"};
constexpr alib::EventKey<int> GAME_OVER{"GAME_OVER"};

using alib::EventData;
using alib::EventHandler;
using game::AEvent;

struct Recorder {
  std::vector<std::string> calls;
  auto fn(std::string tag) {
    return [this, tag] { calls.push_back(tag); };
  }
};

TEST(EventHandler, EmitWithoutListenersReturnsFalse) {
  EventHandler h;
  EXPECT_FALSE(h.emit("never"));
  EXPECT_EQ(h.getListeners("never"), nullptr);
}

TEST(EventHandler, ListenersRunInRegistrationOrderAndEmptyListStillCounts) {
  EventHandler h;
  Recorder r;
  int a = 0, b = 0;
  h.on("e", r.fn("a"), &a).on("e", r.fn("b"), &b);
  EXPECT_TRUE(h.emit("e"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"a", "b"}));
  // Removing by context leaves an empty list: emit still reports that the name is known.
  h.off("e", r.fn("x"), &a);
  EXPECT_TRUE(h.emit("e"));
  ASSERT_NE(h.getListeners("e"), nullptr);
  EXPECT_EQ(h.getListeners("e")->size(), 0u);
}

TEST(EventHandler, OffWithListenerRemovesEveryListenerWithoutId) {
  EventHandler h;
  Recorder r;
  int a = 0, b = 0;
  h.on("e", r.fn("a"), &a);
  h.on("e", r.fn("b"), &b);
  h.off("e", r.fn("a"), &a);
  h.emit("e");
  EXPECT_TRUE(r.calls.empty());
}

TEST(EventHandler, OffMatchesByIdOrContext) {
  struct Case {
    const char* what;
    alib::EventId offId;
    int offContext;  // index into owners, -1 for none
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"id of the first", "one", -1, {"b"}},
      {"context of the second, id matches neither", "zzz", 1, {"a"}},
      {"unknown id and context", "zzz", -1, {"a", "b"}},
  };
  for (const Case& c : cases) {
    EventHandler h;
    Recorder r;
    int owners[2] = {0, 0};
    h.on("e", r.fn("a"), &owners[0], "one");
    h.on("e", r.fn("b"), &owners[1], "two");
    h.off("e", r.fn("x"), c.offContext < 0 ? nullptr : &owners[c.offContext], c.offId);
    h.emit("e");
    EXPECT_EQ(r.calls, c.left) << c.what;
  }
}

TEST(EventHandler, OnceBesidePermanentClearsBoth) {
  EventHandler h;
  Recorder r;
  h.on("e", r.fn("perm"));
  h.once("e", r.fn("once"));
  h.emit("e");
  h.emit("e");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"perm", "once"}));
}

TEST(EventHandler, OffWithoutListenerDropsTheList) {
  EventHandler h;
  Recorder r;
  h.on("e", r.fn("a"));
  h.off("e");
  EXPECT_FALSE(h.emit("e"));
  EXPECT_EQ(h.getListeners("e"), nullptr);
}

TEST(EventHandler, SnapshotRulesDuringEmit) {
  EventHandler h;
  Recorder r;
  // The first listener removes the name's listeners and adds a new one; the rest of the snapshot
  // still runs, the new one only runs on the next emit.
  h.on("e", [&] {
    r.calls.push_back("first");
    h.off("e", r.fn("x"));
    h.on("e", r.fn("added"));
  });
  h.on("e", r.fn("second"));
  h.emit("e");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "second"}));
  r.calls.clear();
  h.emit("e");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"added"}));
}

TEST(EventHandler, OnceClearsListenersAddedDuringTheEmit) {
  EventHandler h;
  Recorder r;
  h.once("e", [&] { h.on("e", r.fn("added")); });
  h.emit("e");
  h.emit("e");
  EXPECT_TRUE(r.calls.empty());
}

TEST(EventHandler, ThrowingListenerEndsEmitAndKeepsOnce) {
  EventHandler h;
  Recorder r;
  h.once("e", [] { throw std::runtime_error("boom"); });
  h.on("e", r.fn("after"));
  EXPECT_THROW(h.emit("e"), std::runtime_error);
  EXPECT_TRUE(r.calls.empty());
  EXPECT_EQ(h.getListeners("e")->size(), 2u);
}

TEST(EventHandler, ListenerMayDestroyTheEmitter) {
  auto* h = new EventHandler;
  Recorder r;
  h->once("e", [&] { delete h; });
  h->on("e", r.fn("later"));
  EXPECT_TRUE(h->emit("e"));
  // The snapshot's remaining listeners are not run once their emitter is gone.
  EXPECT_TRUE(r.calls.empty());
}

TEST(EventHandler, NestedEmitOnTheSameEmitter) {
  EventHandler h;
  Recorder r;
  int depth = 0;
  h.on("e", [&] {
    r.calls.push_back("in" + std::to_string(depth));
    if (depth++ == 0) h.emit("e");
  });
  h.emit("e");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"in0", "in1"}));
}

TEST(EventHandler, ClickAndTouchDownAreOneEvent) {
  EXPECT_EQ(AEvent::CLICK.name, AEvent::TOUCH_DOWN.name);
  EXPECT_EQ(AEvent::TOUCH_DOWN.name, "pointerdown");
  EventHandler h;
  int viaClick = 0, viaDown = 0;
  h.on(CLICK, [&](Touch& e) { viaClick += e.touchId; });
  h.on(DOWN, [&](Touch& e) { viaDown += e.touchId; });
  Touch touch{3};
  h.emit(DOWN, touch);
  h.emit(CLICK, touch);
  EXPECT_EQ(viaClick, 6);
  EXPECT_EQ(viaDown, 6);
}

TEST(EventHandler, TypedPayloadsReachTheirListeners) {
  EventHandler h;
  Home view;
  View* seen = nullptr;
  int* foul = nullptr;
  int foulValue = -1;
  bool cleared = false;
  h.on(ACTIVE, [&](View& v) { seen = &v; });
  h.on("GAME_OVER", [&](int* code) {
    foul = code;
    if (code) foulValue = *code;
  });
  h.on(AEvent::VALUE_CHANGE, [&] { cleared = true; });
  // A derived view goes out as the key's kind.
  h.emit(ACTIVE, view);
  h.emit(GAME_OVER, 4);
  EXPECT_EQ(foulValue, 4);
  h.emit(GAME_OVER, nullptr);
  EXPECT_EQ(foul, nullptr);
  h.emit(AEvent::VALUE_CHANGE);
  EXPECT_EQ(seen, &view);
  EXPECT_TRUE(cleared);
}

TEST(EventHandler, ListenerOfStringNameChecksThePayloadKind) {
  EventHandler h;
  Radio radio{true};
  bool checked = false;
  const std::string channel = AEvent::radioChannel(257);
  EXPECT_EQ(channel, "RADIO_CHANGE257");
  h.on(channel, [&](const Radio& e) { checked = e.checked; });
  h.emit(channel, &radio);
  EXPECT_TRUE(checked);
}

TEST(EventHandlerDeath, WrongPayloadKindFailsLoudly) {
  EventHandler h;
  h.on("RADIO_CHANGE1", [](Radio&) {});
  Touch touch;
  EXPECT_DEATH(h.emit("RADIO_CHANGE1", &touch), "payload is .*Touch but the listener expects a .*Radio");
  EXPECT_DEATH(h.emit("RADIO_CHANGE1"), "payload is none");
}

TEST(EventHandler, OffAllOfRemovesOneOwnerEverywhere) {
  EventHandler h;
  Recorder r;
  int mine = 0, other = 0;
  h.on("a", r.fn("a-mine"), &mine).on("b", r.fn("b-mine"), &mine).on("b", r.fn("b-other"), &other);
  h.offAllOf(&mine);
  h.emit("a");
  h.emit("b");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"b-other"}));
}

}  // namespace
