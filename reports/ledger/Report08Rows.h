#pragma once
// The ABC analysis's lines: the categories of the request ranked by amount within their group
// (income, expense, calculated categories by kind), numbered from 1 per group, paged so that a
// page holds one group; the group totals and the texts of a group's caption, an amount and a
// share.
//
// A line is the TAB record "code, name, members, group number, amount, rank". Lines are ordered
// by group number, then by the amount in whole units (largest first when descending, smallest
// first when ascending), then by the rest of the line, so equal amounts keep their code order and
// negative amounts sort by their value.
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/Color.h"
#include "platform/Currency.h"

namespace nk::repo {

// The total of every group of Lines, by group number (any number of groups).
QMap<int, nk::WideSum> AbcGroupTotals(const QStringList& Lines);
// Orders Lines, writes each line's rank into field 6 and returns the page list: the index of the
// first line of each page, a page holding at most PanelHeight div 20 lines of one group.
QStringList RankLines(QStringList& Lines, bool Ascending, int PanelHeight);

// "収　入", "支　出", "計算カテゴリー(収入－支出)", "計算カテゴリー(収入)", "計算カテゴリー(支出)" by
// the code (and, for a calculated income category, whether it subtracts a member); else empty.
QString AbcGroupCaption(const QString& Code);
// The type caption of a page: the group's caption and its total.
QString AbcTypeCaption(const QString& Code, nk::WideSum GroupTotal);
// The colour of a negative amount on a page of PageKeyType / PageKeyMode; black otherwise.
TColor AbcAmountColor(QChar PageKeyType, QChar PageKeyMode, nk::WideSum Value);
// The share of Value in GroupTotal in percent with two decimals; empty for a zero total.
QString AbcShareText(nk::WideSum Value, nk::WideSum GroupTotal);

}  // namespace nk::repo
