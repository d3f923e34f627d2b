#pragma once
// TReport42Form: the budget-data list report window, the list report of the register when it
// shows budget lines: number, date, category, income or expense amount and the running total,
// and a memo line under each. Built as the actual-data list (Report41.h) with its own columns,
// all six titles editable, and its own file rows.
#include "reports/frame/ReportCall.h"
#include "reports/views/Report41.h"

namespace nk::repo {

class TReport42Form : public TReport41Form {
 public:
  explicit TReport42Form(const ReportCall& Request, const QStringList& Rows, QWidget* parent = nullptr);

  void DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                  const QWidget* Control) override;
  bool TitleRightAligned(int Index) const override;
  bool FileOutScanTexts() override;
  void FileOutHeading() override;
  void FileOutKey(int KeyIndex) override;
  bool FileOutUsesFont() const override;
};

// Reads the rows file and shows the window; a rows file that cannot be read is told to the
// user instead.
void ShowReport42(const ReportCall& Request);
// The window's file written to OutPath without showing the window (as WriteReport41File).
bool WriteReport42File(const ReportCall& Request, const QString& OutPath, QString& Error);

}  // namespace nk::repo
