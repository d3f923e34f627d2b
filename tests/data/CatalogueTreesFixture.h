#pragma once
// One catalogue for the tree and pick-list tests: a cash account, a bank folder with a yen and a
// dollar account, an investment account in dollars with its deposit row, an owned stock, a
// margin sell position of it and a fund, a brand clean-up row with a bond, a card and a loan,
// and calculation accounts (one over the bank folder); income, expense, transfer and
// calculation categories. Rows are as the settings file holds them before the rebuilds: the
// derived names, dates, quantities and unsettled-cash row are left for them to fill in.
#include <QStringList>

#include "CatalogueFixture.h"
#include "common/TestSupport.h"
#include "data/AccInfo.h"
#include "data/CataloguePickLists.h"
#include "data/CatalogueTrees.h"
#include "store/TypeDef.h"

namespace nktest {

inline QStringList TreeAccountRows() {
  return Rows({
      u"-00H900000|アカウントの残高||0H",
      u"-11H900000|資産アカウント||1H",
      u".21A000009|現金||11|JP|2021/01/01|0",
      u"+21F000001|銀行||1F",
      u".31A000001|普通預金||12|JP|2020/04/01|1000",
      u".31A000002|ドル預金||12|US|2019/01/15|50",
      u"+21A000003|証券||13|US|2019/05/01|0",
      u".31A400003|x|00000|14",
      u".31A500004|x|10001|15",
      u".31A500005|x|10001|16",
      u".31A500007|x|20001|15",
      u"+21I000001|整理||1I",
      u".31A500006|x|30001|15",
      u"-12H900000|負債アカウント||2H",
      u".22A000007|カード||21|JP|2020/01/01|0",
      u".22A000008|住宅ローン||22|JP|2015/04/01|-30000000",
      u"+14H900000|計算アカウント||4H",
      u".24A100001|純資産||4A|1A000001;2A000007",
      u".24A100002|銀行計||4A|1F000001",
      u".24A200003|負債計||4A|2A000007",
      u".24N900000|新しい計算ｱｶｳﾝﾄを作る...||4N",
  });
}

inline QStringList TreeCategoryRows() {
  return Rows({
      u"-05H900000|アクチュアルデータ||5H",
      u"-16H900000|収　入||6H",
      u"-26F000001|給与||6F",
      u".36A000001|基本給||6A",
      u".26A000002|雑収入||6A",
      u".26N900000|新しい収入カテゴリーを作る．．．||6N",
      u"-17H900000|支　出||7H",
      u".27A000001|食費||7A",
      u".27N900000|新しい支出カテゴリーを作る．．．||7N",
      u"+1MH900000|資金移動||MH",
      u".2MS911000|資産ｱｶｳﾝﾄ ⇒ 資産ｱｶｳﾝﾄ||MS",
      u"+19H900000|計算カテゴリー||9H",
      u".29A600001|収支||9A|6A000001;7A000001",
      u".29A600002|収入計||9A|6A000001",
      u".29A700003|支出計||9A|7A000001",
      u".29N900000|新しい計算カテゴリーを作る．．．||9N",
  });
}

// Field 1 of every row of a list, joined by blanks: the shape of a tree at a glance.
inline QString TreeKeys(const QStringList& rows) {
  QStringList keys;
  for (const QString& row : rows) keys << row.section(u'\t', 0, 0);
  return keys.join(u' ');
}

// Fills the lists, points the settings file at a scratch folder and clears the data module's
// services; the rebuilds have not run.
// Keeps the catalogue services as the program wired them (the journal and budget fill some at
// start-up) and puts them back when the test ends, whatever the test set in between.
class ScopedCatalogueServices {
 public:
  ScopedCatalogueServices() : saved_(nk::CatalogueServices()) {}
  ~ScopedCatalogueServices() { nk::CatalogueServices() = saved_; }
  ScopedCatalogueServices(const ScopedCatalogueServices&) = delete;
  ScopedCatalogueServices& operator=(const ScopedCatalogueServices&) = delete;

 private:
  nk::CatalogueTreeServices saved_;
};

// The tree catalogue with no catalogue services: a fixture that calls it holds a
// ScopedCatalogueServices, so later tests find the program's own services again.
inline void FillTreeCatalogue() {
  MakeCatalogueLists();
  BaseMTypeKey = QStringLiteral("JP");
  BaseMTypeDecimals = 0;
  CashAccStr = QStringLiteral("1A000009;1A000003");
  MTypeList->Assign(Rows({u"JP|日本円|円|0|JPY", u"US|米ドル|$|2|USD", u"EU|ユーロ|€|3|EUR"}));
  BrandList->Assign(Rows({
      u"10001|トヨタ|7203|0|JP|1|0|0",
      u"20001|ファンド|F01|0|US|0|10,000|1",
      u"30001|債券Ｘ|B01|0||2|0|",
      u"40001|金|G01|0|EU|0|0|0",
  }));
  TempDBPath = MakeScratchSubdir("trees") + "/";
  nk::InvalidateAccInfoCache();
  nk::CatalogueServices() = {};
  AccountList->Assign(TreeAccountRows());
  CategoryList->Assign(TreeCategoryRows());
  SelectedReportName.clear();
}

}  // namespace nktest
