#pragma once
// EventHandler: the game's one publish/subscribe mechanism. Nodes own one and forward on, once,
// off and emit to it; the match model and the player profile derive from it.
//
// Rules callers rely on:
//   - a name has no list until its first registration; off(name) drops the list again;
//   - off(name, fn, context, id) removes every listener whose id equals id (an absent id equals
//     an absent id) or whose context equals context; fn itself is not compared, so with the
//     usual registrations (no id) it clears every listener of that name;
//   - emit calls a snapshot of the list in registration order: a listener removed during the
//     emit is still called, one added is first called by the next emit; once listeners are
//     removed (by the rule above) after the last call;
//   - an exception from a listener ends the emit there, once listeners stay.
//
// Listeners may take the payload as `const EventData&`, as nothing, or typed: `T&` for a payload
// that must be present, `T*` for one that may be none. Registering through an EventKey checks the
// listener's type at compile time; through a plain name the payload kind is checked at each call.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "alib/EventData.h"

namespace alib {

using EventFn = std::function<void(const EventData&)>;
// Identity of a listener's owner, only used to find the listener again. Pass the owner's `this`
// (the same pointer each time).
using EventContext = const void*;
using EventId = std::optional<std::string>;

struct EventListener {
  EventFn fn;
  EventContext context = nullptr;
  bool once = false;
  EventId id;
};

namespace event_detail {

template <class F>
struct CallArg : CallArg<decltype(&F::operator())> {};
template <class R, class A>
struct CallArg<R (*)(A)> {
  using type = A;
};
template <class R, class A>
struct CallArg<R (*)(A) noexcept> {
  using type = A;
};
template <class C, class R, class A>
struct CallArg<R (C::*)(A)> {
  using type = A;
};
template <class C, class R, class A>
struct CallArg<R (C::*)(A) const> {
  using type = A;
};
template <class C, class R, class A>
struct CallArg<R (C::*)(A) noexcept> {
  using type = A;
};
template <class C, class R, class A>
struct CallArg<R (C::*)(A) const noexcept> {
  using type = A;
};

template <class F, bool Untyped = std::is_invocable_v<F&, const EventData&> || std::is_invocable_v<F&>>
struct PayloadOf {
  using type = void;
};
template <class F>
struct PayloadOf<F, false> {
  using type = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<typename CallArg<F>::type>>>;
};

template <class>
inline constexpr bool kAlwaysFalse = false;

template <class T, class F>
EventFn makeListener(F&& fn) {
  using D = std::decay_t<F>;
  if constexpr (std::is_invocable_v<D&, const EventData&>) {
    return EventFn(std::forward<F>(fn));
  } else if constexpr (std::is_invocable_v<D&>) {
    return [f = D(std::forward<F>(fn))](const EventData&) mutable { f(); };
  } else if constexpr (std::is_void_v<T>) {
    static_assert(kAlwaysFalse<F>, "this event carries no payload: the listener must take no argument");
  } else if constexpr (std::is_invocable_v<D&, T&>) {
    return [f = D(std::forward<F>(fn))](const EventData& d) mutable { f(d.as<T>()); };
  } else if constexpr (std::is_invocable_v<D&, T*>) {
    return [f = D(std::forward<F>(fn))](const EventData& d) mutable { f(d.ptr<T>()); };
  } else {
    static_assert(kAlwaysFalse<F>, "the listener's parameter does not match the payload of this event");
  }
}

template <class F>
bool isEmptyFn(const F& fn) {
  if constexpr (std::is_same_v<std::decay_t<F>, std::nullptr_t>) {
    return true;
  } else if constexpr (std::is_pointer_v<std::decay_t<F>> || std::is_constructible_v<bool, const F&>) {
    return !static_cast<bool>(fn);
  } else {
    return false;
  }
}

}  // namespace event_detail

class EventHandler {
 public:
  using List = std::vector<EventListener>;

  EventHandler() = default;
  virtual ~EventHandler();
  // Listeners are bound to their owners; copying them along would call the wrong objects.
  EventHandler(const EventHandler&) = delete;
  EventHandler& operator=(const EventHandler&) = delete;

  // --- by plain name (payload kind checked at each call) ---
  template <class F>
  EventHandler& on(std::string_view name, F&& fn, EventContext context = nullptr, EventId id = std::nullopt) {
    using T = typename event_detail::PayloadOf<std::decay_t<F>>::type;
    return add(name, event_detail::makeListener<T>(std::forward<F>(fn)), context, false, std::move(id));
  }
  template <class F>
  EventHandler& once(std::string_view name, F&& fn, EventContext context = nullptr,
                     EventId id = std::nullopt) {
    using T = typename event_detail::PayloadOf<std::decay_t<F>>::type;
    return add(name, event_detail::makeListener<T>(std::forward<F>(fn)), context, true, std::move(id));
  }
  // Drops the name's whole list.
  EventHandler& off(std::string_view name);
  // With a listener (any non-empty callable): removes by context and id, see above.
  template <class F>
  EventHandler& off(std::string_view name, const F& fn, EventContext context = nullptr,
                    const EventId& id = std::nullopt) {
    if (event_detail::isEmptyFn(fn)) return off(name);
    return removeMatching(name, context, id);
  }
  // Calls the listeners; false when the name has no list, true otherwise (also when it is empty).
  bool emit(std::string_view name, const EventData& data = EventData());
  template <class T>
  bool emit(std::string_view name, T* payload) {
    return emit(name, EventData::of(payload));
  }
  // The list for the name, or null when the name has none.
  const List* getListeners(std::string_view name) const;

  // --- by typed key (payload kind checked at compile time) ---
  template <class T, class F>
  EventHandler& on(const EventKey<T>& key, F&& fn, EventContext context = nullptr,
                   EventId id = std::nullopt) {
    return add(key.name, event_detail::makeListener<T>(std::forward<F>(fn)), context, false, std::move(id));
  }
  template <class T, class F>
  EventHandler& once(const EventKey<T>& key, F&& fn, EventContext context = nullptr,
                     EventId id = std::nullopt) {
    return add(key.name, event_detail::makeListener<T>(std::forward<F>(fn)), context, true, std::move(id));
  }
  template <class T>
  EventHandler& off(const EventKey<T>& key) {
    return off(key.name);
  }
  template <class T, class F>
  EventHandler& off(const EventKey<T>& key, const F& fn, EventContext context = nullptr,
                    const EventId& id = std::nullopt) {
    return off(key.name, fn, context, id);
  }
  bool emit(const EventKey<void>& key) { return emit(key.name, EventData()); }
  template <class T>
  requires(!std::is_void_v<T>) bool emit(const EventKey<T>& key, std::type_identity_t<T>& payload) {
    return emit(key.name, EventData::of(&payload));
  }
  // A constant or temporary payload is copied for the duration of the emit (foul codes, numbers).
  template <class T>
  requires(!std::is_void_v<T>) bool emit(const EventKey<T>& key, const std::type_identity_t<T>& payload) {
    T copy = payload;
    return emit(key.name, EventData::of(&copy));
  }
  // For payloads that may be none: pass nullptr for none.
  template <class T>
  requires(!std::is_void_v<T>) bool emit(const EventKey<T>& key, std::type_identity_t<T>* payload) {
    return emit(key.name, EventData::of(payload));
  }
  template <class T>
  const List* getListeners(const EventKey<T>& key) const {
    return getListeners(key.name);
  }

  // Removes every listener registered with this context under any name (lists stay, possibly
  // empty). For owners that go away while the emitter lives on.
  EventHandler& offAllOf(EventContext context);

 private:
  struct EmitGuard;

  EventHandler& add(std::string_view name, EventFn fn, EventContext context, bool once, EventId id);
  EventHandler& removeMatching(std::string_view name, EventContext context, const EventId& id);

  std::map<std::string, List, std::less<>> _events;
  // Emits in progress on this emitter, innermost first; told when the emitter is destroyed so an
  // emit whose listener destroyed it returns without touching it again.
  EmitGuard* _emits = nullptr;
};

}  // namespace alib
