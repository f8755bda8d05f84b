#include "alib/ATween.h"

#include <algorithm>

namespace alib {
namespace {

double* findValue(TweenValues& values, const std::string& name) {
  for (auto& [n, v] : values)
    if (n == name) return &v;
  return nullptr;
}

void setValue(TweenValues& values, const std::string& name, double v) {
  if (double* p = findValue(values, name))
    *p = v;
  else
    values.emplace_back(name, v);
}

// Per-frame copy of the active list, reused across frames; a nested updateAll (a callback that
// advances tweens itself) falls back to a local copy.
std::vector<ATweenPtr> g_pass;
bool g_inPass = false;

}  // namespace

std::vector<ATweenPtr>& ATween::tweens() {
  static std::vector<ATweenPtr> list;
  return list;
}

ATween::ATween(Passkey, Tweenable* target, double durationMs, double delayMs)
    : _target(target), _hasTarget(target != nullptr), _durationMs(durationMs), _delayMs(delayMs) {
  if (target != nullptr) _targetToken = target->get_tweenToken();
}

ATweenPtr ATween::newTween(Tweenable* target, double durationMs, double delayMs) {
  return std::make_shared<ATween>(Passkey{}, target, durationMs, delayMs);
}

ATweenPtr ATween::newTimer(double delayMs, std::function<void()> callback) {
  return newTween(nullptr, 1, delayMs)->onComplete(std::move(callback))->start();
}

bool ATween::targetGone() const {
  return _hasTarget && _targetToken.expired();
}

const Tweenable* ATween::get_target() const {
  return targetGone() ? nullptr : _target;
}

ATweenPtr ATween::to(TweenValues values) {
  _valuesB = std::move(values);
  return shared_from_this();
}

ATweenPtr ATween::repeat(double count, bool yoyo) {
  _repeatTimes = count;
  _yoyo = yoyo;
  return shared_from_this();
}

ATweenPtr ATween::retain() {
  _retain = true;
  return shared_from_this();
}

ATweenPtr ATween::onComplete(std::function<void()> fn) {
  _onCompleteCallback = std::move(fn);
  return shared_from_this();
}

ATweenPtr ATween::start() {
  // Starting an active tween again restarts it; it must not sit in the list twice.
  if (!_active) {
    tweens().push_back(shared_from_this());
    _active = true;
  }
  _valid = true;
  _elapsedMs = 0;
  _startMs = _delayMs;
  _valuesA.clear();
  _valuesStartRepeat.clear();
  if (_target != nullptr && !targetGone()) {
    for (const auto& [name, end] : _valuesB) {
      std::optional<double> v = _target->get_attr(name);
      if (!v) continue;
      setValue(_valuesA, name, *v);
      setValue(_valuesStartRepeat, name, *v);
    }
  }
  return shared_from_this();
}

void ATween::leaveList() {
  if (!_active) return;
  _active = false;
  auto& list = tweens();
  auto it = std::find_if(list.begin(), list.end(), [this](const ATweenPtr& p) { return p.get() == this; });
  if (it != list.end()) list.erase(it);
}

bool ATween::update(double ms) {
  // Keeps this tween alive through callbacks that drop every other reference to it.
  ATweenPtr self = shared_from_this();
  if (targetGone()) {
    _valid = false;
    leaveList();
    return false;
  }
  _elapsedMs += ms;
  if (_elapsedMs < _startMs) return true;
  double progress = _durationMs > 0 ? (_elapsedMs - _startMs) / _durationMs : 1;
  if (progress > 1) progress = 1;
  if (_target != nullptr) {
    for (const auto& [name, s] : _valuesA) {
      const double* e = findValue(_valuesB, name);
      if (e == nullptr) continue;
      _target->set_attr(name, s + (*e - s) * progress);
    }
  }
  if (progress < 1) return true;
  if (_repeatTimes > 0) {
    _repeatTimes -= 1;
    for (auto& [name, startValue] : _valuesStartRepeat) {
      if (_yoyo) {
        double* e = findValue(_valuesB, name);
        if (e != nullptr) std::swap(startValue, *e);
      }
      setValue(_valuesA, name, startValue);
    }
    _startMs = _elapsedMs + _delayMs;
    return true;
  }
  // Leave the list before the callback, so that a callback which starts this tween again keeps
  // it running.
  leaveList();
  if (_onCompleteCallback) {
    _valid = false;
    // A copy: the callback may replace or clear it.
    std::function<void()> fn = _onCompleteCallback;
    fn();
  }
  return false;
}

ATweenPtr ATween::stop(bool complete) {
  ATweenPtr self = shared_from_this();
  if (!_valid || _retain) return self;
  if (complete) update(_startMs + _durationMs);
  leaveList();
  _valid = false;
  return self;
}

void ATween::updateAll(double ms) {
  auto& list = tweens();
  if (list.empty()) return;
  std::vector<ATweenPtr> local;
  std::vector<ATweenPtr>& pass = g_inPass ? local : g_pass;
  const bool outer = !g_inPass;
  pass.assign(list.begin(), list.end());
  g_inPass = true;
  for (const ATweenPtr& t : pass) {
    // A tween stopped by an earlier callback of this pass stays stopped.
    if (!t->_active) continue;
    t->update(ms);
  }
  pass.clear();
  if (outer) g_inPass = false;
}

void ATween::killTween(const Tweenable* target, bool complete) {
  if (target == nullptr) return;
  const std::vector<ATweenPtr> copy = tweens();
  for (const ATweenPtr& t : copy)
    if (t->_active && t->get_target() == target) t->stop(complete);
}

void ATween::killAll(bool complete) {
  const std::vector<ATweenPtr> copy = tweens();
  for (const ATweenPtr& t : copy)
    if (t->_active) t->stop(complete);
}

void ATween::purgeAll() {
  std::vector<ATweenPtr> dropped;
  dropped.swap(tweens());
  for (const ATweenPtr& t : dropped) {
    t->_active = false;
    t->_valid = false;
  }
}

std::size_t ATween::get_activeCount() {
  return tweens().size();
}

}  // namespace alib
