// Groups of key lines (which group, which header) and the ABC graph's other-line.
#include <gtest/gtest.h>

#include "tests/graphs/GraphFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

// Checks how the graph code sorts key lines into groups and which lines it adds to a key list. The
// first fixture hands a graph kind to the request and calls the grouping functions directly on
// hand-made account and category rows. The second stores journal lines, builds the ABC graph from
// them and compares the finished key list, with its header and other-line.
class GraphKeyGroupTest : public GraphTest {};

TEST_F(GraphKeyGroupTest, CalculatedKeysSplitBySideOnlyInTheShareGraphs) {
  AccountList->Assign(GraphRows({u".24A100001|純資産||4A|1A000001;2A000007", u".24A100002|資産計||4A|1A000001",
                                 u".24A200003|負債計||4A|2A000007"}));
  CategoryList->Assign(GraphRows({u".29A600001|収支||9A|6A000001;7A000001"}));
  // A calculated key's group follows from the keys in its last field: 4A100001 names a 1A and a 2A
  // key and gives C, 4A100002 names only a 1A key and gives A, 4A200003 only a 2A key and gives B.
  // In the plain trend graph the same 4A200003 stays in group 4.
  const struct {
    const QString* name;
    const char* key;
    char16_t group;
  } cases[] = {
      {&kAccTrend, "4A200003", u'4'},      {&kAccShareTrend, "4A200003", u'B'}, {&kAccShare, "4A100001", u'C'},
      {&kAccShare, "4A100002", u'A'},      {&kCatShareTrend, "9A600001", u'C'}, {&kAbc, "9H700000", u'B'},
      {&kAbc, "9H600000", u'A'},           {&kAbc, "9H800000", u'C'},           {&kAbc, "9W700000", u'7'},
      {&kAccShare, "1A000001", u'1'},      {&kCatTrend, "9A600001", u'9'},      {&kBudget, "7A000001", u'7'},
  };
  for (const auto& c : cases) {
    HandKind(*nk::KindOfTitle(*c.name));
    EXPECT_EQ(KeyGroup(request_.Kind, QString::fromLatin1(c.key)), QChar(c.group)) << c.name->toStdString() << ' ' << c.key;
  }
  HandKind(Kind::AccountShareTrendGraph);
  QString caption;
  KeyGroupCaption(request_.Kind, QStringLiteral("4A200003"), caption);
  EXPECT_EQ(caption, u"計算アカウント(負債)");
  caption.clear();
  KeyGroupCaption(request_.Kind, QStringLiteral("XA000000"), caption);
  EXPECT_TRUE(caption.isEmpty());
}

TEST_F(GraphKeyGroupTest, HeadersGoBeforeEachGroup) {
  HandKind(Kind::CategoryShareTrendGraph);
  work_.KeyList = GraphRows({u"6A000001|給与|6A000001", u"7A000001|食費|7A000001", u"7A000002|交通費|7A000002",
                       u"9A600001|収支|6A000001;7A000001"});
  CategoryList->Assign(GraphRows({u".29A600001|収支||9A|6A000001;7A000001"}));
  InsertGroupHeaders(request_.Kind, work_.KeyList);
  QStringList codes;
  for (const QString& line : work_.KeyList) codes << line.left(8);
  EXPECT_EQ(codes, (QStringList{"6H900000", "6A000001", "7H900000", "7A000001", "7A000002", "9H800000", "9A600001"}));
}

class GraphOtherLineTest : public GraphTest {
 protected:
  QStringList Abc(std::initializer_list<std::pair<const char*, double>> amounts) {
    QList<QStringList> keys;
    for (const auto& [code, amount] : amounts) {
      // Stored with the sign turned, as money leaving the account; the key lines show the amount
      // positive again.
      Store(Line(QStringLiteral("2021/05/10"), QStringLiteral("1A000001"), QString::fromLatin1(code), -amount));
      keys << Key(QString::fromLatin1(code));
    }
    Request(kAbc, QStringLiteral("2021/05/01"), QStringLiteral("2021/05/31"), keys);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(Build());
    ExpectAmountsAsWritten();
    return work_.KeyList;
  }
};

TEST_F(GraphOtherLineTest, SmallKeysOfAGroupJoinTheOtherLine) {
  // The amounts add up to 100, so each is its own percentage: 9 stays an ordinary line, 1 goes
  // under the other-line. They are given out of order and come back largest first.
  const QStringList list = Abc({{"7A000003", 9}, {"7A000001", 60}, {"7A000004", 1}, {"7A000002", 30}});
  EXPECT_EQ(list, GraphRows({u"7H900000|支  出||100", u"7A000001|名前 7A000001|7A000001|60",
                             u"7A000002|名前 7A000002|7A000002|30", u"7A000003|名前 7A000003|7A000003|9",
                             u"7W700000|その他(占有率2％未満のｶﾃｺﾞﾘｰ)|7A000004|1", u"7A000004|名前 7A000004|7A000004|1"}));
}

TEST_F(GraphOtherLineTest, TwoPerCentExactlyMakesNoOtherLine) {
  const QStringList list = Abc({{"7A000001", 98}, {"7A000002", 2}});
  EXPECT_EQ(list, GraphRows({u"7H900000|支  出||100", u"7A000001|名前 7A000001|7A000001|98",
                             u"7A000002|名前 7A000002|7A000002|2"}));
}

}  // namespace
}  // namespace nktest
