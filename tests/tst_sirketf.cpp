// The company screen, against the private database.
#include "admin/bound.h"
#include "admin/dataset.h"
#include "admin/kaynak.h"
#include "admin/sirketf.h"
#include "data/widgets/characterlimit.h"
#include "loginfixture.h"
#include "testdb.h"
#include "typing.h"

#include <QComboBox>
#include <QLabel>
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
        QCOMPARE(CharacterLimit::of(s->Edit1()), 3);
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

    // A code is found as the server finds it (letter case and trailing
    // blanks do not count) and goes on as stored: no clash question about a
    // company nobody else touched, and no rename.
    void codeIsFoundAsTheServerFindsIt()
    {
        typeCode("a1"); // the stored code is "A1"
        QCOMPARE(s->Edit1()->text(), QString("A1"));
        QCOMPARE(s->box("ADI")->text(), QString("ANKARA ŞUBE"));
        QCOMPARE(s->Table1()->state(), DataSet::State::Edit);
        typeInto("ADI", "ANKARA");
        QTest::keyClick(s.get(), Qt::Key_F2);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        QVERIFY(dialogs().questions.isEmpty());
        QCOMPARE(companies(), 2);
        QSqlQuery q("select SIRKOD, ADI from sirket where binary SIRKOD = 'A1'", db);
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QString("ANKARA"));
        QCOMPARE(s->note()->text().left(22), QString("A1 kodlu şirket kaydedildi").left(22));
    }

    // Another administrator stores "abc" while this screen has "ABC" as a
    // new company: "Üzerine Yaz" writes over "abc" and keeps its code.
    void overwriteKeepsTheStoredCode()
    {
        typeCode("ABC");
        QCOMPARE(s->Table1()->state(), DataSet::State::Insert);
        typeInto("ADI", "BENİM");
        TestDb::exec(db, "INSERT INTO sirket (SIRKOD, ADI) VALUES ('abc','ONUN')");
        dialogs().clashAnswers.enqueue(ClashAnswer::Overwrite);
        QTest::keyClick(s.get(), Qt::Key_F2);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        QCOMPARE(dialogs().clashQuestions().size(), 1);
        QSqlQuery q("select SIRKOD, ADI from sirket where SIRKOD = 'abc'", db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("abc"));
        QCOMPARE(q.value(1).toString(), QString("BENİM"));
        QVERIFY(!q.next());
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

    // "Sil" deletes the company shown and named, "Hayır" the default; its
    // users go with it only when the question said so.
    void remove_data()
    {
        QTest::addColumn<QString>("typed");       // typed over the shown 001, not confirmed
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("gone");        // the company deleted; empty: none
        QTest::addColumn<int>("users");           // the users the question names
        QTest::addColumn<QStringList>("left");    // SIRKOD of the users left
        QTest::newRow("No") << "" << false << "" << 1 << QStringList{"001", "A1"};
        QTest::newRow("Yes, with its user") << "" << true << "001" << 1 << QStringList{"A1"};
        QTest::newRow("code typed over it") << "A1" << true << "A1" << 2 << QStringList{"001"};
    }
    void remove()
    {
        QFETCH(QString, typed);
        QFETCH(bool, answer);
        QFETCH(QString, gone);
        QFETCH(int, users);
        QFETCH(QStringList, left);
        TestDb::exec(db, "INSERT INTO user (SIRKOD, KODU, ADI, SIFRE) VALUES ('001','1','AHMET','x'), "
                         "('A1','1','AYŞE','x'), ('A1','2','ALİ','x')");
        typeCode("001");
        if (!typed.isEmpty()) {
            s->Edit1()->setFocus();
            s->Edit1()->selectAll();
            QTest::keyClicks(s->Edit1(), typed);
        }
        dialogs().answers.enqueue(answer);
        QTest::mouseClick(s->deleteButton(), Qt::LeftButton);
        QCOMPARE(dialogs().questions.size(), 1);
        const FakeDialogs::Question asked = dialogs().questions.first();
        QCOMPARE(asked.title, QString("Dikkat"));
        QCOMPARE(asked.defaultAnswer, Answer::No);
        const QString named = (typed.isEmpty() ? QString("001") : typed) + " kodlu şirket";
        QVERIFY2(asked.text.startsWith("Kaydı Silmek İstiyormusunuz  ? \n\nSilinecek kayıt: " + named),
                 qPrintable(asked.text));
        QVERIFY2(asked.text.contains(QString("Bu şirketin %1 kullanıcısı var").arg(users)), qPrintable(asked.text));
        QCOMPARE(companies(), gone.isEmpty() ? 2 : 1);
        if (!gone.isEmpty())
            QVERIFY(stored(gone).isEmpty());
        QCOMPARE(s->Edit1()->text().isEmpty(), answer);
        QSqlQuery q("select distinct SIRKOD from user order by SIRKOD", db);
        QStringList stays;
        while (q.next())
            stays << q.value(0).toString();
        QCOMPARE(stays, left);
        if (!gone.isEmpty())
            QCOMPARE(s->note()->text(), gone + " kodlu şirket silindi");
    }

    // Users left under a code by an older version's delete do not pass to
    // a company created later under it unasked.
    void recreatedCodeAsksAboutUsersLeft_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Hayır") << false;
        QTest::newRow("Evet") << true;
    }
    void recreatedCodeAsksAboutUsersLeft()
    {
        QFETCH(bool, answer);
        TestDb::exec(db, "INSERT INTO user (SIRKOD, KODU, ADI, SIFRE) VALUES ('009','1','ESKİ','x')");
        typeCode("009");
        typeInto("ADI", "YENİ ŞİRKET");
        dialogs().answers.enqueue(answer);
        QTest::keyClick(s.get(), Qt::Key_F2);
        QCOMPARE(dialogs().questions.size(), 1);
        QCOMPARE(dialogs().questions.first().defaultAnswer, Answer::No);
        QCOMPARE(stored("009").isEmpty(), !answer);
        QSqlQuery q("select count(*) from user where SIRKOD='009'", db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), answer ? 0 : 1);
    }

    void nameOfFullWidthEndingInAnEmoji()
    {
        typeCode("009");
        const QString name = QString(39, 'A') + QString::fromUtf8("\xF0\x9F\x98\x80");
        typeInto("ADI", name + "B");
        QCOMPARE(s->box("ADI")->text(), name);
        QTest::keyClick(s.get(), Qt::Key_F2);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        QCOMPARE(stored("009").value("ADI").toString(), name);
    }

    // Esc closes the screen; typed changes of a stored company are asked
    // about first, as the client's cards do.
    void escapeCloses_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");       // still open afterwards
        QTest::addColumn<QString>("stored");  // ADI of 001 afterwards
        QTest::newRow("nothing typed") << false << 0 << false << "ADALET HUKUK BÜROSU";
        QTest::newRow("Vazgeç") << true << int(Answer::Cancel) << true << "ADALET HUKUK BÜROSU";
        QTest::newRow("Hayır") << true << int(Answer::No) << false << "ADALET HUKUK BÜROSU";
        QTest::newRow("Evet") << true << int(Answer::Yes) << false << "YENİ AD";
    }
    void escapeCloses()
    {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(bool, open);
        QFETCH(QString, stored);
        typeCode("001");
        if (typed)
            typeInto("ADI", "YENİ AD");
        dialogs().threeWayAnswers.enqueue(Answer(answer));
        QTest::keyClick(s->box("ADI"), Qt::Key_Escape);
        QCOMPARE(dialogs().questions.size(), typed ? 1 : 0);
        QCOMPARE(s->isVisible(), open);
        QCOMPARE(this->stored("001").value("ADI").toString(), stored);
    }

    // Leaving a company with typed changes asks; only "Evet" stores them.
    void leavingAChangedCompanyAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("code"); // the code box afterwards
        QTest::newRow("Vazgeç") << int(Answer::Cancel) << "ADALET HUKUK BÜROSU" << "001";
        QTest::newRow("Hayır") << int(Answer::No) << "ADALET HUKUK BÜROSU" << "A1";
        QTest::newRow("Evet") << int(Answer::Yes) << "BAŞKA AD" << "A1";
    }
    void leavingAChangedCompanyAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, storedName);
        QFETCH(QString, code);
        typeCode("001");
        typeInto("ADI", "BAŞKA AD");
        dialogs().threeWayAnswers.enqueue(Answer(answer));
        const QRect cell = s->grid()->visualRect(s->grid()->model()->index(1, 1)); // A1
        QTest::mouseClick(s->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(dialogs().questions.size(), 1);
        QVERIFY(dialogs().questions.first().text.contains("001 kodlu şirket"));
        QCOMPARE(stored("001").value("ADI").toString(), storedName);
        QCOMPARE(s->Edit1()->text(), code);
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
        // The field by the caption of its box.
        const QString differs = QString("\n\nFarklı alanlar:\nŞirket Adı: ekranda \"%1\", kayıtlı \"ONUN\"")
                                    .arg(deleting ? "ADALET HUKUK BÜROSU" : "BENİM");
        QVERIFY2(asked.first().text.contains(differs), qPrintable(asked.first().text));
        QCOMPARE(stored("001").value("ADI").toString(), storedAfter);
        QCOMPARE(s->Edit1()->text(), code);
        QCOMPARE(s->box("ADI")->text(), name);
    }
};

QTEST_MAIN(tst_Sirketf)
#include "tst_sirketf.moc"
