#include "platform/FolderDialog.h"

#include <QFileDialog>

namespace nk {
namespace {

FolderDialogResponder& Responder() {
  static FolderDialogResponder responder;
  return responder;
}

}  // namespace

void SetFolderDialogResponder(FolderDialogResponder responder) { Responder() = std::move(responder); }

QString BrowseForFolder(QWidget* parent, const QString& title, const QString& startFolder) {
  if (Responder()) return Responder()(title, startFolder);
  if (qEnvironmentVariable("NK_NO_MODAL") == QLatin1String("1")) return {};
  return QFileDialog::getExistingDirectory(parent, title, startFolder, QFileDialog::ShowDirsOnly);
}

}  // namespace nk
