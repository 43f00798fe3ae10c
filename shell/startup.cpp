#include "startup.h"

#include <exception>
#include <iostream>

#include <QGuiApplication>
#include <QString>

#include "app.h"
#include "filetypes.h"
#include "mainmenubar.h"

namespace {

// Shows a start-up failure in a box when there is an application to show it,
// on stderr otherwise.
void reportStartupFailure(std::optional<App>& app, const QString& what) {
  std::cerr << "Quillomat could not start: " << what.toStdString() << '\n';
  if (app) app->reportStartupFailure(what);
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
  } catch (const std::exception& error) {
    reportStartupFailure(app, QString::fromLocal8Bit(error.what()));
  } catch (...) {
    reportStartupFailure(app, QStringLiteral("An unknown error."));
  }
  return 1;
}
