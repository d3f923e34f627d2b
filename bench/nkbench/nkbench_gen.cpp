// nkbench_gen: a synthetic household data set for nkbench, made as the program makes one.
//
//   nkbench_gen OUT.bts [--lines N] [--years Y] [--accounts A] [--categories C] [--seed S]
//                       [--writers] [--without-viewer] [--ledger OUT.journal]
//
// Defaults: 100,000 journal lines over ten years from 2015/01/01, 20 accounts (cash, banks and
// e-money as assets, cards as liabilities), 100 income and expense categories, seed 1. The same
// seed always gives the same lines.
//
// The data set starts as the new-data-set guide makes it (the first category template of the
// installation); accounts and categories are added to the lists and stored with the lists'
// own writers, each account's opening balance posted to the viewer table as the account editor
// does. Journal lines, in date order:
//   --writers   each through the journal writer (ActualWrite), which numbers it and posts it to
//               the viewer table line by line: what a user typing them in would leave;
//   otherwise   appended to the journal table with the writer's numbering and record layout
//               (date + order within the date + main number + "0000", fields as the writer
//               stores them), then the viewer table rebuilt once (ViewerMake). The result is the
//               same data set; it is only much faster to make.
// The data set is saved to OUT.bts through the save sequence, or, with --without-viewer, packed
// as a backup is, without the viewer table (opening it then rebuilds the table).
// --ledger writes the same transactions (opening balances included) as a ledger-cli journal.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "controls/TStringListEs.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "shell/MainFormCalls.h"
#include "shell/NewDataSet.h"
#include "store/AtomicFile.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

struct Options {
  QString out;
  int lines = 100000;
  int years = 10;
  int accounts = 20;
  int categories = 100;
  unsigned seed = 1;
  bool writers = false;
  bool withoutViewer = false;
  QString ledger;
};

// The first day of the generated data (not a constant: the date helpers are not ready before main).
TDateTime FirstDay() { return nk::EncodeDate(2015, 1, 1); }

void Say(const QString& text) { std::fprintf(stderr, "nkbench_gen: %s\n", text.toUtf8().constData()); }

bool Parse(const QStringList& args, Options& o) {
  if (args.size() < 2 || args.at(1).startsWith(QLatin1String("--"))) return false;
  o.out = args.at(1);
  for (qsizetype i = 2; i < args.size(); ++i) {
    const QString& name = args.at(i);
    if (name == QLatin1String("--writers")) {
      o.writers = true;
      continue;
    }
    if (name == QLatin1String("--without-viewer")) {
      o.withoutViewer = true;
      continue;
    }
    if (i + 1 >= args.size()) return false;
    const QString value = args.at(++i);
    bool ok = true;
    if (name == QLatin1String("--lines")) o.lines = value.toInt(&ok);
    else if (name == QLatin1String("--years")) o.years = value.toInt(&ok);
    else if (name == QLatin1String("--accounts")) o.accounts = value.toInt(&ok);
    else if (name == QLatin1String("--categories")) o.categories = value.toInt(&ok);
    else if (name == QLatin1String("--seed")) o.seed = value.toUInt(&ok);
    else if (name == QLatin1String("--ledger")) o.ledger = value;
    else return false;
    if (!ok) return false;
  }
  return o.lines >= 0 && o.years >= 1 && o.years <= 50 && o.accounts >= 2 && o.accounts <= 500 &&
         o.categories >= 2 && o.categories <= 5000;
}

// An account of the generated set: its code, whether it is a liability, its opening balance.
struct Account {
  QString code;
  bool liability = false;
  int64_t opening = 0;
};

// Adds accounts after the cash account the new data set has: two thirds assets (banks, e-money),
// one third liabilities (cards). Each row is stored with the list and its opening balance posted.
std::vector<Account> AddAccounts(int count) {
  std::vector<Account> accounts;
  const QString cash = QStringLiteral("1A000001");
  const Currency cashOpening = Currency::FromDouble(ParseFloat(GetTabField(AccountList->DataOfKey(cash), 7)));
  accounts.push_back({cash, false, cashOpening.raw / Currency::kScale});
  const QString start = nk::DateToText(FirstDay());
  const int liabilities = count / 3;
  for (int i = 1; i < count; ++i) {
    const bool liability = i > count - 1 - liabilities;
    const QString code = AccountList->NewKey(liability ? QStringLiteral("2A0") : QStringLiteral("1A0"), 0, 99999);
    const int64_t opening = liability ? 0 : 100000 * (i % 7 + 1);
    const QString row = QStringList{QStringLiteral(".2") + code,
                                    (liability ? QStringLiteral("カード") : QStringLiteral("預金")) + QString::number(i),
                                    QString(), liability ? QStringLiteral("21") : QStringLiteral("12"), BaseMTypeKey,
                                    start, QString::number(opening)}
                            .join(QLatin1Char('\t'));
    // Under its class header, after the rows already there.
    const QString header = liability ? QStringLiteral("2H900000") : QStringLiteral("1H900000");
    int at = AccountList->IndexOfKey(header) + 1;
    while (at < AccountList->Count() && AccountList->Strings(at).at(1) > QLatin1Char('1')) ++at;
    AccountList->Insert(at, row);
    accounts.push_back({code, liability, opening});
  }
  // The cash account starts on the first day too.
  const int cashRow = AccountList->IndexOfKey(cash);
  AccountList->Put(cashRow, SetTabField(AccountList->Strings(cashRow), 6, start));
  DataForm->AccountWrite();
  // The cash account's opening balance was posted when the new data set was read.
  for (size_t i = 1; i < accounts.size(); ++i)
    DataForm->UpdateViewerAccount(AccountList->IndexOfKey(accounts[i].code), emAdd);
  return accounts;
}

// Tops the template's income and expense leaves up to count, new expense leaves under a header
// of their own before the row that makes new expense categories. Returns income and expense codes.
void AddCategories(int count, QStringList& income, QStringList& expense) {
  const auto collect = [&] {
    income.clear();
    expense.clear();
    for (const QString& row : CategoryList->Lines()) {
      if (!row.startsWith(QLatin1Char('.'))) continue;
      const QString kind = row.mid(2, 2);
      if (kind == QLatin1String("6A")) income << row.mid(2, 8);
      if (kind == QLatin1String("7A")) expense << row.mid(2, 8);
    }
  };
  collect();
  int missing = count - int(income.size() + expense.size());
  if (missing <= 0) return;
  int at = CategoryList->IndexOfKey(QStringLiteral("7N900000"));
  if (at < 0) at = CategoryList->Count();
  const QString header = CategoryList->NewKey(QStringLiteral("7F0"), 0, 99999);
  CategoryList->Insert(at++, QStringList{QStringLiteral("+2") + header, QStringLiteral("その他の支出"), QString(),
                                         QStringLiteral("78")}
                                 .join(QLatin1Char('\t')));
  for (int i = 1; i <= missing; ++i) {
    const QString code = CategoryList->NewKey(QStringLiteral("7A0"), 0, 99999);
    CategoryList->Insert(at++, QStringList{QStringLiteral(".3") + code, QStringLiteral("費目") + QString::number(i),
                                           QString(), QStringLiteral("7A")}
                                   .join(QLatin1Char('\t')));
  }
  DataForm->CategoryWrite();
  collect();
}

// The generated journal: lines in date order, each with the order number it gets within its
// date and its main number.
struct GenLine {
  TActData data;
  int order = 0;
  int number = 0;
};

std::vector<GenLine> MakeLines(const Options& o, const std::vector<Account>& accounts, const QStringList& income,
                               const QStringList& expense) {
  std::mt19937 rng(o.seed);
  const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  // The first accounts are used most: cash, the main bank, the main card (the busiest first).
  std::vector<double> weights;
  for (size_t i = 0; i < accounts.size(); ++i) weights.push_back(1.0 / double(i + 1));
  std::discrete_distribution<int> account(weights.begin(), weights.end());
  std::vector<int> assets;
  for (size_t i = 0; i < accounts.size(); ++i)
    if (!accounts[i].liability) assets.push_back(int(i));

  const double days = nk::EncodeDate(2015 + o.years, 1, 1) - FirstDay();
  std::vector<GenLine> lines;
  lines.reserve(size_t(o.lines));
  QString lastDate;
  int order = 0;
  for (int i = 0; i < o.lines; ++i) {
    GenLine g;
    ActDataClear(g.data);
    TActData& l = g.data;
    l.JDate = nk::DateToText(FirstDay() + std::floor(days * i / o.lines));
    order = l.JDate == lastDate ? order + 1 : 1;
    lastDate = l.JDate;
    g.order = order;
    g.number = i + 1;
    const int a = account(rng);
    l.AccNo = accounts[size_t(a)].code;
    const int kind = pick(100);
    if (kind < 10) {
      // A transfer into this account from an asset account (card payments, withdrawals).
      int from = assets[size_t(pick(int(assets.size())))];
      if (from == a) from = assets[(size_t(pick(int(assets.size()))) + 1) % assets.size()];
      if (from == a) from = a == 0 ? 1 : 0;
      l.CatNo = accounts[size_t(from)].code;
      l.ActType = QStringLiteral("0000100");
      l.AValue = Currency::FromInt(1000 * (1 + pick(100)));
    } else if (kind < 16 && !accounts[size_t(a)].liability) {
      l.CatNo = income[pick(int(income.size()))];
      l.AValue = Currency::FromInt(5000 + pick(300000));
    } else {
      l.CatNo = expense[pick(int(expense.size()))];
      l.AValue = Currency::FromInt(-(100 + pick(20000)));
    }
    lines.push_back(g);
  }
  return lines;
}

// Through the journal writer, line by line.
void WriteThroughWriter(std::vector<GenLine>& lines) {
  for (GenLine& g : lines) {
    QString actNo = QStringLiteral("000000000000");
    bool moved = false, renewed = false;
    DataForm->ActualWrite(actNo, g.data, moved, renewed);
  }
}

// Appended with the writer's numbering and fields, then the viewer table rebuilt.
void AppendDirectly(const std::vector<GenLine>& lines) {
  TActualTable& a = *DataForm->ActualTable;
  a.Open(1);
  try {
    for (const GenLine& g : lines) {
      const TActData& l = g.data;
      a.Append();
      nk::StoreActFields(a, l.JDate + nk::FormatNumber(g.order, 4) + nk::FormatNumber(g.number, 8) + QStringLiteral("0000"), l);
      a.Post();
    }
  } catch (...) {
    a.Close();
    throw;
  }
  a.Close();
  DataChanged = true;
  DataForm->ViewerMake(false);
}

QString LedgerAccount(const QString& code) {
  switch (code.at(0).unicode()) {
    case '1': return QStringLiteral("Assets:") + code;
    case '2': return QStringLiteral("Liabilities:") + code;
    case '6': return QStringLiteral("Income:") + code;
    default: return QStringLiteral("Expenses:") + code;
  }
}

QString LedgerAmount(Currency value) { return QString::number(value.raw / Currency::kScale) + QStringLiteral(" JPY"); }

bool WriteLedger(const QString& file, const std::vector<Account>& accounts, const std::vector<GenLine>& lines) {
  QByteArray text;
  text.reserve(qsizetype(lines.size()) * 90);
  const QString first = nk::DateToText(FirstDay());
  for (const Account& a : accounts) {
    if (a.opening == 0) continue;
    text += (first + QStringLiteral(" Opening balance\n    ") + LedgerAccount(a.code) + QStringLiteral("  ") +
             LedgerAmount(Currency::FromInt(a.opening)) + QStringLiteral("\n    Equity:Opening\n\n"))
                .toUtf8();
  }
  for (const GenLine& g : lines) {
    const TActData& l = g.data;
    text += (l.JDate + QStringLiteral(" Line ") + QString::number(g.number) + QStringLiteral("\n    ") +
             LedgerAccount(l.AccNo) + QStringLiteral("  ") + LedgerAmount(l.AValue) + QStringLiteral("\n    ") +
             LedgerAccount(l.CatNo) + QStringLiteral("\n\n"))
                .toUtf8();
  }
  nk::AtomicFileWriter out(file);
  return out.Open() && out.Write(text.constData(), size_t(text.size())) && out.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QFile::decodeName(argv[i]);
  Options o;
  if (!Parse(args, o)) {
    std::fprintf(stderr,
                 "usage: nkbench_gen OUT.bts [--lines N] [--years Y] [--accounts A] [--categories C] [--seed S] "
                 "[--writers] [--without-viewer] [--ledger OUT.journal]\n");
    return 2;
  }
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  QElapsedTimer timer;
  timer.start();

  QStringList templateRows;
  ReadIniList(nk::ResolveFileCase(ResourcePath + QStringLiteral("RESOURCE.BTF")), QStringLiteral("CATEGORY_1"),
              templateRows, 0);
  nk::NewDataSetChoices choices;
  choices.UserName = QStringLiteral("ベンチマーク");
  choices.CashName = QStringLiteral("現金");
  choices.StartDateText = nk::DateToText(FirstDay());
  choices.CarryText = QStringLiteral("30000");
  choices.BaseMTypeKey = BaseMTypeKey;
  nk::CreateNewDataSet(choices, templateRows);
  nk::MainFormServices().ReadOpenedDataSet();

  const std::vector<Account> accounts = AddAccounts(o.accounts);
  QStringList income, expense;
  AddCategories(o.categories, income, expense);
  if (income.isEmpty() || expense.isEmpty()) {
    Say(QStringLiteral("the category template has no income or expense rows"));
    return 1;
  }
  std::vector<GenLine> lines = MakeLines(o, accounts, income, expense);
  if (!o.ledger.isEmpty() && !WriteLedger(o.ledger, accounts, lines)) {
    Say(QStringLiteral("the ledger journal cannot be written: ") + o.ledger);
    return 1;
  }
  if (o.writers) WriteThroughWriter(lines);
  else AppendDirectly(lines);

  const QString out = QFileInfo(o.out).absoluteFilePath();
  DataFileName = out;
  bool saved = false;
  if (o.withoutViewer) {
    saved = DataForm->InitWrite(false) && DataForm->AccountWrite() && DataForm->CategoryWrite() &&
            DataForm->NKDataSave(2, out);
  } else {
    saved = DataForm->DBSave(out);
  }
  if (!saved) {
    Say(QStringLiteral("not saved: ") + o.out);
    return 1;
  }
  std::printf("%d lines, %d accounts, %d categories in %.0f ms\n", o.lines, int(accounts.size()),
              int(income.size() + expense.size()), nkbench::Ms(timer));
  return 0;
}
