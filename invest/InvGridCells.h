#pragma once
// What a cell of the investment list grid shows: the row's currency and decimals, the text of a
// number column by analysis, the cells left blank, and the row's look. Pure functions of the row
// text and the view's state, so the drawing code only paints what they say.
#include <QString>

#include "store/TypeDef.h"

namespace nk::inv {

// Kind of a list row, from characters 1 and 2 of its key.
enum class RowKind { Placeholder, Group, Total, Holding, Trade };
RowKind KindOfRow(const QString& Row);

// Currency of a row: the brand's for holding and trade rows, the investment account's for group
// rows by account, the base currency otherwise; Decimals those shown (base decimals when AsBase).
void GetRowMType(const QString& Row, TInvKind Kind, bool AsBase, QString& MType, int& Decimals);

// True when column Col of the row stays empty in analysis Type.
bool IsBlankCell(TInvType Type, const QString& Row, int Col);

// The text of number column Col (4..17) of the row, empty for a blank cell.
QString NumberCellText(TInvType Type, const QString& Row, int Col, int Decimals);

// Column 1: brand kind of a holding row; column 2: the currency text; column 3: the trade's
// short name. Empty where the column shows nothing for the row.
QString KindCellText(const QString& Row);
QString CurrencyCellText(const QString& Row, TInvKind Kind, bool AsBase, bool& Converted);
QString TradeCellText(const QString& Row, bool& Realised);

// The cell is drawn red: negatives shown in red, the profit column and a negative profit.
bool IsRedCell(TInvType Type, const QString& Row, int Col);

// Pixel indent of column 0's text by level character.
int LevelIndent(QChar Level);

}  // namespace nk::inv
