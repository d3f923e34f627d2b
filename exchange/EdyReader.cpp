/*
 * Reads an Edy card through a library function that is reached by way of a replaceable call entry.
 * RunEdyReader takes the folder once, then for each attempt deletes the old history, makes the
 * call and sorts the outcome: an error text or a failed deletion ends the read with -1, while a
 * result below -1 uses up an attempt. CallReader writes carry and lastOrder back whatever the
 * result, so a retry starts from what the failed call left.
 */
#include "exchange/EdyReader.h"


#include <QFile>

#include <cstdint>

#include "exchange/DLFile.h"
#include "platform/MessageDlg.h"
#include "platform/ProgramLibrary.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk {

namespace {

using EdyReadExecProc = int (*)(int64_t*, int32_t*, const char*);

int CallReader(Currency& carry, Integer& lastOrder, const QByteArray& dataFolder, QString& error) {
  const auto proc = reinterpret_cast<EdyReadExecProc>(
      ProgramLibraryFunction(EdyReaderPath(), kEdyReaderExport, QStringLiteral("Edy読み取り"), error));
  if (proc == nullptr) return -1;
  int64_t rawCarry = carry.raw;
  int32_t order = lastOrder;
  const QByteArray folder = dataFolder;  // NUL-terminated copy for the call
  const int result = proc(&rawCarry, &order, folder.constData());
  carry = Currency::FromRaw(rawCarry);
  lastOrder = order;
  return result;
}

bool RemoveHistory() { return DeleteDLFile(); }

}  // namespace

QString EdyReaderPath() { return ProgramPath + QLatin1String(kEdyReaderFile); }

EdyReaderCalls& EdyReaderServices() {
  static EdyReaderCalls calls = [] {
    EdyReaderCalls c;
    c.Call = CallReader;
    return c;
  }();
  return calls;
}

void ResetEdyReaderCalls() { EdyReaderServices().Call = CallReader; }

QByteArray EdyDataFolder() {
  QByteArray bytes = UserPath.toUtf8();
  if (bytes.size() <= 255) return bytes;
  // bytes[cut] is the first byte dropped. If a three-byte character fills bytes 254 to 256, byte
  // 255 is a continuation byte, so cut steps back to 254 and the whole character goes.
  int cut = 255;
  while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return bytes.left(cut);
}

int RunEdyReader(Currency& carry, Integer& lastOrder) {
  const QByteArray folder = EdyDataFolder();
  for (;;) {
    for (int attempt = 0; attempt < kEdyReadAttempts; ++attempt) {
      if (!RemoveHistory()) {
        ShowInfoMessage(QStringLiteral("前回のEdyデータのファイル「%1」を削除できませんでした。").arg(DLFilePath()));
        return -1;
      }
      QString error;
      const int result = EdyReaderServices().Call(carry, lastOrder, folder, error);
      // Tested before result, because CallReader also returns -1 when it finds no function.
      if (!error.isEmpty()) {
        ShowInfoMessage(error);
        return -1;
      }
      if (result >= 0 || result == -1) return result;
    }
    if (MessageDlg(QStringLiteral("Edyカードを読み取れませんでした。\r\rカードがFeliCaリーダ／ライタに正しく置かれているか確かめてください。\rもう一度読み取りますか？"),
                   mtWarning, mbRetry | mbCancel) != mrRetry)
      return -1;
  }
}

}  // namespace nk
