/*
 * Tests the document archive: how record folders and stored copies are named, attaching files
 * through an Evraklar widget, refusing bad roots and keys, and opening, removing, opening on
 * selection and blocking record deletion. Each test runs in a fresh temporary folder that init()
 * also makes the current folder, and cleanup() undoes both. card() builds a widget wired to the
 * shared FakeDialogs. Tests queue file picks and answers in it, click the widget's buttons, then
 * check three things: what the dialogs recorded, the widget's names, and tree() snapshots that
 * prove nothing changed outside the expected spot. Most tests are data-driven, with a _data
 * function supplying one row per case.
 */
#include "cases/muvekkil.h"
#include "data/archive/archive.h"
#include "data/archive/evraklar.h"
#include "support/fakedialogs.h"

#include <QDirIterator>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ruvo;
namespace ar = ruvo::archive;

// Every test works in a fresh temporary folder that is also the current
// folder, so a path that escapes the archive root shows up in the tree:
//
//   <tmp>/root/ARSIV/DOSYALAR   the archive (root = <tmp>/root)
//   <tmp>/src                   files the user picks
class TestArchive : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test row: builds the archive and src folders, switches the current folder
    // and resets the fake dialogs.
    void init();
    // Runs after each test row: the current folder is restored before the temporary folder is
    // deleted, so the process never keeps a removed folder as its current one.
    void cleanup();

    // Checks the folder and stored-file name derived from root, kind, key and source path.
    void folderAndStoredName_data();
    void folderAndStoredName();
    void namesFollowDosyalarRule_data();
    void namesFollowDosyalarRule();

    // Drives attaching through the widget's button with queued file-dialog picks.
    void attach_data();
    void attach();
    void attachFailureListsNothing_data();
    void attachFailureListsNothing();
    // Checks that an unusable archive root is refused before any file is picked or written.
    void refusedRoot_data();
    void refusedRoot();
    // Feeds keys with separators, escapes, control and partial characters to ar::attach directly.
    void hostileKey_data();
    void hostileKey();

    void open_data();
    void open();
    void remove_data();
    void remove();
    void openOnSelect_data();
    void openOnSelect();
    void recordDeletion_data();
    void recordDeletion();

private:
    QString tmpPath() const { return tmp->path(); }
    QString root() const { return tmp->path() + "/root"; }
    QString kindFolder() const { return root() + "/ARSIV/DOSYALAR"; }
    // With the default key this gives <tmp>/root/ARSIV/DOSYALAR/_K; hostileKey passes an already
    // escaped part here, not a raw key.
    QString folder(const QString &key = "K") const { return kindFolder() + "/_" + key; }
    // Writes a pick under src/ and returns its full path; a null content writes "content of
    // <name>", while an empty but non-null array writes an empty file.
    QString source(const QString &name, const QByteArray &content = QByteArray());
    QStringList tree() const;
    // Default kind is caseFile with key "K", matching folder()'s default.
    std::unique_ptr<Evraklar> card(const EvrakKind &kind = EvrakKind::caseFile(),
                                   const QString &key = "K");

    // Recreated in init() and reset in cleanup(); the reset deletes the whole folder.
    std::unique_ptr<QTemporaryDir> tmp;
    QString savedCurrent;
    // Shared by all rows and cleared in init(), so queued picks, answers and recorded messages
    // never leak between rows.
    FakeDialogs dialogs;
};

// A failing QVERIFY2 here records the failure for the running test but returns only from this
// helper, so the caller carries on.
static void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(content);
}

// Returns a marker instead of an empty array, so a missing file never matches an expected empty
// content.
static QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void TestArchive::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    // mkpath creates root and ARSIV on the way, so every test starts with the case-file kind
    // folder present.
    QVERIFY(QDir().mkpath(kindFolder()));
    QVERIFY(QDir().mkpath(tmpPath() + "/src"));
    // Saved before switching, so cleanup() can put the current folder back.
    savedCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(tmpPath()));
    dialogs.clear();
    // Opening succeeds unless an open() row sets it false.
    dialogs.openDocumentResult = true;
}

void TestArchive::cleanup()
{
    QDir::setCurrent(savedCurrent);
    tmp.reset();
}

QString TestArchive::source(const QString &name, const QByteArray &content)
{
    const QString path = tmpPath() + "/src/" + name;
    // Only a null array gets the default text; attach() later checks copies against exactly this
    // text.
    writeFile(path, content.isNull() ? ("content of " + name).toUtf8() : content);
    return path;
}

// Every entry under the temporary folder, hidden ones too, relative.
QStringList TestArchive::tree() const
{
    QStringList entries;
    // Hidden and System are included so a leftover temporary or dot file from a failed copy would
    // show up in the snapshot.
    QDirIterator it(tmpPath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(tmpPath()).relativeFilePath(it.next());
    // QDirIterator gives no defined order, so the list is sorted before any comparison.
    entries.sort();
    return entries;
}

std::unique_ptr<Evraklar> TestArchive::card(const EvrakKind &kind, const QString &key)
{
    // The widget reports messages, questions and opened documents through this pointer.
    auto w = std::make_unique<Evraklar>(kind, &dialogs);
    w->setArchiveRoot(root());
    // The key is captured by value, so the lambda stays valid after card() returns.
    w->setKeySource([key] { return key; });
    return w;
}

// -- names ------------------------------------------------------------------

void TestArchive::folderAndStoredName_data()
{
    // A suffix of "/" checks that a trailing separator on the root does not double up in the
    // result.
    QTest::addColumn<QString>("rootSuffix"); // appended to <tmp>/root
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("folder");     // below <tmp>/root
    QTest::addColumn<QString>("stored");

    // "_" + key is the record folder, and "_" + key + "_" + the source's file name is the stored
    // copy; e.g. key 2015-7 and /x/dilekce.pdf give _2015-7_dilekce.pdf.
    QTest::newRow("case file") << "" << ar::kDosyalar << "2015-7" << "/x/dilekce.pdf"
                               << "/ARSIV/DOSYALAR/_2015-7" << "_2015-7_dilekce.pdf";
    QTest::newRow("trailing separator of root") << "/" << ar::kVekalet << "12" << "/x/v.tif"
                                                << "/ARSIV/VEKALET/_12" << "_12_v.tif";
    // The key is kept exactly as typed, with its outer blanks and non-ASCII letters, in both
    // names.
    QTest::newRow("key as typed") << "" << ar::kSenet << " Ş-3 " << "/x/senet ön.jpg"
                                  << "/ARSIV/SENET/_ Ş-3 " << "_ Ş-3 _senet ön.jpg";
    // A ".." key only becomes part of the name "_..", never a step to the parent folder.
    QTest::newRow("dot-dot key stays a plain name") << "" << ar::kSozlesme << ".." << "/x/a"
                                                    << "/ARSIV/SOZLESME/_.." << "_.._a";
}

void TestArchive::folderAndStoredName()
{
    QFETCH(QString, rootSuffix);
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QString, source);
    QFETCH(QString, folder);
    QFETCH(QString, stored);

    // The braced argument is {root, kind, key}; the result carries either the folder path or a
    // message.
    const Result<QString> got = ar::recordFolder({root() + rootSuffix, kind, key});
    QVERIFY2(got.ok(), qPrintable(got.message()));
    QCOMPARE(*got, root() + folder);
    // The stored name depends only on the key and the source's file name, never on the root or
    // kind.
    QCOMPARE(ar::storedName(key, source), stored);
}

// The archive's own list rule must stay the one the case-file table uses.
void TestArchive::namesFollowDosyalarRule_data()
{
    // Covers null versus empty and separators at the start, middle and end, so both rules must
    // agree on empty parts.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("null") << QVariant();
    QTest::newRow("empty") << QVariant("");
    QTest::newRow("two") << QVariant("_1_a.pdf/_1_b.pdf");
    QTest::newRow("empty middle") << QVariant("a//b");
    QTest::newRow("leading") << QVariant("/a");
    QTest::newRow("trailing") << QVariant("a/");
    QTest::newRow("only separators") << QVariant("//");
}

void TestArchive::namesFollowDosyalarRule()
{
    QFETCH(QVariant, value);
    const QStringList names = ar::splitNames(value);
    // Both split and join must match the case-file table's functions row by row, including what
    // they do with empty parts.
    QCOMPARE(names, muvekkil::splitDosyalar(value));
    QCOMPARE(ar::joinNames(names), muvekkil::joinDosyalar(names));
}

// -- attach -----------------------------------------------------------------

void TestArchive::attach_data()
{
    // An empty pick queues an empty file name, which stands for the user cancelling the dialog.
    QTest::addColumn<QStringList>("picks");     // file names under src/, "@" + name = from the record folder, "" = cancel
    QTest::addColumn<bool>("leftover");         // an unlisted "_K_a.pdf" lies in the folder already
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("messages");

    const QString dup = ar::text::alreadyAttached;
    QTest::newRow("first document") << QStringList{"a.pdf"} << false
                                    << QStringList{"_K_a.pdf"} << QStringList();
    QTest::newRow("two in order") << QStringList{"a.pdf", "b.txt"} << false
                                  << QStringList{"_K_a.pdf", "_K_b.txt"} << QStringList();
    // Picking the same source again lists it once and shows alreadyAttached once.
    QTest::newRow("same source twice") << QStringList{"a.pdf", "a.pdf"} << false
                                       << QStringList{"_K_a.pdf"} << QStringList{dup};
    // Picking the stored copy itself from the record folder also counts as already attached.
    QTest::newRow("stored copy picked") << QStringList{"a.pdf", "@_K_a.pdf"} << false
                                        << QStringList{"_K_a.pdf"} << QStringList{dup};
    QTest::newRow("cancelled") << QStringList{""} << false << QStringList() << QStringList();
    // An unlisted file already under the stored name is overwritten with the source's content and
    // then listed.
    QTest::newRow("unlisted leftover replaced") << QStringList{"a.pdf"} << true
                                                << QStringList{"_K_a.pdf"} << QStringList();
}

void TestArchive::attach()
{
    QFETCH(QStringList, picks);
    QFETCH(bool, leftover);
    QFETCH(QStringList, names);
    QFETCH(QStringList, messages);

    // The "old" content lets the content check below prove that the leftover was replaced.
    if (leftover) {
        QVERIFY(QDir().mkdir(folder()));
        writeFile(folder() + "/_K_a.pdf", "old");
    }
    auto w = card();
    QSignalSpy changed(w.get(), &Evraklar::changed);
    // One queued pick per click, so each click consumes exactly one dialog result.
    for (const QString &pick : picks) {
        if (pick.isEmpty())
            dialogs.fileNames << QString();
        else if (pick.startsWith('@'))
            dialogs.fileNames << folder() + "/" + pick.mid(1);
        else
            dialogs.fileNames << (QFile::exists(tmpPath() + "/src/" + pick) ? tmpPath() + "/src/" + pick
                                                                              : source(pick));
        w->attachButton()->click();
    }

    QCOMPARE(dialogs.messages, messages);
    QCOMPARE(w->names(), names);
    QCOMPARE(w->dosyalar(), names.join('/'));
    // changed fires once per name added; duplicates and cancels add none. E.g. "same source twice"
    // gives one name and one signal.
    QCOMPARE(changed.count(), names.size());
    // The folder holds exactly the listed copies (no temporary file left),
    // each with its source's content.
    QStringList onDisk = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    onDisk.sort();
    QStringList listed = names;
    listed.sort();
    QCOMPARE(onDisk, listed);
    for (const QString &name : names)
        QCOMPARE(readFile(folder() + "/" + name), "content of " + name.mid(3).toUtf8());
}

void TestArchive::attachFailureListsNothing_data()
{
    // Each obstacle must stop the attach with a single message that names the part at fault.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("messageNames"); // text the message must contain

    QTest::newRow("file stands in place of the record folder") << "file-at-folder" << "_K";
    QTest::newRow("kind folder missing") << "no-kind-folder" << "DOSYALAR";
    QTest::newRow("stored name taken by a non-empty folder") << "folder-at-name" << "_K_a.pdf";
    QTest::newRow("source gone") << "source-gone" << "src/a.pdf";
}

void TestArchive::attachFailureListsNothing()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, messageNames);

    const QString src = source("a.pdf");
    if (obstacle == "file-at-folder") {
        // A plain file takes the record folder's path, so the folder cannot be made.
        writeFile(folder(), "not a folder");
    } else if (obstacle == "no-kind-folder") {
        // The kind folder is gone; the tree check proves attach does not recreate it.
        QVERIFY(QDir(kindFolder()).removeRecursively());
    } else if (obstacle == "folder-at-name") {
        // A non-empty folder under the stored name cannot be overwritten by the copy.
        QVERIFY(QDir().mkpath(folder() + "/_K_a.pdf/inside"));
    } else if (obstacle == "source-gone") {
        // The dialog still returns the path, but nothing is there to copy.
        QVERIFY(QFile::remove(src));
    }
    // Taken after the obstacle is set up, so only attach's own effects count.
    const QStringList before = tree();

    auto w = card();
    // A prior list must survive a failed attach unchanged and without a changed signal.
    w->setNames({"_K_old.pdf"});
    QSignalSpy changed(w.get(), &Evraklar::changed);
    dialogs.fileNames << src;
    w->attachButton()->click();

    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages.first().contains(messageNames), qPrintable(dialogs.messages.first()));
    QCOMPARE(w->names(), QStringList{"_K_old.pdf"});
    QCOMPARE(changed.count(), 0);
    QStringList after = tree();
    // Attach may leave a new empty record folder behind, so it is ignored only when it did not
    // exist before; in the file-at-folder row it is that file and stays in both snapshots.
    if (!before.contains("root/ARSIV/DOSYALAR/_K"))
        after.removeAll("root/ARSIV/DOSYALAR/_K"); // the record folder may have been made
    QCOMPARE(after, before);
}

void TestArchive::refusedRoot_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("messageNames");

    // An empty or blank root gives a message naming ARSIVYOLU; every other bad root is quoted back
    // in the message.
    QTest::newRow("empty") << "" << "ARSIVYOLU";
    QTest::newRow("blank") << "   " << "ARSIVYOLU";
    QTest::newRow("drive letter") << "D:\\BURO" << "\"D:\\BURO\"";
    QTest::newRow("drive letter, forward") << "d:/buro" << "\"d:/buro\"";
    QTest::newRow("network share") << "\\\\sunucu\\arsiv" << "\"\\\\sunucu\\arsiv\"";
    QTest::newRow("backslash in a local path") << "/srv\\buro" << "\"/srv\\buro\"";
    QTest::newRow("relative") << "BURO" << "\"BURO\"";
}

void TestArchive::refusedRoot()
{
    QFETCH(QString, root);
    QFETCH(QString, messageNames);

    // A relative root would land in the current folder: give it the folders
    // it needs there, so that only the check can stop it.
    QVERIFY(QDir().mkpath("BURO/ARSIV/DOSYALAR"));
    // Recorded beforehand, so the final check only proves that nothing was created at the
    // file-system root, whatever the machine already has.
    const bool fsRootArchive = QFileInfo::exists("/ARSIV");

    auto w = card();
    // Overrides the valid root that card() set.
    w->setArchiveRoot(root);
    dialogs.fileNames << source("a.pdf");
    // Taken after the source exists, so the source file itself is not counted as a change.
    const QStringList withSource = tree();
    w->attachButton()->click();

    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages.first().contains(messageNames), qPrintable(dialogs.messages.first()));
    // The queued pick is still unconsumed, which is how the test sees that no file dialog ran.
    QCOMPARE(dialogs.fileNames.size(), 1); // refused before the file dialog
    QVERIFY(w->names().isEmpty());
    QCOMPARE(tree(), withSource);
    QCOMPARE(QFileInfo::exists("/ARSIV"), fsRootArchive);
}

// Every key but an empty one (or one with half a character) gets a folder:
// "/", "\", "%" and control characters are written as "%" and two hex
// digits, reversibly and without two keys sharing a folder.
void TestArchive::hostileKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("part");   // of the folder and stored names; empty: refused

    // "/" is written as %2F, so 2026/1 becomes the single folder name _2026%2F1.
    QTest::newRow("office number with a slash") << "2026/1" << "2026%2F1";
    QTest::newRow("another") << "2024/97" << "2024%2F97";
    QTest::newRow("dot-dot") << ".." << "..";
    QTest::newRow("dot") << "." << ".";
    QTest::newRow("Turkish and blanks") << " ÇĞ-2015 ş" << " ÇĞ-2015 ş";
    QTest::newRow("emoji") << QString("D-") + QString::fromUcs4(U"\U0001F600") << QString("D-") + QString::fromUcs4(U"\U0001F600");
    QTest::newRow("parent path") << "../x" << "..%2Fx";
    QTest::newRow("deep parent path") << "../../../../tmp" << "..%2F..%2F..%2F..%2Ftmp";
    QTest::newRow("only slash") << "/" << "%2F";
    QTest::newRow("backslash") << "a\\b" << "a%5Cb";
    QTest::newRow("percent") << "50%" << "50%25";
    // The "%" of a literal escape is itself escaped, so key a%2Fb differs from key a/b, whose part
    // is a%2Fb.
    QTest::newRow("escape written out is another key") << "a%2Fb" << "a%252Fb";
    QTest::newRow("tab") << "a\tb" << "a%09b";
    QTest::newRow("newline") << "a\nb" << "a%0Ab";
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << "a%00b";
    QTest::newRow("DEL") << QString("a") + QChar(0x7f) << "a%7F";
    QTest::newRow("C1 control") << QString("a") + QChar(0x85) << "a%85";
    // An empty key and a lone high surrogate are refused, marked by an empty expected part.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("half a character") << QString("a") + QChar(0xD83D) << "";
}

void TestArchive::hostileKey()
{
    QFETCH(QString, key);
    QFETCH(QString, part);

    const QString src = source("a.pdf");
    const QStringList before = tree();
    QStringList names;
    // Called without the widget; names is appended in place and the stored name is returned.
    const Result<QString> stored = ar::attach({root(), ar::kDosyalar, key}, names, src);

    // A refused key must leave the list empty and the tree untouched.
    if (part.isEmpty()) {
        QVERIFY(!stored.ok());
        QVERIFY(!stored.message().isEmpty());
        QVERIFY(names.isEmpty());
        QCOMPARE(tree(), before);
        return;
    }
    QVERIFY2(stored.ok(), qPrintable(stored.message()));
    // keyPart and keyOfPart must round-trip, so each folder maps back to exactly one key.
    QCOMPARE(ar::keyPart(key), part);
    QCOMPARE(ar::keyOfPart(part), key);
    QCOMPARE(names, QStringList{"_" + part + "_a.pdf"});
    // Because "/" is escaped, a name never contains the list separator; e.g. _2026%2F1_a.pdf joins
    // and splits back to itself.
    QCOMPARE(ar::splitNames(ar::joinNames(names)), names);   // DOSYALAR holds one name
    // Exactly the record folder and the copy are new, inside the kind folder.
    QStringList expected = before;
    // The only additions allowed are the record folder and the copy inside it.
    expected << "root/ARSIV/DOSYALAR/_" + part << "root/ARSIV/DOSYALAR/_" + part + "/" + names.first();
    expected.sort();
    QCOMPARE(tree(), expected);
    // The record folder's parent resolves to the kind folder, so keys like ".." or "../x" cannot
    // climb out of it.
    QCOMPARE(QFileInfo(folder(part)).canonicalPath(), QFileInfo(kindFolder()).canonicalFilePath());
    // The document opens under the same key.
    QVERIFY(ar::documentPath({root(), ar::kDosyalar, key}, names.first()).ok());
}

// -- open -------------------------------------------------------------------

void TestArchive::open_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("files");   // present in the record folder
    QTest::addColumn<int>("select");          // -1: none
    QTest::addColumn<bool>("appFound");
    QTest::addColumn<QString>("opened");      // name handed to the desktop, "" none
    QTest::addColumn<QString>("message");     // "@" + name: "not found" naming that path

    // Selecting row 1 hands the full path of _K_b.pdf to the desktop.
    QTest::newRow("listed file") << QStringList{"_K_a.pdf", "_K_b.pdf"}
                                 << QStringList{"_K_a.pdf", "_K_b.pdf"} << 1 << true
                                 << "_K_b.pdf" << "";
    // A listed but absent file produces the not-found message with its full path and opens
    // nothing.
    QTest::newRow("file missing") << QStringList{"_K_gone.pdf"} << QStringList() << 0 << true
                                  << "" << "@_K_gone.pdf";
    // An empty line resolves to the record folder path plus "/", which is reported as not found.
    QTest::newRow("empty line") << QStringList{"", "_K_a.pdf"} << QStringList{"_K_a.pdf"} << 0
                                << true << "" << "@";
    // With no selection, or an empty list, the user is asked to select, whatever the list holds.
    QTest::newRow("nothing selected") << QStringList{"_K_a.pdf"} << QStringList{"_K_a.pdf"} << -1
                                      << true << "" << ar::text::selectToOpen;
    QTest::newRow("empty list") << QStringList() << QStringList() << -1 << true << ""
                                << ar::text::selectToOpen;
    // When no application opens it, the path was still handed over, and a message follows.
    QTest::newRow("no application") << QStringList{"_K_a.pdf"} << QStringList{"_K_a.pdf"} << 0
                                    << false << "_K_a.pdf" << "açılamadı";
}

void TestArchive::open()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, files);
    QFETCH(int, select);
    QFETCH(bool, appFound);
    QFETCH(QString, opened);
    QFETCH(QString, message);

    QVERIFY(QDir().mkdir(folder()));
    for (const QString &f : files)
        writeFile(folder() + "/" + f, "x");
    // A false value makes the fake report that no application could open the document.
    dialogs.openDocumentResult = appFound;
    auto w = card();
    w->setNames(names);
    // Row -1 clears the selection.
    w->list()->setCurrentRow(select);
    w->openButton()->click();

    QCOMPARE(dialogs.openedDocuments,
             opened.isEmpty() ? QStringList() : QStringList{folder() + "/" + opened});
    if (message.isEmpty()) {
        QCOMPARE(dialogs.messages, QStringList());
    } else {
        QCOMPARE(dialogs.messages.size(), 1);
        if (message.startsWith('@'))
            QCOMPARE(dialogs.messages.first(),
                     "Belge arşivde bulunamadı:\n" + folder() + "/" + message.mid(1));
        else
            QVERIFY2(dialogs.messages.first().contains(message), qPrintable(dialogs.messages.first()));
    }
    // Opening, whether it succeeds or fails, never changes the list.
    QCOMPARE(w->names(), names);
}

// -- remove -----------------------------------------------------------------

void TestArchive::remove_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("select");
    QTest::addColumn<QString>("onDisk");     // what stands under the selected name: file, dir, none
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("message");    // "@": the delete error with the path
    QTest::addColumn<bool>("answer");        // to the question that names the document

    const QStringList ab{"_K_a.pdf", "_K_b.pdf"};
    // Answering Yes removes the name from the list and the file from the disk.
    QTest::newRow("listed file") << ab << 0 << "file" << QStringList{"_K_b.pdf"} << "" << true;
    QTest::newRow("listed file, answered No") << ab << 0 << "file" << ab << "" << false;
    // A file already gone is still dropped from the list, with no error.
    QTest::newRow("file already gone") << ab << 1 << "none" << QStringList{"_K_a.pdf"} << "" << true;
    // A non-empty folder under the name cannot be deleted, so the list stays and deleteFailed is
    // shown with the path.
    QTest::newRow("deletion fails") << ab << 0 << "dir" << ab << "@" << true;
    // An empty line is dropped from the list without touching the disk.
    QTest::newRow("empty line") << QStringList{"", "_K_b.pdf"} << 0 << "none"
                                << QStringList{"_K_b.pdf"} << "" << true;
    // A ".." line is dropped from the list; the tree check proves no folder above was deleted.
    QTest::newRow("dot-dot line") << QStringList{".."} << 0 << "none" << QStringList() << "" << true;
    QTest::newRow("nothing selected") << ab << -1 << "file" << ab << ar::text::selectToRemove << true;
    // An empty list gives neither a question nor a message, unlike a non-empty list with no
    // selection.
    QTest::newRow("empty list") << QStringList() << -1 << "none" << QStringList() << "" << true;
}

void TestArchive::remove()
{
    QFETCH(QStringList, names);
    QFETCH(int, select);
    QFETCH(QString, onDisk);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    QFETCH(bool, answer);

    QVERIFY(QDir().mkdir(folder()));
    // With no selection the path is empty and no file is written for it.
    const QString path = select >= 0 ? folder() + "/" + names.at(select) : QString();
    if (onDisk == "file" && select >= 0)
        writeFile(path, "x");
    if (onDisk == "dir")
        QVERIFY(QDir().mkpath(path + "/inside"));
    // An unrelated file in the same folder must survive every row.
    writeFile(folder() + "/_K_other.pdf", "x");
    const QStringList before = tree();

    auto w = card();
    w->setNames(names);
    w->list()->setCurrentRow(select);
    QSignalSpy changed(w.get(), &Evraklar::changed);
    // Queued on every row; rows that ask no question leave it unused.
    dialogs.answers.enqueue(answer);
    w->removeButton()->click();

    QCOMPARE(w->names(), after);
    if (select >= 0) {
        QCOMPARE(dialogs.questions.size(), 1);
        // The question is built from the selected name and defaults to No.
        QCOMPARE(dialogs.questions[0].text, Evraklar::removeQuestion(names.at(select)));
        QCOMPARE(dialogs.questions[0].defaultAnswer, ruvo::Answer::No);
    } else {
        QVERIFY(dialogs.questions.isEmpty());
    }
    // changed fires exactly once when the list changed and never otherwise.
    QCOMPARE(changed.count(), after == names ? 0 : 1);
    if (message.isEmpty())
        QCOMPARE(dialogs.messages, QStringList());
    else if (message == "@")
        QCOMPARE(dialogs.messages, QStringList{ar::text::deleteFailed + path});
    else
        QCOMPARE(dialogs.messages, QStringList{message});
    // Only the selected file may have gone; nothing else in the archive.
    QStringList expected = before;
    // Only a real file that left the list may leave the tree.
    if (onDisk == "file" && after != names)
        expected.removeAll(QDir(tmpPath()).relativeFilePath(path));
    QCOMPARE(tree(), expected);
    QVERIFY(dialogs.openedDocuments.isEmpty());
}

// -- selecting a line -------------------------------------------------------

void TestArchive::openOnSelect_data()
{
    QTest::addColumn<bool>("caseCard");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("opened");

    // Each scenario runs for both kinds: the case card never opens on selection, while the
    // power-of-attorney card opens each selected line.
    for (bool caseCard : {true, false}) {
        const char *card = caseCard ? "case card" : "power of attorney";
        const QStringList none;
        QTest::addRow("%s: click", card) << caseCard << "click 1"
                                         << (caseCard ? none : QStringList{"_K_b.pdf"});
        // Clicking the line that is already selected opens it again.
        QTest::addRow("%s: click the selected line again", card)
            << caseCard << "click 1,click 1"
            << (caseCard ? none : QStringList{"_K_b.pdf", "_K_b.pdf"});
        QTest::addRow("%s: arrow keys", card) << caseCard << "click 0,down"
                                              << (caseCard ? none : QStringList{"_K_a.pdf", "_K_b.pdf"});
        // Replacing the list never opens anything, even if a line ends up current.
        QTest::addRow("%s: loading a list", card) << caseCard << "load" << none;
        // After b is removed, c moves into its row, and only the earlier click on b may have
        // opened anything.
        QTest::addRow("%s: removing a line", card) << caseCard << "click 1,remove"
                                                   << (caseCard ? none : QStringList{"_K_b.pdf"});
    }
}

void TestArchive::openOnSelect()
{
    QFETCH(bool, caseCard);
    QFETCH(QString, action);
    QFETCH(QStringList, opened);

    const EvrakKind kind = caseCard ? EvrakKind::caseFile() : EvrakKind::powerOfAttorney();
    // The record folder follows the kind's own folder name.
    const QString dir = root() + "/ARSIV/" + kind.folder + "/_K";
    QVERIFY(QDir().mkpath(dir));
    const QStringList names{"_K_a.pdf", "_K_b.pdf", "_K_c.pdf"};
    for (const QString &n : names)
        writeFile(dir + "/" + n, "x");
    auto w = card(kind);
    w->setNames(names);
    // The widget must be shown and exposed so clicks hit real item rectangles.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QListWidget *list = w->list();

    for (const QString &step : action.split(',')) {
        if (step.startsWith("click ")) {
            // mid(6) drops "click ", e.g. "click 1" selects item 1.
            QListWidgetItem *item = list->item(step.mid(6).toInt());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        } else if (step == "down") {
            QTest::keyClick(list, Qt::Key_Down);
        } else if (step == "load") {
            w->setNames({"_K_c.pdf", "_K_a.pdf"});
        } else if (step == "remove") {
            // The line after the removed one must not open.
            dialogs.answers.enqueue(true);
            w->removeButton()->click();
            QCOMPARE(w->names(), (QStringList{"_K_a.pdf", "_K_c.pdf"}));
        }
    }

    QStringList expected;
    for (const QString &n : opened)
        expected << dir + "/" + n;
    // Each opening is recorded in order, so a repeat click appears twice.
    QCOMPARE(dialogs.openedDocuments, expected);
    QCOMPARE(dialogs.messages, QStringList());
}

// -- deleting the record ----------------------------------------------------

void TestArchive::recordDeletion_data()
{
    QTest::addColumn<QVariant>("dosyalar");
    QTest::addColumn<bool>("allowed");

    // A null value lists nothing, so deletion is allowed without a message.
    QTest::newRow("no documents") << QVariant() << true;
    QTest::newRow("one document") << QVariant("_K_a.pdf") << false;
    // A value made of only a separator still blocks deletion.
    QTest::newRow("one empty line") << QVariant("/") << false;
}

void TestArchive::recordDeletion()
{
    QFETCH(QVariant, dosyalar);
    QFETCH(bool, allowed);

    // Uses the fee-contract kind; deletion is only checked against the names set here.
    auto w = card(EvrakKind::feeContract());
    // The list is loaded from the stored value by the splitNames rule, which is checked at the
    // end.
    w->setDosyalar(dosyalar);
    // A refusal shows exactly one fixed message; an allowed deletion shows none.
    QCOMPARE(w->allowRecordDeletion(), allowed);
    QCOMPARE(dialogs.messages,
             allowed ? QStringList() : QStringList{"Lütfen Önce Taranmış Belgeleri Siliniz"});
    QCOMPARE(w->names(), ar::splitNames(dosyalar));
}

// QTEST_MAIN creates the application object that the widgets and the window-exposure wait need.
QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
