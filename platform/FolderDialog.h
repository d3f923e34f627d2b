#pragma once
// The folder browser. Like the message boxes, it goes through one function, so that a test
// installs a responder that picks the folder instead of a person.
#include <QString>

#include <functional>

class QWidget;

namespace nk {

// Answers the browser: the chosen folder, or empty when cancelled.
using FolderDialogResponder = std::function<QString(const QString& title, const QString& startFolder)>;

// Installs a responder (tests); an empty function restores the real browser.
void SetFolderDialogResponder(FolderDialogResponder responder);

// Shows the folder browser with title, starting in startFolder; the chosen folder (without a
// final "/"), or empty when cancelled. Without a responder and with modal windows disabled
// (NK_NO_MODAL=1) it answers empty.
QString BrowseForFolder(QWidget* parent, const QString& title, const QString& startFolder);

}  // namespace nk
