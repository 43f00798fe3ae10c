#include "startup.h"

#include <iostream>

#include <QGuiApplication>
#include <QString>

#include "app.h"
#include "filetypes.h"
#include "mainmenubar.h"

namespace {

// Tells why the program could not start: on stderr, and in a box too when
// there is an application to show it.
void reportStartupFailure(const std::optional<App>& app, const QString& what) {
  const QString couldNotStart = QStringLiteral("Quillomat could not start:");
  std::cerr << couldNotStart.toStdString() << ' ' << what.toStdString() << '\n';
  if (app) app->dialogs().showMessage(nullptr, couldNotStart + u'\n' + what);
}

}  // namespace

void Startup::makeWindow(App& app, std::optional<Window1>& window) {
  MainMenuBar& menuBar = *app.menuBar();
  window.emplace(menuBar, menuBar.menuActions(), app.dialogs(), PictureTypes::Bmp.Name,
                 FileTypes1::ApplicationText.nameFilter());
}

int Startup::run(int& argc, char** argv, const std::function<void(QWidget&)>& whenShown) {
  // Must be declared before the application object exists.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

  std::optional<App> app;
  try {
    app.emplace(argc, argv);

    std::optional<Window1> window;
    makeWindow(*app, window);
    window->show();
    if (whenShown) whenShown(*window);
    return app->runEventLoop();
  } catch (...) {
    reportStartupFailure(app, App::currentErrorText());
  }
  return 1;
}
