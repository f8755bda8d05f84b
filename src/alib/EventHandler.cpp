#include "alib/EventHandler.h"

#include <algorithm>

#include "alib/Assert.h"

namespace alib {

struct EventHandler::EmitGuard {
  EventHandler* handler;
  EmitGuard* outer;
  bool destroyed = false;

  explicit EmitGuard(EventHandler* h) : handler(h), outer(h->_emits) { h->_emits = this; }
  ~EmitGuard() {
    if (!destroyed) handler->_emits = outer;
  }
};

EventHandler::~EventHandler() {
  for (EmitGuard* g = _emits; g != nullptr; g = g->outer) g->destroyed = true;
}

EventHandler& EventHandler::add(std::string_view name, EventFn fn, EventContext context, bool once,
                                EventId id) {
  FELT_ASSERT(static_cast<bool>(fn), "EventHandler", "on/once need a listener; to remove listeners call off");
  auto it = _events.find(name);
  if (it == _events.end()) it = _events.emplace(std::string(name), List{}).first;
  it->second.push_back(EventListener{std::move(fn), context, once, std::move(id)});
  return *this;
}

EventHandler& EventHandler::off(std::string_view name) {
  auto it = _events.find(name);
  if (it != _events.end()) _events.erase(it);
  return *this;
}

EventHandler& EventHandler::removeMatching(std::string_view name, EventContext context, const EventId& id) {
  auto it = _events.find(name);
  if (it == _events.end()) return *this;
  List& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const EventListener& l) { return l.id == id || l.context == context; }),
             list.end());
  return *this;
}

EventHandler& EventHandler::offAllOf(EventContext context) {
  for (auto& [name, list] : _events)
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const EventListener& l) { return l.context == context; }),
               list.end());
  return *this;
}

bool EventHandler::emit(std::string_view name, const EventData& data) {
  auto it = _events.find(name);
  if (it == _events.end()) return false;
  // The snapshot keeps this emit stable whatever the listeners do to the list; the name is
  // copied too because a listener may drop the list that owns it.
  const List snapshot = it->second;
  const std::string key(name);
  EmitGuard guard(this);
  std::vector<const EventListener*> fired;
  for (const EventListener& l : snapshot) {
    if (l.once) fired.push_back(&l);
    l.fn(data);
    if (guard.destroyed) return true;
  }
  for (const EventListener* l : fired) off(key, l->fn, l->context);
  return true;
}

const EventHandler::List* EventHandler::getListeners(std::string_view name) const {
  auto it = _events.find(name);
  return it == _events.end() ? nullptr : &it->second;
}

}  // namespace alib
