// Maintenance of the journal as a whole: renumbering the orders of every date, and the journal
// step of the data rebuild.
//
// The order part of a key (characters 11-14) places a line among the lines of its date. Edits and
// deletes leave gaps; ActualReorder numbers each date's lines again "0000", "0001", ... in their
// present order. The new keys are collected on index 1 first and written on index 2 (by actual
// number), since rewriting keys of the index being walked would move the cursor.
//
// ActualRemake makes the lines that loans and trades generate agree with their own tables again:
// lines of a loan or trade that no longer exists go, every loan's and trade's lines are written
// again from its records, and the transfer flag and the key date of every line are put right.
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/LineOrders.h"
#include "data/Notes.h"
#include "data/RegisterRows.h"
#include "platform/Cp932.h"
#include "store/Common.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

#include <QCoreApplication>

namespace {

// The wait box over the disabled main window for one maintenance run, removed on every way out.
struct WaitBoxJournalRebuild {
  WaitBoxJournalRebuild() { ShowWaitMessage(QStringLiteral("Wait a moment.."), nk::LifecycleLinks().MainWindow); }
  ~WaitBoxJournalRebuild() {
    QCoreApplication::processEvents();
    HideWaitMessage();
  }
};

}  // namespace

void TDataForm::ActualReorder() {
  WaitBoxJournalRebuild wait;
  WorkList.clear();
  TActualTable& a = *ActualTable;
  {
    nk::OpenedTable open(a, 1);
    QString date;
    int count = 0;
    for (bool ok = a.First(); ok && !a.Eof(); ok = a.Next()) {
      const QString key = a.JKey();
      if (nk::KeyDate(key) != date) {
        date = nk::KeyDate(key);
        count = 0;
      }
      const QString order = nk::FormatNumber(count++, 4);
      if (nk::KeyOrder(key) != order) WorkList << date + order + nk::KeyActNo(key);
    }
  }
  nk::OpenedTable open(a, 2);
  for (const QString& entry : std::as_const(WorkList)) {
    if (!ActualExist(nk::KeyActNo(entry))) {
      WriteCheckLog(QStringLiteral("Order Reset : ActNo Error : ") + entry);
      ShowInfoMessage(QStringLiteral("Order Reset : ActNo Error"));
      continue;
    }
    a.Edit();
    a.SetJKey(entry);
    a.Post();
  }
}

namespace {

struct LoanAccount {
  QString Row;     // the account's list row
  QString Info;    // its [ACCINFO] entry
  QString MainNo;  // the main number of its lines
};

// The loan accounts in list order, each with the main number its lines carry.
std::vector<LoanAccount> LoanAccounts() {
  std::vector<LoanAccount> loans;
  for (const QString& row : AccountList->Lines()) {
    if (GetTabField(row, 4) != u"22") continue;
    LoanAccount loan{row, GetAccInfo(row.mid(2, 8)), {}};
    loan.MainNo = GetTabField(loan.Info, nk::kAccInfoLoanKeyNo);
    loans.push_back(loan);
  }
  return loans;
}

// The first loan account whose lines carry MainNo; null when none.
const LoanAccount* LoanOfMainNo(const std::vector<LoanAccount>& Loans, const QString& MainNo) {
  for (const LoanAccount& loan : Loans)
    if (loan.MainNo == MainNo) return &loan;
  return nullptr;
}

bool HasSchedule(TLoanTable& Loan, const QString& AccNo) {
  Loan.Find(AccNo);
  return !Loan.Eof() && Loan.LKey().left(8) == AccNo;
}

bool TradeExists(TTradeTable& Trade, const QString& TradeNo) {
  Trade.Find(TradeNo);
  return !Trade.Eof() && Trade.RKey().mid(16, 12) == TradeNo;
}

// A stored line type read from the record's bytes, for the passes over every line: Flags are
// the seven characters FixActType makes of it, AsStored tells whether the stored text is those
// seven characters already. False when the field holds a byte outside ASCII; the caller then
// decodes the text, as a character there need not be a byte.
bool ReadActType(const char (&Field)[sizeof(TActRec::JActType)], std::array<char, 7>& Flags, bool& AsStored) {
  std::size_t length = 0;
  for (; length < sizeof Field && Field[length] != '\0'; ++length)
    if (static_cast<unsigned char>(Field[length]) >= 0x80) return false;
  for (std::size_t i = 0; i < Flags.size(); ++i) Flags[i] = i < length ? Field[i] : '0';
  AsStored = length == Flags.size();
  return true;
}

// What the transfer flag needs to know of a code (is it an account, and in which currency),
// kept by the code's stored bytes: a journal names the same few hundred codes on every line.
class CodeFacts {
 public:
  bool IsAccount(const char (&Field)[sizeof(TActRec::JCatNo)]) { return Of(Field).account; }
  QString MType(const char (&Field)[sizeof(TActRec::JCatNo)]) {
    Facts& f = Of(Field);
    if (!f.mtypeKnown) {
      f.mtype = GetAccMType(f.code);
      f.mtypeKnown = true;
    }
    return f.mtype;
  }

 private:
  struct Facts {
    QString code;
    bool account = false;
    bool mtypeKnown = false;
    QString mtype;
  };
  Facts& Of(const char (&Field)[sizeof(TActRec::JCatNo)]) {
    // A code of up to eight bytes is its own key; a longer one (a damaged field) gets a fresh
    // answer every time, through the spare entry.
    const std::size_t length = strnlen(Field, sizeof Field);
    if (length > sizeof(uint64_t)) return spare_ = Make(Field);
    uint64_t key = 0;
    std::memcpy(&key, Field, length);
    auto it = known_.find(key);
    if (it == known_.end()) it = known_.emplace(key, Make(Field)).first;
    return it->second;
  }
  static Facts Make(const char (&Field)[sizeof(TActRec::JCatNo)]) {
    Facts f;
    f.code = nk::FromAnsiZ(Field, sizeof Field);
    f.account = IsAccNo(f.code);
    return f;
  }
  std::unordered_map<uint64_t, Facts> known_;
  Facts spare_;
};

}  // namespace

// Step 1: lines of loans and trades that are gone. Step 2: each loan's lines numbered again so
// that they follow its schedule rows. Steps 3 and 4: the lines of every loan and trade written
// again. Step 5: the transfer flags. Step 6: the key dates in normal form.
void TDataForm::ActualRemake() {
  // A loan or a trade whose lines a day has no room for keeps them as they are; the rebuild goes
  // on (its later steps, and the rebuilds after it, depend on the journal being gone through), and
  // the days are named at the end, once the wait box is gone.
  QStringList fullDays;
  {
    WaitBoxJournalRebuild wait;
    ActualRemakeSteps(fullDays);
  }
  if (!fullDays.isEmpty()) ShowInfoMessage(nk::RebuildDayFullMessage(fullDays), ProgramTitle);
}

void TDataForm::ActualRemakeSteps(QStringList& FullDays) {
  TActualTable& a = *ActualTable;
  const std::vector<LoanAccount> loans = LoanAccounts();
  // The trades whose lines are written again (steps 1 to 3 leave the trade table as it is).
  QStringList trades;
  {
    nk::OpenedTable trade(*TradeTable, 1);
    TTradeTable& t = *TradeTable;
    for (bool more = t.RecordCount() > 0 && t.First(); more && !t.Eof(); more = t.Next()) {
      const QString number = t.RKey().mid(16, 12);
      if (number.mid(1, 1) != u"A" && CodeToTRType(t.RTrade()) != ttMoveDec) trades << number;
    }
  }

  // Step 1 for the current line: true when it is a line of a loan or a trade that is gone.
  std::map<QString, bool> loanKept;  // main number -> the loan still has a schedule
  const auto gone = [&] {
    std::array<char, 7> flags;
    bool asStored = false;
    if (ReadActType(a.pRec->JActType, flags, asStored) && flags[0] == '0' && flags[3] == '0')
      return false;  // neither a loan's nor a trade's line: nothing to look up
    const QString key = a.JKey();
    QString type;
    FixActType(a.JActType(), type);
    const QString mainNo = nk::KeyMainNo(key);
    if (type.at(0) != u'0') {
      auto it = loanKept.find(mainNo);
      if (it == loanKept.end()) {
        const LoanAccount* owner = LoanOfMainNo(loans, mainNo);
        it = loanKept.emplace(mainNo, owner && HasSchedule(*LoanTable, owner->Row.mid(2, 8))).first;
      }
      if (!it->second) return true;
    }
    if (type.at(3) == u'0') return false;
    const QString sub = nk::KeyActNo(key).mid(8, 4);
    return !(sub == u"0000" || sub == u"0001" || sub == u"0002" || sub == u"0003") ||
           !TradeExists(*TradeTable, mainNo + QStringLiteral("0000"));
  };

  // Steps 5 and 6 for the current line: the transfer flag and the key date. Most lines are
  // right as they stand, which the record's bytes show without decoding them; the rest go
  // through the text routines.
  CodeFacts codes;
  nk::KeyDateReader dates;
  const auto putRight = [&] {
    const TActRec& rec = *a.pRec;
    const char transfer = !codes.IsAccount(rec.JCatNo)                            ? '0'
                          : codes.MType(rec.JAccNo) == codes.MType(rec.JCatNo) ? '1'
                                                                               : '2';
    std::array<char, 7> flags;
    bool asStored = false;
    const bool typeRight = ReadActType(rec.JActType, flags, asStored) && asStored && flags[4] == transfer;
    TDateTime keyDate = 0;
    const bool dateRight = dates.Read(rec.JKey, keyDate);
    if (typeRight && dateRight) return;

    QString type, key;
    if (!typeRight) {
      const QString stored = a.JActType();
      FixActType(stored, type);
      type[4] = QChar::fromLatin1(transfer);
      if (type == stored) type.clear();
    }
    if (!dateRight) {
      const QString stored = a.JKey();
      const TDateTime date = ParseDate(nk::KeyDate(stored));
      key = (date == 0 ? QStringLiteral("1980/01/01") : nk::DateToText(date)) + stored.mid(10, 16);
      if (key == stored) key.clear();
    }
    if (type.isEmpty() && key.isEmpty()) return;
    a.Edit();
    if (!type.isEmpty()) a.SetJActType(type);
    if (!key.isEmpty()) a.SetJKey(key);
    a.Post();
  };

  // Without a loan or a trade there are no lines to write again (steps 2 to 4 do nothing), and
  // the lines are put right in the same pass in record order that removes the stray ones: no
  // step of the pass touches what the order of the pass depends on.
  const bool linesToWrite = !loans.empty() || !trades.isEmpty();
  {
    nk::OpenedTable loan(*LoanTable, 1);
    nk::OpenedTable trade(*TradeTable, 2);
    nk::OpenedTable actual(a, 0);
    for (bool more = a.RecordCount() > 0 && !a.Eof(); more;) {
      if (gone()) {
        a.Delete();  // the cursor moves on to the following record
        more = !a.Eof();
        continue;
      }
      if (!linesToWrite) putRight();
      more = a.Next();
    }
  }
  if (!linesToWrite) return;

  // The borrowing line "0000", the repayment and interest lines "0001".. in their present order.
  // New numbers are set in two passes through numbers the loan does not use, so that no two lines
  // share a number at any moment, whatever order the old numbers were in.
  {
    nk::OpenedTable actual(a, 2);
    for (const LoanAccount& loan : loans) {
      if (IsZeroText(loan.MainNo)) continue;
      QStringList oldNos, newNos, used;
      int count = 0;
      for (a.Find(loan.MainNo); !a.Eof() && nk::KeyMainNo(a.JKey()) == loan.MainNo; a.Next()) {
        const QString actNo = nk::KeyActNo(a.JKey());
        used << actNo;
        const QChar flag = a.JActType().isEmpty() ? u'0' : a.JActType().at(0);
        QString sub;
        if (flag == u'1') sub = QStringLiteral("0000");
        else if (flag == u'2' || flag == u'3') sub = nk::FormatNumber(++count, 4);
        else continue;
        if (loan.MainNo + sub == actNo) continue;
        oldNos << actNo;
        newNos << loan.MainNo + sub;
      }
      QStringList spareNos;
      for (int n = 9999; n >= 0 && spareNos.size() < oldNos.size(); --n) {
        const QString no = loan.MainNo + nk::FormatNumber(n, 4);
        if (!used.contains(no) && !newNos.contains(no)) spareNos << no;
      }
      if (spareNos.size() < oldNos.size()) continue;  // a loan of 10,000 lines: left as it is
      const auto renumber = [&](const QStringList& from, const QStringList& to) {
        for (qsizetype i = 0; i < from.size(); ++i) {
          if (!ActualExist(from[i])) continue;
          const QString key = a.JKey();
          a.Edit();
          a.SetJKey(key.left(14) + to[i]);
          a.Post();
        }
      };
      renumber(oldNos, spareNos);
      renumber(spareNos, newNos);
    }
  }

  {
    nk::OpenedTable loan(*LoanTable, 1);
    nk::OpenedTable actual(a, 2);
    nk::OpenedTable notes(*NotesTable, 2);
    TLoanTable& l = *LoanTable;
    for (const LoanAccount& account : loans) {
      const QString code = account.Row.mid(2, 8);
      QStringList schedule;
      for (l.Find(code); !l.Eof() && l.LKey().left(8) == code; l.Next()) {
        schedule << JoinTabFields(l.LDate(), l.LAccNo(), GetNotes(nk::kLoanNotesCode, l.LNotNo()),
                                  GetNotes(nk::kGroupCode, l.LGrpNo()), l.LNotNo(), l.LGrpNo(),
                                  nk::QuantityText(l.PayValue().ToDouble()), nk::QuantityText(l.Interest().ToDouble()));
      }
      if (schedule.isEmpty()) continue;
      if (const QString full = LoanActualRemake(schedule, account.Row, account.Info); !full.isEmpty())
        FullDays << full + QStringLiteral("（ローン：") + GetTabField(account.Row, 2) + u'）';
    }
  }

  {
    nk::OpenedTable actual(a, 2);
    nk::OpenedTable notes(*NotesTable, 2);
    nk::OpenedTable trade(*TradeTable, 2);
    for (const QString& number : std::as_const(trades))
      if (const QString full = TradeLinesRemake(number); !full.isEmpty())
        FullDays << full + QStringLiteral("（売買の明細）");
  }

  // The transfer flags and the key dates, of the lines written again too.
  {
    nk::OpenedTable actual(a, 0);
    for (bool more = a.RecordCount() > 0 && !a.Eof(); more; more = a.Next()) putRight();
  }
}
