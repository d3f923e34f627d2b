// The line and rate exports of the data module: which rows go out and their cell texts. The file
// formats themselves are in ExportWriters.
//
// The file goes through the text-file writer, which writes a temporary file and renames it over
// FileName only when complete, so a failed export never leaves a half-written file in place of a
// good one. After a failure only the failure message is shown: the closing "finished" message
// after it would tell the user that the export succeeded.
#include <QFileInfo>

#include "controls/FileGrid.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/ExportWriters.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "data/MoneyText.h"
#include "data/RegisterRows.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

using nk::CellKind;
using nk::ExportCell;
using nk::ExportFormat;
using nk::ExportItem;

bool IsInItem(ExportItem i) { return i == ExportItem::In; }

// A budget line in the shape the column routines read.
Currency BudColumnValue(int Column, const QString& CatNo, Currency Value) {
  TActData line;
  line.CatNo = CatNo;
  line.AValue = Value;
  return GetBudColumnValue(uint8_t(Column), line);
}

QString AmountText(ExportFormat F, Currency A, int Decimals) {
  if (A.IsZero()) return QString();
  if (F == ExportFormat::Html) return FormatValue(uint8_t(Decimals), 0, QStringLiteral("n"), A.ToExtended(), QString());
  return nk::CurrencyText(A);
}

QList<ExportCell> JournalCells(ExportFormat F, const QList<ExportItem>& Items, const TActData& L) {
  QList<ExportCell> cells;
  for (ExportItem item : Items) {
    switch (item) {
      case ExportItem::Date:
      case ExportItem::Month:
        cells.append({L.JDate, CellKind::Date});
        break;
      case ExportItem::Account:
        cells.append({GetAccName(L.AccNo, 2), CellKind::Text});
        break;
      case ExportItem::Category: {
        QString text;
        GetActCatName(L.CatNo, L.ActType, L.Brand, text, L.TRType, L.AValue);
        cells.append({text, CellKind::Text});
        break;
      }
      case ExportItem::In:
      case ExportItem::Out: {
        const int column = IsInItem(item) ? 0 : 1;
        double q = 0;
        const Currency a = BudgetMode == amBudget ? BudColumnValue(column, L.CatNo, L.AValue)
                                                  : GetActColumnValue(uint8_t(column), L, q);
        QString text;
        if (q != 0)
          text = F == ExportFormat::Html ? FormatValue(6, 0, QStringLiteral("n"), q, QString()) : nk::QuantityText(q);
        else
          text = AmountText(F, a, GetMTypeDecimals(GetAccMType(L.AccNo)));
        cells.append({text, CellKind::Number});
        break;
      }
      case ExportItem::Group:
        cells.append({L.Group, CellKind::Text});
        break;
      case ExportItem::Memo:
        cells.append({L.Notes, CellKind::Text});
        break;
      case ExportItem::Other:
        cells.append({QString(), CellKind::Plain});
        break;
    }
  }
  return cells;
}

QList<ExportCell> BudgetCells(ExportFormat F, const QList<ExportItem>& Items, const TBudData& B) {
  QList<ExportCell> cells;
  for (ExportItem item : Items) {
    switch (item) {
      case ExportItem::Date:
      case ExportItem::Month:
        cells.append({B.BDate, CellKind::Month});
        break;
      case ExportItem::Category:
        cells.append({GetCatName(B.CatNo, QStringLiteral("/")), CellKind::Text});
        break;
      case ExportItem::In:
      case ExportItem::Out:
        // Also for a calculation category's line: the register shows its amount; empty cells would lose it.
        cells.append({AmountText(F, BudColumnValue(IsInItem(item) ? 0 : 1, B.CatNo, B.Value), BaseMTypeDecimals),
                      CellKind::Number});
        break;
      case ExportItem::Memo:
        cells.append({B.Notes, CellKind::Text});
        break;
      default:
        cells.append({QString(), CellKind::Plain});
        break;
    }
  }
  return cells;
}

void ShowWriteFailure(const QString& FileName) {
  const QString reason = QFileInfo::exists(FileName) ? QStringLiteral("（ファイルが使用中の可能性があります）")
                                                     : QStringLiteral("（出力フォルダが書込不可の可能性があります）");
  ShowInfoMessage(FileName + QStringLiteral("\r\r  ファイルの書き出しが失敗しました。\r") + reason);
}

void ShowDone(const QString& FileName, int Rows) {
  ShowInfoMessage(FileName + QStringLiteral("\r\r") +
                  (Rows > 0 ? QStringLiteral("ファイルの書き出しが終了しました。")
                            : QStringLiteral("出力対象データはありませんでした。")));
}

}  // namespace

void TDataForm::ActualFileOut(TFileGrid* ActGrid, TActualMode ActMode, const QString& FileName, Integer FilterIndex,
                              const QStringList& ItemList, bool TitleOut) {
  const auto F = static_cast<ExportFormat>(FilterIndex);
  QList<ExportItem> items;
  QStringList titles;
  for (const QString& i : ItemList) {
    items << nk::ExportItemOf(i);
    titles << nk::ExportTitleOf(i);
  }
  int rows = 0;
  qsizetype replaced = 0;
  try {
    // The rows go into a list first: the encoding depends on every text of them, and the tables
    // are closed before the file is touched.
    QList<QList<ExportCell>> data;
    bool unicode = false;
    const auto note = [&](const QList<ExportCell>& cells) {
      for (const ExportCell& c : cells)
        if (c.kind == CellKind::Text && NeedsUnicode(c.text)) unicode = true;
      data.append(cells);
    };
    if (ActMode == amActual) {
      nk::OpenedTable a(*ActualTable, ActGrid ? 2 : 1);
      nk::OpenedTable n(*NotesTable, 2);
      nk::OpenedTable t(*TradeTable, 2);
      if (ActGrid) {
        for (int r = 1; r < ActGrid->RowCount(); r += 2) {
          const QString key = ActGrid->Cells(0, r);
          if (IsZeroText(key) || !ActualExist(key)) continue;
          TActData line;
          ActDataClear(line);
          ActGridToActData(line, *ActGrid, r);
          if (IsAccNo(line.CatNo) && ActGrid->Cells(3, r) != line.AccNo) SwapActData(line);
          note(JournalCells(F, items, line));
        }
      } else {
        for (ActualTable->First(); !ActualTable->Eof(); ActualTable->Next()) {
          TActData line;
          ActualDataGet(line, true, true);
          note(JournalCells(F, items, line));
        }
      }
    } else {
      nk::OpenedTable b(*BudgetTable, ActGrid ? 2 : 1);
      nk::OpenedTable n(*NotesTable, 2);
      if (ActGrid) {
        for (int r = 1; r < ActGrid->RowCount(); r += 2) {
          if (!BudgetExist(ActGrid->Cells(0, r))) continue;
          TBudData line;
          line.BDate = ActGrid->Cells(1, r);
          line.CatNo = ActGrid->Cells(2, r);
          line.Value = Currency::FromDouble(ParseFloat(ActGrid->Cells(4, r)));
          const QString memo = r + 1 < ActGrid->RowCount() ? ActGrid->Cells(2, r + 1) : QString();
          line.NotNo = GetSemicolonField(memo, 1);
          // The memo whole after its number, not cut at a ";" inside it: the export keeps the user's text.
          line.Notes = nk::LeftWhole(nk::TextAfterNumber(memo), 120);
          note(BudgetCells(F, items, line));
        }
      } else {
        for (BudgetTable->First(); !BudgetTable->Eof(); BudgetTable->Next()) {
          TBudData line;
          BudDataGet(line, true);
          note(BudgetCells(F, items, line));
        }
      }
    }
    OpenWriteText(FileName, unicode && (F == ExportFormat::Text || F == ExportFormat::Html));
    nk::ExportWriter w(F, [](const QString& l) { WriteTextLine(l); });
    w.LinesHeader(items, ActMode);
    if (TitleOut) w.TitleRow(titles);
    for (const auto& cells : data) w.DataRow(cells);
    w.Footer();
    CloseWriteText();
    rows = w.Rows();
    replaced = ReplacedTextCharacters();
  } catch (const std::exception&) {
    ShowWriteFailure(FileName);
    return;
  }
  // CP932 has no place for some characters: the file is written, but the user learns of it
  // first, so a file that differs from the stored lines is never announced as plain success.
  if (replaced > 0) MessageBoxCaption(nk::ReplacedCharactersNotice(replaced), ProgramTitle, mtWarning, mbOK);
  ShowDone(FileName, rows);
}

void TDataForm::RateFileOut(TRateType RateType, const QString& FileName, Integer FilterIndex, bool TitleOut,
                            const QString& Key, const QString& SDate1, const QString& SDate2) {
  const auto F = static_cast<ExportFormat>(FilterIndex);
  const QString dateTitle = QStringLiteral("日　付");
  const QString valueTitle = RateType == rtMType ? QStringLiteral("通貨レート") : QStringLiteral("相場価格");
  int rows = 0;
  try {
    QList<QList<ExportCell>> data;
    {
      const bool m = RateType == rtMType;
      nk::TRecordTableBase& table = m ? static_cast<nk::TRecordTableBase&>(*MRateTable) : *BRateTable;
      nk::OpenedTable open(table, 1);
      const QString last = Key + SDate2;
      for (table.Find(Key + SDate1); !table.Eof(); table.Next()) {
        const QString key = m ? MRateTable->MKey() : BRateTable->BKey();
        if (key > last || !key.startsWith(Key)) break;
        const double v = m ? MRateTable->MRate() : BRateTable->BRate();
        data.append({{key.mid(Key.size(), 10), CellKind::Date},
                     {nk::CurrencyText(Currency::FromDouble(v)), CellKind::Number}});
      }
    }
    OpenWriteText(FileName, false);
    nk::ExportWriter w(F, [](const QString& l) { WriteTextLine(l); });
    w.RateHeader(valueTitle);
    if (TitleOut) w.TitleRow({dateTitle, valueTitle});
    for (const auto& cells : data) w.DataRow(cells);
    w.Footer();
    CloseWriteText();
    rows = w.Rows();
  } catch (const std::exception&) {
    ShowWriteFailure(FileName);
    return;
  }
  ShowDone(FileName, rows);
}
