/*
 * Runs the calculation-category dialog modally: the caller's row index and text go in before
 * FormShow, and the form's values are copied back whatever the result, cancel included.
 */
#include "entry/CatCalc.h"

#include <QApplication>

#include "platform/MessageDlg.h"
#include "store/DataLifecycle.h"

int ExecuteCatCalc(const QString& CalledForm, TEditMode EditMode, int& CatIndex, QString& CatData) {
  int result = mrCancel;
  {
    TCatCalcForm form(nk::LifecycleLinks().MainWindow);
    form.CalledForm = CalledForm;
    form.EditMode = EditMode;
    form.RowIndex = CatIndex;
    form.RowData = CatData;
    form.FormShow();
    result = form.exec();
    CatIndex = form.RowIndex;
    CatData = form.RowData;
  }
  QApplication::processEvents();
  return result;
}
