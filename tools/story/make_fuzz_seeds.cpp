// varnolt_story_seeds DIR: writes the record file reader's fuzz seeds into
// DIR: each a schedule of field types (the fuzz target's order) and a file
// of those fields written by the host writer. The committed corpus
// fuzz/corpus/fuzz_record_file/ was made with it.
#include <fstream>
#include <string>
#include <vector>

#include "tools/story/record_bytes.h"

namespace {

// Field types as the fuzz target numbers them.
enum : uint8_t { kHeader, kU8, kU16, kU32, kI32, kCount, kText, kSkip, kBlob };

bool Save(const std::string& path, const std::vector<uint8_t>& schedule, const story::FileBytes& file) {
  std::string bytes(1, char(schedule.size() - 1));
  bytes.append(schedule.begin(), schedule.end());
  bytes += file.String();
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

// A small record: header, UID, name, a skipped text, a count of u16 pairs.
bool Record(const std::string& dir) {
  story::FileBytes file;
  story::Writer& w = file.Write();
  w.Header(RecordKind::kNpc);
  w.U32(31);
  w.Text("Old Tom");
  w.Text("notes");
  w.U16(2);
  w.U16(10);
  w.U16(20);
  return Save(dir + "/record.seed", {kHeader, kU32, kText, kSkip, kCount, kU16, kU16}, file);
}

bool EveryType(const std::string& dir) {
  story::FileBytes file;
  story::Writer& w = file.Write();
  w.Header('E');
  w.U8(200);
  w.U16(40000);
  w.U32(0xCAFEBABE);
  w.I32(-5);
  w.U16(3);
  w.Text("abc");
  w.Text(nullptr);
  w.Blob("grid", 4);
  return Save(dir + "/every_type.seed",
              {kHeader, kU8, kU16, kU32, kI32, kCount, kText, kSkip, kBlob}, file);
}

bool Repeated(const std::string& dir) {
  story::FileBytes file;
  for (int i = 0; i < 40; ++i) {
    file.Write().U32(uint32_t(i));
    file.Write().Text(std::string(size_t(i), 't').c_str());
  }
  return Save(dir + "/repeated.seed", {kU32, kText}, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  return Record(dir) && EveryType(dir) && Repeated(dir) ? 0 : 1;
}
