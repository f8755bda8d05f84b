#include "aal/AAL.h"

#include "alib/Console.h"
#include "alib/NumberText.h"

namespace aal {
namespace {

AAL g_instance;
RecordingAudio g_recorder;
AudioBackend* g_backend = nullptr;

}  // namespace

AAL* AAL::ins = &g_instance;
double AAL::_globalVol = 1;

void RecordingAudio::play_effect(const std::string& path) {
  calls.push_back("effect " + path);
}
void RecordingAudio::play_music(const std::string& path, bool loop) {
  calls.push_back("music " + path + (loop ? " loop" : " once"));
}
void RecordingAudio::stop_music() {
  calls.push_back("stop");
}
void RecordingAudio::set_music_volume(double volume) {
  musicVolume = volume;
  calls.push_back("music-volume " + alib::numberText(volume));
}
void RecordingAudio::set_effects_volume(double volume) {
  effectsVolume = volume;
  calls.push_back("effects-volume " + alib::numberText(volume));
}

void AAL::install(AudioBackend* backend) {
  g_backend = backend;
}
RecordingAudio& AAL::get_recorder() {
  return g_recorder;
}
AudioBackend& AAL::backend() const {
  return g_backend != nullptr ? *g_backend : g_recorder;
}

void AAL::addSound(const std::string& id, const std::string& path) {
  _ids[id] = path;
}

std::string AAL::getSoundBy(const std::string& id) const {
  auto it = _ids.find(id);
  return it == _ids.end() ? std::string() : it->second;
}

std::optional<std::string> AAL::pathOf(const std::string& id, const char* op) const {
  auto it = _ids.find(id);
  if (it == _ids.end()) {
    alib::console(std::string("AAL.") + op + ": sound id '" + id + "' is not registered");
    return std::nullopt;
  }
  return it->second;
}

void AAL::playSound(const std::string& id) {
  if (auto path = pathOf(id, "playSound")) backend().play_effect(*path);
}

void AAL::playBGM(const std::string& id, bool loop) {
  backend().stop_music();
  if (auto path = pathOf(id, "playBGM")) backend().play_music(*path, loop);
}

void AAL::stopBGM() {
  backend().stop_music();
}

double AAL::set_bgmVol(double volume) {
  _bgmVol = volume;
  backend().set_music_volume(volume);
  return volume;
}

double AAL::set_soundVol(double volume) {
  _sndVol = volume;
  backend().set_effects_volume(volume);
  return volume;
}

double AAL::setGlobalVol(double volume) {
  _globalVol = volume;
  ins->backend().set_music_volume(volume);
  ins->backend().set_effects_volume(volume);
  return volume;
}

void AAL::setSuspendGlobalVol(std::optional<double>, std::optional<double> volume) {
  const double v = volume.value_or(_globalVol);
  ins->backend().set_music_volume(v);
  ins->backend().set_effects_volume(v);
}

}  // namespace aal
