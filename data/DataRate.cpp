// Currency rates (MRate: currency key (2) + date) and brand prices (BRate: brand key (5) +
// date). A value stored on date D is in force from D up to the day before the next stored date
// of the same currency or brand; before the first stored date the earliest value applies. One
// cache entry per currency (brand) remembers the last value found with the dates it covers.
//
// The currency and brand operations are twins; RateSeries describes what differs between them
// and every operation is written once over it.
#include <QFile>
#include <QHash>

#include <map>
#include <optional>

#include <QWidget>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/Periods.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

const QString kNoEnd = QStringLiteral("2100/01/01");

struct RatePeriod {
  QString* Date1;
  QString* Date2;
  double* Rate;
};

// What differs between the currency and the brand twin.
struct RateSeries {
  TBTree* table;
  int keyLen;                                // 2 for a currency, 5 for a brand
  QString (*key)(TBTree&);                   // MKey / BKey of the current record
  double (*rate)(TBTree&);                   // MRate / BRate
  void (*setKey)(TBTree&, const QString&);
  void (*setRate)(TBTree&, double);
  TStringListEs* list;
  bool brand;
  QString progressCaption;

  RatePeriod Cache(int i) const {
    if (brand) {
      if (static_cast<int>(BRateCache.size()) <= i) BRateCache.resize(i + 1);
      return {&BRateCache[i].Date1, &BRateCache[i].Date2, &BRateCache[i].BRate};
    }
    if (static_cast<int>(MRateCache.size()) <= i) MRateCache.resize(i + 1);
    return {&MRateCache[i].Date1, &MRateCache[i].Date2, &MRateCache[i].MRate};
  }
  int IndexOf(const QString& k) const { return list && !k.isEmpty() ? list->IndexOfKey(k) : -1; }
};

RateSeries MSeries(TDataForm& f) {
  return {f.MRateTable, 2,
          [](TBTree& t) { return static_cast<TMRateTable&>(t).MKey(); },
          [](TBTree& t) { return static_cast<TMRateTable&>(t).MRate(); },
          [](TBTree& t, const QString& k) { static_cast<TMRateTable&>(t).SetMKey(k); },
          [](TBTree& t, double r) { static_cast<TMRateTable&>(t).SetMRate(r); },
          MTypeList, false, QStringLiteral("通貨レートデータを書き込んでいます。")};
}

RateSeries BSeries(TDataForm& f) {
  return {f.BRateTable, 5,
          [](TBTree& t) { return static_cast<TBRateTable&>(t).BKey(); },
          [](TBTree& t) { return static_cast<TBRateTable&>(t).BRate(); },
          [](TBTree& t, const QString& k) { static_cast<TBRateTable&>(t).SetBKey(k); },
          [](TBTree& t, double r) { static_cast<TBRateTable&>(t).SetBRate(r); },
          BrandList, true, QStringLiteral("相場価格データを書き込んでいます。")};
}

void OpenTable(TBTree& t, int index) {
  if (auto* m = dynamic_cast<TMRateTable*>(&t)) m->Open(index);
  else if (auto* b = dynamic_cast<TBRateTable*>(&t)) b->Open(index);
  else if (auto* s = dynamic_cast<TSRateTable*>(&t)) s->Open(index);
  else if (auto* v = dynamic_cast<TViewerTable*>(&t)) v->Open(index);
  else if (auto* a = dynamic_cast<TActualTable*>(&t)) a->Open(index);
  else if (auto* r = dynamic_cast<TTradeTable*>(&t)) r->Open(index);
  else t.Open(index);
}

// Opens a table for one scope and closes it on every way out.
// A table its caller already holds open (an import writing thousands of values) is used as it
// is and left open.
struct OpenedRate {
  TBTree& t;
  bool held = false;
  OpenedRate(TBTree& table, int index) : t(table) {
    if (t.Active()) {
      held = true;
      if (t.KeyIndex() != index) t.SetKeyIndex(index);
      t.First();
      return;
    }
    OpenTable(t, index);
  }
  ~OpenedRate() {
    if (held) return;
    try {
      if (t.Active()) t.Close();
    } catch (...) {
    }
  }
};

bool CacheValid(const RatePeriod& p, const QString& sdate) {
  return !p.Date1->isEmpty() && !p.Date2->isEmpty() && *p.Date1 <= sdate && sdate < *p.Date2;
}

// The value in force on SDate and the dates it covers, read from the open table.
double LookUp(const RateSeries& s, const QString& k, const QString& sdate, QString& from, QString& until) {
  TBTree& t = *s.table;
  until = kNoEnd;
  double result = 0;
  const bool exact = t.Find(k + sdate);
  if (exact) {
    from = sdate;
    result = s.rate(t);
    if (t.Next() && s.key(t).left(s.keyLen) == k) until = s.key(t).mid(s.keyLen, 10);
    return result;
  }
  if (!t.Eof() && s.key(t).left(s.keyLen) == k) {
    until = s.key(t).mid(s.keyLen, 10);
    result = s.rate(t);  // the earliest value, kept when none lies on or before SDate
    if (!t.Prior()) {
      from = until;
      return result;
    }
  } else if (!(t.Eof() ? t.Last() : t.Prior())) {
    from = until;
    return result;
  }
  if (s.key(t).left(s.keyLen) == k && s.key(t).mid(s.keyLen, 10) <= sdate) {
    from = s.key(t).mid(s.keyLen, 10);
    return s.rate(t);
  }
  from = until;
  return result;
}

double GetRate(const RateSeries& s, const QString& k, const QString& sdate) {
  const int i = s.IndexOf(k);
  if (s.brand) {
    if (IsZeroText(k) || i < 0) return 0;
  } else if (IsBaseMType(k) || i < 0) {
    return 1.0;
  }
  RatePeriod p = s.Cache(i);
  if (CacheValid(p, sdate)) return *p.Rate;
  TBTree& t = *s.table;
  const bool wasOpen = t.Active();
  QString from, until;
  double result = 0;
  try {
    if (!wasOpen) OpenTable(t, 1);
    result = LookUp(s, k, sdate, from, until);
  } catch (...) {
    try {
      if (!wasOpen && t.Active()) t.Close();
    } catch (...) {
    }
    // A rate that cannot be read is no rate of 0: the figures made with it would be wrong
    // without a word. The caller's step reports the error; the cache stays as it was.
    throw;
  }
  if (!wasOpen) t.Close();
  p = s.Cache(i);
  *p.Date1 = from;
  *p.Date2 = until;
  *p.Rate = result;
  return result;
}

}  // namespace

double TDataForm::GetMRate(const QString& MType, const QString& SDate) { return GetRate(MSeries(*this), MType, SDate); }
double TDataForm::GetBRate(const QString& Brand, const QString& SDate) { return GetRate(BSeries(*this), Brand, SDate); }

namespace {

void PutRate(TDataForm& f, const RateSeries& s, const QString& k, const QString& sdate, double value,
             void (TDataForm::*update1)(const QString&, const QString&, const QString&, QStringList&)) {
  if (k.isEmpty() || IsZeroText(sdate)) return;
  const double current = GetRate(s, k, sdate);
  const int i = s.IndexOf(k);
  if (i >= 0 && current == value && CacheValid(s.Cache(i), sdate)) return;
  const QString until0 = i >= 0 && !s.Cache(i).Date2->isEmpty() ? *s.Cache(i).Date2 : kNoEnd;
  QStringList keys;
  (f.*update1)(k, sdate, until0, keys);
  bool stored = false;  // the table holds an entry of value for exactly sdate afterwards
  {
    OpenedRate o(*s.table, 1);
    TBTree& t = *s.table;
    if (t.Find(k + sdate)) {
      stored = value != 0;
      if (stored) {
        t.Edit();
        s.setRate(t, value);
        t.Post();
      } else {
        t.Delete();
      }
    } else if (value > 0) {
      stored = true;
      t.Append();
      s.setKey(t, k + sdate);
      s.setRate(t, value);
      t.Post();
    }
  }
  DataChanged = true;
  if (i >= 0) {
    RatePeriod p = s.Cache(i);
    // A value not above 0 without an entry of its own is not stored: the cache must not claim it.
    if (stored) {
      *p.Date1 = sdate;
      *p.Date2 = until0;
      *p.Rate = value;
    } else {
      p.Date1->clear();
      p.Date2->clear();
      *p.Rate = 0;
      GetRate(s, k, sdate);
    }
  }
  f.RateViewerUpdate2(keys);
}

}  // namespace

void TDataForm::PutMRate(const QString& MType, const QString& SDate, double MRate) {
  PutRate(*this, MSeries(*this), MType, SDate, MRate, &TDataForm::MRateViewerUpdate1);
}

void TDataForm::PutBRate(const QString& Brand, const QString& SDate, double BRate) {
  PutRate(*this, BSeries(*this), Brand, SDate, BRate, &TDataForm::BRateViewerUpdate1);
}

namespace {

bool RateExist(const RateSeries& s, const QString& k) {
  if (k.isEmpty()) return false;
  OpenedRate o(*s.table, 1);
  s.table->Find(k);
  return !s.table->Eof() && s.key(*s.table).left(s.keyLen) == k;
}

void RateDelete(const RateSeries& s, const QString& k, QWidget* form) {
  if (k.isEmpty()) return;
  ShowWaitMessage(QStringLiteral("Wait a moment.."), form);
  try {
    OpenedRate o(*s.table, 1);
    TBTree& t = *s.table;
    t.Find(k);
    while (!t.Eof() && s.key(t).left(s.keyLen) == k) {
      t.Delete();
      DataChanged = true;
    }
  } catch (...) {
    HideWaitMessage();
    throw;
  }
  HideWaitMessage();
}

// The work table lives outside the data set and may not exist yet.
void EmptySRate(TSRateTable& sr) {
  if (QFile::exists(sr.TableName() + QStringLiteral(".BTF"))) sr.EmptyTable();
  else sr.CreateTable();
}

void RateRead(TDataForm& f, const RateSeries& s, const QString& k, QWidget* form) {
  ShowWaitMessage(QStringLiteral("Wait a moment.."), form);
  try {
    TSRateTable& sr = *f.SRateTable;
    EmptySRate(sr);
    OpenedRate so(sr, 1);
    OpenedRate o(*s.table, 1);
    TBTree& t = *s.table;
    t.Find(k);
    for (bool more = !t.Eof(); more && s.key(t).left(s.keyLen) == k; more = t.Next()) {
      sr.Append();
      sr.SetSKey(s.key(t).mid(s.keyLen, 10));
      sr.SetSRate(s.rate(t));
      sr.Post();
    }
  } catch (...) {
    HideWaitMessage();
    throw;
  }
  HideWaitMessage();
}

// Restores a form's window updates on every way out.
struct UpdatesLocked {
  QWidget* form;
  bool was;
  explicit UpdatesLocked(QWidget* f) : form(f), was(f && f->updatesEnabled()) {
    if (form) form->setUpdatesEnabled(false);
  }
  ~UpdatesLocked() {
    if (form) form->setUpdatesEnabled(was);
  }
};

void GridRead(TDataForm& f, const RateSeries& s, const QString& k, TFileGrid& grid, QWidget* form) {
  RateRead(f, s, k, form);
  ShowWaitMessage(QStringLiteral("Wait a moment.."), form);
  try {
    UpdatesLocked locked(form);
    if (grid.ColCount() < 2) grid.SetColCount(2);
    int row = grid.FixedRows();
    OpenedRate so(*f.SRateTable, 1);
    TSRateTable& sr = *f.SRateTable;
    for (bool more = sr.RecordCount() > 0 && !sr.Eof(); more; more = sr.Next(), ++row) {
      if (grid.RowCount() <= row) grid.SetRowCount(row + 1);
      grid.SetCells(0, row, sr.SKey());
      grid.SetCells(1, row, FormatValue(2, 6, QStringLiteral("n"), sr.SRate(), QString()));
    }
    grid.SetRowCount(row + 1);
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, row, QString());
  } catch (...) {
    HideWaitMessage();
    throw;
  }
  HideWaitMessage();
}

// The grid's rows into SRATE. A date cell is read as a date and stored as "yyyy/mm/dd", so a
// date typed another way can never make a key that sorts out of place; a cell that reads as no
// date is skipped like an empty one.
void GridToSRate(TDataForm& f, TFileGrid& grid) {
  TSRateTable& sr = *f.SRateTable;
  EmptySRate(sr);
  OpenedRate so(sr, 1);
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
    const QString cell = grid.Cells(0, row).trimmed();
    if (cell.isEmpty()) continue;
    const TDateTime date = ParseDate(cell);
    const double value = static_cast<double>(ParseFloat(grid.Cells(1, row)));
    // A day outside 1980/01/01-2099/12/31 is refused where it is typed; one read from an older
    // data set stays as it was stored.
    if (date == 0 || !(value > 0)) continue;
    const QString key = FormatDateText(date);
    if (sr.Find(key)) {
      sr.Edit();
    } else {
      sr.Append();
      sr.SetSKey(key);
    }
    sr.SetSRate(value);
    sr.Post();
  }
}

// Replaces the stored series of k by SRate's, re-posting the viewer totals from the first date
// where the two differ.
void RateWrite(TDataForm& f, const RateSeries& s, const QString& k,
               void (TDataForm::*update1)(const QString&, const QString&, const QString&, QStringList&)) {
  if (k.isEmpty() || IsZeroText(k)) return;
  std::map<QString, double> edited, stored;
  {
    OpenedRate so(*f.SRateTable, 1);
    TSRateTable& sr = *f.SRateTable;
    for (bool more = sr.RecordCount() > 0 && !sr.Eof(); more; more = sr.Next()) edited[sr.SKey()] = sr.SRate();
  }
  {
    OpenedRate o(*s.table, 1);
    TBTree& t = *s.table;
    t.Find(k);
    for (bool more = !t.Eof(); more && s.key(t).left(s.keyLen) == k; more = t.Next())
      stored[s.key(t).mid(s.keyLen, 10)] = s.rate(t);
  }
  // The first date where the two differ; none when they are the same. A stored date of
  // 2100/01/01 or later is a difference too (it goes), so no date stands for "none".
  std::optional<QString> first;
  for (auto e = edited.begin(), st = stored.begin(); e != edited.end() || st != stored.end();) {
    if (st == stored.end() || (e != edited.end() && e->first < st->first)) {
      first = e->first;
      break;
    }
    if (e == edited.end() || st->first < e->first) {
      first = st->first;
      break;
    }
    if (e->second != st->second) {
      first = e->first;
      break;
    }
    ++e;
    ++st;
  }
  if (!first) return;
  QStringList keys;
  (f.*update1)(k, *first, kNoEnd, keys);
  ProgBarOpen(nullptr, s.progressCaption, static_cast<int>(edited.size()), 100, false);
  try {
    OpenedRate o(*s.table, 1);
    TBTree& t = *s.table;
    for (const auto& [date, value] : stored) {
      if (edited.count(date)) continue;
      if (t.Find(k + date)) {
        t.Delete();
        DataChanged = true;
      }
    }
    for (const auto& [date, value] : edited) {
      ProgBarStep(date, 1, false);
      if (t.Find(k + date)) {
        if (s.rate(t) != value) {
          t.Edit();
          s.setRate(t, value);
          t.Post();
        }
      } else {
        t.Append();
        s.setKey(t, k + date);
        s.setRate(t, value);
        t.Post();
      }
      DataChanged = true;
    }
  } catch (...) {
    ProgBarClose();
    throw;
  }
  const int i = s.IndexOf(k);
  if (i >= 0) {
    RatePeriod p = s.Cache(i);
    p.Date1->clear();
    p.Date2->clear();
    *p.Rate = 0;
  }
  ProgBarClose();
  f.RateViewerUpdate2(keys);
}

}  // namespace

bool TDataForm::MRateExist(const QString& MType) { return RateExist(MSeries(*this), MType); }
bool TDataForm::BRateExist(const QString& Brand) { return RateExist(BSeries(*this), Brand); }
void TDataForm::MRateDelete(const QString& MType, QWidget* Form) { RateDelete(MSeries(*this), MType, Form); }
void TDataForm::BRateDelete(const QString& Brand, QWidget* Form) { RateDelete(BSeries(*this), Brand, Form); }
void TDataForm::MRateRead(const QString& MType, QWidget* Form) { RateRead(*this, MSeries(*this), MType, Form); }
void TDataForm::BRateRead(const QString& Brand, QWidget* Form) { RateRead(*this, BSeries(*this), Brand, Form); }
void TDataForm::MRateWrite(const QString& MType) { RateWrite(*this, MSeries(*this), MType, &TDataForm::MRateViewerUpdate1); }
void TDataForm::BRateWrite(const QString& Brand) { RateWrite(*this, BSeries(*this), Brand, &TDataForm::BRateViewerUpdate1); }

void TDataForm::MRateGridRead(const QString& MType, TFileGrid* Grid, QWidget* Form) {
  if (Grid) GridRead(*this, MSeries(*this), MType, *Grid, Form);
}
void TDataForm::BRateGridRead(const QString& Brand, TFileGrid* Grid, QWidget* Form) {
  if (Grid) GridRead(*this, BSeries(*this), Brand, *Grid, Form);
}
void TDataForm::MRateGridWrite(const QString& MType, TFileGrid* Grid) {
  if (!Grid) return;
  GridToSRate(*this, *Grid);
  MRateWrite(MType);
}
void TDataForm::BRateGridWrite(const QString& Brand, TFileGrid* Grid) {
  if (!Grid) return;
  GridToSRate(*this, *Grid);
  BRateWrite(Brand);
}

namespace {

// One value into the open SRATE table: changes, deletes (SRate 0) or appends.
void WriteSRate(TSRateTable& sr, TDateTime PDate, double SRate) {
  const QString key = FormatDateText(PDate);
  if (sr.Find(key)) {
    if (SRate != 0) {
      sr.Edit();
      sr.SetSRate(SRate);
      sr.Post();
    } else {
      sr.Delete();
    }
  } else if (SRate != 0) {
    sr.Append();
    sr.SetSKey(key);
    sr.SetSRate(SRate);
    sr.Post();
  }
}

}  // namespace

void TDataForm::RateSWrite(TDateTime PDate, double SRate) {
  OpenedRate so(*SRateTable, 1);
  WriteSRate(*SRateTable, PDate, SRate);
}


namespace {

QString ListItem(int i) { return QStringLiteral("ACCLIST:") + QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')); }

// Takes out of the viewer table the opening values of the rows and the lines that depend on a
// rate between the fiscal years of SDate1 and of the day before SDate2, and lists them.
template <typename RowTest, typename LineTest>
void ViewerUpdate1(TDataForm& f, const QString& sdate1, const QString& sdate2, QStringList& keys, RowTest rowTest,
                   LineTest lineTest) {
  keys.clear();
  const TDateTime a = GetPeriodDate(duYearly, 0, ParseDate(sdate1));
  const TDateTime b = GetPeriodDate(duYearly, 1, ParseDate(sdate2) - 1);
  const QString aText = FormatDateText(a), bText = FormatDateText(b);
  OpenedRate v(*f.ViewerTable, 1), act(*f.ActualTable, 1), tr(*f.TradeTable, 2);
  for (int i = 0; AccountList && i < AccountList->Count(); ++i) {
    const QString row = AccountList->Strings(i);
    // Only leaf balance rows carry opening values in the viewer table (as the rebuild posts them).
    if (!IsLeafAccRow(row) || !rowTest(row)) continue;
    const QString start = GetTabField(row, 6);
    if (start < aText || start > bText) continue;
    f.PutViewerAccValue(emDel, row);
    f.PutViewerAccCarry(emDel, row);
    keys << ListItem(i);
  }
  TActualTable& t = *f.ActualTable;
  TActData line;
  for (bool more = t.Find(aText) || !t.Eof(); more && t.JKey().left(10) <= bText; more = t.Next()) {
    f.ActualDataGet(line, true, false);
    if (!lineTest(line)) continue;
    f.ActualViewerUpdate(emDel, line);
    keys << t.JKey().mid(14, 12);
  }
}

QString RowMType(const QString& row) {
  if (nk::CharAt(row, 5) == u'5') {
    QString m;
    GetBrandMType(GetTabField(row, 3), m);
    return m;
  }
  return GetAccMType(nk::RowCode(row));
}

}  // namespace

void TDataForm::MRateViewerUpdate1(const QString& MType, const QString& SDate1, const QString& SDate2, QStringList& KeyList) {
  ViewerUpdate1(
      *this, SDate1, SDate2, KeyList, [&](const QString& row) { return RowMType(row) == MType; },
      [&](const TActData& l) {
        if (GetAccMType(l.AccNo) == MType || GetAccMType(l.CatNo) == MType) return true;
        if (!IsTradeAct(l.ActType, true)) return false;
        QString m;
        GetBrandMType(l.Brand, m);
        return m == MType;
      });
}

void TDataForm::BRateViewerUpdate1(const QString& Brand, const QString& SDate1, const QString& SDate2, QStringList& KeyList) {
  ViewerUpdate1(
      *this, SDate1, SDate2, KeyList,
      [&](const QString& row) {
        QString b;
        GetAccBrand(nk::RowCode(row), row, b);
        return IsBrandRow(row) && b == Brand;
      },
      [&](const TActData& l) { return IsTradeAct(l.ActType, true) && l.Brand == Brand; });
}

void TDataForm::RateViewerUpdate2(const QStringList& KeyList) {
  if (KeyList.isEmpty()) return;
  OpenedRate v(*ViewerTable, 1), act(*ActualTable, 2), tr(*TradeTable, 2);
  TActData line;
  for (const QString& item : KeyList) {
    if (item.startsWith(QLatin1String("ACCLIST:"))) {
      const int i = ParseInt(item.mid(8, 8));
      if (!AccountList || i < 0 || i >= AccountList->Count()) continue;
      const QString row = AccountList->Strings(i);
      PutViewerAccValue(emAdd, row);
      PutViewerAccCarry(emAdd, row);
    } else if (ActualTable->Find(item)) {
      ActualDataGet(line, true, false);
      ActualViewerUpdate(emAdd, line);
    }
  }
}
