// The journal-line search matcher: each condition alone, and the side the matched line is turned to.
#include <gtest/gtest.h>

#include <functional>

#include "data/CatalogueCodes.h"
#include "data/LineRecords.h"
#include "tests/data/CatalogueFixture.h"

namespace nktest {
namespace {

struct SearchCase {
  const char* name;
  const char* acc;
  const char* cat;
  int64_t amount;
  const char* type;
  std::function<void(TActData&)> more;    // further line fields
  std::function<void(TSearchInfo&)> ask;  // the conditions beyond "everything"
  bool match;
  const char* accAfter;  // AccNo after the call ("" = unchanged)
};

TActData MakeLine(const SearchCase& c) {
  TActData l;
  ActDataClear(l);
  l.JDate = QStringLiteral("2024/05/01");
  l.AccNo = c.acc;
  l.CatNo = c.cat;
  l.AValue = Currency::FromInt(c.amount);
  l.CValue = IsAccNo(l.CatNo) ? -l.AValue : Currency();
  l.ActType = c.type;
  if (c.more) c.more(l);
  return l;
}

// Conditions that every line meets.
TSearchInfo Everything() {
  TSearchInfo s;
  s.Value1 = Currency::FromInt(-1000000000);
  s.Value2 = Currency::FromInt(1000000000);
  s.ActCheck = -1;
  return s;
}

void Range(TSearchInfo& s, int64_t lo, int64_t hi) {
  s.Value1 = Currency::FromInt(lo);
  s.Value2 = Currency::FromInt(hi);
}

class ActSearchMatchTest : public CatalogueTest {};

TEST_F(ActSearchMatchTest, ConditionsTable) {
  const char* plain = "0000000";
  const char* move = "0000100";  // one-currency transfer
  const auto notes = [](const char* t) { return [t](TActData& l) { l.Notes = QString::fromUtf8(t); }; };
  const auto group = [](const char* t) { return [t](TActData& l) { l.Group = QString::fromUtf8(t); }; };
  const SearchCase cases[] = {
      // amount: income by its value, expense by its size, a refund to an expense is not found
      {"income in range", "1A000001", "6A000001", 1000, plain, {}, [](auto& s) { Range(s, 1000, 1000); }, true, ""},
      {"income below range", "1A000001", "6A000001", 999, plain, {}, [](auto& s) { Range(s, 1000, 1000); }, false, ""},
      {"expense by its size", "1A000001", "7A000001", -1000, plain, {}, [](auto& s) { Range(s, 1000, 1000); }, true, ""},
      {"expense refund", "1A000001", "7A000001", 1000, plain, {}, [](auto& s) { Range(s, 1000, 1000); }, false, ""},
      {"transfer in", "1A000001", "1A000002", 500, move, {}, [](auto& s) { Range(s, 500, 500); }, true, ""},
      {"transfer out by size", "1A000001", "1A000002", -500, move, {}, [](auto& s) { Range(s, 500, 500); }, true, ""},
      {"transfer outside range", "1A000001", "1A000002", -500, move, {}, [](auto& s) { Range(s, 600, 900); }, false, ""},
      {"no category passes amount", "1A000001", "00000000", 5, plain, {}, [](auto& s) { Range(s, 600, 900); }, true, ""},
      // accounts and categories
      {"account wanted", "1A000001", "7A000001", -10, plain, {}, [](auto& s) { s.AccStr = "1A000001"; }, true, ""},
      {"other account wanted", "1A000001", "7A000001", -10, plain, {}, [](auto& s) { s.AccStr = "1A000002"; }, false, ""},
      {"category wanted", "1A000001", "7A000001", -10, plain, {}, [](auto& s) { s.CatStr = "7A000001"; }, true, ""},
      {"other category wanted", "1A000001", "7A000001", -10, plain, {}, [](auto& s) { s.CatStr = "6A000001"; }, false, ""},
      {"both wanted, one missing", "1A000001", "7A000001", -10, plain, {},
       [](auto& s) { s.AccStr = "1A000001"; s.CatStr = "6A000001"; }, false, ""},
      // a transfer found through its second account is turned to that account
      {"found through counter account", "1A000002", "1A000001", -10, move, {}, [](auto& s) { s.AccStr = "1A000001"; },
       true, "1A000001"},
      {"found through own account", "1A000002", "1A000001", -10, move, {}, [](auto& s) { s.AccStr = "1A000002"; },
       true, "1A000002"},
      {"both wanted: earlier account first", "1A000002", "1A000001", -10, move, {},
       [](auto& s) { s.AccStr = "1A000001;1A000002"; }, true, "1A000001"},
      {"both wanted, already in order", "1A000001", "1A000002", -10, move, {},
       [](auto& s) { s.AccStr = "1A000001;1A000002"; }, true, "1A000001"},
      {"found through transfer category", "1A000002", "1A000001", -10, move, {},
       [](auto& s) { s.CatStr = "MS911000"; }, true, "1A000001"},
      // group: whole name between TABs, blanks around the line's group ignored
      {"group wanted", "1A000001", "7A000001", -10, plain, group(" 旅行 "),
       [](auto& s) { s.GroupStr = "\t外食\t旅行\t"; }, true, ""},
      {"part of a group name", "1A000001", "7A000001", -10, plain, group("旅"),
       [](auto& s) { s.GroupStr = "\t外食\t旅行\t"; }, false, ""},
      {"no group on the line", "1A000001", "7A000001", -10, plain, {}, [](auto& s) { s.GroupStr = "\t旅行\t"; }, false, ""},
      // memo words: any of the first three, never a blank memo
      {"memo word", "1A000001", "7A000001", -10, plain, notes("会社でランチ"),
       [](auto& s) { s.Notes1 = "ランチ"; }, true, ""},
      {"second memo word", "1A000001", "7A000001", -10, plain, notes("夕食"),
       [](auto& s) { s.Notes1 = "ランチ"; s.Notes2 = "夕食"; }, true, ""},
      {"third word alone", "1A000001", "7A000001", -10, plain, notes("夕食"), [](auto& s) { s.Notes3 = "夕食"; }, true, ""},
      {"memo without the word", "1A000001", "7A000001", -10, plain, notes("夕食"),
       [](auto& s) { s.Notes1 = "ランチ"; }, false, ""},
      {"blank memo", "1A000001", "7A000001", -10, plain, notes("  "), [](auto& s) { s.Notes1 = " "; }, false, ""},
      {"fourth word is not a line condition", "1A000001", "7A000001", -10, plain, {},
       [](auto& s) { s.Notes4 = "ランチ"; }, true, ""},
      // check marks: -1 any, 0 unmarked only, 1-8 that mark, 9 any mark
      {"any line", "1A000001", "7A000001", -10, "0300000", {}, [](auto& s) { s.ActCheck = -1; }, true, ""},
      {"unmarked wanted, marked line", "1A000001", "7A000001", -10, "0300000", {}, [](auto& s) { s.ActCheck = 0; }, false, ""},
      {"unmarked wanted", "1A000001", "7A000001", -10, plain, {}, [](auto& s) { s.ActCheck = 0; }, true, ""},
      {"that mark", "1A000001", "7A000001", -10, "0300000", {}, [](auto& s) { s.ActCheck = 3; }, true, ""},
      {"another mark", "1A000001", "7A000001", -10, "0200000", {}, [](auto& s) { s.ActCheck = 3; }, false, ""},
      {"any mark", "1A000001", "7A000001", -10, "0500000", {}, [](auto& s) { s.ActCheck = 9; }, true, ""},
      {"any mark, unmarked line", "1A000001", "7A000001", -10, plain, {}, [](auto& s) { s.ActCheck = 9; }, false, ""},
      // code lists: whole codes only; NODATA (criterion on, nothing checked) meets nothing
      {"nothing checked", "1A000001", "7A000001", -10, plain, {}, [](auto& s) { s.AccStr = "NODATA"; }, false, ""},
      {"categories, nothing checked", "1A000001", "7A000001", -10, plain, {}, [](auto& s) { s.CatStr = "NODATA"; }, false, ""},
      {"code among many", "1A000001", "7A000001", -10, plain, {},
       [](auto& s) { s.AccStr = "1A000009;1A000001;2A000007"; s.CatStr = "6A000001;7A000001"; }, true, ""},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    TActData line = MakeLine(c);
    TSearchInfo s = Everything();
    c.ask(s);
    EXPECT_EQ(IsActSearchMatch(line, s), c.match);
    if (c.match) {
      EXPECT_EQ(line.AccNo, QString(*c.accAfter ? c.accAfter : c.acc));
    }
  }
}

TEST_F(ActSearchMatchTest, TurnedLineKeepsItsAmountsOnTheirSides) {
  TActData line = MakeLine({"", "1A000002", "1A000001", -300, "0000100", {}, {}, true, ""});
  TSearchInfo s = Everything();
  s.AccStr = QStringLiteral("1A000001");
  ASSERT_TRUE(IsActSearchMatch(line, s));
  EXPECT_EQ(line.AccNo, "1A000001");
  EXPECT_EQ(line.CatNo, "1A000002");
  EXPECT_EQ(line.AValue, Currency::FromInt(300));
}

}  // namespace
}  // namespace nktest
