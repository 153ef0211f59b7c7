// The client's start-up and login window, against the private database.
#include "data/password.h"
#include "data/widgets/datebox.h"
#include "data/widgets/lookupbox.h"
#include "loginfixture.h"
#include "data/changelog.h"
#include "shell/anamenu.h"
#include "shell/girisf.h"
#include "testdb.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace ruvo;

class tst_Girisf : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<TSirketBilgileri> info;
    std::unique_ptr<Tgirisf> g;
    std::unique_ptr<Tanamenu> m;

    // Creates both windows and shows the login; true when start-up finished.
    void open()
    {
        info = std::make_unique<TSirketBilgileri>();
        g = std::make_unique<Tgirisf>(folder->context);
        m = std::make_unique<Tanamenu>(folder->context, *info);
        g->setAnamenu(m.get());
        g->setLockName("ruvo-test-girisf-" + QString::number(QCoreApplication::applicationPid()));
        QSignalSpy started(g.get(), &Tgirisf::started);
        g->show();
        QVERIFY(started.wait(40000));
    }
    void chooseCompany(int index)
    {
        g->firlist->setFocus();
        g->firlist->setCurrentIndex(index);
        QTest::keyClick(g->firlist, Qt::Key_Return); // reloads the users
    }
    FakeDialogs &dialogs() { return folder->dialogs; }

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        QSqlDatabase db = TestDb::create("t_girisf", "setup");
        TestDb::exec(db, "INSERT INTO sirket (SIRKOD, ADI, STOKKODUKONTROL) VALUES "
                         "('001','ADALET HUKUK BÜROSU','3'), ('002','İZMİR ŞUBE',' 0 '), ('003','YENİ FİRMA','KOD')");
        QSqlQuery q(db);
        QVERIFY_SQL(q, prepare("INSERT INTO user (SIRKOD, KODU, ADI, SIFRE, YETKI) VALUES (?,?,?,?,?)"));
        const QList<QStringList> users{{"001", "1", "AHMET YILMAZ", hashPassword("Gizli şifre"), "A"},
                                       {"001", "2", "ŞULE KAYA", "eski1234", "B"}, // plain text, older database
                                       {"002", "1", "ZEYNEP ÖZ", "zeynep", "A"},
                                       {"003", "2", "BOŞ ŞİFRE", "", "A"},
                                       {"003", "1", "DENEME", "x", "A"}};
        for (const QStringList &u : users) {
            for (int i = 0; i < u.size(); ++i)
                q.bindValue(i, u.at(i));
            QVERIFY_SQL(q, exec());
        }
        TestDb::exec(db, "INSERT INTO user (SIRKOD, KODU, ADI) VALUES ('003','3','CEM KARA')"); // SIFRE NULL
    }

    void init()
    {
        folder = std::make_unique<ProgramFolder>("t_girisf");
        folder->context.today = [] { return QDate(2026, 12, 13); };
    }

    void cleanup()
    {
        g.reset();
        m.reset();
        folder.reset();
    }

    void startupFailures_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // part of the message
        QTest::newRow("no settings file") << "file" << "" << "server.mdb";
        QTest::newRow("port with letters") << "serverport" << "33a6" << "33a6";
        QTest::newRow("empty port") << "serverport" << "" << "''";
        QTest::newRow("refused login") << "password" << "yanlış" << "Access denied";
        QTest::newRow("unknown database") << "databasename" << "yok_boyle_db" << "yok_boyle_db";
        QTest::newRow("server unreachable") << "Host_IP" << "127.0.0.1:1" << "127.0.0.1";
    }
    void startupFailures()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        if (field == "file")
            QVERIFY(QFile::remove(serverMdbPath(folder->dir.path())));
        else if (field == "Host_IP") {
            folder->settings.Host_IP = "127.0.0.1";
            folder->settings.serverport = "1"; // nothing listens there
            folder->write();
        } else {
            (field == "serverport" ? folder->settings.serverport
             : field == "password" ? folder->settings.password
                                   : folder->settings.databasename) = value;
            folder->write();
        }
        open();
        QVERIFY(g->startupFailed());
        QCOMPARE(dialogs().messages.size(), 1);
        QVERIFY2(dialogs().messages.first().contains(expected), qPrintable(dialogs().messages.first()));
        QTRY_VERIFY(!g->isVisible());
        QVERIFY(!m->isVisible());
    }

    void startupShowsCompaniesAndToday()
    {
        open();
        QVERIFY(!g->startupFailed());
        QCOMPARE(g->windowTitle(), QString("Ruvo Vavad Giriş"));
        QCOMPARE(g->firlist->count(), 3);
        QCOMPARE(g->firlist->itemText(1), QString("İZMİR ŞUBE"));
        QVERIFY(g->firlist->showsNothing());
        QCOMPARE(g->DBLookupComboBox1->count(), 0); // no company chosen yet
        QCOMPARE(g->Tar->date(), QDate(2026, 12, 13));
        QVERIFY(!g->statusPanels[1]->text().isEmpty());
        QVERIFY(dialogs().messages.isEmpty());
    }

    void login_data()
    {
        QTest::addColumn<int>("company"); // -1: none chosen
        QTest::addColumn<int>("user");    // -1: none chosen
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("viaButton");
        QTest::addColumn<QString>("message"); // empty: logged in
        QTest::addColumn<QString>("loggedInAs");

        QTest::newRow("button, no company") << -1 << -1 << "" << true << "Firma Seçmediniz" << "";
        QTest::newRow("button, no user") << 0 << -1 << "Gizli şifre" << true << "Kullanıcı Seçmediniz" << "";
        QTest::newRow("hashed password") << 0 << 0 << "Gizli şifre" << true << "" << "AHMET YILMAZ";
        QTest::newRow("wrong password") << 0 << 0 << "gizli" << true
                                        << "Yanlış Şifre Girdiniz Lütfen  Tekrar Deneyiniz..!" << "";
        QTest::newRow("case differs") << 0 << 0 << "GİZLİ ŞİFRE" << true
                                      << "Yanlış Şifre Girdiniz Lütfen  Tekrar Deneyiniz..!" << "";
        QTest::newRow("plain-text password") << 0 << 1 << "eski1234" << true << "" << "ŞULE KAYA";
        QTest::newRow("plain-text, case differs") << 0 << 1 << "ESKI1234" << true
                                                  << "Yanlış Şifre Girdiniz Lütfen  Tekrar Deneyiniz..!" << "";
        QTest::newRow("empty stored password") << 2 << 1 << "" << true << "şifresi tanımlanmamış" << "";
        QTest::newRow("NULL stored password") << 2 << 2 << "" << true << "şifresi tanımlanmamış" << "";
        QTest::newRow("enter, first user current") << 0 << -1 << "Gizli şifre" << false << "" << "AHMET YILMAZ";
        QTest::newRow("enter, empty user list") << -1 << -1 << "" << false << "Firma Seçmediniz" << "";
        QTest::newRow("days not a number") << 2 << 0 << "x" << true << "'KOD'" << "";
    }
    void login()
    {
        QFETCH(int, company);
        QFETCH(int, user);
        QFETCH(QString, password);
        QFETCH(bool, viaButton);
        QFETCH(QString, message);
        QFETCH(QString, loggedInAs);

        open();
        QVERIFY(QTest::qWaitForWindowActive(g.get()));
        if (company >= 0)
            chooseCompany(company);
        if (user >= 0)
            g->DBLookupComboBox1->setCurrentIndex(user);
        g->Edit3->setFocus();
        g->Edit3->insert(password); // typed text (keyClicks takes Latin-1 only)
        // The password check shows the busy cursor while the window goes on
        // painting: a timer of this thread sees it.
        bool busySeen = false;
        QTimer sampler;
        sampler.setInterval(0);
        connect(&sampler, &QTimer::timeout, this, [&busySeen] {
            if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
                busySeen = true;
        });
        sampler.start();
        if (viaButton)
            QTest::mouseClick(g->dxButton7, Qt::LeftButton);
        else
            QTest::keyClick(g->Edit3, Qt::Key_Return);
        sampler.stop();
        QCOMPARE(busySeen, !message.contains("Seçmediniz"));
        QVERIFY(!QApplication::overrideCursor());

        if (message.isEmpty()) {
            QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('|')));
            QVERIFY(m->isVisible());
            QCOMPARE(m->statusPanel(2), "Kullanıcı: " + loggedInAs);
            QCOMPARE(m->windowTitle(),
                     g->firlist->currentText() + QString(52, ' ') + "Korvel Yazılım  Ruvo Vavad");
            QCOMPARE(info->KullaniciAdi, loggedInAs);
            // Changes from now on are recorded as this login's.
            const changelog::Writer w = changelog::writer(folder->context.connection);
            QCOMPARE(w.company + "/" + w.user + "/" + w.program, info->SIRKOD + "/" + info->KullaniciKodu + "/kadrion");
        } else {
            QCOMPARE(dialogs().messages.size(), 1);
            QVERIFY2(dialogs().messages.first().contains(message), qPrintable(dialogs().messages.first()));
            QVERIFY(!m->isVisible());
            QCOMPARE(g->Edit3->text(), password); // the typed text stays
            if (message.startsWith("Yanlış Şifre")) {
                // ... selected, so that the next try is not appended to it
                QCOMPARE(g->Edit3->selectedText(), password);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->Edit3));
            }
        }
    }

    void earlyWarningDaysAndReconnect()
    {
        open();
        QVERIFY(QTest::qWaitForWindowActive(g.get()));
        chooseCompany(1); // " 0 "
        g->DBLookupComboBox1->setCurrentIndex(0);
        g->Edit3->setFocus();
        g->Edit3->insert("zeynep");
        QTest::mouseClick(g->dxButton7, Qt::LeftButton);
        QVERIFY(m->isVisible());
        QCOMPARE(info->ErkenUyariGun, 0.0);
        QCOMPARE(info->SIRKOD, QString("002"));
        // The main window reconnects when shown, which closes the login's lists.
        QTRY_COMPARE(g->firlist->count(), 0);
        QVERIFY(m->KORVEL().isOpen());
        QVERIFY(g->isVisible()); // the login window stays behind it
    }

    void keyboardRules()
    {
        open();
        QVERIFY(QTest::qWaitForWindowActive(g.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->Tar));

        // A letter in the date box moves on without being typed.
        QTest::keyClick(g->Tar, Qt::Key_A);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->firlist));
        QCOMPARE(g->Tar->date(), QDate(2026, 12, 13));

        // Enter in the company box: a message when empty, the users when chosen.
        QTest::keyClick(g->firlist, Qt::Key_Return);
        QCOMPARE(dialogs().messages.value(0), QString("Lütfen Firma  Seçimi Yapınız"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->firlist));
        g->firlist->setCurrentIndex(0);
        QTest::keyClick(g->firlist, Qt::Key_Return);
        QCOMPARE(g->DBLookupComboBox1->count(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->firlist));

        // Enter in the user box: a message when empty, the password box when chosen.
        g->DBLookupComboBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(g->DBLookupComboBox1, Qt::Key_Return);
        QCOMPARE(dialogs().messages.value(1), QString("Lütfen Kullanıcı  Seçimi Yapınız"));
        g->DBLookupComboBox1->setCurrentIndex(1);
        QTest::keyClick(g->DBLookupComboBox1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->Edit3));

        // F3 clears a choice.
        g->firlist->setFocus();
        QTest::keyClick(g->firlist, Qt::Key_F3);
        QVERIFY(g->firlist->showsNothing());

        // With the date emptied, entering a list sends the focus back to the date.
        g->Tar->clearDate();
        g->Tar->setFocus();
        QTest::keyClick(g->Tar, Qt::Key_Return);
        QCOMPARE(dialogs().messages.value(2), QString("Günün Tarihini  Boş Geçemezsiniz"));
        g->Edit3->setFocus(Qt::TabFocusReason);
        QCOMPARE(dialogs().messages.value(3), QString("Tarih Girmelisiniz"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->Tar));
    }

    void tabAndArrowKeys()
    {
        open();
        QVERIFY(QTest::qWaitForWindowActive(g.get()));
        QTest::keyClick(g->Tar, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->firlist));
        // Leaving the company box empty is not allowed: the focus comes back.
        QTest::keyClick(g->firlist, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->firlist));
        QTest::keyClick(g->firlist, Qt::Key_Down);
        QCOMPARE(g->firlist->currentText(), QString("ADALET HUKUK BÜROSU"));
        QTest::keyClick(g->firlist, Qt::Key_Tab); // leaving reloads the users
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->DBLookupComboBox1));
        QCOMPARE(g->DBLookupComboBox1->count(), 2);
        QTest::keyClick(g->DBLookupComboBox1, Qt::Key_Down);
        QCOMPARE(g->DBLookupComboBox1->currentText(), QString("AHMET YILMAZ"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->Edit3));
        g->Edit3->insert("Gizli şifre");
        QTest::keyClick(g->Edit3, Qt::Key_Return);
        QVERIFY(m->isVisible());
        QVERIFY(dialogs().messages.isEmpty());
    }

    void userChosenWithoutCompany()
    {
        open();
        QVERIFY(QTest::qWaitForWindowActive(g.get()));
        chooseCompany(0);
        QTest::keyClick(g->firlist, Qt::Key_F3);
        emit g->DBLookupComboBox1->chosen(0);
        QCOMPARE(dialogs().messages.value(0), QString(" Firmayı  Boş Geçtiniz Lütfen Firma Seçiniz"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->firlist));
    }

    // Picking another company in the open list, by mouse or by keyboard,
    // reads that company's users; the previous company's user and password
    // then log in nowhere.
    void companyPickedFromTheOpenList_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("mouse") << true;
        QTest::newRow("keyboard in the list") << false;
    }
    void companyPickedFromTheOpenList()
    {
        QFETCH(bool, mouse);
        open();
        QVERIFY(QTest::qWaitForWindowActive(g.get()));
        chooseCompany(0);
        g->DBLookupComboBox1->setCurrentIndex(1); // ŞULE KAYA of 001

        g->firlist->setFocus();
        g->firlist->showPopup();
        QAbstractItemView *list = g->firlist->view();
        QTRY_VERIFY(list->isVisible());
        if (mouse) {
            QTest::qWait(QApplication::doubleClickInterval() + 50); // a release right after opening is ignored
            const QRect item = list->visualRect(list->model()->index(1, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        } else {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        }
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(g->firlist->currentText(), QString("İZMİR ŞUBE"));
        QCOMPARE(g->DBLookupComboBox1->count(), 1);
        QCOMPARE(g->DBLookupComboBox1->itemText(0), QString("ZEYNEP ÖZ"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g->DBLookupComboBox1));

        g->Edit3->setFocus();
        g->Edit3->insert("eski1234");
        QTest::keyClick(g->Edit3, Qt::Key_Return);
        QCOMPARE(dialogs().messages, QStringList{"Yanlış Şifre Girdiniz Lütfen  Tekrar Deneyiniz..!"});
        QVERIFY(!m->isVisible());
    }

    // The login check refuses a user of another company whatever a screen
    // hands it, also with that user's right password.
    void loginCheck_data()
    {
        QTest::addColumn<QString>("companyCode");
        QTest::addColumn<QString>("userCompany");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // part of the message; empty: allowed
        QTest::newRow("own company") << "001" << "001" << "eski1234" << "";
        QTest::newRow("own company, wrong password") << "001" << "001" << "eski" << "Yanlış Şifre";
        QTest::newRow("other company, right password") << "002" << "001" << "eski1234" << "kullanıcısı değil";
        QTest::newRow("no company") << "" << "001" << "eski1234" << "kullanıcısı değil";
        QTest::newRow("user without company") << "001" << "" << "eski1234" << "kullanıcısı değil";
        QTest::newRow("code as the server compares it") << "001" << "001 " << "eski1234" << "";
    }
    void loginCheck()
    {
        QFETCH(QString, companyCode);
        QFETCH(QString, userCompany);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        const CompanyRow company{companyCode, "İZMİR ŞUBE", "3"};
        UserRow user{"2", "ŞULE KAYA", "eski1234", "B", userCompany};
        const Status s = checkLogin(company, user, typed);
        QCOMPARE(s.ok(), refusal.isEmpty());
        QVERIFY2(s.message().contains(refusal), qPrintable(s.message()));
    }

    // The login checks the company and the user as stored when "Giriş" is
    // pressed, not as the lists read them when the window opened.
    void checkedAgainstTheStoredRows_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal"); // empty: logged in
        QTest::newRow("nothing changed") << "" << "";
        QTest::newRow("company deleted") << "DELETE FROM sirket WHERE SIRKOD='004'" << "firması artık kayıtlı değil";
        QTest::newRow("user deleted") << "DELETE FROM user WHERE SIRKOD='004'" << "kullanıcısı artık kayıtlı değil";
        QTest::newRow("password emptied") << "UPDATE user SET SIFRE='' WHERE SIRKOD='004'" << "şifresi tanımlanmamış";
    }
    void checkedAgainstTheStoredRows()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        QSqlDatabase db = QSqlDatabase::database("setup");
        TestDb::exec(db, "INSERT INTO sirket (SIRKOD, ADI, STOKKODUKONTROL) VALUES ('004','KAPANAN ŞUBE','2')");
        QSqlQuery q(db);
        QVERIFY_SQL(q, prepare("INSERT INTO user (SIRKOD, KODU, ADI, SIFRE) VALUES ('004','1','EMRE',?)"));
        q.addBindValue(hashPassword("emre1"));
        QVERIFY_SQL(q, exec());
        open();
        QVERIFY(QTest::qWaitForWindowActive(g.get()));
        chooseCompany(3);
        QCOMPARE(g->firlist->currentText(), QString("KAPANAN ŞUBE"));
        g->DBLookupComboBox1->setCurrentIndex(0);
        g->Edit3->setFocus();
        g->Edit3->insert("emre1");
        if (!meanwhile.isEmpty())
            TestDb::exec(db, meanwhile);
        QTest::mouseClick(g->dxButton7, Qt::LeftButton);
        TestDb::exec(db, "DELETE FROM user WHERE SIRKOD='004'");
        TestDb::exec(db, "DELETE FROM sirket WHERE SIRKOD='004'");
        if (refusal.isEmpty()) {
            QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('|')));
            QVERIFY(m->isVisible());
            QCOMPARE(info->SIRKOD, QString("004"));
        } else {
            QCOMPARE(dialogs().messages.size(), 1);
            QVERIFY2(dialogs().messages.first().contains(refusal), qPrintable(dialogs().messages.first()));
            QVERIFY(!m->isVisible());
        }
    }

    void escapeClosesTheLoginWindow()
    {
        open();
        QSignalSpy closed(g.get(), &Tgirisf::closed);
        QTest::keyClick(g.get(), Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!g->isVisible());
    }

    void passwords_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        const QString hash = hashPassword("Çok gizli 123");
        QTest::newRow("hash, same") << hash << "Çok gizli 123" << true;
        QTest::newRow("hash, other case") << hash << "çok gizli 123" << false;
        QTest::newRow("hash, longer") << hash << "Çok gizli 1234" << false;
        QTest::newRow("hash, empty typed") << hash << "" << false;
        QTest::newRow("plain, same") << "abc" << "abc" << true;
        QTest::newRow("plain, other case") << "abc" << "ABC" << false;
        QTest::newRow("plain empty, empty typed") << "" << "" << false;
        QTest::newRow("plain empty, typed") << "" << "a" << false;
        QTest::newRow("hash of empty") << hashPassword("") << "" << true;
    }
    void passwords()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(verifyPassword(typed, stored), accepted);
    }
    void hashesDiffer()
    {
        const QString a = hashPassword("aynı"), b = hashPassword("aynı");
        QVERIFY(isPasswordHash(a));
        QVERIFY(a != b); // salted
        QVERIFY(a.size() <= 255);
    }
};

QTEST_MAIN(tst_Girisf)
#include "tst_girisf.moc"
