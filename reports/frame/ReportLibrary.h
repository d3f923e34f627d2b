#pragma once
// The body of the library's one export, ReportExec (reports/NKRepo6.cpp), callable in-process by
// tests. Handle is the calling window's native id (0: no caller window). Returns 1 when a
// setting was written back into the data set's settings file, else 0; never throws.
#include <QString>

#include <cstdint>

namespace nk::repo {

int RunReportExec(intptr_t Handle);
// The request in "Temp/Report.BTF" without a window: its report's file into OutPath (headless
// runs and benchmarks). False with Error set when nothing was written.
bool RunReportFileExec(const QString& OutPath, QString& Error);

}  // namespace nk::repo
