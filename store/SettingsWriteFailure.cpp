/*
 * Builds and shows an error box, filling in section and file name in one pass so neither is
 * re-expanded.
 */
#include "store/SettingsWriteFailure.h"

#include "platform/MessageDlg.h"
#include "store/DataLifecycle.h"

namespace nk {

void ShowSettingsWriteFailed(const QString& section) {
  MessageDlg(QStringLiteral("データの設定ファイルに書き込めませんでした。\r[%1] の変更はまだファイルに書き込まれていません。\r%2")
                 .arg(section, WorkSettingsFile()),
             mtError, mbOK);
}

}  // namespace nk
