#include "Mp3Writer.h"

#include "Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace resgen {

std::string encode_mp3(const std::vector<float>& samples, int kbps) {
  lame_global_flags* gf = lame_init();
  if (!gf) return {};
  lame_set_num_channels(gf, 1);
  lame_set_mode(gf, MONO);
  lame_set_in_samplerate(gf, SAMPLE_RATE);
  lame_set_out_samplerate(gf, SAMPLE_RATE);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 2);
  lame_set_bWriteVbrTag(gf, 1);
  lame_set_write_id3tag_automatic(gf, 0);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    return {};
  }
  std::vector<short> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = short(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));

  std::string out;
  std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200 + 16384);
  const size_t chunk = 1152 * 16;
  for (size_t i = 0; i < pcm.size(); i += chunk) {
    int n = int(std::min(chunk, pcm.size() - i));
    int w = lame_encode_buffer(gf, &pcm[i], nullptr, n, buf.data(), int(buf.size()));
    if (w < 0) {
      lame_close(gf);
      return {};
    }
    out.append(reinterpret_cast<char*>(buf.data()), size_t(w));
  }
  int w = lame_encode_flush(gf, buf.data(), int(buf.size()));
  if (w > 0) out.append(reinterpret_cast<char*>(buf.data()), size_t(w));
  // The first frame is the placeholder for the Info/LAME tag (delay and padding); fill it in.
  size_t tagSize = lame_get_lametag_frame(gf, buf.data(), buf.size());
  if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), buf.data(), tagSize);
  lame_close(gf);
  return out;
}

}  // namespace resgen
