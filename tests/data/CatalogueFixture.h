#pragma once
// A small catalogue shared by the catalogue tests: an asset folder with a yen and a dollar
// account, an investment account in dollars with its deposit, brand, position and unsettled-cash
// rows, a brand clean-up row, a card and a loan, and calculation accounts; income, expense and
// calculation categories; three currencies and four brands.
#include <gtest/gtest.h>

#include <QStringList>

#include "controls/TStringListEs.h"
#include "store/TypeDef.h"
#include "tests/common/TextPrinters.h"

namespace nktest {

inline void MakeCatalogueLists() {
  for (auto [list, pos, len] : {std::tuple{&AccountList, 3, 8}, std::tuple{&CategoryList, 3, 8},
                                std::tuple{&MTypeList, 1, 2}, std::tuple{&BrandList, 1, 5}}) {
    if (!*list) *list = new TStringListEs;
    (*list)->Clear();
    (*list)->KeyPos = pos;
    (*list)->KeyLen = len;
  }
  AccGraphList.clear();
}

// Rows are written with "|" for TAB to keep the table readable.
inline QStringList Rows(std::initializer_list<const char16_t*> rows) {
  QStringList out;
  for (const char16_t* r : rows) out << QString::fromUtf16(r).replace(u'|', u'\t');
  return out;
}

inline void FillCatalogue() {
  MakeCatalogueLists();
  BaseMTypeKey = QStringLiteral("JP");
  BaseMTypeDecimals = 0;
  CashAccStr = QStringLiteral("1A000001;1A000003");
  AccountList->Assign(Rows({
      u"-00H900000|アカウントの残高||0H",
      u"-11H900000|資産アカウント||1H",
      u"-21F000001|銀行||1F",
      u".31A000001|普通預金||12|JP|2020/01/01|1000",
      u".31A000002|ドル預金||12|US|2020/02/01|50.25",
      u"-21A000003|証券||13|US|2019/05/01|0",
      u".31A400003|預り金|00000|14||2019/05/01|0",
      u".31A500004|トヨタ|10001|15||2019/05/01|100",
      u".31A500005|トヨタ:信売|10001|16||2019/05/01|-30",
      u".31A500007|ファンド|20001|15||2019/05/01|10",
      u".31S400003|未決済金||1S||2019/05/01|",
      u"+21I000001|整理||1I|EU|2018/01/01",
      u".31A500006|債券Ｘ|30001|15||2018/01/01|5",
      u".21A000009|現金||11|00|2021/01/01|0",
      u"-12H900000|負債アカウント||2H",
      u".22A000007|カード||21||2020/01/01|0",
      u".22A000008|住宅ローン|住宅購入|22||2015/04/01|-30000000",
      u"+14H900000|計算アカウント||4H",
      u".24A100001|純資産||4A|1A000001;2A000007",
      u".24A100002|資産計||4A|1A000001;1A000002",
      u".24A200003|負債計||4A|2A000007",
      u".24N900000|新しい計算ｱｶｳﾝﾄを作る...||4N",
  }));
  CategoryList->Assign(Rows({
      u"-05H900000|アクチュアルデータ||5H",
      u"-16H900000|収　入||6H",
      u"-26F000001|給与||6F",
      u".36A000001|基本給||6A",
      u".26F800000|利子・配当など||68",
      u".26A900000|投資||69",
      u".26N900000|新しい収入カテゴリーを作る．．．||6N",
      u"-17H900000|支　出||7H",
      u".27A000001|食費||7A",
      u".27A800000|その他||78",
      u".27F900000|投資||79",
      u"+19H900000|計算カテゴリー||9H",
      u".29A600001|収支||9A|6A000001;7A000001",
      u".29A600002|収入計||9A|6A000001",
      u".29A700003|支出計||9A|7A000001",
      u"+29S600000|キャッシュフロー:入金||9S",
  }));
  MTypeList->Assign(Rows({u"JP|日本円|円|0|JPY", u"US|米ドル|$|2|USD", u"EU|ユーロ|€|3|EUR"}));
  BrandList->Assign(Rows({
      u"10001|トヨタ|7203|0|JP|1|0|0",
      u"20001|ファンド|F01|0|US|0|10,000|1",
      u"30001|債券Ｘ|B01|0||2|0|",
      u"40001|金|G01|0|EU|0|0|0",
  }));
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { FillCatalogue(); }
};

}  // namespace nktest
