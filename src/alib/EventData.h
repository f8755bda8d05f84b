#pragma once
// The payload of one event and the typed event names.
//
// An event carries no payload or a reference to one object of a known kind (a touch record, a
// view, a node, a radio event, a foul code, a match participant). The kind travels with the
// payload, and a listener that asks for another kind stops the program with a message naming
// both kinds, so a wrong payload can never be read silently. Kinds are tagged by type, which
// works for types that are only declared, so event names can state their payload without
// pulling in the headers of the layers above.
//
// The referenced object belongs to the emitter and lives for the duration of the emit only;
// a listener must not keep the reference.

#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace alib {

template <class T>
inline constexpr char kEventKindTag = 0;

class EventData {
 public:
  // No payload.
  constexpr EventData() = default;

  // A payload of kind T; a null pointer gives "T or none" with none chosen.
  template <class T>
  static EventData of(T* payload) {
    using K = std::remove_cv_t<T>;
    EventData d;
    d._kind = &kEventKindTag<K>;
    d._kindName = typeid(K*).name();
    d._ptr = const_cast<K*>(payload);
    return d;
  }

  // True when the event carries nothing at all.
  bool is_none() const { return _kind == nullptr; }
  // True when the payload is of kind T (the object may still be null).
  template <class T>
  bool is() const {
    return _kind == &kEventKindTag<std::remove_cv_t<T>>;
  }

  // The payload, which must be a non-null object of kind T.
  template <class T>
  T& as() const {
    if (!is<T>() || _ptr == nullptr) failKind(typeid(std::remove_cv_t<T>*).name(), true);
    return *static_cast<T*>(_ptr);
  }
  // The payload for events whose payload is "a T or none": null for none, the object otherwise.
  // Any other kind stops the program.
  template <class T>
  T* ptr() const {
    if (is_none()) return nullptr;
    if (!is<T>()) failKind(typeid(std::remove_cv_t<T>*).name(), false);
    return static_cast<T*>(_ptr);
  }

  // Readable name of the payload's kind ("none" without payload).
  std::string kindName() const;

 private:
  [[noreturn]] void failKind(const char* wanted, bool needsObject) const;

  const void* _kind = nullptr;
  const char* _kindName = nullptr;  // mangled name of the kind's pointer type
  void* _ptr = nullptr;
};

// An event name together with the kind of payload it carries (void: none). Emitting and
// listening through a key checks the payload kind at compile time.
template <class T>
struct EventKey {
  using Payload = T;
  std::string_view name;

  constexpr explicit EventKey(std::string_view n) : name(n) {}
  friend constexpr bool operator==(const EventKey& a, const EventKey& b) { return a.name == b.name; }
};

}  // namespace alib
