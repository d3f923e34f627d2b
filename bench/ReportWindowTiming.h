#pragma once
// Timing a report window in the report benchmarks: from the request (or the data step) to the
// first paint that shows rows, then paging through the open window; and the figures printed as
// fastest / median / slowest.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "controls/CompoEsControls.h"
#include "platform/DrawGrid.h"
#include "reports/frame/ReportForm.h"

namespace nkbench {

// Ends the measure at the end of the first paint that shows rows (paints of the window before
// its first activation show none).
class FirstPaint : public QObject {
 public:
  FirstPaint(const QElapsedTimer& timer, const TDrawGrid& grid) : timer_(timer), grid_(grid) {}
  double at = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && at < 0 && grid_.RowCount() > 0) {
      // The paint is delivered here, without this filter, so that its end can be timed.
      watched->removeEventFilter(this);
      QCoreApplication::sendEvent(watched, event);
      at = Ms(timer_);
      return true;
    }
    return false;
  }

 private:
  const QElapsedTimer& timer_;
  const TDrawGrid& grid_;
};

// "what  min .. median .. max ms  (count)"; nothing for no figures.
inline void Summary(const char* what, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  std::printf("%-12s min %8.2f  median %8.2f  max %8.2f ms  (%zu)\n", what, v.front(), v[v.size() / 2], v.back(),
              v.size());
}

// "name  fastest / median / slowest ms (... of count)"; nothing for no figures.
inline void PrintFigures(const char* name, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%-8s %8.2f / %8.2f / %8.2f ms (fastest / median / slowest of %zu)\n", name, ms.front(),
              ms[ms.size() / 2], ms.back(), ms.size());
}

// Milliseconds that F takes.
inline double Elapsed(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return Ms(t);
}

// Runs Form modally until its first paint with rows, timed from Timer into FirstPaints; then
// Then runs in the open window and the window closes.
inline void RunToFirstPaint(nk::repo::TReportForm& form, const QElapsedTimer& timer, std::vector<double>& firstPaints,
                            const std::function<void()>& then) {
  FirstPaint paint(timer, *form.DetailGrid);
  form.DetailGrid->viewport()->installEventFilter(&paint);
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, &form, [&] {
    if (paint.at < 0) return;
    poll.stop();
    firstPaints.push_back(paint.at);
    then();
    form.close();
  });
  poll.start();
  nk::repo::RunReportForm(form);
}

struct PageFigures {
  std::vector<double> paging, painting;
  int pageCount = 0;  // the report's pages
  int measured = 0;   // the pages shown
};

// In the open window: Measured pages (at most 60) shown one by one, their rows made and painted
// (paging), each painted again as it is (painting). Spread: the pages spread over the whole
// report; else the first ones.
inline void MeasurePages(nk::repo::TReportForm& form, bool spread, PageFigures& f) {
  f.pageCount = form.PageCount;
  f.measured = std::min(form.PageCount, 60);
  for (int i = 0; i < f.measured; ++i) {
    const int p = spread ? static_cast<int>(static_cast<long long>(i) * f.pageCount / f.measured) : i;
    f.paging.push_back(Elapsed([&] {
      form.PageIndex = p;
      form.ReportDisp();
      form.DetailGrid->viewport()->repaint();
    }));
    f.painting.push_back(Elapsed([&] { form.DetailGrid->viewport()->repaint(); }));
  }
}

// Shows Form, waits for its first activation and grabs it: the time from Clock into Request;
// then one more grab (a repaint of the shown page) into Paint.
inline void ShowAndGrab(nk::repo::TReportForm& form, const QElapsedTimer& clock, std::vector<double>& request,
                        std::vector<double>& paint) {
  form.show();
  while (!form.DispEnabled) QApplication::processEvents();
  form.grab();
  request.push_back(double(clock.nsecsElapsed()) / 1e6);
  QElapsedTimer t;
  t.start();
  form.grab();
  paint.push_back(double(t.nsecsElapsed()) / 1e6);
}

}  // namespace nkbench
