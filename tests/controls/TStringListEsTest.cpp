#include "controls/TStringListEs.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TStringListEs MakeList(int keyPos, int keyLen, const QStringList& lines) {
  TStringListEs list;
  list.KeyPos = keyPos;
  list.KeyLen = keyLen;
  list.Assign(lines);
  return list;
}

TEST(TStringListEs, EmptyList) {
  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 8;
  int index = 5;
  EXPECT_EQ(list.IndexOfKey("1A500001"), -1);
  EXPECT_EQ(list.DataOfKey("1A500001", index), "");
  EXPECT_EQ(index, -1);
  EXPECT_EQ(list.FieldOfKey("1A500001", 1), "");
  EXPECT_EQ(list.LastIndex("1A5"), -1);
  EXPECT_EQ(list.NewKey("1A5", 0, 99999), "1A500001");
  EXPECT_EQ(list.Key(-1), "");
  EXPECT_EQ(list.Key(0), "");
}

TEST(TStringListEs, LookupsByCode) {
  const TStringListEs list = MakeList(3, 8, {
      "01A1000001\tCash\tx",
      "02A1000002\tBank",
      "01A1000001\tSecond with the same code",
      "01a1000003\tLower case",
      "01A10\tShort first field",  // the code slice stops at the TAB
  });
  int index = -1;
  EXPECT_EQ(list.IndexOfKey("A1000001"), 0);
  EXPECT_EQ(list.DataOfKey("A1000002", index), "02A1000002\tBank");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.LastIndex("A1000001"), 2);
  EXPECT_EQ(list.LastIndex("A1"), 4);
  EXPECT_EQ(list.IndexOfKey("A1000003"), -1);  // codes differing in case do not match
  EXPECT_EQ(list.IndexOfKey("a1000003"), 3);
  EXPECT_EQ(list.IndexOfKey("A10"), 4);
  EXPECT_EQ(list.Key(4), "A10\tShor");  // Key slices the whole line
  EXPECT_EQ(list.Key(QString("xxABCDEFGHyy")), "ABCDEFGH");
  EXPECT_EQ(list.Key(5), "");

  struct Field { QString key; int fno; QString expected; };
  const Field fields[] = {
      {"A1000001", 1, "01A1000001"}, {"A1000001", 2, "Cash"}, {"A1000001", 3, "x"}, {"A1000001", 4, ""},
      {"A1000001", 0, ""},           {"", 1, ""},             {"nothing!", 1, ""},
  };
  for (const Field& f : fields) EXPECT_EQ(list.FieldOfKey(f.key, f.fno), f.expected) << f.key.toStdString() << f.fno;

  const TStringListEs plain = MakeList(1, 2, {"AB"});
  EXPECT_EQ(plain.IndexOfKey("AB"), 0);
  EXPECT_EQ(plain.FieldOfKey("AB", 1), "AB");
  EXPECT_EQ(plain.FieldOfKey("AB", 2), "");
}

TEST(TStringListEs, NewKeyNeverReusesGaps) {
  const TStringListEs list = MakeList(3, 8, {
      "011A500007\ta", "011A500012\tb", "011A599999\tlimit", "011A5ABCDE\tnot a number", "014A100050\tother prefix",
  });
  EXPECT_EQ(list.NewKey("1A5", 0, 99999), "1A500013");
  EXPECT_EQ(list.NewKey("1A6", 0, 99999), "1A600001");
  EXPECT_EQ(list.NewKey("1A6", 20, 99999), "1A600021");
  EXPECT_EQ(list.NewKey("1A5", 0, 12), "1A500008");  // numbers at or above MaxKey are ignored
  const TStringListEs brands = MakeList(1, 5, {"10001\tx", "19999\ty", "10041\tz"});
  EXPECT_EQ(brands.NewKey("1", 0, 9999), "10042");
}

// The code index must answer exactly as a first-match scan would, whatever happens to the list.
TEST(TStringListEs, IndexAgreesWithAScanThroughEveryChange) {
  auto scan = [](const TStringListEs& l, const QString& key) {
    for (int i = 0; i < l.Count(); ++i) {
      const QString first = l[i].section(u'\t', 0, 0);
      if (first.mid(l.KeyPos - 1, l.KeyLen) == key) return i;
    }
    return -1;
  };
  std::mt19937 rng(12345);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto randomLine = [&] { return QStringLiteral("0%1K%2\tname").arg(pick(3)).arg(pick(6)); };

  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 2;
  for (int step = 0; step < 3000; ++step) {
    const int n = list.Count();
    switch (pick(9)) {
      case 0: case 1: list.Add(randomLine()); break;
      case 2: list.Insert(pick(n + 1), randomLine()); break;
      case 3: if (n) list.Delete(pick(n)); break;
      case 4: if (n) list.Delete(n - 1); break;
      case 5: if (n) { const int i = pick(n); list.Put(i, pick(2) ? list[i] + "x" : randomLine()); } break;
      case 6: if (n > 1) { if (pick(2)) list.Move(pick(n), pick(n)); else list.Exchange(pick(n), pick(n)); } break;
      case 7: list.KeyPos = 1 + pick(3); list.KeyLen = 1 + pick(3); break;
      case 8: if (pick(50) == 0) list.Clear(); break;
    }
    for (int k = 0; k < 6; ++k) {
      const QString key = list.KeyLen == 2 && list.KeyPos == 3 ? QStringLiteral("K%1").arg(k) : list.Key(pick(n + 1));
      ASSERT_EQ(list.IndexOfKey(key), scan(list, key)) << "step " << step << " key " << key.toStdString();
    }
    if (pick(10) == 0) { list.KeyPos = 3; list.KeyLen = 2; }
  }
}

TEST(TStringListEs, TextRoundTrip) {
  TStringListEs list;
  list.SetText("a\r\nb\nc\rd\r\n");
  EXPECT_EQ(list.Lines(), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
}

}  // namespace
