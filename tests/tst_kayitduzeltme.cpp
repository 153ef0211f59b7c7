// The record correction list: its boxes and columns, editing a row in place
// (exactly that row is written when it is left), a value the database
// refuses, and locate against pattern boxes.
#include "cases/casegrid.h"
#include "cases/kayitduzeltme.h"
#include "data/grid/datagrid.h"

#include "gridtools.h"
#include "listwait.h"
#include "loginfixture.h"
#include "testdb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTreeView>

using namespace ruvo;

namespace {

bool insertCase(const QSqlDatabase &db, const QVariantMap &values)
{
    return TestDb::insert(db, QStringLiteral("muvekkil"), values);
}

const char *const kDb = "ruvo_tst_kayitduzeltme";

// Every row of the table as one text, sorted.
QStringList tableRows(const QSqlDatabase &db)
{
    QStringList out;
    QSqlQuery q("select * from muvekkil", db);
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        out << values.join('|');
    }
    out.sort();
    return out;
}

} // namespace

class tst_Kayitduzeltme : public QObject {
    Q_OBJECT
    QSqlDatabase db;
    std::unique_ptr<ProgramFolder> folder;

    Context context() const { return folder->context; }

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        db = TestDb::create(kDb);
        folder = std::make_unique<ProgramFolder>(kDb);
    }
    void init()
    {
        folder->dialogs.clear();
        TestDb::exec(db, "delete from muvekkil");
        TestDb::exec(db, "alter table muvekkil drop constraint if exists refuse_red");
        // Two files share the number D1 (as a renumbering may leave them).
        insertCase(db, {{"BURONO", "D1"}, {"MAHKEME", "ASLİYE HUKUK"}, {"MUVEKIL1", "ALİ"}, {"AVUKAT", "AV. AYŞE"},
                        {"ESASNO", "E-2020/1"}, {"DOSYALAR", "_D1_a.pdf"}});
        insertCase(db, {{"BURONO", "D1"}, {"MAHKEME", "İŞ MAHKEMESİ"}, {"MUVEKIL1", "VELİ"}, {"AVUKAT", "AV. CAN"},
                        {"ESASNO", "E-2021/7"}});
        insertCase(db, {{"BURONO", "D2"}, {"MAHKEME", "ASLİYE CEZA"}, {"MUVEKIL1", "ZEKİ"}, {"AVUKAT", "AV. AYŞE"},
                        {"ESASNO", "E-2022/3"}, {"KARARNO", "K-9"}, {"KARSI1", "ÖMER"},
                        {"DURUSMATARIHI", QDate(2027, 1, 4)}, {"DURUSMASAATI", QTime(9, 30)}});
    }

    void screen()
    {
        Tkayitduzeltme k(context());
        QCOMPARE(k.windowTitle(), QString("Dosya Düzeltme"));
        const QStringList names{"Edit1", "Edit7", "Edit6", "Edit5", "Edit2", "Edit3", "Edit4", "Edit8"};
        const QList<BoxKind> kinds{BoxKind::Locate, BoxKind::Locate, BoxKind::Pattern, BoxKind::Pattern,
                                   BoxKind::Locate, BoxKind::Locate, BoxKind::Pattern, BoxKind::Pattern};
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY2(k.box(names[i]), qPrintable(names[i]));
            QCOMPARE(int(k.box(names[i])->spec().kind), int(kinds[i]));
        }
        QStringList fields;
        for (const GridColumn &c : k.grid()->allColumnsInDefinitionOrder())
            fields << c.field;
        QCOMPARE(fields.indexOf("ESASNO"), fields.indexOf("MAHKEME") + 1);
        QVERIFY(!fields.contains("DOSYALAR"));
        QVERIFY(k.grid()->isEditable());
        QVERIFY(k.excelYazButton());
        QVERIFY(!k.deleteAction());
        QCOMPARE(k.grid()->sortField(), QString("MUVEKIL1"));
    }

    // Changing one cell and leaving the row writes exactly that row, also
    // when another file shares its number.
    void editWritesThatRow_data()
    {
        QTest::addColumn<QString>("esasNo");   // ESASNO of the row edited
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");

        QTest::newRow("client name, number shared") << "E-2021/7" << "MUVEKIL1" << "VELİ HAN" << "VELİ HAN";
        QTest::newRow("court, other twin") << "E-2020/1" << "MAHKEME" << "AĞIR CEZA" << "AĞIR CEZA";
        QTest::newRow("hearing date as text") << "E-2022/3" << "DURUSMATARIHI" << "05.06.2027" << "2027-06-05";
        QTest::newRow("hearing time as text") << "E-2022/3" << "DURUSMASAATI" << "14:45" << "14:45:00";
        QTest::newRow("hearing date emptied") << "E-2022/3" << "DURUSMATARIHI" << "" << "<null>";
        QTest::newRow("court emptied: NULL, as on the card") << "E-2022/3" << "MAHKEME" << "" << "<null>";
        QTest::newRow("contract Var") << "E-2020/1" << "SOZVARYOK" << "Var" << "Var";
        QTest::newRow("number") << "E-2022/3" << "BURONO" << "D3" << "D3";
    }
    void editWritesThatRow()
    {
        QFETCH(QString, esasNo);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);

        Tkayitduzeltme k(context());
        k.show();
        QVERIFY(rowsSettled(&k));
        DataGrid *g = k.grid();
        const QStringList before = tableRows(db);
        const int row = rowOf(g, "ESASNO", esasNo);
        QVERIFY(row >= 0);
        typeInto(g, row, field, typed);
        QCOMPARE(tableRows(db), before);   // nothing written while in the row

        QVERIFY(g->setCurrentRow(rowOf(g, "ESASNO", esasNo == "E-2022/3" ? "E-2020/1" : "E-2022/3")));
        QVERIFY2(folder->dialogs.messages.isEmpty(), qPrintable(folder->dialogs.messages.join('\n')));

        QSqlQuery q(db);
        QVERIFY_SQL(q, prepare("select " + field + ", DOSYALAR from muvekkil where ESASNO=:E"));
        q.bindValue(":E", esasNo);
        QVERIFY_SQL(q, exec());
        QVERIFY(q.next());
        QCOMPARE(q.isNull(0) ? QString("<null>") : q.value(0).toString(), stored);
        const QStringList after = tableRows(db);
        int changed = 0;
        for (const QString &r : after)
            changed += before.contains(r) ? 0 : 1;
        QCOMPARE(changed, 1);
        QCOMPARE(after.size(), before.size());
        // DOSYALAR is left as it was.
        QCOMPARE(q.value(1).toString(), QString(esasNo == "E-2020/1" ? "_D1_a.pdf" : ""));
    }

    // Letters typed into a cell turn upper case where the case card's box does.
    void typedLettersInUpperCase_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("client name") << "MUVEKIL1" << "veli han" << "VELİ HAN";
        QTest::newRow("court") << "MAHKEME" << "izmir 2. is" << "İZMİR 2. İS";
        QTest::newRow("decision number keeps case") << "KARARNO" << "2024/5 k" << "2024/5 k";
    }
    void typedLettersInUpperCase()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Tkayitduzeltme k(context());
        k.show();
        QVERIFY(rowsSettled(&k));
        DataGrid *g = k.grid();
        QVERIFY(g->setCurrentRow(rowOf(g, "ESASNO", "E-2022/3")));
        g->setCurrentField(field);
        QTreeView *view = g->view();
        view->edit(view->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()));
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, typed);
        QCOMPARE(editor->text(), shown);
    }

    // A value the database refuses: the message names the reason, the row
    // stays current with the typed value, nothing is written; corrected,
    // it is written.
    void refusedValueKeepsRow_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("moving to another row") << "move";
        QTest::newRow("pattern box reruns the list") << "pattern";
        QTest::newRow("closing, staying on No") << "close";
    }
    void refusedValueKeepsRow()
    {
        QFETCH(QString, leave);
        TestDb::exec(db, "alter table muvekkil add constraint refuse_red check (MAHKEME <> 'RED')");
        Tkayitduzeltme k(context());
        k.show();
        QVERIFY(rowsSettled(&k));
        DataGrid *g = k.grid();
        const QStringList before = tableRows(db);
        typeInto(g, rowOf(g, "MUVEKIL1", "ZEKİ"), "MAHKEME", "RED");

        if (leave == "move") {
            QVERIFY(g->setCurrentRow(rowOf(g, "MUVEKIL1", "ALİ")));
        } else if (leave == "pattern") {
            k.box("Edit4")->setText("A");   // every court with an A: ZEKİ's file is among them
            QVERIFY(rowsSettled(&k));
        } else {
            folder->dialogs.answers.enqueue(false);   // do not drop the correction
            k.close();
            QVERIFY(k.isVisible());
            QCOMPARE(folder->dialogs.questions.size(), 1);
        }
        QCoreApplication::processEvents();
        QCOMPARE(folder->dialogs.messages.size(), 1);
        QVERIFY2(folder->dialogs.messages[0].contains("refuse_red"), qPrintable(folder->dialogs.messages[0]));
        QCOMPARE(tableRows(db), before);
        const int row = rowOf(g, "MUVEKIL1", "ZEKİ");
        QCOMPARE(g->currentRow(), row);
        QCOMPARE(g->value(row, "MAHKEME").toString(), QString("RED"));

        // Corrected and left: written.
        typeInto(g, row, "MAHKEME", "SULH HUKUK");
        QVERIFY(g->setCurrentRow(rowOf(g, "MUVEKIL1", "ALİ")));
        QCOMPARE(folder->dialogs.messages.size(), 1);
        QSqlQuery q("select MAHKEME from muvekkil where MUVEKIL1='ZEKİ'", db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("SULH HUKUK"));
        folder->dialogs.clear();
    }

    // An impossible date or time typed into a cell: a message names it, the
    // cursor goes back into the cell with the typed text, nothing is written.
    void impossibleDateOrTime_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("corrected");
        QTest::addColumn<QString>("stored");
        QTest::newRow("hearing date") << "DURUSMATARIHI" << "31.02.2027" << "28.02.2027" << "2027-02-28";
        QTest::newRow("inspection date") << "KESIFTARIHI" << "12.13.2027" << "12.12.2027" << "2027-12-12";
        QTest::newRow("hearing time") << "DURUSMASAATI" << "25:10" << "15:10" << "15:10:00";
        QTest::newRow("inspection time") << "KESIFSAATI" << "10:75" << "10:45" << "10:45:00";
    }
    void impossibleDateOrTime()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, corrected);
        QFETCH(QString, stored);
        Tkayitduzeltme k(context());
        k.show();
        QVERIFY(rowsSettled(&k));
        DataGrid *g = k.grid();
        const QStringList before = tableRows(db);
        const int row = rowOf(g, "MUVEKIL1", "ZEKİ");
        typeInto(g, row, "MAHKEME", "SULH CEZA");   // another change of the row waits with it
        typeInto(g, row, field, typed);
        QVERIFY(g->setCurrentRow(rowOf(g, "MUVEKIL1", "ALİ")));
        QCoreApplication::processEvents();

        QCOMPARE(folder->dialogs.messages.size(), 1);
        QVERIFY2(folder->dialogs.messages[0].contains("\"" + typed + "\""), qPrintable(folder->dialogs.messages[0]));
        QCOMPARE(tableRows(db), before);
        QCOMPARE(g->currentRow(), row);
        QCOMPARE(g->currentField(), field);
        auto *editor = qobject_cast<QLineEdit *>(g->view()->indexWidget(g->view()->currentIndex()));
        QVERIFY(editor);
        QCOMPARE(editor->text(), typed);

        editor->setText(corrected);
        QVERIFY(g->setCurrentRow(rowOf(g, "MUVEKIL1", "ALİ")));
        QCOMPARE(folder->dialogs.messages.size(), 1);
        QSqlQuery q("select MAHKEME, " + field + " from muvekkil where MUVEKIL1='ZEKİ'", db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("SULH CEZA"));
        QCOMPARE(q.value(1).toString(), stored);
        folder->dialogs.clear();
    }

    // A time cell opened and confirmed without a change writes nothing and
    // keeps the seconds the grid does not show.
    void confirmedTimeKeepsSeconds()
    {
        TestDb::exec(db, "update muvekkil set DURUSMASAATI='09:30:15' where MUVEKIL1='ZEKİ'");
        Tkayitduzeltme k(context());
        k.show();
        QVERIFY(rowsSettled(&k));
        DataGrid *g = k.grid();
        const QStringList before = tableRows(db);
        const int row = rowOf(g, "MUVEKIL1", "ZEKİ");
        QCOMPARE(g->displayText(row, "DURUSMASAATI"), QString("09:30"));
        typeInto(g, row, "DURUSMASAATI", "09:30");
        QVERIFY(g->setCurrentRow(rowOf(g, "MUVEKIL1", "ALİ")));
        QVERIFY(!k.writer()->hasUnwritten());
        QCOMPARE(tableRows(db), before);
        QVERIFY(folder->dialogs.messages.isEmpty());
    }

    // A pattern search the server fails replaces no rows and forgets no
    // edit: the edited row is still written when it is left.
    void failedSearchKeepsTheEdit()
    {
        Tkayitduzeltme k(context());
        k.show();
        QVERIFY(rowsSettled(&k));
        DataGrid *g = k.grid();
        const int row = rowOf(g, "MUVEKIL1", "ZEKİ");
        typeInto(g, row, "MAHKEME", "SULH CEZA");
        g->setCurrentField("AVUKAT");   // the cell is done; the row is still being edited

        // Another connection holds the table: the search waits, and is
        // stopped on the server by someone else.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(context().db(), "kilit");
        QVERIFY(other.open());
        QVERIFY(TestDb::exec(other, "lock tables muvekkil write"));
        k.box("Edit4")->setText("A");
        const auto waiting = [this] {
            QSqlQuery q(db);
            return q.exec("select id from information_schema.processlist where id <> connection_id() "
                          "and info like 'select * from muvekkil where%'") && q.next() ? q.value(0).toInt() : 0;
        };
        QTRY_VERIFY(waiting() > 0);
        QVERIFY(TestDb::exec(db, QString("kill query %1").arg(waiting())));
        QVERIFY(rowsSettled(&k));
        QVERIFY(TestDb::exec(other, "unlock tables"));
        other.close();
        QCOMPARE(folder->dialogs.messages.size(), 1);   // the server's error
        QCOMPARE(g->rowCount(), 3);                     // the rows stay

        QVERIFY(g->setCurrentRow(rowOf(g, "MUVEKIL1", "ALİ")));
        QSqlQuery q("select MAHKEME from muvekkil where MUVEKIL1='ZEKİ'", db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("SULH CEZA"));
        QVERIFY(!k.writer()->hasUnwritten());
        folder->dialogs.clear();
    }

    // Locate boxes move the current row among the loaded rows; pattern
    // boxes rerun the list.
    void locateAndPattern_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("currentClient");

        QTest::newRow("BURO NO locates") << "Edit1" << "D2" << 3 << "ZEKİ";
        QTest::newRow("AVUKAT locates") << "Edit7" << "AV. C" << 3 << "VELİ";
        QTest::newRow("ESAS NO locates") << "Edit2" << "E-2021" << 3 << "VELİ";
        QTest::newRow("KARAR NO locates") << "Edit3" << "K-9" << 3 << "ZEKİ";
        QTest::newRow("MUVEKKIL 1 narrows") << "Edit6" << "VEL" << 1 << "VELİ";
        QTest::newRow("MAHKEME narrows, blank matches a run") << "Edit4" << "ASLİYE CEZA" << 1 << "ZEKİ";
        QTest::newRow("KARŞI TARAF narrows") << "Edit8" << "ÖM" << 1 << "ZEKİ";
        QTest::newRow("MUVEKKIL 2 narrows to none") << "Edit5" << "X" << 0 << "";
    }
    void locateAndPattern()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QFETCH(QString, currentClient);

        Tkayitduzeltme k(context());
        k.show();
        QVERIFY(rowsSettled(&k));
        k.box(box)->setText(typed);
        QVERIFY(rowsSettled(&k));
        QCOMPARE(k.grid()->rowCount(), rows);
        QCOMPARE(k.grid()->currentValue("MUVEKIL1").toString(), currentClient);
    }
};

QTEST_MAIN(tst_Kayitduzeltme)
#include "tst_kayitduzeltme.moc"
