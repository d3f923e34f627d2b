// Bank.lst, the bank list OFX account names come from, as the statement import reads it: the
// lines of the file, and the account name made from a bank code and an account number.
#include <QDir>

#include "FuzzSupport.h"
#include "exchange/OfxFile.h"
#include "platform/Exception.h"
#include "store/TypeDef.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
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
  nkfuzz::Say(QStringLiteral("banklist: %1 lines").arg(lines.size()));
  nkfuzz::ForgetMessages();
  return 0;
}
