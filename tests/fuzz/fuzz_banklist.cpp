// Bank.lst, the bank list OFX account names come from, as the statement import reads it: the
// lines of the file, the account name made from a bank code and an account number, and the lines
// the statement import tells as not read.
#include <QDir>

#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "exchange/OfxFile.h"
#include "platform/Exception.h"
#include "store/TypeDef.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  // The statement read below writes its lines under the user folder.
  UserPath = nkfuzz::Scratch() + "/user/";
  QDir().mkpath(UserPath + "Temp");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResourcePath = nkfuzz::Scratch() + "/Resource/";
  QDir().mkpath(ResourcePath);
  if (!nkfuzz::WriteFile(ResourcePath + "Bank.lst", reinterpret_cast<const char*>(data), size))
    nkfuzz::Fail("cannot write input");
  QStringList lines;
  try {
    lines = nk::ReadBankList();
  } catch (const Exception&) {
    nkfuzz::Fail("a readable file raised");
  }
  // Every code of the file gives a name that holds the account number, in parentheses.
  for (qsizetype i = 1; i < lines.size() && i < 50; ++i) {
    const QString code = lines[i].section(u',', 0, 0);
    QString name;
    MakeOfxAccountName(code, QStringLiteral("555"), lines, name);
    NKFUZZ_CHECK(name.endsWith(QStringLiteral("(555)")) || name.endsWith(QStringLiteral(" , 555)")));
  }
  // The lines the statement import tells as not read are lines of the file, each told once, in
  // order; a cut last line is the one after the lines read.
  const QString statement = nkfuzz::Scratch() + "/april.OFX";
  if (!nkfuzz::WriteFile(statement, "<OFX>\r\n</OFX>\r\n", 15)) nkfuzz::Fail("cannot write the statement");
  nk::BankListFaults faults;
  try {
    ReadOfxFile(statement, nullptr, {}, nullptr, &faults);
  } catch (const Exception&) {
    nkfuzz::Fail("a readable file raised");
  }
  std::vector<int> told = faults.incomplete;
  told.insert(told.end(), faults.repeated.begin(), faults.repeated.end());
  std::sort(told.begin(), told.end());
  NKFUZZ_CHECK(std::adjacent_find(told.begin(), told.end()) == told.end());
  NKFUZZ_CHECK(told.empty() || (told.front() >= 2 && told.back() <= lines.size()));
  NKFUZZ_CHECK(std::is_sorted(faults.incomplete.begin(), faults.incomplete.end()));
  NKFUZZ_CHECK(std::is_sorted(faults.repeated.begin(), faults.repeated.end()));
  NKFUZZ_CHECK(faults.cutLine == 0 || faults.cutLine == lines.size() + 1);
  NKFUZZ_CHECK(nk::BankListNote(faults).isEmpty() == !faults.Any());
  nkfuzz::Say(QStringLiteral("banklist: %1 lines").arg(lines.size()));
  nkfuzz::ForgetMessages();
  return 0;
}
