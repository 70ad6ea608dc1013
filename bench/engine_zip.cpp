// Reading one deflated member through ZipArchive (archive pages copied by
// launcher routine 0, 8 KB input pieces, Z_SYNC_FLUSH, engine-heap zlib
// state) against plain zlib on the same bytes held in memory: uncompress of
// a zlib-wrapped copy, and one raw inflate call. The member is 1 MiB of
// text-like data, about the size of the biggest story and map files, so the
// per-member costs (lookup, local header, stream set-up) show as well.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/zip_archive.h"
#include "host/launcher.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

constexpr size_t kMemberBytes = 1u << 20;

const std::string& Source() {
  static const std::string text = testzip::SampleText(kMemberBytes, 11);
  return text;
}

void BM_ZipArchiveInflate(benchmark::State& state) {
  TempDir dir;
  const std::vector<uint8_t> zip =
      testzip::ZipBuilder().Deflated("Story/story.pkg", Source()).Build();
  host::VirtualClock clock;
  host::LauncherOptions options;
  options.dataPath = dir.Write("data.zip", zip);
  host::Launcher launcher(options, clock);
  launcher.Send(kCmdQuery);
  HeapInit();
  VfsMount();
  ZipArchive* archive = ZipArchive::Open("data.zip");
  std::vector<char> out(kMemberBytes);
  for (auto _ : state) {
    archive->Locate("story\\STORY.PKG");
    archive->OpenEntry();
    const int32_t got = archive->ReadEntry(out.data(), uint32_t(out.size()));
    archive->CloseEntry();
    if (got != int32_t(kMemberBytes)) state.SkipWithError("short read");
    benchmark::DoNotOptimize(out.data());
  }
  ZipArchive::Close(archive);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMemberBytes));
}
BENCHMARK(BM_ZipArchiveInflate);

void BM_ZlibUncompress(benchmark::State& state) {
  std::vector<Bytef> packed(compressBound(uLong(kMemberBytes)));
  uLongf packedSize = uLongf(packed.size());
  compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(Source().data()),
            uLong(kMemberBytes), Z_DEFAULT_COMPRESSION);
  std::vector<Bytef> out(kMemberBytes);
  for (auto _ : state) {
    uLongf outSize = uLongf(out.size());
    if (uncompress(out.data(), &outSize, packed.data(), packedSize) != Z_OK) {
      state.SkipWithError("uncompress failed");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMemberBytes));
}
BENCHMARK(BM_ZlibUncompress);

void BM_ZlibRawInflate(benchmark::State& state) {
  const std::string packed = testzip::RawDeflate(Source());
  std::vector<Bytef> out(kMemberBytes);
  for (auto _ : state) {
    z_stream s{};
    inflateInit2(&s, -15);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    s.avail_in = uInt(packed.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    if (inflate(&s, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate failed");
    inflateEnd(&s);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMemberBytes));
}
BENCHMARK(BM_ZlibRawInflate);

}  // namespace

BENCHMARK_MAIN();
