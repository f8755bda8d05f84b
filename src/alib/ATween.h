#pragma once
// ATween: every animation and every delayed call of the game.
//
// A tween moves numeric properties of a target linearly from their values at start() to the
// values given to to(), over a duration, after a delay, optionally repeated and back and forth
// (yoyo). A timer is a tween without target or properties whose completion callback is the call.
// All active tweens sit in one class-wide list advanced by updateAll() once per frame with the
// fixed frame time, so game time, not wall time, drives them.
//
//   ATween::newTween(node, 200)->to({{"alpha", 0}})->onComplete([] { ... })->start();
//   ATween::newTimer(Def::ms_1, [] { ... });          // next frame
//
// Retained tweens ignore stop(), killTween() and killAll(); they end only by finishing.
// A tween whose target has been destroyed leaves the list at its next update without touching
// the target and without calling its completion callback.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "alib/Tweenable.h"

namespace alib {

class ATween;
using ATweenPtr = std::shared_ptr<ATween>;
// Property name -> value, in the order given (setters run in that order).
using TweenValues = std::vector<std::pair<std::string, double>>;

class ATween : public std::enable_shared_from_this<ATween> {
  struct Passkey {};

 public:
  // A new, idle tween of the target (null: none, which makes it a plain timer).
  static ATweenPtr newTween(Tweenable* target, double durationMs, double delayMs = 0);
  // A started timer: fires the callback once, durationMs 1 after the delay.
  static ATweenPtr newTimer(double delayMs, std::function<void()> callback);
  // Advances every active tween by ms. Tweens started during the pass first move in the next one.
  static void updateAll(double ms);
  // Stops every active tween of the target; with complete, each first jumps to the end of its run.
  static void killTween(const Tweenable* target, bool complete = false);
  // Stops every active tween (retained ones survive).
  static void killAll(bool complete = false);
  // Drops every tween, retained or not, without completing anything (shutdown, tests).
  static void purgeAll();
  // Number of active tweens.
  static std::size_t get_activeCount();

  // End values.
  ATweenPtr to(TweenValues values);
  // count further runs after the first; with yoyo every repeat swaps start and end.
  ATweenPtr repeat(double count, bool yoyo = false);
  ATweenPtr retain();
  ATweenPtr onComplete(std::function<void()> fn);
  // Enters the active list and captures the start values (properties the target lacks are
  // not animated).
  ATweenPtr start();
  // Leaves the active list; with complete, first applies the end of the current run (and, when no
  // repeat is left, calls the completion callback). No effect on retained or inactive tweens.
  ATweenPtr stop(bool complete = false);
  // Advances this tween; false once it has finished.
  bool update(double ms);

  bool get_valid() const { return _valid; }
  bool get_retained() const { return _retain; }
  bool get_active() const { return _active; }
  // The target, or null for a timer or once the target is gone.
  const Tweenable* get_target() const;

  ATween(Passkey, Tweenable* target, double durationMs, double delayMs);

 private:
  static std::vector<ATweenPtr>& tweens();
  void leaveList();
  bool targetGone() const;

  Tweenable* _target = nullptr;
  std::weak_ptr<const void> _targetToken;
  bool _hasTarget = false;
  TweenValues _valuesA;
  TweenValues _valuesB;
  TweenValues _valuesStartRepeat;
  double _durationMs = 1;
  double _delayMs = 0;
  double _repeatTimes = 0;
  double _elapsedMs = 0;
  double _startMs = 0;
  bool _yoyo = false;
  bool _valid = false;
  bool _retain = false;
  bool _active = false;  // in the class-wide list
  std::function<void()> _onCompleteCallback;
};

}  // namespace alib
