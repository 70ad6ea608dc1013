// varnolt_wav_seeds DIR: writes the stereo seeds of the WAV loader's fuzz
// corpus into DIR (8-bit, 16-bit and IMA with a short last block); the mono
// seeds are the demo effects. fuzz/corpus/fuzz_wav_load/ was made with it.
#include <string>

#include "tools/wav/wav_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  wav::Sound sound;
  sound.rate = 11025;
  sound.channels = 2;
  for (int i = 0; i < 45; ++i) {
    sound.samples.push_back(int16_t(i * 1400 - 30000));
    sound.samples.push_back(int16_t(20000 - i * 900));
  }
  bool ok = wav::SaveFile(dir + "/stereo8.wav", wav::WritePcm8(sound));
  ok &= wav::SaveFile(dir + "/stereo16.wav", wav::WritePcm16(sound));
  ok &= wav::SaveFile(dir + "/stereo_ima.wav", wav::WriteIma(sound, 32));
  return ok ? 0 : 1;
}
