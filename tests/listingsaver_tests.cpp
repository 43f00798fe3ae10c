/*
 * Qt tests for saving a GPRINT listing: writing pages byte for byte, the save flow through a
 * dialog, replacing an existing file, and keeping the old file when a write or sync fails. Most
 * cases drive saveListing or writeListing with FakeDialogs, which records each dialog call and the
 * request it got and answers with saveAnswer. Write failures come from a TroubledFolder, and sync
 * behaviour is tested by handing writeFileAtomically a sync function of the test's own. One case
 * opens the real save dialog and answers it from a timer. initTestCase must run first, since it
 * points HOME at a private folder whose Documents the dialog opens.
 */
#include <cerrno>
#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include "atomicwrite.h"
#include "fakedialogs.h"
#include "listingfixtures.h"
#include "listingsaver.h"
#include "writetrouble.h"

using namespace listingfixtures;

namespace {

// Passed to every saveListing call and compared against the filter the dialog receives; the real
// dialog must list exactly this one filter.
const QString TextFilter = QStringLiteral("application/text (*.1st *.nfo *.readme readme)");

// A sync that the disk fails, as a failing disk or a lost network share does.
int failingSync(int) {
  // errno is set before returning -1 so the write's error message can be matched against
  // qt_error_string(EIO).
  errno = EIO;
  return -1;
}

// What the file at SyncWatch::path held when the write synced, and how often
// it synced; the sync itself is the real one.
struct SyncWatch {
  // Shared by the static sync callback, which cannot capture; the test sets path and clears
  // heldAtSync before each write.
  static inline QString path;
  static inline QList<QByteArray> heldAtSync;
  static int sync(int handle) {
    // Reads the destination, not the temporary file, so finding the old bytes here proves the new
    // ones had not yet taken its place.
    heldAtSync.append(fileBytes(path));
    return syncFileToDisk(handle);
  }
};

}  // namespace

class ListingSaverTests : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void writesPagesAsTheyAre_data();
  void writesPagesAsTheyAre();
  void saveFlow_data();
  void saveFlow();
  void replacesAnExistingFile();
  void writeFailureKeepsTheOldFile_data();
  void writeFailureKeepsTheOldFile();
  void syncFailureKeepsTheOldFile();
  void newBytesAreSyncedBeforeTheyReplaceTheFile();
  void realSaveDialogShowsTheSettings();

 private:
  // Kept for the whole run, because HOME points into it until the process ends.
  QTemporaryDir home_;
};

void ListingSaverTests::initTestCase() {
  // As the program's App does: a write past the file-size limit then fails
  // with EFBIG instead of ending the test.
  std::signal(SIGXFSZ, SIG_IGN);
  // A documents folder of the test's own, for the real save dialog.
  QVERIFY(home_.isValid());
  // DocumentsLocation is derived from HOME, and the config location is unset so it follows HOME
  // too.
  qputenv("HOME", QFile::encodeName(home_.path()));
  qunsetenv("XDG_CONFIG_HOME");
  QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("Documents")));
}

void ListingSaverTests::writesPagesAsTheyAre_data() { addPageCountRows(); }

void ListingSaverTests::writesPagesAsTheyAre() {
  QFETCH(int, pageCount);
  QFETCH(bool, lastPageEmpty);
  const std::vector<std::string> pages = gprintPagesOfRow(pageCount, lastPageEmpty);
  // The saved bytes must equal the joined pages alone, so text the state holds past them must not
  // be written.
  const quillomat::ConversionState state = listingWithTextPastItsEnd(pages);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("listing.txt"));
  FakeDialogs dialogs;
  QVERIFY(writeListing(nullptr, dialogs, state, path));

  const QByteArray saved = fileBytes(path);
  QCOMPARE(saved, QByteArray::fromStdString(joined(pages)));
  // Lines end in a bare carriage return, with no line feed added.
  QVERIFY(!saved.contains('\n'));
  QVERIFY(saved.endsWith('\r'));
  // A successful write shows no message.
  QVERIFY(dialogs.calls.isEmpty());
}

void ListingSaverTests::saveFlow_data() {
  QTest::addColumn<bool>("listingShown");
  QTest::addColumn<bool>("fileChosen");
  QTest::addColumn<QStringList>("calls");
  QTest::addColumn<bool>("written");
  QTest::addColumn<std::int64_t>("lastPage");  // after the call
  const QStringList asked{"save"};
  // Three pages until the pages are rebuilt, then one.
  QTest::newRow("no listing shown asks nothing") << false << true << QStringList{} << false << std::int64_t{2};
  // Cancelling still leaves the pages rebuilt to one, index 0.
  QTest::newRow("cancel writes nothing but rebuilds the pages") << true << false << asked << false << std::int64_t{0};
  QTest::newRow("saves the rebuilt listing") << true << true << asked << true << std::int64_t{0};
}

void ListingSaverTests::saveFlow() {
  QFETCH(bool, listingShown);
  QFETCH(bool, fileChosen);
  QFETCH(QStringList, calls);
  QFETCH(bool, written);
  QFETCH(std::int64_t, lastPage);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Image.txt"));
  FakeDialogs dialogs;
  // With saveAnswer left unset the fake dialog answers as a cancel.
  if (fileChosen) dialogs.saveAnswer = path;
  quillomat::ConversionState state = oneStatementListing();

  saveListing(nullptr, dialogs, state, listingShown, TextFilter);

  QCOMPARE(dialogs.calls, calls);
  QCOMPARE(state.DruckSeiten, lastPage);
  // The request fields are checked only where the dialog was asked.
  if (!calls.isEmpty()) {
    QCOMPARE(dialogs.saveRequest.folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(dialogs.saveRequest.prompt, QStringLiteral("Save GPRINT File"));
    QCOMPARE(dialogs.saveRequest.suggestedName, QStringLiteral("Image.txt"));
    QCOMPARE(dialogs.saveRequest.title, QStringLiteral("Title Property"));
    QCOMPARE(dialogs.saveRequest.filter, TextFilter);
  }
  if (!written) {
    // An empty folder means no listing and no leftover temporary file.
    QVERIFY(QDir(dir.path()).isEmpty());
    return;
  }
  // The stale pages of the earlier listing are gone once the pages are rebuilt.
  QCOMPARE(fileBytes(path), QByteArray::fromStdString(OneStatementPage));
}

void ListingSaverTests::replacesAnExistingFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Image.txt"));
  // The old content is far longer than the new, so a write that kept the old length would leave
  // its tail behind.
  QVERIFY(putFile(path, QByteArray(5000, 'x') + "\r\nold listing\r\n"));
  FakeDialogs dialogs;
  dialogs.saveAnswer = path;
  quillomat::ConversionState state = oneStatementListing();

  saveListing(nullptr, dialogs, state, true, TextFilter);
  saveListing(nullptr, dialogs, state, true, TextFilter);

  QCOMPARE(fileBytes(path), QByteArray::fromStdString(OneStatementPage));
  // Two saves in a row leave just the one file, with no temporary beside it.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Image.txt")});
}

void ListingSaverTests::writeFailureKeepsTheOldFile_data() {
  QTest::addColumn<WriteTrouble>("trouble");
  QTest::addColumn<QString>("reason");
  QTest::newRow("disk refuses more bytes") << WriteTrouble::FileSizeLimit << "File too large";
  QTest::newRow("disk fills up") << WriteTrouble::FullDisk << "No space left on device";
  QTest::newRow("folder does not exist") << WriteTrouble::MissingFolder << "No such file or directory";
  QTest::newRow("read-only folder") << WriteTrouble::ReadOnlyFolder << "Permission denied";
}

void ListingSaverTests::writeFailureKeepsTheOldFile() {
  QFETCH(WriteTrouble, trouble);
  QFETCH(QString, reason);
  TroubledFolder folder(trouble, QStringLiteral("Image.txt"));
  // Skips on machines where this trouble cannot be set up.
  if (!folder.skipReason().isEmpty()) QSKIP(qPrintable(folder.skipReason()));

  // More than the full disk has room for, and than the size limit.
  const quillomat::ConversionState state = listingOfPages(gprintPages(3));
  // The listing must exceed the room the folder allows, or the full-disk and size-limit rows would
  // succeed.
  QVERIFY(quillomat::ListingText(state).size() > TroubledFolder::RoomForNewBytes);
  FakeDialogs dialogs;
  // The write runs only while the trouble is in force, and its result is passed back out.
  const bool written = folder.whileTroubled([&] { return writeListing(nullptr, dialogs, state, folder.path()); });

  QVERIFY(!written);
  // One message naming the file and the reason; no temporary or half-written file left.
  const QString problems = folder.failureProblems(dialogs.messages, reason);
  QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// QSaveFile::commit() would put the new file in place although its sync
// failed: the write syncs first and stops there.
void ListingSaverTests::syncFailureKeepsTheOldFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Image.txt"));
  const QByteArray old = QByteArrayLiteral("old listing\r");
  QVERIFY(putFile(path, old));

  const std::optional<QString> failure = writeFileAtomically(path, QByteArrayLiteral("GPRINT \"0F\"\r"), failingSync);

  QVERIFY(failure.has_value());
  QVERIFY2(failure->contains(qt_error_string(EIO)), qPrintable(*failure));
  QCOMPARE(fileBytes(path), old);
  // Hidden is included so that a dot-named temporary file would also be caught.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Image.txt")});
}

void ListingSaverTests::newBytesAreSyncedBeforeTheyReplaceTheFile() {
  QTemporaryDir dir;
  SyncWatch::path = dir.filePath(QStringLiteral("Image.txt"));
  SyncWatch::heldAtSync.clear();
  const QByteArray old = QByteArrayLiteral("old listing\r");
  QVERIFY(putFile(SyncWatch::path, old));
  const QByteArray listing = QByteArray::fromStdString(OneStatementPage);

  // nullopt means the write reported no failure.
  QCOMPARE(writeFileAtomically(SyncWatch::path, listing, SyncWatch::sync), std::nullopt);

  // Exactly one sync, while the destination still held the old bytes.
  QCOMPARE(SyncWatch::heldAtSync, QList<QByteArray>{old});
  QCOMPARE(fileBytes(SyncWatch::path), listing);
}

void ListingSaverTests::realSaveDialogShowsTheSettings() {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("chosen.txt"));
  struct Seen {
    bool dialog = false;
    QString title, prompt, folder, selected;
    QStringList filters;
  } seen;

  QTimer answer;
  // exec() of the dialog blocks, so this timer fires inside the dialog's own event loop and polls
  // until it is shown.
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Stopped before accepting so the handler does not run again on a later tick.
    answer.stop();
    seen.dialog = true;
    seen.title = dialog->windowTitle();
    seen.prompt = dialog->labelText(QFileDialog::FileName);
    seen.folder = dialog->directory().absolutePath();
    // The suggested name should appear preselected in the documents folder.
    seen.selected = dialog->selectedFiles().value(0);
    seen.filters = dialog->nameFilters();
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A full path typed into the name field makes the dialog save to the test's own folder.
    if (nameEdit) nameEdit->setText(target);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides its override
  });
  answer.start();

  QtDialogs dialogs;
  quillomat::ConversionState state = oneStatementListing();
  saveListing(nullptr, dialogs, state, true, TextFilter);
  // Stops the timer even if the dialog never showed up.
  answer.stop();

  QVERIFY(seen.dialog);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QCOMPARE(seen.title, QStringLiteral("Title Property"));
  QCOMPARE(seen.prompt, QStringLiteral("Save GPRINT File"));
  QCOMPARE(seen.folder, documents);
  QCOMPARE(seen.selected, documents + QStringLiteral("/Image.txt"));
  QCOMPARE(seen.filters, QStringList{TextFilter});
  // The file chosen in the real dialog receives the one-statement page.
  QCOMPARE(fileBytes(target), QByteArray::fromStdString(OneStatementPage));
}

QTEST_MAIN(ListingSaverTests)
#include "listingsaver_tests.moc"
