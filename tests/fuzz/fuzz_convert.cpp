// The name conversion tables as the imports use them: the data set's settings file (the input)
// read into the account and category tables against a small catalogue, outside names looked
// up, assignments learnt as a user makes them, and the tables written and read back unchanged.
#include <QDir>

#include "FuzzSupport.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "exchange/ConvertName.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

QStringList Rows(std::initializer_list<const char16_t*> rows) {
  QStringList out;
  for (const char16_t* r : rows) out << QString::fromUtf16(r).replace(u'|', u'\t');
  return out;
}

void MakeCatalogue() {
  for (TStringListEs** list : {&AccountList, &CategoryList, &MTypeList, &BrandList}) {
    *list = new TStringListEs;
    (*list)->KeyPos = list == &MTypeList ? 1 : list == &BrandList ? 1 : 3;
    (*list)->KeyLen = list == &MTypeList ? 2 : list == &BrandList ? 5 : 8;
  }
  BaseMTypeKey = QStringLiteral("JP");
  AccountList->Assign(Rows({u"-11H900000|資産アカウント||1H", u"-21F000001|銀行||1F", u".31A000001|普通預金||12|JP|2020/01/01|0",
                            u".31A000002|定期預金||12|JP|2020/01/01|0", u".31A500004|株||15||2020/01/01|0",
                            u"-12H900000|負債アカウント||2H", u".22A000007|カード||21||2020/01/01|0",
                            u".22A000008|ローン|購入|22||2020/01/01|0"}));
  CategoryList->Assign(Rows({u"-16H900000|収　入||6H", u"-26F000001|給与||6F", u".36A000001|基本給||6A",
                             u"-17H900000|支　出||7H", u".27A000001|食費||7A", u".27A000002|外食||7A"}));
  MTypeList->Assign(Rows({u"JP|日本円|円|0|JPY"}));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  TempDBPath = nkfuzz::Scratch() + "/data/";
  QDir().mkpath(TempDBPath);
  MakeCatalogue();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!nkfuzz::WriteFile(nk::WorkSettingsFile(), reinterpret_cast<const char*>(data), size)) nkfuzz::Fail("cannot write input");
  TConvertList acc, cat;
  ReadConvertAccList(acc);
  ReadConvertCatList(cat);
  for (const QString& line : acc.Lines()) NKFUZZ_CHECK(nk::IsUsableConvertAcc(line.section(u'\t', 1)));
  for (const QString& line : cat.Lines()) {
    const QString code = line.section(u'\t', 1);
    NKFUZZ_CHECK(IsAccNo(code) ? nk::IsUsableConvertAcc(code) : nk::IsUsableConvertCat(code));
  }
  nkfuzz::Say(QStringLiteral("convert: %1 account and %2 category lines").arg(acc.Count()).arg(cat.Count()));

  // The texts of the file looked up and assigned as the import window does, the codes taken in
  // turn from what the pick lists offer.
  static const char* const accCodes[] = {"1A000001", "1A000002", "2A000007"};
  static const char* const catCodes[] = {"6A000001", "7A000001", "7A000002", "1A000001", "2A000007"};
  QStringList texts;
  for (const QString& line : acc.Lines() + cat.Lines()) texts << line.section(u'\t', 0, 0);
  texts << QStringLiteral("普通預金") << QStringLiteral("支　出/食費") << QStringLiteral("【資金移動】- カードから -");
  int n = 0;
  for (const QString& text : texts.mid(0, 64)) {
    QString accNo, catNo;
    FindAccNoByName(&acc, text, accNo);
    NKFUZZ_CHECK(accNo.isEmpty() || nk::IsUsableConvertAcc(accNo));
    FindCatNoByText(&cat, text, n % 2 ? u'7' : u'6', catNo);
    NKFUZZ_CHECK(catNo.isEmpty() || nk::IsUsableConvertAcc(catNo) || catNo[0] == (n % 2 ? u'7' : u'6'));
    // What is learnt is what the next lookup of the text finds.
    const QString learntAcc = QString::fromLatin1(accCodes[n % 3]), learntCat = QString::fromLatin1(catCodes[n % 5]);
    UpdateConvertAcc(acc, text, learntAcc);
    UpdateConvertCat(cat, text, learntCat);
    if (!TrimSpaces(text).isEmpty()) {
      FindAccNoByName(&acc, text, accNo);
      FindCatNoByText(&cat, text, IsAccNo(learntCat) ? u'6' : learntCat[0], catNo);
      NKFUZZ_CHECK(accNo == learntAcc);
      NKFUZZ_CHECK(catNo == learntCat);
    }
    ++n;
  }

  // Written and read back, both tables are what they were.
  const QStringList accLines = acc.Lines(), catLines = cat.Lines();
  if (WriteConvertAccList(acc) && WriteConvertCatList(cat)) {
    ReadConvertAccList(acc);
    ReadConvertCatList(cat);
    NKFUZZ_CHECK(acc.Lines() == accLines);
    NKFUZZ_CHECK(cat.Lines() == catLines);
  }
  nkfuzz::ForgetMessages();
  return 0;
}
