// The form-file line scanner and the attribute list: tags, attribute spans,
// quoting, numbers and alignment words.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/module_fixture.h"
#include "ui/def_attr_list.h"
#include "ui/def_scan.h"

namespace {

// Runs the form-line scanner and the attribute list over literal lines and compares the results
// with tables of expected values. Attr copies a scanned attribute out of its offset spans into
// strings, so that whole lists can be compared and printed. ScanAll shows the order of calls:
// ScanDefTag sets the tag and the read position, then ScanDefAttr moves that position along until
// it returns false. The later tests take the number, alignment and tag-name helpers directly, and
// finish with DefAttrList, where the heap count must return to its start.
struct Attr {
  std::string name;
  std::string value;  // "<none>" for an attribute without '='
  bool quoted;
};

bool operator==(const Attr& a, const Attr& b) {
  return a.name == b.name && a.value == b.value && a.quoted == b.quoted;
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Attr.
// Values print in quotes only when they were quoted in the line, so X="5" and X=5 can be told
// apart in a failure.
void PrintTo(const Attr& a, std::ostream* out) {
  *out << a.name << "=" << (a.quoted ? "\"" : "") << a.value << (a.quoted ? "\"" : "");
}

std::vector<Attr> ScanAll(const std::string& line, int* tag) {
  DefSpan name;
  size_t pos = 0;
  *tag = ScanDefTag(line.data(), line.size(), &name, &pos);
  std::vector<Attr> out;
  // The tag has already been stored for the caller. Zero or less means that no attributes are
  // scanned, which is why <FOO X=1> expects an empty list.
  if (*tag <= 0) return out;
  DefAttrScan a;
  while (ScanDefAttr(line.data(), line.size(), &pos, &a)) {
    out.push_back(Attr{line.substr(a.name.start, a.name.length),
                       a.hasValue ? line.substr(a.value.start, a.value.length) : "<none>", a.quoted});
  }
  return out;
}

TEST(DefScan, LinesToTagsAndAttributes) {
  const struct {
    std::string line;
    int tag;
    // In line order, with names in the case they were written: <page name=main> expects "name",
    // not "NAME".
    std::vector<Attr> attrs;
  } cases[] = {
      {"<PAGE NAME=\"Main\">", kDefPage, {{"NAME", "Main", true}}},
      {"  \t<page name=main img=a.bmp>", kDefPage, {{"name", "main", false}, {"img", "a.bmp", false}}},
      {"<PAGE>", kDefPage, {}},
      {"<PAGE", kDefNoTag, {}},
      {"<PAGE   ", kDefPage, {}},
      {"PAGE NAME=x", kDefNoTag, {}},
      {"; <PAGE>", kDefNoTag, {}},
      {"<FOO X=1>", kDefUnknownTag, {}},
      {"<>", kDefUnknownTag, {}},
      {"<keyfocus>", kDefKeyFocus, {}},
      {"<BUTTON TITLE=\"a > b\" PAGE=*YES>after > ignored X=3",
       kDefButton,
       {{"TITLE", "a > b", true}, {"PAGE", "*YES", false}}},
      {"<TEXT X = 5 Y= -3 NOHEIGHT>",
       kDefText,
       {{"X", "5", false}, {"Y", "-3", false}, {"NOHEIGHT", "<none>", false}}},
      {"<TEXT NAME VALUE=3>", kDefText, {{"NAME", "<none>", false}, {"VALUE", "3", false}}},
      {"<TEXT TITLE=\"\">", kDefText, {{"TITLE", "", true}}},
      {"<TEXT X=>", kDefText, {{"X", "", false}}},
      {"<TEXT X=", kDefText, {{"X", "", false}}},
      {"<TEXT TITLE=\"open to the end > of it", kDefText, {{"TITLE", "open to the end > of it", true}}},
      {"<TEXT TITLE=\"a\"b=1>", kDefText, {{"TITLE", "a", true}, {"b", "1", false}}},
      {"<CONST a=1\tb=\"x y\">", kDefConst, {{"a", "1", false}, {"b", "x y", true}}},
      {"<TEXT =5>", kDefText, {{"", "5", false}}},
      {"<TEXT NAME", kDefText, {{"NAME", "<none>", false}}},
  };
  for (const auto& c : cases) {
    int tag = 0;
    EXPECT_EQ(ScanAll(c.line, &tag), c.attrs) << c.line;
    EXPECT_EQ(tag, c.tag) << c.line;
  }
}

TEST(DefScan, NeverReadsPastTheLength) {
  // The bytes after the given length would change every answer.
  const std::string text = "<TEXT TITLE=\"ab\" X=12>";
  // Every prefix is tried, from the empty line to the whole text, so the end falls inside the tag
  // name, after an '=' and inside the quotes.
  for (size_t n = 0; n <= text.size(); ++n) {
    const std::string cut = text.substr(0, n);
    std::string padded = cut + "\"> Y=99 <PAGE>";
    int tagCut = 0, tagPadded = 0;
    DefSpan name;
    size_t pos = 0;
    // The data is the padded string but the length is that of the cut one; passing padded.size()
    // would defeat the test.
    tagPadded = ScanDefTag(padded.data(), cut.size(), &name, &pos);
    std::vector<Attr> viaPadded;
    DefAttrScan a;
    while (tagPadded > 0 && ScanDefAttr(padded.data(), cut.size(), &pos, &a)) {
      viaPadded.push_back(Attr{padded.substr(a.name.start, a.name.length),
                               a.hasValue ? padded.substr(a.value.start, a.value.length) : "<none>",
                               a.quoted});
    }
    // This call also sets tagCut, so it must come before the comparison of the tags.
    EXPECT_EQ(ScanAll(cut, &tagCut), viaPadded) << cut;
    EXPECT_EQ(tagCut, tagPadded) << cut;
  }
}

// Reading stops at the first character that is not a digit, so "12px" gives 12 and "1 2" gives 1,
// and without digits the result is 0. Values out of range stick at the nearest limit: 2147483648
// becomes INT32_MAX.
TEST(DefScan, NumbersReadTheirLeadingDigitsAndSaturate) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"12", 12},           {"  12", 12},         {"+7", 7},
      {"-5", -5},           {"12px", 12},         {"abc", 0},
      {"", 0},              {"-", 0},             {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX}, {"99999999999999999999", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"-99999999999", INT32_MIN}, {"\t-3", -3},   {"1 2", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDefInt(c.text, strlen(c.text)), c.value) << c.text;
  }
}

// Words match in any case but only as a whole: "RIGHTS" and "centre" fall back to 1, as do an
// empty word and null.
TEST(DefScan, AlignWords) {
  const struct {
    const char* word;
    int align;
  } cases[] = {{"JUSTIFIED", 4}, {"justify", 4}, {"Right", 3}, {"CENTER", 2}, {"centre", 1},
               {"LEFT", 1},      {"", 1},        {nullptr, 1}, {"RIGHTS", 1}};
  for (const auto& c : cases) EXPECT_EQ(ParseAlign(c.word), c.align) << (c.word ? c.word : "null");
}

TEST(DefScan, TagTableSpellsEveryId) {
  // The ids must run without a gap, since each number between the two ends is expected to have a
  // name that leads back to it.
  for (int tag = kDefPage; tag <= kDefKeyFocus; ++tag) {
    const char* name = DefTagName(tag);
    ASSERT_NE(name, nullptr) << tag;
    EXPECT_EQ(DefTagByName(name, strlen(name)), tag);
  }
  EXPECT_EQ(DefTagName(14), nullptr);
  EXPECT_EQ(DefTagByName("PAGES", 5), kDefUnknownTag);
}

class DefAttrListTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    HeapInit();
  }
};

TEST_F(DefAttrListTest, LookupsTakeTheFirstOccurrenceAndDefaults) {
  // Taken before the block below, whose end destroys the list, so the last check sees whether
  // everything the list allocated was given back.
  const size_t before = HeapAllocated();
  {
    DefAttrList list;
    int tag = -5;
    ASSERT_EQ(ParseDefTag("<Button Title=\"\" x=4 X=9 bare Y=12ab page=\"*GO\">", &list, &tag), 1);
    EXPECT_EQ(tag, kDefButton);
    // Duplicates and bare names are stored too: Title, x, X, bare, Y and page make 6, which puts
    // page at index 5.
    EXPECT_EQ(list.Count(), 6);
    EXPECT_STREQ(list.GetString("TITLE", "dflt"), "");  // a quoted empty value is a value
    EXPECT_EQ(list.GetInt("X", -1), 4);                  // the first occurrence counts
    EXPECT_EQ(list.GetInt("BARE", -1), -1);              // no '=': absent
    EXPECT_STREQ(list.GetString("bare", "dflt"), "dflt");
    EXPECT_EQ(list.GetInt("Y", -1), 12);
    EXPECT_EQ(list.GetInt("Z", 7), 7);
    EXPECT_STREQ(list.GetString("PAGE", nullptr), "*GO");
    EXPECT_EQ(list.At(5)->quoted, 1);

    ASSERT_EQ(ParseDefTag("just words", &list, &tag), 0);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(list.Count(), 0);  // emptied at every line
    // Unlike the scanner, which has separate results for the two, ParseDefTag answers 0 with tag 0
    // for an unknown tag as well as for a line without one.
    EXPECT_EQ(ParseDefTag("<WIDGET A=1>", &list, &tag), 0);
    EXPECT_EQ(tag, 0);
  }
  EXPECT_EQ(HeapAllocated(), before);
}

}  // namespace
