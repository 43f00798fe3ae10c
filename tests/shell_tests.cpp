// The shell without the window: file types, the menu bar's tree and command
// routing, quitting, and exceptions that escape an event handler.

#include <stdexcept>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "apptestmain.h"
#include "fakedialogs.h"
#include "filetypes.h"
#include "mainmenubar.h"

namespace {

// One entry of the menu tree as the user sees it.
struct MenuEntry {
  // Object name of the menu that holds the entry. For a menu's own entry it is the same as name.
  QString menu;
  QString name;
  QString text;
  QString shortcut;
  // Separators keep empty text, so the expected rows can give "" for them.
  bool separator = false;
};

// Lists the bar top-down. Each top-level menu gives one entry first: its object name serves as
// both menu and name, its title as text, and the shortcut comes from the bar's action. The menu's
// items follow in order. Only one level is walked, and every action of the bar is taken to carry a
// menu.
QList<MenuEntry> flatten(const QMenuBar& bar) {
  QList<MenuEntry> entries;
  for (QAction* menuAction : bar.actions()) {
    QMenu* menu = menuAction->menu();
    entries.append({menu->objectName(), menu->objectName(), menu->title(), menuAction->shortcut().toString(), false});
    for (QAction* item : menu->actions()) {
      entries.append({menu->objectName(), item->objectName(), item->isSeparator() ? QString() : item->text(),
                      item->shortcut().toString(), item->isSeparator()});
    }
  }
  return entries;
}

// Throws from its event handler, as a faulty handler of the program would.
class Thrower final : public QObject {
 public:
  // What the handler throws: a std::runtime_error, whose message a report can show, or a plain
  // int, which carries no text.
  enum class Kind { StdException, Other };
  Kind kind = Kind::StdException;
  // Counts the User events that reached the handler, so a case can tell the throw happened exactly
  // once.
  int delivered = 0;

  // Other event types go on to QObject::event, so timers and deletion still work. Each
  // QEvent::User raises delivered before throwing, so the count holds even though the handler
  // never returns.
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    ++delivered;
    if (kind == Kind::StdException) throw std::runtime_error("the disk is on fire");
    throw 42;
  }
};

// Runs the event loop until something quits it; gives up with code 99 after
// a bound that only a fault reaches.
int runEventLoopUntilQuit() {
  // A single-shot bound of 10 s whose exit(99) ends exec with a code no case expects. A loop that
  // nothing quits then fails the comparison instead of hanging. The timer dies with this frame.
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  giveUp.start(10000);
  // Returns the code passed to exit or quit, e.g. 0 from quit.
  return QCoreApplication::exec();
}

}  // namespace

// QtTest runs the private slots in declaration order. Each _data slot feeds rows to the slot of
// the same name without the suffix.
class ShellTests final : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void fileTypeFields_data();
  void fileTypeFields();
  void nameFilter_data();
  void nameFilter();
  void menuTree_data();
  void menuTree();
  void menuActionsAreTheNamedItems_data();
  void menuActionsAreTheNamedItems();
  void menuBarIsBuiltOnce();
  void exitQuitsThroughQt();
  void escapedExceptionIsReported_data();
  void escapedExceptionIsReported();
  void escapedExceptionEndsEventLoop_data();
  void escapedExceptionEndsEventLoop();
  void escapedExceptionBeforeEventLoopEndsRun();

 private:
  // Set in initTestCase. Cases clear its messages before counting, and may switch throughQt on for
  // real boxes.
  FakeDialogs* mDialogs = nullptr;
};

// Runs before every case, so mDialogs is never null in them.
void ShellTests::initTestCase() { mDialogs = &appDialogs(); }

// Each row picks a table entry by index and gives the expected value of each field.
void ShellTests::fileTypeFields_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("extensions");
  QTest::addColumn<QString>("macType");
  QTest::addColumn<QString>("macCreator");
  QTest::addColumn<QString>("mimeType");
  QTest::addColumn<bool>("imported");
  QTest::addColumn<QString>("conformsTo");
  QTest::addColumn<QString>("uti");
  QTest::newRow("PictureTypes.Bmp") << 0 << "image/bmp" << ".bmp" << "" << "" << "" << true << "public.image"
                                    << "public.bmp";
  QTest::newRow("FileTypes1.ApplicationText") << 1 << "application/text" << ".1st;.nfo;.readme;readme" << "TEXT"
                                              << "text" << "" << false << "" << "public.text";
}

void ShellTests::fileTypeFields() {
  QFETCH(int, index);
  // The table must hold exactly two types, so indexes 0 and 1 are in range and cover it.
  QCOMPARE(FileTypes.size(), std::size_t{2});
  const FileType& type = FileTypes.at(static_cast<std::size_t>(index));
  // Compares addresses, not fields: the table must hold the very objects PictureTypes::Bmp and
  // FileTypes1::ApplicationText.
  QCOMPARE(&type, index == 0 ? &PictureTypes::Bmp : &FileTypes1::ApplicationText);
  // The fields are C strings, so each is wrapped in a QString before comparing with its column.
  QTEST(QString(type.Name), "name");
  QTEST(QString(type.Extensions), "extensions");
  QTEST(QString(type.MacType), "macType");
  QTEST(QString(type.MacCreator), "macCreator");
  QTEST(QString(type.MimeType), "mimeType");
  QTEST(type.Imported, "imported");
  QTEST(QString(type.ConformsTo), "conformsTo");
  QTEST(QString(type.UTI), "uti");
}

void ShellTests::nameFilter_data() {
  QTest::addColumn<QString>("extensions");
  QTest::addColumn<QString>("filter");
  // Each ';'-separated entry gives one pattern. An entry with a dot gets '*' before it, so ".1st"
  // becomes "*.1st", while "readme" stays as written. The patterns are joined by spaces in
  // parentheses after the name.
  QTest::newRow("text type: a name without dot stays a whole file name")
      << ".1st;.nfo;.readme;readme" << "application/text (*.1st *.nfo *.readme readme)";
  QTest::newRow("one extension") << ".bmp" << "application/text (*.bmp)";
  // ".a;;.b;" splits into ".a", "", ".b" and "". The empty pieces give no pattern, so no lone "*"
  // appears.
  QTest::newRow("empty entries are skipped") << ".a;;.b;" << "application/text (*.a *.b)";
}

void ShellTests::nameFilter() {
  QFETCH(QString, extensions);
  // Extensions only points at these bytes, so the local array must live until nameFilter has run.
  const QByteArray latin1 = extensions.toLatin1();
  // A copy of the text type with only Extensions swapped, which is why every expected filter
  // starts with "application/text".
  FileType type = FileTypes1::ApplicationText;
  type.Extensions = latin1.constData();
  QTEST(type.nameFilter(), "filter");
}

void ShellTests::menuTree_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shortcut");
  QTest::addColumn<bool>("separator");
  // Plain rows keep the table short. The array's order is the expected menu order, and positions
  // are counted rather than typed.
  struct Row {
    const char* name;
    const char* menu;
    const char* text;
    const char* shortcut;
    bool separator;
  };
  // 17 rows: three menu entries plus 14 items (5 File, 8 Edit, 1 Help). This matches the count
  // menuTree checks.
  const Row rows[] = {
      {"FileMenu", "FileMenu", "&File", "", false},
      {"FileSaveAs", "FileMenu", "Save As", "", false},
      {"UntitledSeparator0", "FileMenu", "", "", true},
      {"FilePrint", "FileMenu", "Print", "", false},
      {"UntitledSeparator", "FileMenu", "", "", true},
      {"FileQuit", "FileMenu", "E&xit", "", false},
      {"EditMenu", "EditMenu", "&Edit", "", false},
      {"EditUndo", "EditMenu", "&Undo", "Ctrl+Z", false},
      {"EditSeparator1", "EditMenu", "", "", true},
      {"EditCut", "EditMenu", "Cu&t", "Ctrl+X", false},
      {"EditCopy", "EditMenu", "&Copy", "Ctrl+C", false},
      {"EditPaste", "EditMenu", "&Paste", "Ctrl+V", false},
      {"EditClear", "EditMenu", "&Delete", "", false},
      {"EditSeparator2", "EditMenu", "", "", true},
      {"EditSelectAll", "EditMenu", "Select &All", "Ctrl+A", false},
      {"Help", "Help", "Help", "", false},
      {"About", "Help", "About", "", false},
  };
  // Row k expects the k-th entry of flatten, counted from 0.
  int position = 0;
  for (const Row& row : rows) {
    QTest::newRow(row.name) << position++ << row.menu << row.text << row.shortcut << row.separator;
  }
}

void ShellTests::menuTree() {
  QFETCH(int, position);
  const QList<MenuEntry> entries = flatten(*MainMenuBar::instance());
  // The length is checked first, so entries.at(position) is in range and no extra entry goes
  // unnoticed.
  QCOMPARE(entries.size(), 17);
  const MenuEntry& entry = entries.at(position);
  // The data tag doubles as the expected object name.
  QCOMPARE(entry.name, QString(QTest::currentDataTag()));
  QTEST(entry.menu, "menu");
  QTEST(entry.text, "text");
  QTEST(entry.shortcut, "shortcut");
  QTEST(entry.separator, "separator");
  // Every entry can be found by its name, and is shown.
  QAction* item = MainMenuBar::instance()->findChild<QAction*>(entry.name);
  QVERIFY(item != nullptr);
  QVERIFY(item->isVisible());
}

// The items the window is handed are the bar's own, each the one of its name.
void ShellTests::menuActionsAreTheNamedItems_data() {
  QTest::addColumn<QAction*>("handed");
  // The pointers are read when rows are built. They stay valid because instance() returns one bar
  // throughout, as menuBarIsBuiltOnce checks.
  const MenuActions& actions = MainMenuBar::instance()->menuActions();
  QTest::newRow("FileSaveAs") << actions.FileSaveAs;
  QTest::newRow("FilePrint") << actions.FilePrint;
  QTest::newRow("FileQuit") << actions.FileQuit;
  QTest::newRow("EditUndo") << actions.EditUndo;
  QTest::newRow("EditCut") << actions.EditCut;
  QTest::newRow("EditCopy") << actions.EditCopy;
  QTest::newRow("EditPaste") << actions.EditPaste;
  QTest::newRow("EditClear") << actions.EditClear;
  QTest::newRow("EditSelectAll") << actions.EditSelectAll;
  QTest::newRow("About") << actions.About;
}

void ShellTests::menuActionsAreTheNamedItems() {
  QFETCH(QAction*, handed);
  QVERIFY(handed != nullptr);
  // findChild searches recursively, so items inside the menus are found by their tag.
  QCOMPARE(handed, MainMenuBar::instance()->findChild<QAction*>(QTest::currentDataTag()));
}

// Repeated calls must give one bar, the app's own, with no parent window. findChildren counts
// every QMenu under it, so exactly three menus exist.
void ShellTests::menuBarIsBuiltOnce() {
  MainMenuBar* bar = MainMenuBar::instance();
  QVERIFY(bar != nullptr);
  QCOMPARE(app().menuBar(), bar);
  QCOMPARE(MainMenuBar::instance(), bar);
  QVERIFY(bar->parent() == nullptr);
  QCOMPARE(bar->findChildren<QMenu*>().size(), 3);
  // QuitRole is the role Qt uses to place the item in the application menu on macOS.
  QCOMPARE(MainMenuBar::instance()->menuActions().FileQuit->menuRole(), QAction::QuitRole);
}

// Exit's own action is Qt's quit, which ends the event loop with code 0.
void ShellTests::exitQuitsThroughQt() {
  // Triggered from a zero-delay timer, so the quit reaches the loop that the next line starts.
  QTimer::singleShot(0, qApp, [] { MainMenuBar::instance()->menuActions().FileQuit->trigger(); });
  // 0 rather than 99 shows the action ended the loop, not the give-up timer.
  QCOMPARE(runEventLoopUntilQuit(), 0);
}

void ShellTests::escapedExceptionIsReported_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("expected");
  // The kind is stored as an int, so the column needs no metatype for the enum.
  QTest::newRow("std::exception: its message is shown") << int(Thrower::Kind::StdException) << "the disk is on fire";
  // Kind::Other throws 42, which has no text, so only the generic wording is expected.
  QTest::newRow("anything else: still reported") << int(Thrower::Kind::Other) << "An unknown error.";
}

void ShellTests::escapedExceptionIsReported() {
  QFETCH(int, kind);
  QFETCH(QString, expected);
  // Cleared so the count below sees only this case's report.
  mDialogs->messages.clear();
  Thrower thrower;
  thrower.kind = static_cast<Thrower::Kind>(kind);

  QEvent event(QEvent::User);
  // The exception never reaches this frame. sendEvent returns false and the handler ran once.
  QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
  QCOMPARE(thrower.delivered, 1);
  // One escaped exception gives exactly one report.
  QCOMPARE(mDialogs->messages.size(), 1);
  const QString& message = mDialogs->messages.first();
  QVERIFY2(message.contains(expected), qPrintable(message));
  // The user is told that the program ends, as it does.
  QVERIFY2(message.endsWith("Quillomat will now close."), qPrintable(message));
}

namespace {

// Where the throw starts: a posted event's handler, a timer's lambda, or an event handled inside a
// QDialog's own exec loop.
enum class ThrowFrom { PostedEvent, Timer, DialogsOwnLoop };

}  // namespace

void ShellTests::escapedExceptionEndsEventLoop_data() {
  // Stored as an int for the same reason as the kind above.
  QTest::addColumn<int>("from");
  QTest::newRow("handler of a posted event") << int(ThrowFrom::PostedEvent);
  QTest::newRow("timer's handler") << int(ThrowFrom::Timer);
  // Every loop must end, not just the innermost: a dialog's own one too.
  QTest::newRow("handler run by a dialog's own loop") << int(ThrowFrom::DialogsOwnLoop);
}

// The real message box, answered by a timer as a user would answer it; then
// the event loop ends with the status of an unhandled error.
void ShellTests::escapedExceptionEndsEventLoop() {
  QFETCH(int, from);
  // Shows the report as a real box. The guard switches it back on every way out, including a
  // failed QCOMPARE that returns early.
  mDialogs->throughQt = true;
  const auto fakeDialogsAgain = qScopeGuard([this] { mDialogs->throughQt = false; });

  // Holds the text of each box answered; exactly one is expected.
  QStringList answered;
  QTimer user;
  user.setInterval(10);
  connect(&user, &QTimer::timeout, [&answered] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Skips ticks until a message box is shown. The plain QDialog of the third case casts to null
    // and is left alone.
    if (box == nullptr || !box->isVisible()) return;
    answered << box->text();
    box->button(QMessageBox::Ok)->click();
  });
  user.start();

  // Captured by reference below. Both outlive the loop, which returns before this function does.
  Thrower thrower;
  bool dialogEnded = false;
  switch (static_cast<ThrowFrom>(from)) {
    case ThrowFrom::PostedEvent:
      // postEvent owns the event, which is handled once the loop runs.
      QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
      break;
    case ThrowFrom::Timer:
      // Throws straight from the timer's slot, with no Thrower involved.
      QTimer::singleShot(0, qApp, [] { throw std::runtime_error("the disk is on fire"); });
      break;
    case ThrowFrom::DialogsOwnLoop:
      // The posted event is handled inside dialog.exec's nested loop, so the throw escapes there.
      // dialogEnded becomes true only if exec returns normally instead of being unwound.
      QTimer::singleShot(0, qApp, [&thrower, &dialogEnded] {
        QDialog dialog;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        dialog.exec();
        dialogEnded = true;
      });
      break;
  }

  // The loop must end with the unhandled-error status, not 0 from a quit or 99 from the bound.
  QCOMPARE(runEventLoopUntilQuit(), App::UnhandledErrorExitStatus);
  // Only one box, even when the error escapes from a nested loop.
  QCOMPARE(answered.size(), 1);
  QVERIFY2(answered.first().contains("the disk is on fire"), qPrintable(answered.first()));
  // Only the dialog branch sets the flag, so it must be true there and false in the other two
  // cases.
  QCOMPARE(dialogEnded, static_cast<ThrowFrom>(from) == ThrowFrom::DialogsOwnLoop);
}

// An error that escapes while the window is being shown, before the event
// loop runs: the run ends there instead of entering the loop.
void ShellTests::escapedExceptionBeforeEventLoopEndsRun() {
  // Cleared so the single message counted below is the one raised by this event.
  mDialogs->messages.clear();
  Thrower thrower;
  QEvent event(QEvent::User);
  // Sent before any loop runs. Only the report is checked, not the return value.
  QCoreApplication::sendEvent(&thrower, &event);
  QCOMPARE(mDialogs->messages.size(), 1);

  // The same 10 s bound as runEventLoopUntilQuit, here around app().runEventLoop.
  QTimer giveUp;
  giveUp.setSingleShot(true);
  connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  giveUp.start(10000);
  // Entering the loop would leave nothing to quit it, giving 99. The error status shows the run
  // stopped first.
  QCOMPARE(app().runEventLoop(), App::UnhandledErrorExitStatus);
}

QUILLOMAT_APP_TEST_MAIN(ShellTests)
#include "shell_tests.moc"
