// The change history: every write of a card or of the administration tool
// leaves one row in `degisiklik`, in the same transaction as the write; the
// history screen narrows it; the upgrade file brings older databases up.
#include "admin/kaynak.h"
#include "cases/firmaf.h"
#include "data/changelog.h"
#include "data/grid/datagrid.h"
#include "data/history/degisiklik.h"
#include "data/history/historywords.h"
#include "shell/screens.h"
#include "data/password.h"
#include "data/widgets/datebox.h"
#include "support/cardkeys.h"
#include "support/loginfixture.h"
#include "support/listwait.h"
#include "support/testdb.h"
#include "support/xlsreadback.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace ruvo;

namespace {

// One history row as the tests read it.
struct Line {
    QString sirkod, kullanici, program, tablo, anahtar, islem, alanlar;
    QJsonObject eski, yeni;
    bool eskiNull = true, yeniNull = true;
    QString hesap;
};

QJsonObject object(const QVariant &v) { return QJsonDocument::fromJson(v.toString().toUtf8()).object(); }

} // namespace

class TestDegisiklik : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cardWriteLeavesOneRow_data();
    void cardWriteLeavesOneRow();
    void failedSaveLeavesNone_data();
    void failedSaveLeavesNone();
    void unchangedSaveLeavesNone();
    void toolWritesRecordedWithoutPassword();
    void screenFilters_data();
    void screenFilters();
    void cardOpensHistoryOfItsRecord();
    void words_data();
    void words();
    void screenSpeaksAsTheScreens();
    void upgradeIsRepeatableAndMatchesSchema();
    void retentionPrunesOldRowsOnly();

private:
    QSqlDatabase db;
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<Tfirmaf> card;

    FakeDialogs &dialogs() { return folder->dialogs; }
    QVector<Line> lines(const QString &where = QString());
    void insertCase(const QString &buroNo, const QString &mahkeme);
    QWidget *box(const QString &column) { return card->box(column); }
    QComboBox *fileType() { return card->findChild<QComboBox *>("DBComboBox4"); }
    void press(int key) { CardKeys::press(key, card.get()); }
    QString showCreate();
};

void TestDegisiklik::initTestCase()
{
    REQUIRE_TESTDB();
    db = TestDb::create("t_degisiklik", "KORVEL");
    QVERIFY(db.isOpen());
    QVERIFY(TestDb::exec(db, "insert into dosyaturu (TURU) values ('DAVA'), ('İCRA TAKİBİ')"));
    folder = std::make_unique<ProgramFolder>("t_degisiklik");
    folder->context.tables = &clientTables();
    changelog::setWriter("KORVEL", {"001", "7", "kadrion"});
}

void TestDegisiklik::init()
{
    if (!db.isOpen())
        QSKIP("no private database");
    QVERIFY(TestDb::exec(db, "delete from muvekkil"));
    QVERIFY(TestDb::exec(db, "delete from degisiklik"));
    dialogs().clear();
    card = std::make_unique<Tfirmaf>(folder->context, nullptr);
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
}

void TestDegisiklik::cleanup()
{
    card.reset();
    for (const char *sql : {"drop trigger if exists t_refuse", "drop trigger if exists t_refuse_history"})
        QSqlQuery(db).exec(sql);
}

QVector<Line> TestDegisiklik::lines(const QString &where)
{
    QVector<Line> out;
    QSqlQuery q(db);
    if (!q.exec("select SIRKOD, KULLANICI, PROGRAM, TABLO, ANAHTAR, ISLEM, ALANLAR, ESKI, YENI, HESAP "
                "from degisiklik " + where + " order by NO")) {
        QTest::qFail(qPrintable(q.lastError().text()), __FILE__, __LINE__);
        return out;
    }
    while (q.next()) {
        Line l{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
               q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), object(q.value(7)),
               object(q.value(8)), q.value(7).isNull(), q.value(8).isNull(), q.value(9).toString()};
        out << l;
    }
    return out;
}

void TestDegisiklik::insertCase(const QString &buroNo, const QString &mahkeme)
{
    // Straight into the table: not through the programs, so not recorded.
    QVERIFY(TestDb::insert(db, "muvekkil", {{"BURONO", buroNo}, {"MAHKEME", mahkeme}, {"DOSYA", "DAVA"}}));
}

QString TestDegisiklik::showCreate()
{
    QSqlQuery q(db);
    if (!q.exec("show create table degisiklik") || !q.next())
        return q.lastError().text();
    // The next id is no part of the definition.
    return q.value(1).toString().remove(QRegularExpression(" AUTO_INCREMENT=\\d+"));
}

// ---- the card --------------------------------------------------------------

void TestDegisiklik::cardWriteLeavesOneRow_data()
{
    QTest::addColumn<QString>("action");     // save (new key), edit, delete
    QTest::addColumn<QString>("islem");
    QTest::addColumn<QString>("oldMahkeme"); // ESKI's MAHKEME; empty: ESKI has none
    QTest::addColumn<QString>("newMahkeme"); // YENI's MAHKEME; empty: YENI has none
    QTest::addColumn<QString>("alanlar");
    QTest::newRow("save") << "save" << "Ekleme" << "" << "İSTANBUL 3. ASLİYE" << "BURONO, MAHKEME, DOSYA";
    QTest::newRow("edit") << "edit" << "Değişiklik" << "ESKİ MAHKEME" << "İSTANBUL 3. ASLİYE" << "MAHKEME";
    QTest::newRow("delete") << "delete" << "Silme" << "ESKİ MAHKEME" << "" << "BURONO, MAHKEME, DOSYA";
}

void TestDegisiklik::cardWriteLeavesOneRow()
{
    QFETCH(QString, action);
    QFETCH(QString, islem);
    QFETCH(QString, oldMahkeme);
    QFETCH(QString, newMahkeme);
    QFETCH(QString, alanlar);
    if (action != "save")
        insertCase("2026/15", "ESKİ MAHKEME");
    CardKeys::loadKey(card.get(), "2026/15");
    if (action == "delete") {
        dialogs().answers << true;
        press(Qt::Key_F3);
    } else {
        CardKeys::typeText(box("MAHKEME"), "İSTANBUL 3. ASLİYE");
        if (action == "save")
            fileType()->setCurrentIndex(0);
        press(Qt::Key_F2);
    }
    QCOMPARE(dialogs().messages, QStringList());

    const QVector<Line> got = lines();
    QCOMPARE(got.size(), 1);
    const Line &l = got.first();
    QCOMPARE(l.tablo, QString("muvekkil"));
    QCOMPARE(l.anahtar, QString("2026/15"));
    QCOMPARE(l.islem, islem);
    QCOMPARE(l.alanlar, alanlar);
    QCOMPARE(l.sirkod, QString("001"));
    QCOMPARE(l.kullanici, QString("7"));
    QCOMPARE(l.program, QString("kadrion"));
    QVERIFY2(l.hesap.startsWith(TestDb::user() + "@"), qPrintable(l.hesap));
    QCOMPARE(l.eskiNull, action == "save");
    QCOMPARE(l.yeniNull, action == "delete");
    QCOMPARE(l.eski.value("MAHKEME").toString(), oldMahkeme);
    QCOMPARE(l.yeni.value("MAHKEME").toString(), newMahkeme);
    // Only what changed (an edit) or what the row holds (save, delete).
    QCOMPARE(QStringList((action == "save" ? l.yeni : l.eski).keys()).size(), alanlar.split(", ").size());
}

void TestDegisiklik::failedSaveLeavesNone_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("the row is refused")
        << "create trigger t_refuse before insert on muvekkil for each row "
           "signal sqlstate '45000' set message_text = 'satır reddedildi'";
    QTest::newRow("the history row is refused: the change goes back too")
        << "create trigger t_refuse_history before insert on degisiklik for each row "
           "signal sqlstate '45000' set message_text = 'geçmiş reddedildi'";
}

void TestDegisiklik::failedSaveLeavesNone()
{
    QFETCH(QString, trigger);
    QVERIFY(TestDb::exec(db, trigger));
    CardKeys::loadKey(card.get(), "2026/16");
    CardKeys::typeText(box("MAHKEME"), "ANKARA 1. İŞ");
    fileType()->setCurrentIndex(0);
    press(Qt::Key_F2);
    QCOMPARE(dialogs().messages.size(), 1);
    QVERIFY2(dialogs().messages.first().contains("reddedildi"), qPrintable(dialogs().messages.first()));
    cleanup();
    QSqlQuery q(db);
    QVERIFY_SQL(q, exec("select count(*) from muvekkil"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QCOMPARE(lines().size(), 0);
}

void TestDegisiklik::unchangedSaveLeavesNone()
{
    insertCase("2026/17", "AYNI");
    CardKeys::loadKey(card.get(), "2026/17");
    press(Qt::Key_F2);
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(lines().size(), 0);
}

// ---- the administration tool -----------------------------------------------

void TestDegisiklik::toolWritesRecordedWithoutPassword()
{
    qputenv("USER", "yonetici");
    TKaynak kaynak;
    QVERIFY2(kaynak.connectAndOpen(folder->settings), "connect");
    DataSet *users = kaynak.kullanici();
    QVERIFY(users->append());
    users->setValue("SIRKOD", "001");
    users->setValue("KODU", "12");
    users->setValue("ADI", "AYŞE");
    users->setValue("SIFRE", "gizli-parola");
    const Status posted = users->post();
    QVERIFY2(posted, qPrintable(posted.message()));
    users->edit();
    users->setValue("SIFRE", "yeni-parola");
    const Status changed = users->post();
    QVERIFY2(changed, qPrintable(changed.message()));

    const QVector<Line> got = lines();
    QCOMPARE(got.size(), 2);
    for (const Line &l : got) {
        QCOMPARE(l.tablo, QString("user"));
        QCOMPARE(l.program, QString("tavrin"));
        QCOMPARE(l.kullanici, QString("yonetici"));
        QCOMPARE(l.anahtar, QString("12 / 001"));
        QVERIFY2(l.alanlar.contains("SIFRE"), qPrintable(l.alanlar));
        QVERIFY(!l.eski.contains("SIFRE") && !l.yeni.contains("SIFRE"));
    }
    QCOMPARE(got[0].islem, QString("Ekleme"));
    QCOMPARE(got[0].yeni.value("ADI").toString(), QString("AYŞE"));
    // A password change: named, nothing of it copied.
    QCOMPARE(got[1].islem, QString("Değişiklik"));
    QCOMPARE(got[1].alanlar, QString("SIFRE"));
    QCOMPARE(got[1].eski, QJsonObject());
    QCOMPARE(got[1].yeni, QJsonObject());
    QSqlQuery q(db);
    QVERIFY_SQL(q, exec("select count(*) from degisiklik where concat(ESKI, YENI, ALANLAR) like '%parola%' "
                        "or concat(ESKI, YENI) like '%argon%'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QVERIFY(TestDb::exec(db, "delete from user"));
    QVERIFY(TestDb::exec(db, "delete from sirket"));
}

// ---- the screen ------------------------------------------------------------

void TestDegisiklik::screenFilters_data()
{
    QTest::addColumn<QString>("from");   // dd.MM.yyyy typed; empty: the box emptied
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("keys"); // ANAHTAR of the rows shown, newest first
    QTest::newRow("everything") << "" << "" << "" << "" << "" << QStringList{"D", "C", "B", "A"};
    QTest::newRow("from a day") << "02.12.2026" << "" << "" << "" << "" << QStringList{"D", "C", "B"};
    QTest::newRow("up to a day, whole day") << "" << "02.12.2026" << "" << "" << "" << QStringList{"B", "A"};
    QTest::newRow("one day") << "02.12.2026" << "02.12.2026" << "" << "" << "" << QStringList{"B"};
    QTest::newRow("user from its start") << "" << "" << "ay" << "" << "" << QStringList{"C", "A"};
    QTest::newRow("table") << "" << "" << "" << "smm" << "" << QStringList{"D"};
    QTest::newRow("key whole") << "" << "" << "" << "" << "b" << QStringList{"B"};
    QTest::newRow("together") << "02.12.2026" << "" << "AYŞE" << "muvekkil" << "" << QStringList{"C"};
    QTest::newRow("nothing") << "" << "" << "" << "" << "X" << QStringList{};
}

void TestDegisiklik::screenFilters()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, user);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QStringList, keys);
    QVERIFY(TestDb::exec(db, "insert into degisiklik (KULLANICI, TABLO, ANAHTAR, ISLEM) values "
                             "('AYŞE', 'muvekkil', 'A', 'Ekleme'), ('MEHMET', 'muvekkil', 'B', 'Ekleme'), "
                             "('AYŞE', 'muvekkil', 'C', 'Değişiklik'), ('MEHMET', 'smm', 'D', 'Silme')"));
    // The server dates a new row itself; the test's administrator account
    // moves them to the days the filters look at.
    QVERIFY(TestDb::exec(db, "update degisiklik set ZAMAN = case ANAHTAR when 'A' then '2026-12-01 09:00' "
                             "when 'B' then '2026-12-02 23:59:59' when 'C' then '2026-12-03 10:00' "
                             "else '2026-12-04 10:00' end"));
    Tdegisiklik screen(folder->context, nullptr);
    // Opened from the main window: the last 30 days.
    QCOMPARE(screen.fromBox()->date(), folder->context.today().addDays(-30));
    screen.show();
    QVERIFY(rowsSettled(&screen));
    // Dates typed as digits, the box writing the dots.
    CardKeys::typeText(screen.fromBox(), QString(from).remove('.'));
    if (from.isEmpty())
        screen.fromBox()->clearDate();
    CardKeys::typeText(screen.toBox(), QString(to).remove('.'));
    CardKeys::typeText(screen.userBox(), user);
    screen.tableBox()->setCurrentText(table);
    CardKeys::typeText(screen.keyBox(), key);
    QVERIFY(rowsSettled(&screen));
    QStringList shown;
    for (int row : screen.grid()->rowsInViewOrder())
        shown << screen.grid()->displayText(row, "ANAHTAR");
    QCOMPARE(shown, keys);
}

void TestDegisiklik::cardOpensHistoryOfItsRecord()
{
    insertCase("2026/18", "ESKİ");
    insertCase("2026/19", "BAŞKA");
    for (const char *key : {"2026/18", "2026/19"}) {
        CardKeys::loadKey(card.get(), key);
        CardKeys::typeText(box("MAHKEME"), "YENİ");
        press(Qt::Key_F2);
    }
    CardKeys::loadKey(card.get(), "2026/18");
    QAction *item = card->popupMenu()->findChild<QAction *>("DegisiklikGecmisi");
    if (!item)
        for (QAction *a : card->popupMenu()->actions())
            if (a->objectName() == "DegisiklikGecmisi")
                item = a;
    QVERIFY(item);
    QCOMPARE(item->text(), QString("Değişiklik Geçmişi"));
    item->trigger();
    auto *screen = card->findChild<Tdegisiklik *>();
    QVERIFY(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    QCOMPARE(screen->keyBox()->text(), QString("2026/18"));
    QCOMPARE(screen->tableBox()->currentText(), QString("Dosya"));
    QCOMPARE(screen->filter().table, QString("muvekkil"));
    QVERIFY(!screen->fromBox()->date().isValid());
    QVERIFY(rowsSettled(screen));   // the rows come from a reading thread
    QCOMPARE(screen->grid()->rowCount(), 1);
    QCOMPARE(screen->grid()->displayText(0, "ISLEM"), QString("Değişiklik"));
    screen->close();
}

void TestDegisiklik::words_data()
{
    QTest::addColumn<QString>("what");     // table, columns or values
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("table by its screens' name") << "table" << "" << "muvekkil" << "Dosya";
    QTest::newRow("unknown table as stored") << "table" << "" << "eskitablo" << "eskitablo";
    QTest::newRow("columns by caption") << "columns" << "muvekkil" << "MAHKEME, DURUSMATARIHI"
                                        << "Mahkeme, Duruşma Tarihi";
    QTest::newRow("a description of many rows stays") << "columns" << "yet" << "Yetki listesi, 12 satır"
                                                      << "Yetki listesi, 12 satır";
    QTest::newRow("dates and amounts, in table order")
        << "values" << "senettakip" << R"({"KODU":12,"SENEDINMIKTARI":12345.67,"TARIH":"2026-12-20"})"
        << "Senet No: 12\nGiriş Tarihi: 20.12.2026\nSenet Tutarı: 12.345,67";
    QTest::newRow("time, empty and null")
        << "values" << "muvekkil" << R"({"DURUSMASAATI":"14:30:00","MAHKEME":"","KARARTARIHI":null})"
        << "Mahkeme: (boş)\nKarar Tarihi: (boş)\nDuruşma Saati: 14:30";
    QTest::newRow("a row number is not shown")
        << "values" << "vekaletname" << R"({"KAYITNO":7,"ADISOYADI":"AYŞE"})" << "Adı Soyadı: AYŞE";
    QTest::newRow("the tool's user table by the user screen's labels")
        << "values" << "user" << R"({"SIRKOD":"001","ADI":"AYŞE","YETKI":"A"})"
        << "Kullanıcı Adı: AYŞE\nYetki: A\nŞirket Kodu: 001";
    QTest::newRow("unknown table: column names, values as kept")
        << "values" << "yet" << R"({"MENUADI":"Dosya Takip","SIRKOD":"001"})" << "MENUADI: Dosya Takip\nSIRKOD: 001";
    QTest::newRow("not an object stays") << "values" << "muvekkil" << "eski biçim" << "eski biçim";
}

void TestDegisiklik::words()
{
    QFETCH(QString, what);
    QFETCH(QString, table);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    const HistoryWords words(&clientTables());
    QCOMPARE(what == "table" ? words.table(stored) : what == "columns" ? words.columns(table, stored)
                                                                       : words.values(table, stored),
             shown);
}

// A change made on the case card, seen in the history screen and its export:
// the user and the company by name (the user found by any part of the name,
// also typed without Turkish letters), the table by its screens' name,
// fields by caption, values as the card shows them.
void TestDegisiklik::screenSpeaksAsTheScreens()
{
    QVERIFY(TestDb::exec(db, "delete from user"));
    QVERIFY(TestDb::insert(db, "user", {{"SIRKOD", "001"}, {"KODU", "7"}, {"ADI", "ZEYNEP ÇELİK"}}));
    // The same code in another company is another user.
    QVERIFY(TestDb::insert(db, "user", {{"SIRKOD", "002"}, {"KODU", "7"}, {"ADI", "AHMET YILMAZ"}}));
    QVERIFY(TestDb::exec(db, "delete from sirket"));
    QVERIFY(TestDb::insert(db, "sirket", {{"SIRKOD", "001"}, {"ADI", "DENEME BÜROSU"}}));
    insertCase("2026/18", "ESKİ");
    CardKeys::loadKey(card.get(), "2026/18");
    CardKeys::typeText(box("MAHKEME"), "YENİ");
    CardKeys::typeText(box("DURUSMATARIHI"), "20122026");
    press(Qt::Key_F2);
    QCOMPARE(lines().size(), 1);

    Tdegisiklik screen(folder->context, nullptr);
    screen.show();
    QVERIFY(rowsSettled(&screen));
    const QStringList expected{"ZEYNEP ÇELİK", "DENEME BÜROSU", "Dosya", "2026/18", "Mahkeme, Duruşma Tarihi",
                               "Mahkeme: ESKİ\nDuruşma Tarihi: (boş)", "Mahkeme: YENİ\nDuruşma Tarihi: 20.12.2026"};
    const QStringList fields{"KULLANICI", "SIRKOD", "TABLO", "ANAHTAR", "ALANLAR", "ESKI", "YENI"};
    for (const char *typed : {"zeynep", "çelik", "celik", "7", "ahmet"}) {
        CardKeys::typeText(screen.userBox(), typed);
        QVERIFY(rowsSettled(&screen));
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        QCOMPARE(screen.grid()->rowCount(), QString(typed) == "ahmet" ? 0 : 1);
        if (screen.grid()->rowCount() == 0)
            continue;
        QStringList shown;
        for (const QString &f : fields)
            shown << screen.grid()->displayText(0, f);
        QCOMPARE(shown, expected);
    }
    // The table picked by the name the screens use.
    screen.userBox()->clear();
    screen.tableBox()->setCurrentText("Dosya");
    QCOMPARE(screen.filter().table, QString("muvekkil"));
    QVERIFY(rowsSettled(&screen));
    QCOMPARE(screen.grid()->rowCount(), 1);

    // The export writes what the screen shows.
    REQUIRE_XLRD();
    QTemporaryDir out;
    const QString path = out.filePath("degisiklikgecmisi.xls");
    dialogs().fileNames.enqueue(path);
    screen.excelAktarAction()->trigger();
    READ_BACK(book, path);
    const QJsonObject rows = XlsReadBack::sheet(book, 0).value("rows").toObject();
    QStringList headings, cells;
    for (const QJsonValue &c : rows.value("0").toArray())
        headings << c.toObject().value("v").toString();
    const QJsonArray first = rows.value("1").toArray();
    const QVector<GridColumn> columns = screen.grid()->allColumnsInDefinitionOrder();
    for (const QString &f : fields) {
        const auto c = std::find_if(columns.begin(), columns.end(), [&](const GridColumn &g) { return g.field == f; });
        QVERIFY(c != columns.end());
        const int at = int(headings.indexOf(c->heading));
        QVERIFY2(at >= 0, qPrintable(f));
        cells << first.at(at).toObject().value("v").toString();
    }
    QCOMPARE(cells, expected);
    QVERIFY(TestDb::exec(db, "delete from user"));
    QVERIFY(TestDb::exec(db, "delete from sirket"));
}

// ---- upgrade and retention -------------------------------------------------

void TestDegisiklik::upgradeIsRepeatableAndMatchesSchema()
{
    const QString fromSchema = showCreate();
    QVERIFY2(fromSchema.contains("CREATE TABLE `degisiklik`"), qPrintable(fromSchema));
    QVERIFY(TestDb::exec(db, "drop table degisiklik"));
    for (int run = 0; run < 2; ++run) {
        const QString err = TestDb::runFile("t_degisiklik", "db/upgrade.sql");
        QVERIFY2(err.isEmpty(), qPrintable(err));
    }
    QCOMPARE(showCreate(), fromSchema);
}

void TestDegisiklik::retentionPrunesOldRowsOnly()
{
    QVERIFY(TestDb::exec(db, "insert into degisiklik (TABLO, ANAHTAR, ISLEM) values "
                             "('muvekkil', 'ESKİ', 'Ekleme'), ('muvekkil', 'SINIRDA', 'Ekleme'), "
                             "('muvekkil', 'YENİ', 'Ekleme')"));
    // Rows of the past, dated by the administrator's account (the server
    // dates every new row now).
    QVERIFY(TestDb::exec(db, "update degisiklik set ZAMAN = now() - interval case ANAHTAR when 'ESKİ' then 3651 "
                             "when 'SINIRDA' then 3649 else 0 end day"));
    QSqlQuery q(db);
    QVERIFY_SQL(q, exec("select EVENT_DEFINITION from information_schema.EVENTS "
                        "where EVENT_SCHEMA = database() and EVENT_NAME = 'degisiklik_saklama'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("CALL degisiklik_temizle(3650)"));
    QVERIFY(TestDb::exec(db, "call degisiklik_temizle(3650)"));
    QStringList left;
    for (const Line &l : lines())
        left << l.anahtar;
    QCOMPARE(left, (QStringList{"SINIRDA", "YENİ"}));
}

QTEST_MAIN(TestDegisiklik)
#include "tst_degisiklik.moc"
