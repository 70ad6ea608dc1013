// The story compiler on tiny sources: one refusal per check (each naming
// the file and line at fault), the files each record lands in, and the
// bytes of each action shape a script line compiles to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/data/build_refusal.h"
#include "tests/support/run_command.h"
#include "tools/data_builder/script_compiler.h"
#include "tools/data_builder/story_compiler.h"

namespace {

namespace fs = std::filesystem;

// Writes a small story that compiles as it stands into a scratch directory, alters it by text
// replacement, and compares what the compiler then reports or produces. The fixture puts these
// base files on disk before a test body runs, and a patch starts again from the text here, not
// from the disk. The archive is a made-up list of names, so real art is needed just where the
// builder program itself runs. Expected places rely on the line numbers noted beside the text: a
// line added here shifts the places after it. The script tests at the end compile one line in
// memory instead.
const std::map<std::string, std::string> kBase = {
    {"maps/legend.txt",
     "[legend]\n"
     "ground = '.', background, 2\n"
     "ground = '~', background, 14\n"
     "things = '.'\n"
     "things = 'L', object, 3\n"
     "things = '#', walls, 2\n"},
    {"maps/m.map",
     "[map \"M\"]\n"          // 1
     "uid = 0x10\n"           // 2
     "\n"                     // 3
     "[level \"L1\"]\n"       // 4
     "uid = 0x1A2B\n"         // 5
     "mark = 'a', spot\n"     // 6
     "mark = 'b', lever\n"    // 7
     "mark = 'w', water\n"    // 8
     "ground:\n"              // 9
     ".....\n"                // 10
     ".....\n"                // 11
     "..~..\n"                // 12
     "\n"                     // 13
     "things:\n"              // 14
     ".....\n"                // 15
     ".L...\n"                // 16
     ".....\n"                // 17
     "\n"                     // 18
     "marks:\n"               // 19
     "a....\n"                // 20
     ".b...\n"                // 21
     "..w..\n"},              // 22
    {"Story/s.story",
     "[region \"R\"]\n"           // 1
     "uid = 0xAB\n"               // 2
     "maps = map:M\n"             // 3
     "\n"                         // 4
     "[npc \"Mira\"]\n"           // 5
     "uid = 31\n"                 // 6
     "\n"                         // 7
     "[topic \"[main]:Hi\"]\n"    // 8
     "reply = \"Hello\"\n"        // 9
     "\n"                         // 10
     "[trigger \"t\"]\n"          // 11
     "uid = 0x40\n"               // 12
     "level = level:L1\n"         // 13
     "if acted @lever\n"          // 14
     "do switch level:L1, @lever\n"  // 15
     "\n"                         // 16
     "[trigger \"intro\"]\n"       // 17
     "uid = 0x41\n"               // 18
     "level = level:L1\n"         // 19
     "if entered @spot\n"         // 20
     "do cutscene 0\n"},          // 21
    {"Story/story.txt",
     "[Start]\n"
     "Region = \"R\"\n"
     "Map = \"M\"\n"
     "Level = \"L1\"\n"
     "PosX = 3\n"
     "PosY = 0\n"
     "[Hero]\n"
     "Name = \"Ardan\"\n"},
};

// Stands in for the archive's contents, so a compile can check names without any picture existing.
databuild::ArchiveView View() {
  databuild::ArchiveView view;
  // What is left out matters as much as what is listed: "walls, 5" is refused for want of
  // tiles/walls_1.bmp and give_money for want of tiles/item_86.bmp, so adding either name here
  // would break its refusal case.
  for (const char* name : {"tiles/background_1.bmp", "tiles/background_13.bmp", "tiles/objects_2.bmp",
                           "tiles/objects_3.bmp", "tiles/walls_0.bmp", "tiles/item_0.bmp"})
    view.names.insert(name);
  // Gives every head part its picture 0 and no higher number.
  for (const char* part : {"head", "tatoo", "eyes", "eyebrow", "mouth", "nose", "clothes", "hair", "extra"})
    view.names.insert(std::string("npc/heads/") + part + "_0.bmp");
  // The order is part of the tests: a backdrop compiles to its index here, so "cave" must stay at
  // 1, and the refusal for "lava" quotes the list in this order.
  view.backdrops = {"meadow", "cave"};
  return view;
}

// Gives a test its own copy of the base story, removed afterwards whether the test passes or
// fails.
class StoryCompiler : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep tests that run at the same time in separate
    // processes out of each other's files.
    dir_ = fs::temp_directory_path() / ("varnolt_story_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run can leave its directory behind and its process id can come round again, so
    // stale files go before the base is written.
    fs::remove_all(dir_);
    for (const auto& f : kBase) Write(f.first, f.second);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    // An ofstream does not create directories, so without this the files under maps/ and Story/
    // would silently not be written.
    fs::create_directories((dir_ / name).parent_path());
    // Binary mode keeps the bytes as given, which the line numbers and the CR case depend on. The
    // temporary stream closes at the end of the statement, so the file is complete before a
    // compile reads it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // The base file with `from` replaced by `to` (from must be there).
  void Patch(const std::string& name, const std::string& from, const std::string& to) {
    // Starting from the base text means a second patch of the same file discards the first, while
    // patches of different files add up. A name outside the base makes at() throw.
    std::string text = kBase.at(name);
    const size_t at = text.find(from);
    // Stops a case from passing or failing on an unpatched source when the base text has changed.
    // A fatal assertion returns from this function alone, before the write; the caller carries on.
    ASSERT_NE(at, std::string::npos) << from;
    // Just the first occurrence is replaced, so `from` has to be long enough to pick the right
    // one.
    Write(name, text.replace(at, from.size(), to));
  }
  // Runs the whole compile, from the sources on disk to the archive members, in the split layout.
  // Source and archive checks both happen inside it, so the refusal tests need no other call.
  std::vector<databuild::Member> Members() { return databuild::StoryMembers(dir_, View(), story::StoryLayout::Split()); }

  fs::path dir_;
};

// One edit of one base file and the refusal it must cause.
struct RefusalCase {
  const char* what;
  const char* file;
  const char* from;
  // A std::string, unlike its neighbours, because some replacements are built at run time, such as
  // a row of 151 cells.
  std::string to;
  // Counted in the patched text, so lines that the replacement adds or removes are included.
  const char* place;   // file:line the message starts with
  const char* reason;  // a part of it
};

const RefusalCase kRefusals[] = {
    {"a switch on a cell without its object", "Story/s.story", "do switch level:L1, @lever", "do switch level:L1, @spot",
     "Story/s.story:15", "no object or plain wall"},
    {"a level wider than 150", "maps/m.map", "ground:\n.....\n", "ground:\n" + std::string(151, '.') + "\n",
     "maps/m.map:9", "1..150"},
    {"walls16 set 0", "maps/legend.txt", "things = '#', walls, 2", "things = '#', walls16, 0, 1, 1, 1, 1",
     "maps/legend.txt:6", "set of 1..63"},
    {"walls16 piece 31", "maps/legend.txt", "things = '#', walls, 2", "things = '#', walls16, 1, 31, 0, 0, 0",
     "maps/legend.txt:6", "1..30"},
    {"a sheet the archive lacks", "maps/legend.txt", "things = '#', walls, 2", "things = '#', walls, 5",
     "maps/legend.txt:6", "tiles/walls_1.bmp"},
    {"a backdrop gfx.ini does not list", "maps/m.map", "uid = 0x1A2B\n", "uid = 0x1A2B\nbackdrop = \"lava\"\n",
     "maps/m.map:6", "not in gfx.ini's combatbg (meadow, cave)"},
    {"a negative backdrop", "maps/m.map", "uid = 0x1A2B\n", "uid = 0x1A2B\nbackdrop = -1\n", "maps/m.map:6", "0..2147483647"},
    {"a monster sprite without its folder", "Story/s.story", "[region", "[monster \"Wolf\"]\nuid = 9\nsprite = \"wolf.spr\"\n[region",
     "Story/s.story:3", "combat/monsters/NAME.spr"},
    {"a monster sprite climbing out of its folder", "Story/s.story", "[region",
     "[monster \"Wolf\"]\nuid = 9\nsprite = \"combat/monsters/../x.spr\"\n[region", "Story/s.story:3", "NAME letters"},
    {"a monster's health below its range", "Story/s.story", "[region",
     "[monster \"Wolf\"]\nuid = 9\nhealth = 5\nsprite = \"combat/monsters/wolf.spr\"\n[region", "Story/s.story:3", "10..10000"},
    {"condition kind 0", "Story/s.story", "if acted @lever", "if 0 1, 2", "Story/s.story:14", "kinds 1..10"},
    {"condition kind 11", "Story/s.story", "if acted @lever", "if 11 1, 2", "Story/s.story:14", "kinds 1..10"},
    {"a pooled text of 16383 characters", "Story/s.story", "\"Hello\"", "\"" + std::string(16383, 'x') + "\"",
     "Story/s.story:9", "holds 16382"},
    {"a hero name of 100 characters", "Story/story.txt", "\"Ardan\"", "\"" + std::string(100, 'x') + "\"",
     "Story/story.txt:8", "99"},
    {"uses 99", "Story/s.story", "[region", "[group \"G\"]\nuid = 7\n[item \"I\"]\nuid = 8\nuses = 99\n[region",
     "Story/s.story:5", "uses 99"},
    {"uses 3 without a subtype", "Story/s.story", "[region", "[group \"G\"]\nuid = 7\n[item \"I\"]\nuid = 8\nuses = 3\n[region",
     "Story/s.story:5", "uses 3"},
    {"category 7", "Story/s.story", "[region", "[group \"G\"]\nuid = 7\ncategory = 7\n[region", "Story/s.story:3", "1..6"},
    {"UID 0", "Story/s.story", "uid = 31", "uid = 0", "Story/s.story:6", "1..4294967295"},
    {"one UID for two kinds", "Story/s.story", "uid = 31", "uid = 0x40", "Story/s.story:11", "unique across"},
    {"a start cell the hero cannot stand on", "Story/story.txt", "PosX = 3\nPosY = 0", "PosX = 2\nPosY = 2",
     "Story/story.txt:5", "cannot stand"},
    {"a start level story.txt does not find", "Story/story.txt", "\"L1\"", "\"L2\"", "Story/story.txt:2", "no level"},
    {"a start level whose cut-scene mode never ends", "Story/s.story", "do cutscene 0", "do cutscene 1",
     "Story/story.txt:2", "cut-scene mode"},
    {"a portal flag that starts nowhere", "Story/s.story", "if acted @lever\ndo switch level:L1, @lever",
     "if acted @lever\ndo portal flag:home\n[flag \"home\"]\nuid = 5\nvalue = 7", "Story/s.story:16", "portal"},
    {"a set_flag that sends a portal into water", "Story/s.story", "do switch level:L1, @lever",
     "do set_flag flag:home, level:L1, @water\ndo portal flag:home\n[flag \"home\"]\nuid = 5\nvalue = level:L1\nhi = @spot",
     "Story/s.story:15", "stand on"},
    {"money given without the gold icon", "Story/s.story", "do cutscene 0", "do cutscene 0\ndo give_money 5",
     "Story/s.story:22", "tiles/item_86.bmp"},
    {"a person without a [main] topic", "Story/s.story", "[main]:Hi", "Hi", "Story/s.story:5", "[main]"},
    {"a topic key without a name", "Story/s.story", "[main]:Hi", "[main]:#3*", "Story/s.story:8", "no name"},
    {"a topic key part of 64 characters", "Story/s.story", "[main]:Hi", "[main]:" + std::string(64, 'x'),
     "Story/s.story:8", "over 63"},
    {"eleven topics under one group and sub key", "Story/s.story", "reply = \"Hello\"\n",
     "reply = \"Hello\"\n" + [] {
       std::string t;
       for (int i = 0; i < 11; ++i) t += "[topic \"[g]:s:T" + std::to_string(i) + "\"]\n";
       return t;
     }(),
     "Story/s.story:20", "more than 10 topics"},
    {"a CR in a reply", "Story/s.story", "\"Hello\"", "\"Hel\rlo\"", "Story/s.story:8", "a CR"},
    {"a follow-up key no topic has", "Story/s.story", "reply = \"Hello\"", "reply = \"Hello\"\nfollowup = \"Bye\"",
     "Story/s.story:8", "\"Bye\""},
    {"a trigger that never names its level", "Story/s.story", "if acted @lever\ndo switch level:L1, @lever",
     "do give_money 5", "Story/s.story:11", "never names its level"},
    {"a figure put in water", "Story/s.story", "do switch level:L1, @lever", "do spawn_npc npc:Mira, level:L1, @water",
     "Story/s.story:15", "cannot stand"},
    {"stairs with no level below", "Story/s.story", "do switch level:L1, @lever", "do stairs 0",
     "Story/s.story:11", "no next level"},
    {"a premade figure gfx.ini lacks", "Story/s.story", "uid = 31", "uid = 31\nlook = 1, 0, 0, 0", "Story/s.story:7", "premade"},
    {"an unknown mnemonic", "Story/s.story", "do switch", "do swich", "Story/s.story:15", "swich"},
    {"an unknown key", "Story/s.story", "uid = 31", "uid = 31\ncolour = 3", "Story/s.story:7", "no key 'colour'"},
    {"a sound the archive lacks", "Story/s.story", "do switch level:L1, @lever", "do sound \"../x.wav\"",
     "Story/s.story:15", "not in the archive"},
};

TEST_F(StoryCompiler, EachCheckRefusesItsSourceAtItsLine) {
  for (const RefusalCase& c : kRefusals) {
    // Adds the case's description to a failure, since all cases share the same two expectations.
    SCOPED_TRACE(c.what);
    // Cases patch different files, so the whole base is restored first; otherwise an earlier
    // case's fault in another file could be the one reported.
    for (const auto& f : kBase) Write(f.first, f.second);
    Patch(c.file, c.from, c.to);
    const std::string refusal = datatest::Refusal([&] { Members(); });
    EXPECT_EQ(refusal.rfind(std::string(c.place) + ":", 0), 0u) << refusal;
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
  }
}

TEST_F(StoryCompiler, ATriggerCellMustLieOnTheTriggersLevel) {
  // Adds a level of a single cell ahead of L1, with its own mark "far", so the name resolves but
  // to a cell of L0.
  Patch("maps/m.map", "\n[level \"L1\"]",
        "\n[level \"L0\"]\nuid = 0x30\nmark = 'z', far\nground:\n.\n\nthings:\n.\n\nmarks:\nz\n\n[level \"L1\"]");
  Patch("Story/s.story", "if acted @lever", "if entered @far");
  const std::string refusal = datatest::Refusal([&] { Members(); });
  EXPECT_EQ(refusal.rfind("Story/s.story:14: ", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("another level"), std::string::npos) << refusal;
}

TEST_F(StoryCompiler, ARefusedBuildLeavesTheOldArchive) {
  // The builder runs over the art the sources name, copied from data/.
  const fs::path data = fs::path(VARNOLT_SOURCE_DIR) / "data";
  // The copies below need their parent directories: copy_file creates none, and copying the heads
  // creates just the last one.
  fs::create_directories(dir_ / "tiles");
  fs::create_directories(dir_ / "npc");
  for (const char* art : {"tiles/background_1.pic", "tiles/background_13.pic", "tiles/objects_2.pix",
                          "tiles/objects_3.pix", "tiles/walls_0.pix"})
    fs::copy_file(data / art, dir_ / art);
  fs::copy(data / "npc/heads", dir_ / "npc/heads");
  const fs::path out = dir_ / "out.zip";
  // Any recognisable content will do; it need not be a zip, since the test asks just whether these
  // bytes survive.
  std::ofstream(out, std::ios::binary) << "old";
  // The same fault as the first refusal case, this time met by the builder run as a separate
  // program, which must exit with 1.
  Patch("Story/s.story", "do switch level:L1, @lever", "do switch level:L1, @spot");
  std::string output;
  EXPECT_EQ(datatest::RunCommand(datatest::ShellQuoted(VARNOLT_DATA_BUILDER) + " --data " +
                                     datatest::ShellQuoted(dir_.string()) + " --out " + datatest::ShellQuoted(out.string()),
                                 &output),
            1);
  EXPECT_NE(output.find("Story/s.story:15:"), std::string::npos) << output;
  // Reads the file back from disk, so a truncated, replaced or removed archive would differ from
  // "old".
  std::ifstream in(out, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(StoryCompiler, RecordsLandInTheirFiles) {
  std::vector<std::string> names;
  for (const databuild::Member& m : Members()) names.push_back(m.name);
  // The order is compared too. Both triggers share one .trg because both are on L1, whose UID
  // 0x1A2B gives 00001a2b in lower case, while the region's 0xAB gives 000000AB in upper case. The
  // .mon and .itm files appear although the story has no monster or item.
  EXPECT_EQ(names, (std::vector<std::string>{"Story/story.rpg", "Story/00.npc", "Story/01.npc", "Story/00.mon",
                                             "Story/00.itm", "Story/00001a2b.trg", "Story/000000AB.rgn",
                                             "Story/story.txt"}));
}

TEST_F(StoryCompiler, ACellKeepsItsValuesAndTheObjectSwitchBit) {
  const story::Story s = databuild::CompileStory(dir_, View());
  const story::MapLevel& level = s.regions.at(0).maps.at(0).levels.at(0);
  // Cells are stored row by row: row 1 of a level 5 wide, column 1, is index 6, the 'L' that the
  // lever mark lies on.
  const LevelCell& lever = level.cells[1 * 5 + 1];
  EXPECT_EQ(lever.background, 2);
  EXPECT_EQ(lever.object, 3);
  // The first byte says which values follow, so this cell spends nothing on walls or decoration.
  EXPECT_EQ(story::EncodeGrid({lever}), (std::vector<uint8_t>{0x84, 2, 3, 0}));  // flags: background, object
  // The braces give the other fields defined values, so the flag byte below depends on just the
  // two set here.
  LevelCell wall{};
  wall.walls = 2;
  wall.decoration = 1;
  EXPECT_EQ(story::EncodeGrid({wall}), (std::vector<uint8_t>{0x09, 2, 0, 0, 0, 1}));  // walls, then the decoration
  const story::Action& sw = s.triggers.at(0).actions.at(0).action;
  // The lever is at column 1, row 1, so the halves of the operand hold 1 and 1, and 0x8000 marks a
  // switched object: 0x18001 in all.
  EXPECT_EQ(sw.b, 1u | 0x8000u | 1u << 16);
}

TEST_F(StoryCompiler, ALevelKeepsItsBackdropAsTheIndexOfItsCombatbgName) {
  const struct {
    const char* line;
    // Names match whatever their case. A number is taken as it is, even 7 where two backdrops are
    // listed, and a level without the line gets 0.
    int32_t value56;
  } cases[] = {{"", 0}, {"backdrop = \"cave\"\n", 1}, {"backdrop = \"MEADOW\"\n", 0}, {"backdrop = 7\n", 7}};
  for (const auto& c : cases) {
    // Each round patches the base text afresh, so backdrop lines never pile up.
    Patch("maps/m.map", "uid = 0x1A2B\n", std::string("uid = 0x1A2B\n") + c.line);
    const story::Story s = databuild::CompileStory(dir_, View());
    EXPECT_EQ(s.regions.at(0).maps.at(0).levels.at(0).value56, c.value56) << c.line;
  }
}

// The bytes of one script line's action after its header byte.
std::string ActionHex(const std::string& script) {
  // A script line is read as part of a record, so it gets a minimal trigger around it.
  const std::string file = "[trigger \"t\"]\nuid = 1\n" + script;
  const std::vector<databuild::SourceBlock> blocks = databuild::ReadSourceBlocks(file, "t.story");
  databuild::StoryContext context;
  databuild::ScriptUses uses;
  // The one name a script line can refer to; flag:f compiles to 0x77, seen as 77000000 in the
  // expected bytes.
  context.names.Add(databuild::SymbolKind::kFlag, "f", 0x77, {});
  const databuild::ScriptCompiler compiler(context, &uses);
  story::VectorSink sink;
  story::Writer w(&sink);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(story::WriteAction(w, compiler.CompileAction(blocks[0].script.at(0), 0)));
  std::string hex;
  // Starts at 1 to leave out the header byte.
  for (size_t i = 1; i < sink.Bytes().size(); ++i) {
    // Room for two digits and the terminating zero.
    char b[4];
    std::snprintf(b, sizeof b, "%02x", sink.Bytes()[i]);
    hex += b;
  }
  return hex;
}

TEST(StoryScript, EachActionShapeWritesItsOperands) {
  struct Case {
    const char* line;
    const char* hex;
  };
  // Numbers are little-endian: 513 is 0x0201, written 01 02. A text has a 16-bit length that
  // counts its closing zero, so "Hi" is 03 00, 48 69, 00. The literals are split at the operands
  // for reading and join into one string.
  const Case cases[] = {
      {"do story \"Hi\"", "0102" "00000000" "00000000" "0300486900"},        // 513: a, b, text
      {"do flag_test flag:f, \"n\"", "0103" "77000000" "00000000" "02006e00" "45" "0000"},  // 769: a, b, note, expression
      {"do stop_music", "0306" "00000000"},                                  // 1539: a
      {"do nothing", "1002"},                                                // 528: none
      {"do give_money 7", "0301" "07000000" "00000000" "00000000"},  // 259: a, b, c
  };
  for (const Case& c : cases) EXPECT_EQ(ActionHex(c.line), c.hex) << c.line;
}

}  // namespace
