/*
 * Builds the run's one menu bar on demand and keeps it in a function-local QPointer, so instance()
 * hands back the same object until that object is deleted. The constructor appends File, Edit and
 * Help in that order. Each item is stored in mActions for menuActions() and gets an object name by
 * which it can be looked up. Only Exit is connected here, straight to QCoreApplication::quit();
 * every other item is left for the window to connect.
 */
#include "mainmenubar.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace {

// The QPointer turns null once the bar is deleted, so a later instance() builds a fresh bar
// instead of handing out a dangling pointer.
QPointer<MainMenuBar>& sharedBar() {
  static QPointer<MainMenuBar> bar;
  return bar;
}

// Run as a post routine; data() is null if the bar has already gone, and deleting null does
// nothing.
void deleteSharedBar() { delete sharedBar().data(); }

// The object name lets code find the action by name; an empty QKeySequence leaves the item without
// a shortcut.
QAction* appendItem(QMenu& menu, const QString& name, const QString& text, const QKeySequence& shortcut) {
  QAction* action = menu.addAction(text);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  return action;
}

void appendSeparator(QMenu& menu, const QString& name) { menu.addSeparator()->setObjectName(name); }

}  // namespace

MainMenuBar* MainMenuBar::instance() {
  if (!sharedBar()) {
    // Parentless on purpose: on macOS a parentless QMenuBar is the
    // application-wide bar. A window that shows it only borrows it; the bar
    // goes when the application object does, before its widgets are torn down.
    sharedBar() = new MainMenuBar;
    // Registered each time a bar is built. A second registration after a rebuild does no harm,
    // because deleteSharedBar deletes whichever bar is current, or nothing.
    qAddPostRoutine(deleteSharedBar);
  }
  return sharedBar();
}

// The three builders run in this order, which is the order of the menus on the bar.
MainMenuBar::MainMenuBar() : QMenuBar(nullptr) {
  setObjectName(QStringLiteral("MainMenuBar"));
  Untitled0();
  Untitled1();
  Untitled2();
}

void MainMenuBar::Untitled0() {
  QMenu* menu = appendMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"));
  mActions.FileSaveAs = appendItem(*menu, QStringLiteral("FileSaveAs"), QStringLiteral("Save As"), {});
  appendSeparator(*menu, QStringLiteral("UntitledSeparator0"));
  mActions.FilePrint = appendItem(*menu, QStringLiteral("FilePrint"), QStringLiteral("Print"), {});
  appendSeparator(*menu, QStringLiteral("UntitledSeparator"));
  QAction* quit = appendItem(*menu, QStringLiteral("FileQuit"), QStringLiteral("E&xit"), {});
  mActions.FileQuit = quit;
  // The item's own action: quitting is Qt's. The window's handler for it
  // declines the command and leaves it to this.
  quit->setMenuRole(QAction::QuitRole);
  // With this as the context object, the connection ends when the bar is deleted; quit() asks the
  // running event loop to exit with status 0.
  connect(quit, &QAction::triggered, this, [] { QCoreApplication::quit(); });
}

void MainMenuBar::Untitled1() {
  QMenu* menu = appendMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
  mActions.EditUndo =
      appendItem(*menu, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")));
  appendSeparator(*menu, QStringLiteral("EditSeparator1"));
  mActions.EditCut =
      appendItem(*menu, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")));
  mActions.EditCopy =
      appendItem(*menu, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
  mActions.EditPaste =
      appendItem(*menu, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")));
  mActions.EditClear = appendItem(*menu, QStringLiteral("EditClear"), QStringLiteral("&Delete"), {});
  appendSeparator(*menu, QStringLiteral("EditSeparator2"));
  mActions.EditSelectAll = appendItem(*menu, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"),
                                      QKeySequence(QStringLiteral("Ctrl+A")));
}

void MainMenuBar::Untitled2() {
  QMenu* menu = appendMenu(QStringLiteral("Help"), QStringLiteral("Help"));
  mActions.About = appendItem(*menu, QStringLiteral("About"), QStringLiteral("About"), {});
}

// Naming both the menu and its menuAction lets a lookup by name find either the menu widget or the
// bar's entry for it.
QMenu* MainMenuBar::appendMenu(const QString& name, const QString& text) {
  QMenu* menu = addMenu(text);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}
