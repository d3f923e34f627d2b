#pragma once
// The layout of the current report: paper, title, margins, column widths and titles, and the
// date format of its date column. Built-in defaults per layout ID, completed from the section
// [<layout ID>] of the data set's settings file (TempDBPath "Nokaru.BTF") and fitted to the
// paper; saved back there when the user changes it.
//
// Section [REPORTnn]:
//   ReportTitle   the report title
//   ReportMargin  left, right, top, bottom margin in millimetres, "," joined ("10,10,12.5,10")
//   FieldLength   FieldCount + 2 widths, "," joined: the blank before column 1, the columns, the
//                 blank after the last; in units of ReportCharWidth
//   FieldName     comma text of the editable titles (when there are any)
//   SFieldName1   comma text of the alternative titles, first and second set (when there are
//   SFieldName2   any)
//   DateFmt       format of the date column (when there is one)
#include <QChar>
#include <QString>

#include <array>

#include "print/Printer.h"

constexpr int kLayoutFields = 15;     // column slots, blanks included
constexpr int kLayoutSubFields = 5;   // slots of an alternative title set

struct TReportLayout {
  QString LayoutID;                       // "REPORT01" ...; also the section name
  QString RequestTitle;                   // the request's title: ReportTitle when the settings hold none
  QString RequestFieldNames;              // the request's column titles (HeaderTitle): the line lists'
  int PaperSize = kPaperA4;               // DEVMODE paper code
  TPrinterOrientation Orientation = poPortrait;
  QString ReportTitle;                    // printed on every page
  float LeftMargin = 0;                   // millimetres
  float RightMargin = 0;
  float TopMargin = 0;
  float BottomMargin = 0;
  std::array<int, kLayoutFields> FieldLength{};  // [0] blank before, [1..FieldCount] columns, then the blank after
  int FieldCount = 0;                     // number of columns
  std::array<QString, kLayoutFields> DefFieldName;  // default titles of all columns, 0-based
  int TitleStart = 0;                     // columns 1..TitleStart have fixed titles
  int TitleCount = 0;                     // columns TitleStart+1..TitleStart+TitleCount are editable
  std::array<QString, kLayoutFields> FieldName;     // FieldName[k]: column TitleStart + 1 + k
  int SubStart = 0;                       // columns SubStart+1..SubStart+SubCount have alternatives
  int SubCount = 0;
  std::array<QString, kLayoutSubFields> DefSFieldName1;
  std::array<QString, kLayoutSubFields> DefSFieldName2;
  std::array<QString, kLayoutSubFields> SFieldName1;  // index k: column SubStart + 1 + k
  std::array<QString, kLayoutSubFields> SFieldName2;
  int DateField = 0;                      // column showing a date; 0: none
  QString DateFmt;                        // its format (FormatDateEraInitial)
};

extern TReportLayout ReportLayout;

// Paper, orientation, counts and default titles of ReportLayout.LayoutID; widths, margins, the
// title and the titles in use are left to LoadLayout. An unknown ID: A4 portrait, no columns.
void SetLayoutDefaults();
// Reads the layout's section and completes it: defaults for what is missing (the line lists'
// column titles are always the request's, RequestFieldNames), then the widths fitted to
// PrinterEx's paper (never below 0). Reset drops stored widths of the layouts whose widths are
// computed from the settings (REPORT30, REPORT31).
void LoadLayout(bool Reset);
// Characters of ReportCharWidth that fit between Layout's margins on PrinterEx's paper.
int LayoutFittingCharacters(const TReportLayout& Layout);
// Writes the section and sets SettingsChanged; without a layout ID "Layout ID Error".
void SaveLayout();
// Erases the section. The data set's settings file has changed, so SettingsChanged is set.
void ClearLayout();
// Title of column Index for a line of kind SubKind; empty outside the editable columns.
QString GetFieldName(int Index, QChar SubKind);
// Changes that title and saves; false when Index is not editable or the title is unchanged.
bool SetFieldName(const QString& Text, int Index, QChar SubKind);
// Changes the report title and saves; false when it is unchanged.
bool SetReportTitle(const QString& Text);
