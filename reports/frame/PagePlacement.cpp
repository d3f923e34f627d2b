#include "reports/frame/PagePlacement.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/ScreenPlace.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"

namespace nk::repo {

Qt::WindowStates SavedWindowState = Qt::WindowNoState;
TRect SavedBounds;

namespace {

bool IsNormal(Qt::WindowStates state) {
  return !(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// The diary's column widths count a tenth of a pixel more per character.
bool DiaryLayout() { return ReportLayout.LayoutID == QLatin1String("REPORT11"); }

// Rows of the report line Line as the page list counts them (field 4), and its kind.
int LineRows(const QString& Line) { return ParseInt(GetTabField(Line, 4)); }
QChar LineKind(const QString& Line) { return Line.isEmpty() ? QChar() : Line[0]; }

// The next line with rows after line Index would begin on a page that starts with Index's
// separator (the same kind, and a page of more than one row leaves room for it).
bool NextLineSharesPage(const QStringList& Keys, int Index, int LinePerPage) {
  if (LinePerPage <= 1) return false;
  for (int j = Index + 1; j < Keys.size(); ++j)
    if (LineRows(Keys[j]) > 0) return LineKind(Keys[j]) == LineKind(Keys[Index]);
  return false;
}

}  // namespace

void SaveFormBounds(const QWidget* Form) {
  SavedWindowState = Form->windowState();
  if (IsNormal(SavedWindowState)) {
    const QRect g = Form->geometry();
    SavedBounds = TRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
  }
}

void RestoreFormBounds(QWidget* Form) {
  Form->setWindowState(SavedWindowState);
  if (!IsNormal(SavedWindowState)) return;
  nk::RestorePlace(Form, QRect(SavedBounds.Left, SavedBounds.Top, SavedBounds.Width(), SavedBounds.Height()));
  Form->setWindowState(Qt::WindowNoState);
}

std::vector<int> CalcColumnPositions(int Width) {
  const int n = ReportLayout.FieldCount + 3;
  std::vector<int> p(static_cast<std::size_t>(n), 0);
  const int cw = ReportCharWidth;
  p[0] = MillimetersToScreen(ReportLayout.LeftMargin);
  p[n - 1] = Width - MillimetersToScreen(ReportLayout.RightMargin);
  const int avail = p[n - 1] - p[0] - 2 * n;
  const bool diary = DiaryLayout();
  int chars = 0;
  if (diary) chars = static_cast<int>(std::trunc(avail / (cw + 0.1)));
  else if (cw > 0) chars = avail / cw;
  for (int i = 0; i <= n - 3; ++i) {
    const int len = ReportLayout.FieldLength[static_cast<std::size_t>(i)];
    if (chars <= 0 || len <= 0) {
      p[i + 1] = p[i];
    } else {
      const int w = std::min(chars, len);
      p[i + 1] = p[i] + (diary ? static_cast<int>(std::trunc(w * (cw + 0.1))) : w * cw) + 2;
      chars -= len;
    }
  }
  return p;
}

void PlaceReportPage(QWidget* Form, QWidget* Page, QWidget* BtnPanel, QWidget* Corner, QScrollBar* HBar,
                     QScrollBar* VBar, QWidget* ReportPanel, QWidget* StatusPanel) {
  VBar->hide();
  HBar->hide();
  Corner->hide();
  VBar->setValue(0);
  HBar->setValue(0);
  bool vShown = false;
  bool hShown = false;
  bool cornerShown = false;
  const int top = BtnPanel->height();
  int w = Form->width();
  int h = Form->height() - top - StatusPanel->height();
  if (h - 8 < Page->height()) {
    vShown = true;
    w -= VBar->width();
    if (w - 8 < Page->width()) {
      hShown = cornerShown = true;
      h -= HBar->height();
    }
  } else if (w - 8 < Page->width()) {
    hShown = true;
    h -= HBar->height();
  }
  // Qt's range ends where the last visible page begins; a large change moves half the panel.
  if (vShown) {
    VBar->setGeometry(w, top, VBar->width(), h);
    if (h < Page->height() + 8) {
      VBar->setRange(0, Page->height() + 8 - h);
    } else {
      vShown = false;
      VBar->setRange(0, 0);
    }
    VBar->setSingleStep(24);
    VBar->setPageStep(h / 2);
  }
  if (hShown) {
    HBar->setGeometry(0, top + h, w, HBar->height());
    if (w < Page->width() + 8) {
      HBar->setRange(0, Page->width() + 8 - w);
    } else {
      hShown = false;
      HBar->setRange(0, 0);
    }
    HBar->setSingleStep(24);
    HBar->setPageStep(w / 2);
  }
  if (cornerShown) Corner->setGeometry(w, top + h, VBar->width(), HBar->height());
  VBar->setVisible(vShown);
  HBar->setVisible(hShown);
  Corner->setVisible(cornerShown);
  ReportPanel->setGeometry(0, top, w, h);
  const int left = hShown ? 4 : (w - Page->width()) / 2;
  const int pageTop = vShown ? 4 : (h - Page->height()) / 2;
  Page->move(left, pageTop);
}

void ApplyMargins(TPreviewReport* Page) {
  Page->RepoPage.LeftMargin = MillimetersToScreen(ReportLayout.LeftMargin);
  Page->RepoPage.TopMargin = MillimetersToScreen(ReportLayout.TopMargin);
  Page->RepoPage.RightMargin = MillimetersToScreen(ReportLayout.RightMargin);
  Page->RepoPage.BottomMargin = MillimetersToScreen(ReportLayout.BottomMargin);
}

void CopyPageMargins(TPreviewReport* Dst, const TPreviewReport* Src) {
  Dst->RepoPage.LeftMargin = Src->RepoPage.LeftMargin;
  Dst->RepoPage.TopMargin = Src->RepoPage.TopMargin;
  Dst->RepoPage.RightMargin = Src->RepoPage.RightMargin;
  Dst->RepoPage.BottomMargin = Src->RepoPage.BottomMargin;
}

void SetButtonHints(QAbstractButton* LayoutButton, QAbstractButton* PreviewButton) {
  LayoutButton->setToolTip(QStringLiteral("レイアウト編集"));
  PreviewButton->setToolTip(QStringLiteral("印刷プレビュー"));
}

void ClearButtonHints(QAbstractButton* LayoutButton, QAbstractButton* PreviewButton) {
  LayoutButton->setToolTip(QString());
  PreviewButton->setToolTip(QString());
  QToolTip::hideText();
  LayoutButton->update();
  PreviewButton->update();
}

void MakePageList(const QStringList& Keys, QStringList& PageList, int LinePerPage, bool PageBreak) {
  PageList.clear();
  int used = LinePerPage;
  QChar kind = u'0';
  for (int i = 0; i < Keys.size(); ++i) {
    const QString& line = Keys[i];
    const QChar t = LineKind(line);
    if (t != kind || PageBreak) {
      kind = t;
      used = LinePerPage;
    }
    int rows = LineRows(line);
    if (PageBreak) --rows;
    if (rows <= 0) continue;
    // A line whose own rows end at a page's bottom puts its separator at the top of the next
    // page, unless the separator would be all that page holds: a page with nothing to read on it.
    const bool endsAtBottom = LinePerPage > 0 && (used + rows) % LinePerPage == 0;
    if (!PageBreak && i != Keys.size() - 1 && (!endsAtBottom || NextLineSharesPage(Keys, i, LinePerPage))) ++rows;
    // A page of no rows can never take a line: such a list is one page per line at most.
    while (LinePerPage > 0 && used + rows > LinePerPage) {
      PageList << QStringLiteral("%1;%2;%3").arg(i).arg(LinePerPage - used).arg(used + rows - LinePerPage);
      used -= LinePerPage;
    }
    used += rows;
  }
}

void ApplyCategoryLevel(QStringList& Keys, int Level) {
  const QChar threshold = Level == 0 ? u'2' : Level == 1 ? u'3' : Level == 2 ? u'4' : u'9';
  for (QString& line : Keys) {
    if (line.size() < 2) continue;
    if (line[0] == u'-' && line[1] >= threshold) line[0] = u'+';
    else if (line[0] == u'+' && line[1] < threshold) line[0] = u'-';
  }
}

void WrapTextLines(QStringList& Lines, int Width) {
  // One font and its metrics for all the lines (a long diary has thousands).
  const QFontMetrics metrics(SplitFont());
  QStringList work;
  work.reserve(Lines.size());
  for (const QString& line : Lines) {
    if (line.isEmpty()) {
      work << QString();
      continue;
    }
    // Measured as shown: a TAB as a blank (the same length, so the cuts fall alike).
    const QString shown = QString(line).replace(u'\t', u' ');
    for (qsizetype from = 0; from < line.size();) {
      qsizetype head = HeadLengthAtWidth(shown, from, Width, metrics);
      // A pair of surrogates is one character: never cut between its halves.
      const qsizetype end = from + head;
      if (head > 0 && end < line.size() && line[end - 1].isHighSurrogate() && line[end].isLowSurrogate()) --head;
      // Not even one character fits: it goes alone (a surrogate pair stays whole).
      if (head == 0)
        head = line.size() - from > 1 && line[from].isHighSurrogate() && line[from + 1].isLowSurrogate() ? 2 : 1;
      work << line.mid(from, head);
      from += head;
    }
  }
  Lines = work;
}

}  // namespace nk::repo
