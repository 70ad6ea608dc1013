// varnolt_xm_seeds DIR: writes the XmBuilder seeds of the XM loader's fuzz
// corpus into DIR (the oracle fixtures, the stress song, a ping-pong and a
// two-channel sample); the demo tune is the other seed.
// fuzz/corpus/fuzz_xm_load/ was made with it.
#include <string>

#include "tools/bmp/bmp_writer.h"
#include "tools/xm_builder/xm_fixtures.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  bool ok = true;
  for (const xm::Fixture& f : xm::OracleFixtures()) ok &= bmp::SaveFile(dir + "/" + f.name + ".xm", xm::Write(f.module));
  ok &= bmp::SaveFile(dir + "/stress.xm", xm::Write(xm::StressSong()));
  ok &= bmp::SaveFile(dir + "/samples.xm", xm::Write(xm::SampleKindsSong()));
  return ok ? 0 : 1;
}
