// The trade-type code table, the shape of the program-wide types, and the undo buffer and line
// clipboard.
#include <gtest/gtest.h>

#include "store/TypeDef.h"

static_assert(sizeof(TFrameType) == 1 && sizeof(TDispUnit) == 1 && sizeof(TTRType) == 1 &&
              sizeof(TPFolioType) == 1);
static_assert(duAllYear == 6 && vtInv == 3 && itPFolio == 4 && emDel == 2);
static_assert(std::tuple_size_v<decltype(TFieldInfo::FieldName)> == 21);
static_assert(std::tuple_size_v<decltype(TFieldInfo::DefaultFieldLength)> == 21);

namespace {

struct CodeCase {
  TTRType type;
  const char* code;
};

// The stored codes, written out independently of the implementation's table.
constexpr CodeCase kCodes[] = {
    {ttPoss, "00"},    {ttPossSell, "01"}, {ttPossBuy, "02"}, {ttBuy, "05"},      {ttSell, "10"},
    {ttDiv, "15"},     {ttInt, "20"},      {ttDis, "25"},     {ttSplit, "30"},    {ttRepay, "35"},
    {ttReDis, "38"},   {ttReinv, "39"},    {ttMove, "40"},    {ttInc, "45"},      {ttDec, "50"},
    {ttCreSell, "55"}, {ttBuyBack, "60"},  {ttCreBuy, "62"},  {ttSellBack, "63"}, {ttIncome, "65"},
    {ttExpend, "70"},  {ttMoveDec, "91"},
};

TEST(TRTypeCodes, EveryTypeConvertsToItsCodeAndBack) {
  ASSERT_EQ(std::size(kCodes), static_cast<size_t>(kTRTypeCount - 1));
  for (const CodeCase& c : kCodes) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(TRTypeToCode(c.type), QString::fromLatin1(c.code));
    QString viaVar = QStringLiteral("stale");
    TRTypeToCode(c.type, viaVar);
    EXPECT_EQ(viaVar, QString::fromLatin1(c.code));
    EXPECT_EQ(CodeToTRType(QString::fromLatin1(c.code)), c.type);
  }
}

TEST(TRTypeCodes, NoneHasNoCodeAndUnknownTextsAreNone) {
  QString code = QStringLiteral("stale");
  TRTypeToCode(ttNone, code);
  EXPECT_TRUE(code.isEmpty());
  EXPECT_TRUE(TRTypeToCode(static_cast<TTRType>(kTRTypeCount)).isEmpty());
  // Gaps between codes, near misses in form, and the empty text are no trade type.
  for (const char* text : {"", "03", "36", "61", "90", "99", "5", "050", " 05", "05 ", "０５"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CodeToTRType(QString::fromUtf8(text)), ttNone);
  }
}

TEST(UndoAndLineClip, StoreCopyOutAndClear) {
  SetUndoInfo(QStringLiteral("ActGridEditChange"), QStringLiteral("1,000"), 3, 17);
  QString name, text;
  Integer col = -1, row = -1;
  GetUndoInfo(name, text, col, row);
  EXPECT_EQ(name, QStringLiteral("ActGridEditChange"));
  EXPECT_EQ(text, QStringLiteral("1,000"));
  EXPECT_EQ(col, 3);
  EXPECT_EQ(row, 17);

  ClearUndoInfo();
  GetUndoInfo(name, text, col, row);
  EXPECT_TRUE(name.isEmpty());
  EXPECT_TRUE(text.isEmpty());
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, 0);

  SetLineClip(QStringLiteral("Actual"), QStringLiteral("a\tb\r\nc\td"));
  GetLineClip(name, text);
  EXPECT_EQ(name, QStringLiteral("Actual"));
  EXPECT_EQ(text, QStringLiteral("a\tb\r\nc\td"));
  ClearLineClip();
  GetLineClip(name, text);
  EXPECT_TRUE(name.isEmpty());
  EXPECT_TRUE(text.isEmpty());
}

}  // namespace
