// The request fields both libraries read the same way: the window place, repeated keys and the
// period texts.
#include "data/RequestChecks.h"

#include <gtest/gtest.h>

namespace {

// The text is left, top, width, height. A part that is absent or unreadable takes its own default
// out of 0, 0, 640, 480 without disturbing the others. Left and top are held within -32767 to
// 32767, width and height within 0 to 32767. Hexadecimal is read too, so $10 gives 16. A number
// too big for 32 bits counts as unreadable: 99999999999 gives the default 480, not 32767.
TEST(RequestChecks, BoundsTakeTheirDefaultsAndStayOnAScreen) {
  const struct {
    const char* text;
    int left, top, width, height;
  } cases[] = {
      {"", 0, 0, 640, 480},
      {"10,20", 10, 20, 640, 480},
      {"x,5,y,7", 0, 5, 640, 7},
      {" 3 , 4 ,5,6", 3, 4, 5, 6},
      {"$10,0x10,-0,+7", 16, 16, 0, 7},
      {"2147483647,2147483647,2147483647,2147483647", 32767, 32767, 32767, 32767},
      {"-2147483648,-32768,-1,32768", -32767, -32767, 0, 32767},
      {"1,2,3,99999999999", 1, 2, 3, 480},
  };
  for (const auto& c : cases) {
    const nk::RequestBounds b = nk::ReadRequestBounds(QString::fromLatin1(c.text));
    EXPECT_EQ(b.left, c.left) << c.text;
    EXPECT_EQ(b.top, c.top) << c.text;
    EXPECT_EQ(b.width, c.width) << c.text;
    EXPECT_EQ(b.height, c.height) << c.text;
  }
}

// Entries are compared by the code before the first tab: the second 7A000001 goes although its
// name and members differ, and the first one stays. Entries without a code are kept even when
// repeated, so six entries become four.
TEST(RequestChecks, AKeyCountsOnceAndEmptyPlacesStay) {
  QStringList keys = {"7A000001\t食費\t7A000001", "\t\t", "6A000001\t給与\t6A000001", "7A000001\t別名\t7A000009",
                      "\t\t", "6A000001\t給与\t6A000001"};
  nk::DropRepeatedKeys(keys);
  EXPECT_EQ(keys, (QStringList{"7A000001\t食費\t7A000001", "\t\t", "6A000001\t給与\t6A000001", "\t\t"}));
}

// The form is strict: ten characters, ASCII digits, slashes and leading zeros. The day must also
// exist, so 29 February passes for 2024 and fails for 2025.
TEST(RequestChecks, DateTextsAreRealDays) {
  const struct {
    const char* text;
    bool day;
  } cases[] = {{"2024/02/29", true}, {"2025/02/29", false}, {"2025/02/30", false}, {"abc", false},
               {"2024/2/29", false}, {"2024-02-29", false}, {"9999/12/31", true}, {"0001/01/01", true},
               {"0000/01/01", false}, {"2024/13/01", false}, {"2024/00/10", false}, {"２０２４/01/01", false},
               {"2024/01/01 ", false}};
  for (const auto& c : cases) EXPECT_EQ(nk::IsRequestDateText(QString::fromUtf8(c.text)), c.day) << c.text;
}

// The first two texts are the output period, the last two the comparison period. An empty text is
// an open end and no fault, and a period of one day is valid. Validity of the dates is told before
// their order, and the result is empty when nothing is wrong.
TEST(RequestChecks, PeriodsThatAreNoneAreNamed) {
  const struct {
    const char *d1, *d2, *s1, *s2;
    const char* fault;
  } cases[] = {
      {"2020/03/01", "2020/03/31", "", "", ""},
      {"2020/03/01", "2020/03/01", "", "", ""},
      {"", "", "", "", ""},
      {"2020/03/01", "", "", "", ""},
      {"2020/03/01", "9999/12/31", "", "", ""},
      {"2025/02/30", "2025/03/31", "", "", "出力開始日「2025/02/30」は正しい日付ではありません。"},
      {"2025/02/01", "abc", "", "", "出力終了日「abc」は正しい日付ではありません。"},
      {"2016/12/31", "2016/01/01", "", "", "出力終了日が出力開始日より前になっています。"},
      {"2016/01/01", "2016/12/31", "2015/12/31", "2015/01/01", "比較終了日が比較開始日より前になっています。"},
      {"2016/01/01", "2016/12/31", "x", "", "比較開始日「x」は正しい日付ではありません。"},
      // The first fault is told.
      {"abc", "2016/01/01", "2015/12/31", "2015/01/01", "出力開始日「abc」は正しい日付ではありません。"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nk::RequestPeriodFault(QString::fromUtf8(c.d1), QString::fromUtf8(c.d2), QString::fromUtf8(c.s1),
                                     QString::fromUtf8(c.s2)),
              QString::fromUtf8(c.fault))
        << c.d1 << " " << c.d2 << " " << c.s1 << " " << c.s2;
}

}  // namespace
