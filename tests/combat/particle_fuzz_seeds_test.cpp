// The seeds of fuzz_particle_effects are the demo's particle, circling,
// lightning and lens-flare effects, read by the game's own reader and
// encoded as the target reads its input (fuzz/particle_input.h). This test
// keeps the committed seeds equal to what the demo gives; after a change
// to the demo effects, VARNOLT_UPDATE_SEEDS=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "combat/combat_action.h"
#include "combat/effect_params.h"
#include "fuzz/particle_input.h"
#include "tests/combat/combat_fixture.h"
#include "tests/data/data_archive.h"
#include "tests/support/demo_module.h"

namespace {

using particlefuzz::Kind;

bool KindOf(int32_t type, Kind* kind) {
  switch (type) {
    case EffectType::PARTICLESYS: case EffectType::PARTICLESYSX: case EffectType::PARTICLESYSX2:
    case EffectType::DRAGONFLY: *kind = particlefuzz::kParticles; return true;
    case EffectType::CIRCLEPATH: *kind = particlefuzz::kCircle; return true;
    case EffectType::LIGHTNING: *kind = particlefuzz::kLightning; return true;
    case EffectType::LENSFLAIR: *kind = particlefuzz::kFlare; return true;
    default: return false;
  }
}

std::vector<uint8_t> ReadSeed(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class ParticleFuzzSeeds : public ActionTest {};

TEST_F(ParticleFuzzSeeds, TheCommittedSeedsAreTheDemoEffects) {
  datatest::DataArchive demo;
  std::string why;
  ASSERT_TRUE(demo.Open(datatest::ReadFileBytes(DemoArchive()), &why)) << why;
  std::map<std::string, std::string> files;
  for (const datatest::ZipMember& m : demo.members()) {
    if (m.name.rfind("effects/", 0) != 0) continue;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(demo.Read(m, &bytes, &why)) << why;
    files[m.name] = std::string(bytes.begin(), bytes.end());
  }
  Start(files);
  const std::string dir = std::string(VARNOLT_SOURCE_DIR) + "/fuzz/corpus/fuzz_particle_effects";
  const bool update = std::getenv("VARNOLT_UPDATE_SEEDS") != nullptr;
  if (update) std::filesystem::create_directories(dir);
  int seeds = 0;
  for (const auto& f : files) {
    const std::string stem = f.first.substr(8, f.first.size() - 12);
    const EffectFile file(stem.c_str());
    Kind kind;
    if (!KindOf(file.Params().type, &kind)) continue;
    const std::vector<uint8_t> seed = particlefuzz::Encode(kind, 160, 40, file.Params());
    const std::string path = dir + "/" + stem;
    if (update) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
    EXPECT_EQ(ReadSeed(path), seed) << path << " (VARNOLT_UPDATE_SEEDS=1 writes it)";
    ++seeds;
  }
  EXPECT_GE(seeds, 12) << "sprays, gatherings, the dragonfly, the circle, the bolt and the flares";
}

}  // namespace
