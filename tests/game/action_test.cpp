/*
 * Checks that story actions written by the host tools come back unchanged in the game, and that an
 * action releases what it holds. Operand shapes are listed a second time by hand as the yardstick:
 * ActionFor makes operands for a code, the host writer turns them into bytes, Action::Read takes
 * them back through a RecordFile, and ExpectReadBack compares those the shape carries and wants 0
 * or null for the rest. Further tests cover the exact bytes, the order of lists, lists cut short,
 * oversized counts and references to other records.
 */
#include "game/action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/world_fixture.h"
#include "tools/story/script_writer.h"

namespace {

// The operands of each code, listed as the story format lists them (kept
// apart from the shared table, so a slip in that table shows here).
ActionShape ListedShape(uint32_t code) {
  using S = ActionShape;
  if (code >= 257 && code <= 261) return S::kABC;
  if (code == 513) return S::kABText;
  if (code == 514 || code == 515 || code == 517) return S::kABC;
  if (code == 516 || code == 521) return S::kAB;
  if (code == 518 || code == 519 || code == 526 || code == 527) return S::kA;
  if (code == 769 || code == 1282) return S::kABExpression;
  if (code == 770 || (code >= 1025 && code <= 1027) || code == 1029) return S::kABC;
  if (code == 1028) return S::kAB;
  if (code == 1281 || (code >= 1283 && code <= 1285)) return S::kABC;
  if (code == 1286 || code == 1539) return S::kA;
  if (code == 1537 || code == 1538 || code == 1540) return S::kABText;
  // Codes that no line above names, such as 520, 528 or 1030, carry no operands.
  return S::kNone;
}

bool HasA(ActionShape s) { return s != ActionShape::kNone; }
// A shape that has b also has a; the third operand belongs to kABC alone.
bool HasB(ActionShape s) { return s != ActionShape::kNone && s != ActionShape::kA; }

// Distinct operands for every code; some texts null or empty.
story::Action ActionFor(uint32_t code) {
  story::Action a;
  a.code = uint16_t(code);
  a.a = code * 3 + 1;
  a.b = ~code;
  a.c = code << 8 | 0x5A;
  // A code divisible by 7 gets no text, even if 11 divides it too: 1540 = 7 * 220 = 11 * 140 stays
  // null, while 513 gets "text 513".
  if (code % 7 != 0) a.text = code % 11 == 0 ? std::string() : "text " + std::to_string(code);
  a.note = "note";
  a.expression.conditions = {{4, 1, code, code * 2}, {0x86, 0, 1, 2}};
  return a;
}

// A code fits in the low 16 bits, so each sentinel is different: 257 gives 0xA5000101.
uint32_t Sentinel(uint32_t code) { return 0xA5000000u | code; }

class ActionTest : public WorldTest {
 protected:
  // Checks one action read back against what ActionFor(code) wrote.
  static void ExpectReadBack(const Action& got, uint32_t code, uint32_t textPayload) {
    const story::Action want = ActionFor(code);
    const ActionShape shape = ListedShape(code);
    ASSERT_EQ(got.code, code);
    EXPECT_EQ(got.a, HasA(shape) ? want.a : 0u) << code;
    EXPECT_EQ(got.b, HasB(shape) ? want.b : 0u) << code;
    EXPECT_EQ(got.c, shape == ActionShape::kABC ? want.c : 0u) << code;
    const bool text = shape == ActionShape::kABText;
    if (text && want.text) {
      ASSERT_NE(got.Text(), nullptr) << code;
      EXPECT_EQ(std::string(got.Text()), *want.text) << code;
    } else {
      // Covers both a code without a text operand and a text code whose text was null when
      // written.
      EXPECT_EQ(got.Text(), nullptr) << code;
    }
    const Expression* e = got.GetExpression();
    if (shape == ActionShape::kABExpression) {
      ASSERT_NE(e, nullptr) << code;
      ASSERT_EQ(e->Count(), 2) << code;
      EXPECT_EQ(e->At(0).kind, 4);
      EXPECT_EQ(e->At(0).flags, 1);
      EXPECT_EQ(e->At(0).a, code);
      EXPECT_EQ(e->At(0).b, code * 2);
      EXPECT_EQ(e->At(1).kind, 0x86);
      EXPECT_EQ(got.PayloadKind(), Action::kPayloadExpression) << code;
    } else {
      EXPECT_EQ(e, nullptr) << code;
      // Owned text needs all three: a text shape, a text that is not null, and a caller that asked
      // for owned texts.
      const bool owned = text && want.text && textPayload == Action::kPayloadOwnedText;
      EXPECT_EQ(got.PayloadKind(), owned ? Action::kPayloadOwnedText : Action::kPayloadValue) << code;
    }
  }
};

TEST_F(ActionTest, TheSharedShapeTableIsTheListedOne) {
  // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the loop
  // would not end.
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    ASSERT_EQ(ActionShapeOf(uint16_t(code)), ListedShape(code)) << "code " << code;
  }
}

// Every code through the host writer and back, with a sentinel behind each
// action: an operand too many or too few moves every later sentinel.
TEST_F(ActionTest, EveryCodeReadsBackExactlyTheOperandsItsShapeCarries) {
  constexpr uint32_t kCodesPerFile = 2048;  // a file stays below the pool's limit
  for (uint32_t first = 0; first <= 0xFFFF; first += kCodesPerFile) {
    story::FileBytes bytes;
    for (uint32_t code = first; code < first + kCodesPerFile; ++code) {
      ASSERT_TRUE(story::WriteAction(bytes.Write(), ActionFor(code)));
      bytes.Write().U32(Sentinel(code));
    }
    // The payload kind alternates by file: codes 0 to 2047 are read with kPayloadValue, 2048 to
    // 4095 with kPayloadOwnedText, and so on through the 32 files.
    const uint32_t payload = (first / kCodesPerFile) % 2 ? Action::kPayloadOwnedText : Action::kPayloadValue;
    RecordFile file;
    OpenBytes(&file, bytes);
    for (uint32_t code = first; code < first + kCodesPerFile; ++code) {
      Action action;
      action.Read(&file, payload);
      ExpectReadBack(action, code, payload);
      uint32_t sentinel = 0;
      file.ReadU32("Sentinel", &sentinel);
      ASSERT_EQ(sentinel, Sentinel(code)) << "after code " << code;
    }
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(file.BytesLeft(), 0u);
    file.Close();
  }
}

TEST_F(ActionTest, NestedRecordsBeginWithTheirHeaderBytes) {
  story::FileBytes bytes;
  story::Action travel;
  travel.code = 1282;
  travel.a = 1;
  travel.b = 2;
  travel.note = "n";
  travel.expression.conditions = {{0x83, 1, 0x01020304, 0x0A0B0C0D}};
  story::WriteAction(bytes.Write(), travel);
  // Numbers are stored low byte first, so 1282 = 0x0502 becomes 02 05. The note's length of 2
  // counts its closing zero. The lengths are passed to std::string because the bytes contain
  // zeros, where a plain literal would end.
  const std::string want = std::string("#A\x02\x05", 4) + std::string("\x01\0\0\0\x02\0\0\0", 8) +
                           std::string("\x02\0n\0", 4) + std::string("E\x01\0", 3) +
                           std::string("C\x83\x01\x04\x03\x02\x01\x0D\x0C\x0B\x0A", 11);
  EXPECT_EQ(bytes.String(), want);
}

TEST_F(ActionTest, ActionListsKeepKeyOrderWithEqualKeysInFileOrder) {
  std::vector<story::KeyedAction> list;
  const uint16_t keys[] = {5, 3, 5, 1, 3};
  for (uint16_t i = 0; i < 5; ++i) list.push_back({keys[i], ActionFor(257 + i)});
  // Slot 1 gets a text code in place of 258, so that the payload kind asked for can be checked on
  // it after sorting, at index 1.
  list[1].action = ActionFor(513);
  story::FileBytes bytes;
  ASSERT_TRUE(story::WriteActionList(bytes.Write(), list));
  RecordFile file;
  OpenBytes(&file, bytes);
  ActionList actions;
  ReadActionList(&file, &actions, Action::kPayloadOwnedText);
  EXPECT_EQ(file.BytesLeft(), 0u);
  std::vector<std::pair<uint32_t, uint16_t>> got;
  for (int i = 0; i < actions.Count(); ++i) got.push_back({actions.KeyAt(i), actions.At(i)->code});
  const std::vector<std::pair<uint32_t, uint16_t>> want = {{1, 260}, {3, 513}, {3, 261}, {5, 257}, {5, 259}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(actions.At(1)->PayloadKind(), Action::kPayloadOwnedText);
  file.Close();
}

TEST_F(ActionTest, AListThatEndsEarlyKeepsTheWholeActionsAndStops) {
  std::vector<story::KeyedAction> list = {{0, ActionFor(257)}, {1, ActionFor(769)}, {2, ActionFor(1540)}};
  story::FileBytes bytes;
  story::WriteActionList(bytes.Write(), list);
  // Every cut is shorter than the whole list, so each read must fail; steps of 5 let the end fall
  // at different places inside the actions.
  for (size_t cut = 3; cut < bytes.Bytes().size(); cut += 5) {
    PutFile("cut.rec", bytes.String().substr(0, cut));
    RecordFile file;
    ASSERT_EQ(file.OpenRead("cut.rec"), 1);
    ActionList actions;
    ReadActionList(&file, &actions, Action::kPayloadValue);
    EXPECT_TRUE(file.Failed()) << cut;
    EXPECT_LT(actions.Count(), 3) << cut;
    // Only the first two actions can be whole here, codes 257 and 769. Neither carries a text, so
    // the payload argument makes no difference.
    for (int i = 0; i < actions.Count(); ++i) ExpectReadBack(*actions.At(i), actions.At(i)->code, 0);
    file.Close();
  }
}

TEST_F(ActionTest, OversizedCountsAreRefusedByTheHostWriters) {
  story::Expression big;
  // One more than a 16-bit count can hold, 0xFFFF.
  big.conditions.resize(0x10000);
  story::FileBytes bytes;
  EXPECT_FALSE(story::WriteExpression(bytes.Write(), big));
  story::Action action = ActionFor(769);
  action.expression = big;
  EXPECT_FALSE(story::WriteAction(bytes.Write(), action));
  EXPECT_FALSE(story::WriteActionList(bytes.Write(), {{0, action}}));
  action.code = 257;  // carries no expression, so its size does not matter
  EXPECT_TRUE(story::WriteAction(bytes.Write(), action));
  // The two header bytes, the code and three operands of 4 bytes make 16. The size also shows that
  // the refused writes before left no bytes behind, and that this shape writes no note.
  EXPECT_EQ(bytes.Bytes().size(), 1u + 1 + 2 + 12);
}

TEST_F(ActionTest, ActionsReferToWhatTheirCodeNames) {
  constexpr uint32_t kUid = 77;
  const std::vector<uint32_t> byA = {1026, 1281, 1282, 1284};
  const std::vector<uint32_t> byB = {770, 1283, 1285};
  const std::vector<uint32_t> byExpression = {769, 1282};
  // Gives 1 or 0 to match what RefersTo returns.
  auto listed = [](const std::vector<uint32_t>& codes, uint32_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end() ? 1 : 0;
  };
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    Action action;
    action.code = uint16_t(code);
    action.a = kUid;
    EXPECT_EQ(action.RefersTo(kUid), listed(byA, code)) << "a, code " << code;
    // The uid moves from one operand to the next and the last place is cleared, so a hit has one
    // possible source. Code 1282 needs this, as it refers both by a and by its expression.
    action.a = 0;
    action.b = kUid;
    EXPECT_EQ(action.RefersTo(kUid), listed(byB, code)) << "b, code " << code;
    action.b = 0;
    action.c = kUid;
    EXPECT_EQ(action.RefersTo(kUid), 0) << "c, code " << code;
    Expression* e = new Expression;
    e->Add(MakeCondition(6, kUid));
    // Every code is given an expression, but only 769 and 1282 may look for the uid in it.
    action.AdoptExpression(e);
    EXPECT_EQ(action.RefersTo(kUid), listed(byExpression, code)) << "expression, code " << code;
    EXPECT_EQ(action.RefersTo(kUid + 1), 0) << code;
  }
}

TEST_F(ActionTest, PayloadsAreReleasedByTheirKind) {
  const uint32_t before = HeapAllocated();
  {
    Action owned;
    owned.code = 513;
    owned.AdoptText(DupString("owned"));
    EXPECT_STREQ(owned.Text(), "owned");
    Action pooled;
    pooled.code = 513;
    pooled.SetPooledText("a pooled text is never freed");
    Action expression;
    expression.code = 769;
    expression.AdoptExpression(new Expression);
    expression.AdoptExpression(new Expression);  // the first goes
    // Adopting an expression frees the owned text even though code 513 has no use for one.
    // GetExpression hides it because of the code, but the action still has to free it at the end
    // of the block.
    owned.AdoptExpression(new Expression);       // the text goes
    EXPECT_EQ(owned.Text(), nullptr);
    EXPECT_EQ(owned.GetExpression(), nullptr) << "513 carries no expression";
  }
  EXPECT_EQ(HeapAllocated(), before);
}

}  // namespace
