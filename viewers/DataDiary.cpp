// The diary ("Diary.BTF"): one free text per calendar day, one record per piece of a line.
//
// Record (TDiaryRec, 184 bytes):
//   offset  size  meaning
//   0       17    DKey: "yyyy/mm/dd" (10) + line number (4) + piece number (2), NUL-terminated
//   17      1     filler
//   18      162   DLine: up to 80 UTF-16 units of the line, NUL-terminated
//   180     4     DColor: write generation, 0x4E000000 + n (n >= 1); any other value is a piece
//                 written before generations were kept and counts as generation 0
// One index over the 16 key characters; equal keys are allowed.
//
// Invariants:
//   - the lines of a day are numbered from 0002 upwards in text order; a line takes pieces 01,
//     02, ... of at most 80 units (79 when the 80th would split a surrogate pair); after 99
//     pieces it continues under the next number with pieces 00, 01, ...: a line number whose
//     first piece is 00 continues the line before it, and reads back joined to it without a
//     break (a line number that starts at 01 is a line of its own), so a text reads back as it
//     was written however long its lines are;
//   - only the pieces of a day's highest generation are its text. DiaryWrite appends the new
//     text under a generation above every one the day holds and only then deletes the older
//     pieces, so a failure at any step leaves either the old or the new text whole: a failure
//     while appending takes the new pieces out again; one while deleting leaves older pieces
//     that readers pass over and the next write removes.
#include "viewers/DataDiary.h"

#include <algorithm>
#include <cstdint>

#include "controls/ProgBar.h"
#include "data/LineRecords.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk {

std::function<void(const char* step)> DiaryWriteStepHook;

namespace {

constexpr uint32_t kGenMark = 0x4E000000u;  // "N" in the top byte marks a generation
constexpr uint32_t kGenMask = 0x00FFFFFFu;

uint32_t GenerationOf(Integer color) {
  const auto c = static_cast<uint32_t>(color);
  return (c & ~kGenMask) == kGenMark ? (c & kGenMask) : 0;
}

Integer GenerationColor(uint32_t gen) { return static_cast<Integer>(kGenMark | (gen & kGenMask)); }

void Step(const char* name) {
  if (DiaryWriteStepHook) DiaryWriteStepHook(name);
}

QString Digits(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

const QString kContinuationPiece = QStringLiteral("00");

// Closes the table on every way out of a scope that opened it.
struct OpenedTable {
  TDiaryTable& table;
  bool owns;
  ~OpenedTable() {
    if (!owns) return;
    try {
      if (table.Active()) table.Close();
    } catch (...) {
    }
  }
};

// One piece as read: line key (first 14 characters), generation and text.
struct ReadPiece {
  QString lineKey;
  uint32_t gen;
  QString text;
  bool continuation;  // piece 00: the first piece of a line number that continues the line before
};

// Reads the records of DDate from the current position on; leaves the table on the next day's
// first record (or at the end).
std::vector<ReadPiece> ReadDayPieces(TDiaryTable& table, const QString& DDate) {
  std::vector<ReadPiece> pieces;
  while (!table.Eof()) {
    const QString key = table.DKey();
    if (key.left(10) != DDate) break;
    pieces.push_back({key.left(14), GenerationOf(table.DColor()), table.DLine(), key.mid(14, 2) == kContinuationPiece});
    table.Next();
  }
  return pieces;
}

// The lines of the day's newest generation, pieces of one line joined.
QStringList JoinLines(const std::vector<ReadPiece>& pieces) {
  uint32_t newest = 0;
  for (const ReadPiece& p : pieces) newest = std::max(newest, p.gen);
  QStringList lines;
  QString lineKey;
  for (const ReadPiece& p : pieces) {
    if (p.gen != newest) continue;
    if (lines.isEmpty() || (p.lineKey != lineKey && !p.continuation)) lines << p.text;
    else lines.last() += p.text;
    lineKey = p.lineKey;
  }
  return lines;
}

}  // namespace

bool DiaryPieces(const QString& DDate, const QString& DText, std::vector<DiaryPiece>& Pieces) {
  Pieces.clear();
  int counter = 0;
  QString rest = DText;
  while (!rest.isEmpty()) {
    const qsizetype cut = rest.indexOf(QStringLiteral("\r\n"));
    QString line = cut < 0 ? rest : rest.left(cut);
    rest = cut < 0 ? QString() : rest.mid(cut + 2);
    if (rest == QLatin1String("\r\n")) rest.clear();
    if (line.isEmpty() && rest.isEmpty()) continue;
    ++counter;
    int piece = 0;
    do {
      if (piece == kDiaryMaxPieces) {
        ++counter;
        piece = -1;  // the next number starts at piece 00: it continues this line
      }
      ++piece;
      if (counter + kDiaryFirstLineNo - 1 > kDiaryLastLineNo) return false;
      qsizetype units = std::min<qsizetype>(kDiaryPieceUnits, line.size());
      // A pair cut in two would lose its first half in the record; it goes whole into the next.
      if (units < line.size() && line.at(units - 1).isHighSurrogate()) --units;
      Pieces.push_back({DDate + Digits(counter + kDiaryFirstLineNo - 1, 4) + Digits(piece, 2), line.left(units)});
      line = line.mid(units);
    } while (!line.isEmpty());
  }
  return true;
}

QString DiaryTrim(const QString& Line) {
  qsizetype a = 0, b = Line.size();
  while (a < b && Line.at(a).unicode() <= 0x20) ++a;
  while (b > a && Line.at(b - 1).unicode() <= 0x20) --b;
  return Line.mid(a, b - a);
}

QString DiaryTitleOf(const QStringList& Lines) {
  for (const QString& line : Lines) {
    const QString t = DiaryTrim(line);
    if (!t.isEmpty()) return t;
  }
  return {};
}

QString DiaryDayText(TDateTime Day) {
  static const char16_t* const kWeekdays[7] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
  return DateToText(Day) + QLatin1Char('(') + QString::fromUtf16(kWeekdays[DayOfWeek(Day) - 1]) + QLatin1Char(')');
}

QString DiaryRowText(TDateTime Day, const QString& Title) {
  return QStringLiteral(".2") + DateToText(Day) + QLatin1Char('\t') + DiaryDayText(Day) + QStringLiteral(" : ") + Title;
}

TDateTime DiaryRowDate(const QString& Row) { return TextToDate(QStringView(Row).mid(2, 10)); }

}  // namespace nk

QString TDataForm::DiaryRead(const QString& DDate, QStringList* DList, uint8_t OpenType) {
  if (DList) DList->clear();
  if (OpenType == 0) DiaryTable->Open(1);
  nk::OpenedTable guard{*DiaryTable, OpenType == 0};
  if (OpenType <= 1) DiaryTable->Find(DDate);
  const QStringList lines = nk::JoinLines(nk::ReadDayPieces(*DiaryTable, DDate));
  if (DList) *DList = lines;
  return nk::DiaryTitleOf(lines);
}

bool TDataForm::DiaryWrite(const QString& DDate, const QString& DText) {
  std::vector<nk::DiaryPiece> pieces;
  if (!nk::DiaryPieces(DDate, DText, pieces)) {
    MessageDlg(QStringLiteral("%1 の日記は行数が多すぎるため保存できません。\r行数を%2行以内にしてください。")
                   .arg(DDate)
                   .arg(nk::kDiaryLastLineNo - nk::kDiaryFirstLineNo + 1),
               mtWarning, mbOK);
    return false;
  }
  nk::Step("Open");
  DiaryTable->Open(1);
  nk::OpenedTable guard{*DiaryTable, true};

  uint32_t newest = 0;
  nk::Step("Find");
  DiaryTable->Find(DDate);
  for (const nk::ReadPiece& p : nk::ReadDayPieces(*DiaryTable, DDate)) newest = std::max(newest, p.gen);
  const uint32_t gen = newest + 1;

  // The new text first, under its own generation.
  try {
    for (const nk::DiaryPiece& piece : pieces) {
      nk::Step("Append");
      DiaryTable->Append();
      DiaryTable->SetDKey(piece.key);
      DiaryTable->SetDLine(piece.text);
      DiaryTable->SetDColor(nk::GenerationColor(gen));
      nk::Step("Post");
      DiaryTable->Post();
      DataChanged = true;
    }
  } catch (...) {
    // Take the new pieces out again: the old text stays the day's text.
    try {
      if (DiaryTable->DataState() != dsBrowse) DiaryTable->Cancel();
      DiaryTable->Find(DDate);
      while (!DiaryTable->Eof() && DiaryTable->DKey().left(10) == DDate) {
        if (nk::GenerationOf(DiaryTable->DColor()) == gen) DiaryTable->Delete();
        else DiaryTable->Next();
      }
    } catch (...) {
    }
    throw;
  }

  // Then the older pieces; a failure here leaves them behind the new generation.
  nk::Step("Find");
  DiaryTable->Find(DDate);
  while (!DiaryTable->Eof() && DiaryTable->DKey().left(10) == DDate) {
    if (nk::GenerationOf(DiaryTable->DColor()) == gen) {
      DiaryTable->Next();
      continue;
    }
    nk::Step("Delete");
    DiaryTable->Delete();
    DataChanged = true;
  }
  nk::Step("Close");
  DiaryTable->Close();
  return true;
}

TDateTime TDataForm::NextDiaryDate(TDateTime PDate) {
  const QString day = nk::DateToText(PDate);
  DiaryTable->Open(1);
  nk::OpenedTable guard{*DiaryTable, true};
  DiaryTable->Find(day);
  while (!DiaryTable->Eof() && DiaryTable->DKey().left(10) == day) DiaryTable->Next();
  if (DiaryTable->Eof()) return PDate;
  const TDateTime next = nk::TextToDate(DiaryTable->DKey().left(10));
  return next != 0 ? next : PDate;
}

TDateTime TDataForm::PrevDiaryDate(TDateTime PDate) {
  const QString day = nk::DateToText(PDate);
  DiaryTable->Open(1);
  nk::OpenedTable guard{*DiaryTable, true};
  DiaryTable->Find(day);
  const bool found = DiaryTable->Eof() ? DiaryTable->Last() : DiaryTable->Prior();
  if (!found) return PDate;
  const TDateTime prev = nk::TextToDate(DiaryTable->DKey().left(10));
  return prev != 0 && prev < PDate ? prev : PDate;
}

int TDataForm::DiarySearchRead(QStringList& List, const TSearchInfo& SearchInfo, bool IsPress) {
  const QString d1 = nk::DateToText(SearchInfo.Date1);
  const QString d2 = nk::DateToText(SearchInfo.Date2);
  QStringList candidates;
  if (IsPress)
    for (const QString& row : List) {
      const QString day = row.mid(2, 10);
      if (d1 <= day && day <= d2) candidates << day;
    }
  List.clear();
  QStringList work;
  DiaryTable->Open(1);
  nk::OpenedTable guard{*DiaryTable, true};
  struct ProgressWindow {
    ~ProgressWindow() { ProgBarClose(); }
  };
  const auto addWhenMatching = [&](const QString& day, const QString& title) {
    if (IsNotesMatch(work, SearchInfo)) List << nk::DiaryRowText(nk::TextToDate(day), title);
  };
  if (!IsPress) {
    ProgBarOpenDate(nk::LifecycleLinks().MainWindow,
                    QStringLiteral("該当するデータを検索しています。　　しばらくお待ちください。"), 360,
                    SearchInfo.Date1, SearchInfo.Date2, false);
    ProgressWindow progress;
    DiaryTable->Find(d1);
    while (!DiaryTable->Eof()) {
      const QString day = DiaryTable->DKey().left(10);
      if (day > d2) break;
      ProgBarStep(day, 1, false);
      const QString title = DiaryRead(day, &work, 2);
      addWhenMatching(day, title);
    }
  } else {
    ProgBarOpen(nk::LifecycleLinks().MainWindow,
                QStringLiteral("データを絞り込み検索しています。　　しばらくお待ちください。"),
                static_cast<int>(candidates.size()), 100, false);
    ProgressWindow progress;
    for (const QString& day : candidates) {
      ProgBarStep(QString(), 1, false);
      const QString title = DiaryRead(day, &work, 1);
      // A day whose text was deleted since the first search is no diary day any more.
      if (!work.isEmpty()) addWhenMatching(day, title);
    }
  }
  return static_cast<int>(List.size());
}
