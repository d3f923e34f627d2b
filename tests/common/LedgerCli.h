#pragma once
// An outside oracle for the ledger and graph tests: ledger-cli over the journal that nkbench_gen
// writes beside its data set (accounts as "Assets:<code>", "Liabilities:<code>", "Income:<code>",
// "Expenses:<code>", amounts in whole yen).
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/Currency.h"

namespace nktest {

// Makes a data set file and its ledger journal with nkbench_gen (path of the program, and its
// arguments after the set's name); false with the program's error text in error.
bool GenerateLedgerSet(const QString& genPath, const QString& set, const QString& journal, const QStringList& args,
                       QString& error);

// "ledger bal --flat" of the journal with the given period and filter arguments: the balance of
// every account by its 8-character code. ledger books income and expense on the other side, so a
// category's figure is the negated sum of its lines.
QMap<QString, Currency> LedgerBalances(const QString& journal, const QStringList& arguments);

}  // namespace nktest
