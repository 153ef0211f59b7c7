// The user screen and the password screen on the shared user set, against
// the private database.
#include "admin/bound.h"
#include "admin/dataset.h"
#include "admin/kaynak.h"
#include "admin/kullanicif.h"
#include "admin/sifref.h"
#include "data/companies.h"
#include "data/password.h"
#include "loginfixture.h"
#include "testdb.h"
#include "typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace ruvo;

// Drives the Tkullanicif user screen and the Tsifref password screen with simulated keys, clicks
// and combo choices, then checks both the widgets and the rows written to a test database. Before
// every test function and data row, init() empties the sirket and user tables and refills them
// with two companies and three users, one of them with a plain-text password. It then builds a
// fresh ProgramFolder and TKaynak; the folder's FakeDialogs records each message and question and
// replays answers queued in advance. The helpers read rows through the separate db connection, so
// assertions see what a screen stored rather than what it shows. cleanup() destroys screens before
// the source and folder they were built from.
class tst_Kullanicif : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> folder;
    // Every screen opened in a test is built on this one source, so the tests with two screens
    // check that screens sharing it still keep separate rows.
    std::unique_ptr<TKaynak> kaynak;
    // Replaced by openUsers(), which destroys any screen it held before.
    std::unique_ptr<Tkullanicif> k;
    // Set only by the password-screen tests; stays null elsewhere, so resetting it in cleanup()
    // does nothing there.
    std::unique_ptr<Tsifref> p;
    // The test's own connection, used to seed rows and to read them back without going through any
    // screen.
    QSqlDatabase db;

    // Valid only between init() and cleanup(), since the folder and its dialogs are recreated for
    // each test; so each test starts with empty messages and questions.
    FakeDialogs &dialogs() { return folder->dialogs; }

    // SIRKOD/KODU=ADI of every stored user, in key order.
    QStringList users()
    {
        // Ordering by SIRKOD then KODU keeps whole-list comparisons stable, e.g. "001/1=AHMET
        // YILMAZ" comes before "002/1=ŞULE KAYA".
        QSqlQuery q("select SIRKOD, KODU, ADI from user order by SIRKOD, KODU", db);
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + "/" + q.value(1).toString() + "=" + q.value(2).toString();
        return out;
    }
    // Returns the raw SIFRE text for one key, hash or plain, or the literal "(yok)" when no row
    // matches, so a missing user shows as that text in a failed comparison.
    QString storedPassword(const QString &sirkod, const QString &kodu)
    {
        QSqlQuery q(db);
        q.prepare("select SIFRE from user where SIRKOD=? and KODU=?");
        q.addBindValue(sirkod);
        q.addBindValue(kodu);
        q.exec();
        return q.next() ? q.value(0).toString() : QString("(yok)");
    }
    void openUsers()
    {
        // Built on the shared context and source, the same way the second screens in the
        // multi-screen tests are built.
        k = std::make_unique<Tkullanicif>(folder->context, *kaynak);
        k->show();
        // Waiting for activation matters because the focus checks depend on this window being the
        // active one, as do the key clicks sent to it.
        QVERIFY(QTest::qWaitForWindowActive(k.get()));
    }
    void chooseCompany(Tkullanicif *screen, const QString &sirkod)
    {
        // The combo's item data holds SIRKOD, so findData maps e.g. "002" to its row; an unknown
        // code gives -1, which clears the selection.
        const int i = screen->company()->findData(sirkod);
        screen->company()->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which Qt emits only for user picks, so it
        // is emitted by hand to run the screen's handler as a real choice would.
        emit screen->company()->activated(i);
    }
    void chooseCompany(const QString &sirkod) { chooseCompany(k.get(), sirkod); }
    // A click on the user's row in the screen's list.
    void clickUser(Tkullanicif *screen, const QString &sirkod, const QString &kodu)
    {
        QAbstractItemModel *m = screen->grid()->model();
        // Columns 0 and 1 are matched as SIRKOD and KODU text; the first matching row is clicked.
        for (int row = 0; row < m->rowCount(); ++row)
            if (m->index(row, 0).data().toString() == sirkod && m->index(row, 1).data().toString() == kodu) {
                // visualRect is in viewport coordinates, which is why the click goes to the
                // viewport rather than to the view itself.
                const QRect cell = screen->grid()->visualRect(m->index(row, 2));
                QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, cell.center());
                return;
            }
        QFAIL("no such row in the list");
    }
    // Codes go in through Typing::confirm. The saveRefusals data treats such a code as confirmed,
    // while type() only enters text and the tests press Return themselves when they want a box
    // confirmed.
    void typeCode(QLineEdit *box, const QString &code) { Typing::confirm(box, code); }
    void type(QLineEdit *box, const QString &text) { Typing::type(box, text); }

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        // The name "t_kullanicif" recurs in init() and in changePassword's client connection.
        db = TestDb::create("t_kullanicif", "setup");
    }

    // Runs before each test and each data row, so every row starts from the same two companies and
    // three users.
    void init()
    {
        TestDb::exec(db, "DELETE FROM sirket");
        TestDb::exec(db, "DELETE FROM user");
        // The '3' given to company 001 reappears as the third company field passed to checkLogin
        // in typedPasswordIsAlwaysHashed.
        TestDb::exec(db, "INSERT INTO sirket (SIRKOD, ADI, STOKKODUKONTROL) VALUES ('001','ADALET HUKUK','3'), "
                         "('002','İZMİR ŞUBE','0')");
        QSqlQuery q(db);
        // One prepared statement is reused; bindValue by position overwrites the previous row's
        // values before each exec.
        QVERIFY_SQL(q, prepare("INSERT INTO user (SIRKOD, KODU, ADI, SIFRE, YETKI) VALUES (?,?,?,?,?)"));
        // 001/1 and 002/1 hold hashes while 001/2 holds plain text, so the edit, move and password
        // tests cover both stored forms.
        const QList<QStringList> rows{{"001", "1", "AHMET YILMAZ", hashPassword("Gizli1"), "A"},
                                      {"001", "2", "MEHMET ÖZ", "eski123", "K"}, // plain text, older database
                                      {"002", "1", "ŞULE KAYA", hashPassword("sule"), "A"}};
        for (const QStringList &r : rows) {
            for (int i = 0; i < r.size(); ++i)
                q.bindValue(i, r.at(i));
            QVERIFY_SQL(q, exec());
        }
        // Created after the seed, so each test gets a new dialogs log and new queued answers.
        folder = std::make_unique<ProgramFolder>("t_kullanicif", TKaynak::connectionName());
        kaynak = std::make_unique<TKaynak>();
        QVERIFY(kaynak->connectAndOpen(folder->settings));
    }

    // Screens go first, password screen then user screen, because each was constructed from
    // folder->context and *kaynak; the source then goes before the folder whose settings opened
    // it.
    void cleanup()
    {
        p.reset();
        k.reset();
        kaynak.reset();
        folder.reset();
    }

    void createUser()
    {
        openUsers();
        QCOMPARE(k->windowTitle(), QString("Kullanıcı Tanımı"));
        QVERIFY(k->company()->hasFocus());
        QCOMPARE(k->company()->count(), 2);
        // Only the screen's activated handler is run here; Return then moves the cursor on to the
        // code box.
        chooseCompany("002");
        QTest::keyClick(k->company(), Qt::Key_Return);
        QVERIFY(k->Edit1()->hasFocus());
        // No user 002/7 exists, so the confirmed code starts a new row and the cursor moves to the
        // name box.
        typeCode(k->Edit1(), "7");
        QVERIFY(k->nameBox()->hasFocus());
        // Enter and then leaving the box is one confirmation: one lookup, and
        // the name typed next lands on the new user.
        QTest::keyClick(k->Edit1(), Qt::Key_Tab);
        QCOMPARE(k->lookups(), 1);
        type(k->nameBox(), "AYŞE DEMİR");
        QTest::keyClick(k->nameBox(), Qt::Key_Return);
        QVERIFY(k->passwordBox()->hasFocus());
        // The password box hides its text until showPassword is clicked, which switches it to
        // Normal echo.
        type(k->passwordBox(), "Yeni şifre 1");
        QCOMPARE(k->passwordBox()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(k->showPassword(), Qt::LeftButton);
        QCOMPARE(k->passwordBox()->echoMode(), QLineEdit::Normal);
        // The authority letter is only typed, not confirmed; F2 must still pick it up.
        type(k->yetkiBox(), "B");
        QCOMPARE(users().size(), 3); // stored by "Kaydet" only
        // F2 saves, here with no message, since company, confirmed code, name and password are all
        // present.
        QTest::keyClick(k.get(), Qt::Key_F2);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        QCOMPARE(users(), QStringList({"001/1=AHMET YILMAZ", "001/2=MEHMET ÖZ", "002/1=ŞULE KAYA", "002/7=AYŞE DEMİR"}));
        const QString hash = storedPassword("002", "7");
        // The typed text is not stored as such: the column holds a hash that verifies against it.
        QVERIFY(isPasswordHash(hash));
        QVERIFY(verifyPassword("Yeni şifre 1", hash));
        // A new row gets "EVET" in cari and kasa, while alisiade stays NULL.
        QSqlQuery q("select YETKI, cari, kasa, alisiade from user where SIRKOD='002' and KODU='7'", db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("B"));
        QCOMPARE(q.value(1).toString(), QString("EVET"));
        QCOMPARE(q.value(2).toString(), QString("EVET"));
        QVERIFY(q.value(3).isNull());
        // Back on a new row: no company, empty boxes, cursor in the code box.
        QCOMPARE(k->company()->currentIndex(), -1);
        QVERIFY(k->Edit1()->text().isEmpty() && k->nameBox()->text().isEmpty());
        QVERIFY(k->passwordBox()->text().isEmpty());
        QVERIFY(k->Edit1()->hasFocus());
    }

    void existingUserIsEditedWithoutShowingItsPassword()
    {
        openUsers();
        chooseCompany("001");
        // Confirming an existing code fills the name and authority from the stored row but leaves
        // the password box empty.
        typeCode(k->Edit1(), "1");
        QCOMPARE(k->nameBox()->text(), QString("AHMET YILMAZ"));
        QCOMPARE(k->yetkiBox()->text(), QString("A"));
        QVERIFY(k->passwordBox()->text().isEmpty());
        // Showing the password reveals nothing, since the stored value is never loaded into the
        // box.
        QTest::mouseClick(k->showPassword(), Qt::LeftButton);
        QVERIFY(k->passwordBox()->text().isEmpty());
        const QString before = storedPassword("001", "1");
        type(k->nameBox(), "AHMET YILMAZER");
        QTest::mouseClick(k->saveButton(), Qt::LeftButton);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        QVERIFY(users().contains("001/1=AHMET YILMAZER"));
        QCOMPARE(storedPassword("001", "1"), before); // no password typed: kept
        // A typed password replaces the hash.
        chooseCompany("001");
        typeCode(k->Edit1(), "1");
        type(k->passwordBox(), "Başka2");
        QTest::keyClick(k.get(), Qt::Key_F2);
        QVERIFY(verifyPassword("Başka2", storedPassword("001", "1")));
        QVERIFY(!verifyPassword("Gizli1", storedPassword("001", "1")));
    }

    // Each row is one refused save. An empty value means that step is skipped, and focus is the
    // objectName of the widget that should hold the cursor after the refusal.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("code");     // confirmed with Enter
        QTest::addColumn<QString>("retyped");  // typed over it afterwards, not confirmed
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no company") << "" << "" << "" << "" << "" << "Şirket seçimi yapınız" << "DBLookupComboBox1";
        // "5" is confirmed, then "6" is typed over it without confirming, so the screen's row and
        // its code box disagree.
        QTest::newRow("code changed") << "001" << "5" << "6" << "X" << "p" << "Kullanıcı Kodu değiştirilmiş! Lütfen işlemi onaylayıp tekrar deneyiniz." << "Edit1";
        // Here nothing was ever confirmed: "8" is only typed, and that still counts as a changed
        // code.
        QTest::newRow("code typed, never confirmed") << "001" << "" << "8" << "" << "" << "Kullanıcı Kodu değiştirilmiş! Lütfen işlemi onaylayıp tekrar deneyiniz." << "Edit1";
        QTest::newRow("no name") << "001" << "5" << "" << "" << "p" << "Kullanıcı adını giriniz!" << "DBEdit1";
        QTest::newRow("no password") << "001" << "5" << "" << "YENİ" << "" << "Kullanıcı şifresini giriniz!" << "DBEdit2";
    }
    void saveRefusals()
    {
        QFETCH(QString, company);
        QFETCH(QString, code);
        QFETCH(QString, retyped);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        openUsers();
        if (!company.isEmpty())
            chooseCompany(company);
        if (!code.isEmpty())
            typeCode(k->Edit1(), code);
        if (!name.isEmpty())
            type(k->nameBox(), name);
        if (!password.isEmpty())
            type(k->passwordBox(), password);
        // Retyping comes last so the code box holds unconfirmed text at the moment F2 is pressed.
        if (!retyped.isEmpty()) {
            k->Edit1()->setFocus();
            // Selecting all makes the typed text replace the code, e.g. "5" becomes "6" rather
            // than "56".
            k->Edit1()->selectAll();
            QTest::keyClicks(k->Edit1(), retyped);
        }
        QTest::keyClick(k.get(), Qt::Key_F2);
        // Exactly one message per refusal; a second message or a save would fail here or on the
        // row count below.
        QCOMPARE(dialogs().messages, QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(users().size(), 3);
    }

    // A name as long as its column ending in an emoji: the box counts
    // characters as the server does, so the emoji is stored whole. Esc
    // then closes the screen.
    void nameOfFullWidthEndingInAnEmoji()
    {
        openUsers();
        chooseCompany("001");
        typeCode(k->Edit1(), "5");
        // 39 'A's plus the emoji fill the column, so the extra "B" below must be cut by the box
        // without splitting the emoji.
        const QString name = QString(39, 'A') + QString::fromUtf8("\xF0\x9F\x98\x80");
        type(k->nameBox(), name + "B"); // one character too many
        QCOMPARE(k->nameBox()->text(), name);
        type(k->passwordBox(), "p");
        QTest::keyClick(k.get(), Qt::Key_F2);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        QVERIFY(users().contains("001/5=" + name));
        // Only the start of the note is fixed; the text after the comma is not checked.
        QVERIFY2(k->note()->text().startsWith("001 kodlu şirketin 5 kodlu kullanıcısı kaydedildi, "),
                 qPrintable(k->note()->text()));
        // Esc in the code box closes the whole screen once the save is done.
        QTest::keyClick(k->Edit1(), Qt::Key_Escape);
        QVERIFY(!k->isVisible());
    }

    void codeMustBeAWholeNumber_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // Zero has its own message; every other bad code gets the range message.
        QTest::newRow("zero") << "0" << "Kullanıcı Kodu Sıfır yada boş olamaz !";
        QTest::newRow("letters") << "AB" << "Kullanıcı Kodu 1 ile 32767 arasında bir tam sayı olmalıdır !";
        // "07" is refused although its value 7 lies in range, so the written form counts, not only
        // the number.
        QTest::newRow("leading zero") << "07" << "Kullanıcı Kodu 1 ile 32767 arasında bir tam sayı olmalıdır !";
        // 32767 is the largest signed 16-bit value; 40000 lies above it.
        QTest::newRow("too big") << "40000" << "Kullanıcı Kodu 1 ile 32767 arasında bir tam sayı olmalıdır !";
        QTest::newRow("negative") << "-3" << "Kullanıcı Kodu 1 ile 32767 arasında bir tam sayı olmalıdır !";
    }
    void codeMustBeAWholeNumber()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        openUsers();
        chooseCompany("001");
        typeCode(k->Edit1(), code);
        // The refusal comes at confirmation time, with one message for the confirmed code.
        QCOMPARE(dialogs().messages, QStringList{message});
        QVERIFY(k->Edit1()->hasFocus());
        // No lookup was made: the code is refused before the database is asked.
        QCOMPARE(k->lookups(), 0);
        QTest::keyClick(k.get(), Qt::Key_F2);
        QCOMPARE(users().size(), 3);
    }

    void moveUserToAnotherCompany()
    {
        openUsers();
        chooseCompany("001");
        typeCode(k->Edit1(), "2");
        QCOMPARE(k->nameBox()->text(), QString("MEHMET ÖZ"));
        // Choosing 002 while 001/2 is shown changes the company of the shown row, not the row
        // being edited.
        chooseCompany("002");
        QTest::keyClick(k.get(), Qt::Key_F2);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        // The move rewrites the key: 001/2 is gone and 002/2 holds the same name.
        QCOMPARE(users(), QStringList({"001/1=AHMET YILMAZ", "002/1=ŞULE KAYA", "002/2=MEHMET ÖZ"}));
        // Its plain password from the older database was stored as a hash on the way.
        QVERIFY(verifyPassword("eski123", storedPassword("002", "2")));
        QVERIFY(isPasswordHash(storedPassword("002", "2")));
    }

    void deleteUser_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("No") << false << 3;
        QTest::newRow("Yes") << true << 2;
    }
    // The user is picked by a click in the list rather than by typing, and the click must load
    // both code and company.
    void deleteUser()
    {
        QFETCH(bool, answer);
        QFETCH(int, left);
        openUsers();
        // The row chosen in the list by mouse.
        const int row = 1; // 001/2
        // Column 2 of row 1 is clicked, the same column clickUser uses.
        const QRect cell = k->grid()->visualRect(k->grid()->model()->index(row, 2));
        QTest::mouseClick(k->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(k->Edit1()->text(), QString("2"));
        QCOMPARE(k->company()->currentText(), QString("ADALET HUKUK"));
        // The answer is queued before F3 because the fake dialog takes it when the question is
        // asked.
        dialogs().answers.enqueue(answer);
        QTest::keyClick(k.get(), Qt::Key_F3);
        QCOMPARE(dialogs().questions.size(), 1);
        QCOMPARE(dialogs().questions.first().title, QString("Dikkat"));
        QCOMPARE(dialogs().questions.first().text,
                 QString("Kaydı Silmek İstiyormusunuz  ? \n\nSilinecek kayıt: 001 kodlu şirketin 2 kodlu kullanıcısı"));
        // The question defaults to No, so a plain Enter on it would keep the row.
        QCOMPARE(dialogs().questions.first().defaultAnswer, Answer::No);
        QCOMPARE(users().size(), left);
        QCOMPARE(users().contains("001/2=MEHMET ÖZ"), !answer);
    }

    // Two user screens: each keeps its own row. Closing one drops only the
    // new row it made; the other goes on with its own new user and values.
    // "Sil" after a code was typed over the user shown deletes nothing:
    // the code typed is not the row on screen.
    void deleteRefusesAnUnconfirmedCode()
    {
        openUsers();
        chooseCompany("001");
        typeCode(k->Edit1(), "2");
        // "1" replaces the confirmed "2" without confirmation, so the box names 001/1 while the
        // row shown is 001/2.
        k->Edit1()->setFocus();
        k->Edit1()->selectAll();
        QTest::keyClicks(k->Edit1(), "1");
        // A Yes is queued so that, if the question were asked, a deletion would follow; the empty
        // questions list shows it was never asked.
        dialogs().answers.enqueue(true);
        QTest::keyClick(k.get(), Qt::Key_F3);
        QVERIFY(dialogs().questions.isEmpty());
        QCOMPARE(dialogs().messages,
                 QStringList{"Kullanıcı Kodu değiştirilmiş! Lütfen işlemi onaylayıp tekrar deneyiniz."});
        // Neither 001/1 nor 001/2 was deleted.
        QCOMPARE(users().size(), 3);
    }

    void twoUserScreensKeepTheirOwnRows()
    {
        openUsers();
        // Both screens share the context and source, so any mixing of their rows would show up
        // here.
        auto second = std::make_unique<Tkullanicif>(folder->context, *kaynak);
        second->show();
        QVERIFY(QTest::qWaitForWindowActive(second.get()));
        chooseCompany(second.get(), "002");
        typeCode(second->Edit1(), "7");
        type(second->nameBox(), "YENİ KİŞİ");
        // The first screen is made active again before typing into it, since its focus handling
        // depends on that.
        k->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(k.get()));
        chooseCompany("001");
        typeCode(k->Edit1(), "1");
        QCOMPARE(k->nameBox()->text(), QString("AHMET YILMAZ"));
        QCOMPARE(second->nameBox()->text(), QString("YENİ KİŞİ")); // not the other screen's row
        // A code with no stored user gives this screen a new row that is never saved.
        typeCode(k->Edit1(), "9"); // a new row of its own, never saved
        // close() only hides the screen; the unique_ptr keeps it until cleanup().
        k->close();
        QCOMPARE(second->Edit1()->text(), QString("7"));
        QCOMPARE(second->nameBox()->text(), QString("YENİ KİŞİ"));
        QCOMPARE(second->company()->currentData().toString(), QString("002"));
        const QString ahmet = storedPassword("001", "1");
        type(second->passwordBox(), "Yedi7");
        // Saving the second screen stores only its own new user.
        QTest::mouseClick(second->saveButton(), Qt::LeftButton);
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        QCOMPARE(users(), QStringList({"001/1=AHMET YILMAZ", "001/2=MEHMET ÖZ", "002/1=ŞULE KAYA", "002/7=YENİ KİŞİ"}));
        QVERIFY(verifyPassword("Yedi7", storedPassword("002", "7")));
        QCOMPARE(storedPassword("001", "1"), ahmet);
        // The new password went to 002/7, not to the other user of company 002.
        QVERIFY(!verifyPassword("Yedi7", storedPassword("002", "1")));
    }

    // Choosing another company is a typed change like any other: leaving
    // the user asks, and only "Evet" stores the move.
    void moveIsStoredOnlyWhenAnswered_data()
    {
        // Kept as int and turned back into Answer when queued.
        QTest::addColumn<int>("answer"); // Answer
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("stored");
        const QStringList before{"001/1=AHMET YILMAZ", "001/2=MEHMET ÖZ", "002/1=ŞULE KAYA"};
        // Cancel keeps the screen on 001/2; No and Yes both move on to the clicked 001/1, and only
        // Yes writes the move to the database.
        QTest::newRow("Vazgeç") << int(Answer::Cancel) << "MEHMET ÖZ" << before;
        QTest::newRow("Hayır") << int(Answer::No) << "AHMET YILMAZ" << before;
        QTest::newRow("Evet") << int(Answer::Yes) << "AHMET YILMAZ"
                              << QStringList({"001/1=AHMET YILMAZ", "002/1=ŞULE KAYA", "002/2=MEHMET ÖZ"});
    }
    void moveIsStoredOnlyWhenAnswered()
    {
        QFETCH(int, answer);
        QFETCH(QString, shown);
        QFETCH(QStringList, stored);
        openUsers();
        auto other = std::make_unique<Tkullanicif>(folder->context, *kaynak);
        other->show();
        // Showing the other screen can take activation, so this one is made active again before it
        // is used.
        k->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(k.get()));
        chooseCompany("001");
        typeCode(k->Edit1(), "2");
        // The company change is left pending, like a typed change.
        chooseCompany("002");
        dialogs().threeWayAnswers.enqueue(Answer(answer));
        // Clicking another user while a change is pending asks a three-way question naming the row
        // being left.
        clickUser(k.get(), "001", "1");
        QCOMPARE(dialogs().questions.size(), 1);
        QVERIFY(dialogs().questions.first().withCancel);
        QVERIFY2(dialogs().questions.first().text.contains("001 kodlu şirketin 2 kodlu kullanıcısı"),
                 qPrintable(dialogs().questions.first().text));
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        QCOMPARE(users(), stored);
        QCOMPARE(k->nameBox()->text(), shown);
        // The code box follows whichever user ends up shown: "2" after Cancel, otherwise "1".
        QCOMPARE(k->Edit1()->text(), QString(shown == "MEHMET ÖZ" ? "2" : "1"));
        // The other screen's list is not touched by this screen's changes.
        QVERIFY(other->kullanici()->locate({{"SIRKOD", "001"}, {"KODU", "2"}}).value());
    }

    // Every typed password is hashed, also one that looks like a hash.
    void typedPasswordIsAlwaysHashed_data()
    {
        QTest::addColumn<bool>("onPasswordScreen");
        QTest::addColumn<QString>("typed");
        // Both strings start the way Argon2 hashes do, one in a full hash layout and one with free
        // text after the prefix; each must be hashed like any other text.
        const QString argon2id = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaA";
        const QString argon2i = "$argon2i$kendi şifrem";
        QTest::newRow("user screen, $argon2id$") << false << argon2id;
        QTest::newRow("user screen, $argon2i$") << false << argon2i;
        QTest::newRow("password screen, $argon2id$") << true << argon2id;
        QTest::newRow("password screen, $argon2i$") << true << argon2i;
    }
    void typedPasswordIsAlwaysHashed()
    {
        QFETCH(bool, onPasswordScreen);
        QFETCH(QString, typed);
        if (onPasswordScreen) {
            p = std::make_unique<Tsifref>(folder->context, *kaynak);
            p->show();
            QVERIFY(QTest::qWaitForWindowActive(p.get()));
            // The company is chosen by its code's place in companyCodes, whose first entry is the
            // all-companies item.
            p->companies()->setCurrentIndex(p->companyCodes().indexOf("001"));
            typeCode(p->Edit1(), "1");
            type(p->Edit3(), "Gizli1");
            // Return on the old password checks it; only a correct one enables the save button.
            QTest::keyClick(p->Edit3(), Qt::Key_Return);
            type(p->Edit4(), typed);
            QTest::mouseClick(p->saveButton(), Qt::LeftButton);
        } else {
            openUsers();
            chooseCompany("001");
            typeCode(k->Edit1(), "1");
            type(k->passwordBox(), typed);
            QTest::keyClick(k.get(), Qt::Key_F2);
        }
        QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
        const QString stored = storedPassword("001", "1");
        QVERIFY(verifyPassword(typed, stored));
        // The old password no longer verifies, so the typed text replaced it.
        QVERIFY(!verifyPassword("Gizli1", stored));
        // The client's login takes it.
        QVERIFY(checkLogin({"001", "ADALET HUKUK", "3"}, {"1", "AHMET YILMAZ", stored, "A", "001"}, typed));
    }

    // The password screen.

    void passwordScreenLists()
    {
        p = std::make_unique<Tsifref>(folder->context, *kaynak);
        p->show();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        QCOMPARE(p->windowTitle(), QString("Kullanıcı Şifre Değiştirme"));
        // Three entries: the all-companies item, with code "0", and the two seeded companies.
        QCOMPARE(p->companies()->count(), 3);
        QCOMPARE(p->companies()->itemText(0), QString("-Tüm Şirketler-"));
        QCOMPARE(p->companyCodes().first(), QString("0"));
        // With all companies chosen, every user is listed.
        QCOMPARE(p->kullanici()->count(), 3);
        // Saving stays disabled until an old password has been confirmed.
        QVERIFY(!p->saveButton()->isEnabled());
        // A code cannot be looked up for all companies.
        typeCode(p->Edit1(), "1");
        QCOMPARE(dialogs().messages, QStringList{"Bir Şirket seçiniz!"});
        // The refusal puts the cursor back in the company list.
        QVERIFY(p->companies()->hasFocus());
        p->companies()->setCurrentIndex(p->companyCodes().indexOf("002"));
        // Choosing 002 narrows the list to its single user.
        QCOMPARE(p->kullanici()->count(), 1);
        typeCode(p->Edit1(), "9");
        // Only the last message is checked; the first one is still in the list.
        QCOMPARE(dialogs().messages.last(), QString("Dikkat..! Kullanıcı Kaydı Bulunamadı"));
    }

    // The old password is checked against the user the password screen
    // shows, never against a row another screen has open, and a company
    // chosen afterwards takes the confirmation away.
    void oldPasswordOfTheUserShown()
    {
        openUsers();
        chooseCompany("001");
        typeCode(k->Edit1(), "1");
        // A pending, unsaved change on the user screen for the same user the password screen will
        // open.
        type(k->nameBox(), "AHMET DEĞİŞTİ"); // pending on the user screen
        p = std::make_unique<Tsifref>(folder->context, *kaynak);
        p->show();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        p->companies()->setCurrentIndex(p->companyCodes().indexOf("001"));
        typeCode(p->Edit1(), "1");
        type(p->Edit3(), "Gizli1");
        QTest::keyClick(p->Edit3(), Qt::Key_Return);
        // Save is enabled only after the right old password for 001/1.
        QVERIFY(p->saveButton()->isEnabled());
        // Another company: the confirmation is gone with the user it was for.
        p->companies()->setCurrentIndex(p->companyCodes().indexOf("002"));
        QVERIFY(!p->saveButton()->isEnabled());
        typeCode(p->Edit1(), "1");
        QCOMPARE(p->Edit2()->text(), QString("ŞULE KAYA"));
        type(p->Edit3(), "Gizli1"); // AHMET's
        QTest::keyClick(p->Edit3(), Qt::Key_Return);
        // Gizli1 is 001/1's password, and the check is made against the user shown, 002/1.
        QCOMPARE(dialogs().messages, QStringList{"Yanlış Şifre Girdiniz !"});
        QVERIFY(!p->saveButton()->isEnabled());
        type(p->Edit3(), "sule");
        QTest::keyClick(p->Edit3(), Qt::Key_Return);
        QVERIFY(p->saveButton()->isEnabled());
        type(p->Edit4(), "Şule2");
        QTest::mouseClick(p->saveButton(), Qt::LeftButton);
        // A successful save adds no message, so the count stays at the single refusal.
        QCOMPARE(dialogs().messages.size(), 1);
        QVERIFY(verifyPassword("Şule2", storedPassword("002", "1")));
        // 001/1's password is unchanged although its old password was confirmed earlier.
        QVERIFY(verifyPassword("Gizli1", storedPassword("001", "1")));
        // The user screen still holds its own change, not stored.
        QCOMPARE(k->nameBox()->text(), QString("AHMET DEĞİŞTİ"));
        QVERIFY(users().contains("001/1=AHMET YILMAZ"));
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("kodu");
        QTest::addColumn<QString>("oldPassword");
        // One user with a hash and one with plain text, so the old-password check is tested on
        // both stored forms.
        QTest::newRow("hashed") << "1" << "Gizli1";
        QTest::newRow("plain text from an older database") << "2" << "eski123";
    }
    void changePassword()
    {
        QFETCH(QString, kodu);
        QFETCH(QString, oldPassword);
        p = std::make_unique<Tsifref>(folder->context, *kaynak);
        p->show();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        p->companies()->setCurrentIndex(p->companyCodes().indexOf("001"));
        typeCode(p->Edit1(), kodu);
        // An existing code gives no message and fills the name box.
        QVERIFY(dialogs().messages.isEmpty());
        QVERIFY(!p->Edit2()->text().isEmpty());
        QCOMPARE(p->Edit3()->echoMode(), QLineEdit::Password);
        QCOMPARE(p->Edit4()->echoMode(), QLineEdit::Password);
        // Another letter case is another password.
        type(p->Edit3(), oldPassword.toUpper());
        QTest::keyClick(p->Edit3(), Qt::Key_Return);
        QCOMPARE(dialogs().messages, QStringList{"Yanlış Şifre Girdiniz !"});
        // A wrong old password clears the box and leaves saving disabled.
        QVERIFY(p->Edit3()->text().isEmpty());
        QVERIFY(!p->saveButton()->isEnabled());
        type(p->Edit3(), oldPassword);
        QTest::keyClick(p->Edit3(), Qt::Key_Return);
        QVERIFY(p->saveButton()->isEnabled());
        // The right one moves the cursor on to the new password.
        QVERIFY(p->Edit4()->hasFocus());
        // An empty new password is refused.
        QTest::mouseClick(p->saveButton(), Qt::LeftButton);
        // The refusal is the second message, after the wrong-password one.
        QCOMPARE(dialogs().messages.size(), 2);
        // Nothing was written: a plain-text row is still not a hash, and a hashed row still
        // verifies the old password.
        QVERIFY(!isPasswordHash(storedPassword("001", kodu)) || verifyPassword(oldPassword, storedPassword("001", kodu)));
        type(p->Edit4(), "Yeni Şifre 9");
        QTest::mouseClick(p->saveButton(), Qt::LeftButton);
        // No new message, so the save succeeded.
        QCOMPARE(dialogs().messages.size(), 2);
        QVERIFY(!p->saveButton()->isEnabled());
        // After a save all four boxes are emptied and saving is disabled again.
        for (QLineEdit *e : {p->Edit1(), p->Edit2(), p->Edit3(), p->Edit4()})
            QVERIFY(e->text().isEmpty());
        const QString stored = storedPassword("001", kodu);
        // A plain-text row is turned into a hash by the change as well.
        QVERIFY(isPasswordHash(stored));
        // The client's login reads the user through the shared data layer.
        QSqlDatabase client = QSqlDatabase::addDatabase("QMYSQL", "client");
        client.setHostName(TestDb::host());
        client.setPort(TestDb::port());
        client.setUserName(TestDb::user());
        client.setPassword(TestDb::password());
        client.setDatabaseName("t_kullanicif");
        QVERIFY(client.open());
        const Result<QList<UserRow>> logins = loadUsers(client, "001");
        QVERIFY(logins);
        // Only the changed user is checked; other rows of company 001 are ignored.
        for (const UserRow &u : logins.value())
            if (u.KODU == kodu) {
                QVERIFY(verifyPassword("Yeni Şifre 9", u.SIFRE));
                QVERIFY(!verifyPassword(oldPassword, u.SIFRE));
            }
        client.close();
        // The handle is dropped before removeDatabase, since Qt warns if a QSqlDatabase still
        // refers to the connection being removed.
        client = QSqlDatabase();
        QSqlDatabase::removeDatabase("client");
    }
};

// Creates the application object that the widgets need and runs every private slot as a test.
QTEST_MAIN(tst_Kullanicif)
#include "tst_kullanicif.moc"
