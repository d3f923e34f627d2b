#include "data/Catalogue.h"

#include "controls/TStringListEs.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk {

QString RowCode(const QString& row) {
  const qsizetype tab = row.indexOf(kTab);
  const qsizetype firstLen = tab < 0 ? row.size() : tab;
  if (firstLen < kTreeKeyLen) return QString();
  return row.mid(2, kCodeLen);
}

int IndexOfCode(const TStringListEs& list, const QString& code) {
  if (code.isEmpty() || code.size() != list.KeyLen) return -1;
  return list.IndexOfKey(code);
}

QString RowOfCode(const TStringListEs& list, const QString& code) {
  const int i = IndexOfCode(list, code);
  return i < 0 ? QString() : list[i];
}

// Walks the list in place: it is asked on every journal line of a pass, and splitting the list
// each time would make a list of its items per call.
bool CodeInList(const QString& code, const QString& codeList) {
  if (code.isEmpty()) return false;
  const QStringView list(codeList);
  for (qsizetype from = 0; from <= list.size();) {
    qsizetype end = list.indexOf(u';', from);
    if (end < 0) end = list.size();
    if (end - from == code.size() && list.sliced(from, end - from) == code) return true;
    from = end + 1;
  }
  return false;
}

QString NewCode(const TStringListEs& list, const QString& prefix) {
  const int width = list.KeyLen - static_cast<int>(prefix.size());
  int maxKey = 0;
  for (int i = 0; i < width && maxKey < 100000000; ++i) maxKey = maxKey * 10 + 9;
  return list.NewKey(prefix, 0, maxKey);
}

}  // namespace nk

namespace {

// Kind captions of the brand list window; the "other" caption is one character longer.
const QString kStockCaption = QStringLiteral("株式　:　");
const QString kFundCaption = QStringLiteral("投信　:　");
const QString kBondCaption = QStringLiteral("債券　:　");
const QString kOtherCaption = QStringLiteral("その他 : ");
const QString kNoKindCaption = QStringLiteral("　　　:　");

}  // namespace

QString BrandKindCaption(QChar kind) {
  switch (kind.unicode()) {
    case u'1': return kStockCaption;
    case u'2': return kFundCaption;
    case u'3': return kBondCaption;
    case u'4': return kOtherCaption;
    default: return kNoKindCaption;
  }
}

QString BrandToListText(const QString& Row) {
  const QString key = GetTabField(Row, 1);
  const QString mtype = GetTabField(Row, 5);
  const QString mtypeRow = nk::RowOfCode(*MTypeList, mtype);
  const QString mtypeCaption = GetTabField(mtypeRow, 2) + u'(' + GetTabField(mtypeRow, 3) + u')';
  return JoinTabFields({key, BrandKindCaption(nk::CharAt(key, 1)) + GetTabField(Row, 2), GetTabField(Row, 3), mtypeCaption,
                        GetTabField(Row, 4), mtype, GetTabField(Row, 6), GetTabField(Row, 7)});
}

QString ListTextToBrand(const QString& Text, const QString& Retired) {
  const QString key = GetTabField(Text, 1);
  const int captionLen = nk::CharAt(key, 1) == u'4' ? 6 : 5;
  return JoinTabFields({key, GetTabField(Text, 2).mid(captionLen), GetTabField(Text, 3), GetTabField(Text, 5),
                        GetTabField(Text, 6), GetTabField(Text, 7), GetTabField(Text, 8), Retired});
}
