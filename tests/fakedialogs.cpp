/*
 * Each override appends its name to calls and keeps what it was given. It then either passes
 * through to the held QtDialogs when throughQt is set, or answers from the test's preset fields.
 */
#include "fakedialogs.h"

#include <QPrinter>

void FakeDialogs::showMessage(QWidget* parent, const QString& text) {
  calls.append(QStringLiteral("message"));
  messages.append(text);
  if (throughQt) mQt.showMessage(parent, text);
}

std::optional<QString> FakeDialogs::askSaveFileName(QWidget* parent, const SaveRequest& request) {
  calls.append(QStringLiteral("save"));
  saveRequest = request;
  if (throughQt) return mQt.askSaveFileName(parent, request);
  return saveAnswer;
}

void FakeDialogs::showPageSetup(QPrinter& printer) {
  calls.append(QStringLiteral("pageSetup"));
  if (throughQt) {
    mQt.showPageSetup(printer);
    return;
  }
  printer.setPageOrientation(QPageLayout::Landscape);
}

bool FakeDialogs::askPrinter(QWidget* parent, QPrinter& printer, std::int64_t pageCount) {
  calls.append(QStringLiteral("printer"));
  // Recorded before either answer runs, so a test sees the printer as it was handed in.
  printerOrientation = printer.pageLayout().orientation();
  if (throughQt) return mQt.askPrinter(parent, printer, pageCount);
  // No preset answer acts as a cancel and leaves the printer untouched.
  if (!printAnswer) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(*printAnswer);
  return true;
}
