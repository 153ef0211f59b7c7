// The company screen, against the private database.
#include "admin/bound.h"
#include "admin/dataset.h"
#include "admin/kaynak.h"
#include "admin/sirketf.h"
#include "loginfixture.h"
#include "testdb.h"
#include "typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

using namespace ruvo;

class tst_Sirketf : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<TKaynak> kaynak;
    std::unique_ptr<Tsirketf> s;
    QSqlDatabase db;

    FakeDialogs &dialogs() { return folder->dialogs; }

    // The stored row of a company code, columns by name; empty when none.
    QVariantMap stored(const QString &code)
    {
        QSqlQuery q(db);
        q.prepare("select * from sirket where SIRKOD=?");
        q.addBindValue(code);
        q.exec();
        QVariantMap out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i), q.value(i));
        return out;
    }
    int companies()
    {
        QSqlQuery q("select count(*) from sirket", db);
        return q.next() ? q.value(0).toInt() : -1;
    }
    void typeCode(const QString &code) { Typing::confirm(s->Edit1(), code); }
    void typeInto(const QString &column, const QString &text) { Typing::type(s->box(column), text); }

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        db = TestDb::create("t_sirketf", "setup");
    }

    void init()
    {
        TestDb::exec(db, "DELETE FROM sirket");
        TestDb::exec(db, "DELETE FROM user");
        TestDb::exec(db, "INSERT INTO sirket (SIRKOD, ADI, TELEFON, STOKKODUKONTROL, PARA) VALUES "
                         "('001','ADALET HUKUK BÜROSU','0212 111 22 33','5','TL'), ('A1','ANKARA ŞUBE','','7','TL')");
        folder = std::make_unique<ProgramFolder>("t_sirketf", TKaynak::connectionName());
        kaynak = std::make_unique<TKaynak>();
        QVERIFY(kaynak->connectAndOpen(folder->settings));
        s = std::make_unique<Tsirketf>(folder->context, *kaynak);
        s->show();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
    }

    void cleanup()
    {
        s.reset();
        kaynak.reset();
        folder.reset();
    }

    void opensOnANewRowWithTheDefaults()
    {
        QCOMPARE(s->windowTitle(), QString("Şirket Bilgileri Girişi"));
        QCOMPARE(s->Table1()->state(), DataSet::State::Insert);
        QVERIFY(s->Edit1()->hasFocus());
        QCOMPARE(s->Edit1()->maxLength(), 3);
        QCOMPARE(s->erkenUyari()->count(), 15);
        QCOMPARE(s->erkenUyari()->itemText(0), QString("1"));
        QCOMPARE(s->erkenUyari()->itemText(14), QString("15"));
        QCOMPARE(s->erkenUyari()->currentText(), QString("3"));
        QCOMPARE(s->grid()->model()->rowCount(), 3); // two companies and the new row
        QCOMPARE(s->grid()->model()->headerData(12, Qt::Horizontal).toString(), QString("Açıklama"));
    }

    void newCompanyIsStoredWithItsDefaultsOnSaveOnly()
    {
        typeCode("002");
        QVERIFY(s->box("ADI")->hasFocus());
        typeInto("ADI", "İZMİR ŞUBE");
        // Leaving the code box again, or walking the boxes, stores nothing yet.
        QTest::keyClick(s->box("ADI"), Qt::Key_Up);
        QTest::keyClick(s->Edit1(), Qt::Key_Tab);
        QCOMPARE(companies(), 2);
        QTest::keyClick(s.get(), Qt::Key_F2);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        const QVariantMap row = stored("002");
        QCOMPARE(row.value("ADI").toString(), QString("İZMİR ŞUBE"));
        const QStringList defaults{"FORMAT=HAYIR", "FATURACIKTISI=LAZER", "STOKUYARI=HAYIR", "CEKSENETUYARI=HAYIR",
                                   "USER=HAYIR", "PARA=TL", "KASASTOK=HAYIR", "SSKNO=HAYIR", "STOKKODUKONTROL=3"};
        for (const QString &d : defaults)
            QCOMPARE(d.section('=', 0, 0) + "=" + row.value(d.section('=', 0, 0)).toString(), d);
        // Back on a new row, with an empty code box.
        QCOMPARE(s->Table1()->state(), DataSet::State::Insert);
        QVERIFY(s->Edit1()->text().isEmpty());
        QVERIFY(s->Edit1()->hasFocus());
        QVERIFY(s->box("ADI")->text().isEmpty());
    }

    void abandonedNewCompanyIsNotStored()
    {
        typeCode("003");
        typeInto("ADI", "YARIM KALAN");
        typeCode("001"); // another code: the unsaved new row is dropped
        QCOMPARE(s->box("ADI")->text(), QString("ADALET HUKUK BÜROSU"));
        QCOMPARE(companies(), 2);
        s->close();
        s.reset();
        QCOMPARE(companies(), 2);
    }

    void existingCompanyIsEdited()
    {
        typeCode("001");
        QCOMPARE(s->box("ADI")->text(), QString("ADALET HUKUK BÜROSU"));
        QCOMPARE(s->box("TELEFON")->text(), QString("0212 111 22 33"));
        QCOMPARE(s->erkenUyari()->currentText(), QString("5"));
        QCOMPARE(s->Table1()->state(), DataSet::State::Edit);
        typeInto("ADI", "ADALET VE HAK BÜROSU");
        // The early-warning days by mouse from the drop-down list.
        s->erkenUyari()->setCurrentIndex(9);
        emit s->erkenUyari()->activated(9);
        QTest::mouseClick(s->saveButton(), Qt::LeftButton);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        QCOMPARE(stored("001").value("ADI").toString(), QString("ADALET VE HAK BÜROSU"));
        QCOMPARE(stored("001").value("STOKKODUKONTROL").toString(), QString("10"));
        QCOMPARE(stored("001").value("PARA").toString(), QString("TL"));
        QCOMPARE(companies(), 2);
    }

    void codeIsFoundExactly()
    {
        typeCode("a1"); // the stored code is "A1"
        QVERIFY(s->box("ADI")->text().isEmpty());
        QCOMPARE(s->Table1()->state(), DataSet::State::Insert);
        typeCode("A1");
        QCOMPARE(s->box("ADI")->text(), QString("ANKARA ŞUBE"));
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no code") << "" << "X" << "Lütfen Bir Şirket Kodu Giriniz." << "Edit1";
        QTest::newRow("no name") << "009" << "" << "Lütfen Şirket Adını Giriniz." << "DBEdit_ADI";
    }
    void saveChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        if (!code.isEmpty())
            typeCode(code);
        if (!name.isEmpty())
            typeInto("ADI", name);
        QTest::keyClick(s.get(), Qt::Key_F2);
        QCOMPARE(dialogs().messages, QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(companies(), 2);
    }

    void remove_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("No") << false << 2;
        QTest::newRow("Yes") << true << 1;
    }
    void remove()
    {
        QFETCH(bool, answer);
        QFETCH(int, left);
        TestDb::exec(db, "INSERT INTO user (SIRKOD, KODU, ADI, SIFRE) VALUES ('001','1','AHMET','x')");
        typeCode("001");
        dialogs().answers.enqueue(answer);
        QTest::mouseClick(s->deleteButton(), Qt::LeftButton);
        QCOMPARE(dialogs().questions.size(), 1);
        QCOMPARE(dialogs().questions.first().title, QString("Dikkat"));
        QCOMPARE(dialogs().questions.first().text, QString("Kaydı Silmek İstiyormusunuz  ? "));
        QCOMPARE(companies(), left);
        QCOMPARE(s->box("ADI")->text().isEmpty(), answer);
        QCOMPARE(s->Edit1()->text().isEmpty(), answer);
        QSqlQuery q("select count(*) from user", db); // the company's users stay
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    void gridClickTakesTheCode()
    {
        const QRect cell = s->grid()->visualRect(s->grid()->model()->index(1, 1));
        QTest::mouseClick(s->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(s->Edit1()->text(), QString("A1"));
        QCOMPARE(s->box("ADI")->text(), QString("ANKARA ŞUBE"));
    }

    void unusedKeysChangeNothing()
    {
        typeCode("001");
        for (Qt::Key key : {Qt::Key_F1, Qt::Key_F9})
            QTest::keyClick(s.get(), key);
        QCOMPARE(s->box("ADI")->text(), QString("ADALET HUKUK BÜROSU"));
        QVERIFY(dialogs().messages.isEmpty() && dialogs().questions.isEmpty());
    }
    // Kaydet and Sil over a company another administrator changed since it
    // was looked up: the clash question, and the screen after each answer.
    void changedMeanwhileAsks_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("storedAfter"); // ADI; empty: deleted
        QTest::addColumn<QString>("code");        // the code box afterwards
        QTest::addColumn<QString>("name");        // the name box afterwards
        QTest::newRow("save, overwrite") << false << int(ClashAnswer::Overwrite) << "BENİM" << "" << "";
        QTest::newRow("save, reload") << false << int(ClashAnswer::Reload) << "ONUN" << "001" << "ONUN";
        QTest::newRow("save, cancel") << false << int(ClashAnswer::Cancel) << "ONUN" << "001" << "BENİM";
        QTest::newRow("delete, delete anyway") << true << int(ClashAnswer::Overwrite) << "" << "" << "";
        QTest::newRow("delete, reload") << true << int(ClashAnswer::Reload) << "ONUN" << "001" << "ONUN";
        QTest::newRow("delete, cancel") << true << int(ClashAnswer::Cancel) << "ONUN" << "001" << "ADALET HUKUK BÜROSU";
    }
    void changedMeanwhileAsks()
    {
        QFETCH(bool, deleting);
        QFETCH(int, answer);
        QFETCH(QString, storedAfter);
        QFETCH(QString, code);
        QFETCH(QString, name);
        typeCode("001");
        if (!deleting)
            typeInto("ADI", "BENİM");
        TestDb::exec(db, "UPDATE sirket SET ADI='ONUN' WHERE SIRKOD='001'");
        dialogs().answers.enqueue(true); // "Kaydı Silmek İstiyormusunuz"
        dialogs().clashAnswers.enqueue(ClashAnswer(answer));
        QTest::mouseClick(deleting ? s->deleteButton() : s->saveButton(), Qt::LeftButton);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        const QList<FakeDialogs::Question> asked = dialogs().clashQuestions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, QString("Şirket Bilgileri Girişi"));
        QCOMPARE(asked.first().action, deleting ? ClashAction::Delete : ClashAction::Save);
        QVERIFY2(asked.first().text.startsWith("001 kodlu şirket, siz açtıktan sonra başka bir kullanıcı tarafından değiştirildi."),
                 qPrintable(asked.first().text));
        QCOMPARE(stored("001").value("ADI").toString(), storedAfter);
        QCOMPARE(s->Edit1()->text(), code);
        QCOMPARE(s->box("ADI")->text(), name);
    }
};

QTEST_MAIN(tst_Sirketf)
#include "tst_sirketf.moc"
