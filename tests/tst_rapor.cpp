// The files-by-lawyer report: its controls, its three ways of listing
// against real rows, and the message when nothing matches.
#include "cases/rapor.h"
#include "data/grid/datagrid.h"
#include "gridtools.h"

#include "loginfixture.h"
#include "testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

using namespace ruvo;

namespace {

const char *const kDb = "ruvo_tst_rapor";

} // namespace

class tst_Rapor : public QObject {
    Q_OBJECT
    QSqlDatabase db;
    std::unique_ptr<ProgramFolder> folder;

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        db = TestDb::create(kDb);
        folder = std::make_unique<ProgramFolder>(kDb);
        for (const char *sql : {
                 "insert into avukat (AVUKAT) values ('AV. AYŞE'), ('AV. O''NEIL'), ('AV. CAN')",
                 "insert into dosyaturu (TURU) values ('HUKUK'), ('CEZA')",
                 "insert into muvekkil (BURONO, MUVEKIL1, AVUKAT, DOSYA) values "
                 "('1', 'ZEYNEP', 'AV. AYŞE', 'HUKUK'), ('2', 'ALİ', 'AV. AYŞE', 'HUKUK'), "
                 "('3', 'MEHMET', 'AV. AYŞE', 'CEZA'), ('4', 'BURAK', 'AV. O''NEIL', 'CEZA'), "
                 "('5', 'CEMİL', 'AV. CAN', NULL), ('6', 'DENİZ', 'av. ayşe', 'HUKUK')"})
            TestDb::exec(db, sql);
    }
    void init() { folder->dialogs.clear(); }

    void screen()
    {
        Trapor r(folder->context);
        r.show();
        QCOMPARE(r.windowTitle(), QString("Rapor"));
        QVERIFY(r.findChild<QGroupBox *>()->title() == "Rapor");
        QCOMPARE(r.allFilesBox()->text(), QString("Tüm Dosyalar"));
        QVERIFY(!r.allFilesBox()->isChecked());
        QCOMPARE(r.listButton()->text(), QString("Listele "));
        QCOMPARE(r.excelButton()->text(), QString("Excel / Yaz"));
        QCOMPARE(r.lawyerBox()->count(), 3);
        QCOMPARE(r.fileTypeBox()->count(), 2);
        QCOMPARE(r.grid()->rowCount(), 0);   // empty until "Listele "

        // "Excel / Yaz" offers "dosyalistesi"; cancelled, nothing happens.
        r.excelButton()->click();
        QCOMPARE(folder->dialogs.saveDialogs.size(), 1);
        QCOMPARE(folder->dialogs.saveDialogs[0].defaultName, QString("dosyalistesi"));
        QCOMPARE(folder->dialogs.saveDialogs[0].defaultSuffix, QString("xls"));
        QVERIFY(folder->dialogs.messages.isEmpty());

        // Choosing a lawyer clears "Tüm Dosyalar".
        r.allFilesBox()->setChecked(true);
        r.lawyerBox()->setCurrentIndex(1);
        QVERIFY(!r.allFilesBox()->isChecked());
    }

    void listele_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("lawyer");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("numbers");   // in the grid's order: by first client

        QTest::newRow("all files, whatever is chosen") << true << "AV. CAN" << "CEZA"
                                                       << QStringList{"2", "4", "5", "6", "3", "1"};
        QTest::newRow("lawyer and type") << false << "AV. AYŞE" << "HUKUK" << QStringList{"2", "6", "1"};
        QTest::newRow("a quote in the lawyer's name") << false << "AV. O'NEIL" << "CEZA" << QStringList{"4"};
        QTest::newRow("lawyer without type finds nothing") << false << "AV. CAN" << "" << QStringList{};
        QTest::newRow("no file of that type") << false << "AV. CAN" << "HUKUK" << QStringList{};
    }
    void listele()
    {
        QFETCH(bool, all);
        QFETCH(QString, lawyer);
        QFETCH(QString, type);
        QFETCH(QStringList, numbers);

        Trapor r(folder->context);
        r.show();
        r.lawyerBox()->setCurrentIndex(r.lawyerBox()->findText(lawyer));
        r.fileTypeBox()->setCurrentIndex(type.isEmpty() ? -1 : r.fileTypeBox()->findText(type));
        r.allFilesBox()->setChecked(all);
        r.listButton()->click();

        QCOMPARE(viewColumn(r.grid(), "BURONO"), numbers);
        QCOMPARE(folder->dialogs.messages,
                 numbers.isEmpty() ? QStringList{"İstenilen Kritere Uygun Bilgi  Bulunmadı"} : QStringList{});
    }
};

QTEST_MAIN(tst_Rapor)
#include "tst_rapor.moc"
