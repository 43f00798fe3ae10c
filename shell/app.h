#pragma once

#include <memory>

#include <QApplication>
#include <QPointer>
#include <QString>

#include "userdialogs.h"

class MainMenuBar;

// The application object: version 1.0.0, the shared menu bar, the dialogs
// of the whole run, and the one place where an exception that escapes an
// event handler is caught and shown, after which the run ends.
class App final : public QApplication {
  Q_OBJECT

 public:
  // dialogs answers every box and dialog of the run, the window's too; tests
  // hand in a fake that answers them without a person.
  App(int& argc, char** argv, std::unique_ptr<UserDialogs> dialogs = std::make_unique<QtDialogs>());
  ~App() override;

  // The shared menu bar, which the window shows as well.
  MainMenuBar* menuBar() const;

  // The run's dialogs, which the start-up hands to the window.
  UserDialogs& dialogs() const;

  // What the exception being handled says: a std::exception's message, else
  // "An unknown error.". Only inside a catch block.
  static QString currentErrorText();

  // The exit status of a run that an unhandled error ended.
  static constexpr int UnhandledErrorExitStatus = 1;

  // Shows what went wrong in a modal box.
  void reportUnhandled(const QString& what);

  // Reports an exception that escapes an event handler, then ends the event
  // loop (every one running, a dialog's too) with UnhandledErrorExitStatus.
  bool notify(QObject* receiver, QEvent* event) override;

  // Runs the event loop until the program quits; its exit status. An error
  // that escaped before the loop began ends the run without entering it.
  int runEventLoop();

 private:
  bool mUnhandledError = false;
  const std::unique_ptr<UserDialogs> mDialogs;
  QPointer<MainMenuBar> mMenuBar;
};
