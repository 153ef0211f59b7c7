// The main window: navigation, closing rules and the date reminders.
#include "cardkeys.h"
#include "data/card/cardbase.h"
#include "data/dialogs.h"
#include "data/grid/datagrid.h"
#include "loginfixture.h"
#include "shell/anamenu.h"
#include "shell/reminderlist.h"
#include "testdb.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBox>
#include <QtTest>
#include <memory>

using namespace ruvo;

static const QDate kToday(2026, 12, 13);

class tst_Anamenu : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> folder;
    TSirketBilgileri info;
    std::unique_ptr<Tanamenu> m;

    void create()
    {
        m = std::make_unique<Tanamenu>(folder->context, info);
    }

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        QSqlDatabase db = TestDb::create("t_anamenu", "setup");
        QSqlQuery q(db);
        QVERIFY_SQL(q, prepare("INSERT INTO muvekkil (BURONO, MUVEKIL1, DURUSMATARIHI, KESIFTARIHI, ARAKARARTARIHI, "
                               "DURUSMASAATI) VALUES (?,?,?,?,?,?)"));
        const QVariant none(QMetaType(QMetaType::QDate));
        const QList<QVariantList> rows{
            {"A-1", "ZEKİ ALTUN", kToday.addDays(3), kToday.addDays(3), none, QTime(9, 30)}, // two lists
            {"B-2", "ÇETİN BOZ", kToday, none, none, QTime(14, 0)},
            {"C-3", "AYŞE CAN", none, none, kToday.addDays(3), QVariant(QMetaType(QMetaType::QTime))},
            {"D-4", "BURAK DAL", kToday.addDays(1), kToday.addDays(2), kToday.addDays(1), QTime(10, 0)}, // in between
            {"E-5", "ALİ ER", kToday.addDays(3), none, none, QTime(11, 15)},
        };
        for (const QVariantList &r : rows) {
            for (int i = 0; i < r.size(); ++i)
                q.bindValue(i, r.at(i));
            QVERIFY_SQL(q, exec());
        }
    }

    void init()
    {
        folder = std::make_unique<ProgramFolder>("t_anamenu");
        folder->context.today = [] { return kToday; };
        info = TSirketBilgileri();
    }
    void cleanup()
    {
        m.reset();
        folder.reset();
    }

    void navigationAndMenus()
    {
        create();
        QCOMPARE(m->windowTitle(), QString("Korvel Yazılım  Ruvo Vavad"));
        QToolBox *bar = m->navigationBar();
        QCOMPARE(bar->count(), 3);
        QCOMPARE(bar->itemText(0), QString("RAPORLAR"));
        QCOMPARE(bar->itemText(1), QString("GİRİŞLER"));
        QCOMPARE(bar->itemText(2), QString("TANIMLAR"));
        QCOMPARE(bar->currentIndex(), 1);

        // Buttons of "GİRİŞLER" in screen order, the two hidden ones never shown.
        m->show();
        QStringList shown;
        for (QPushButton *b : bar->widget(1)->findChildren<QPushButton *>())
            if (b->isVisible())
                shown << b->text();
        QCOMPARE(shown, (QStringList{"Dosya Takip", "Vekaletname Takip", "Senet Takip", "Adres Defteri", "SMM Takip",
                                     "Kütüphane  Takip", "Vekalet Listesi", "Kütüphane Kitap Listesi", "SMM Listesi",
                                     "Senet Listesi"}));
        QVERIFY(m->navigationButton("dxButton12") && !m->navigationButton("dxButton12")->isVisible());
        QVERIFY(m->navigationButton("dxButton13") && !m->navigationButton("dxButton13")->isVisible());

        // The captions, without the letters that Alt and the menus' keys use.
        const auto plain = [](const QAction *a) { return QString(a->text()).remove('&'); };
        QStringList menus;
        for (QAction *a : m->menuBar()->actions())
            menus << plain(a);
        QCOMPARE(menus, (QStringList{"Tanımlar", "Girişler", "Listeler", "Rapor", "Program"}));
        QCOMPARE(plain(m->menuItem("DosyaTakipDosyaNoDeitir1")), QString("Dosya Takip Dosya No Değiştir"));
        QCOMPARE(plain(m->menuItem("AvukatAdnaGreDosyalar1")), QString("Avukat Adına Göre  Dosyalar"));
        QVERIFY(m->menuItem("AvukatAdnaGreDosyalar1")->shortcut().isEmpty());

        // Every command the navigation bar shows is also in a menu (the
        // hidden fee-contract buttons are in none).
        QStringList inMenus;
        for (QAction *menu : m->menuBar()->actions())
            for (QAction *a : menu->menu()->actions())
                inMenus << plain(a);
        for (QPushButton *b : bar->findChildren<QPushButton *>())
            QCOMPARE(inMenus.contains(b->text()), !b->isHidden());
    }

    // The menu bar opens with F10 and with Alt and a menu's letter; each
    // item of every menu runs with its own letter. Each menu and each item
    // has a letter no other of its menu has.
    void menusByKeys()
    {
        create();
        m->show();
        QVERIFY(QTest::qWaitForWindowActive(m.get()));
        QMenuBar *bar = m->menuBar();

        QTest::keyClick(m.get(), Qt::Key_F10);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(bar->activeAction(), bar->actions().first());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(folder->dialogs.questions.isEmpty()); // Esc closed the menu, it did not ask "Kapat"

        const auto letter = [](const QAction *a) { return QKeySequence::mnemonic(a->text()); };
        QSet<int> menuLetters;
        int items = 0;
        for (QAction *menuAction : bar->actions()) {
            QVERIFY2(!letter(menuAction).isEmpty(), qPrintable(menuAction->text()));
            QVERIFY2(!menuLetters.contains(letter(menuAction)[0].toCombined()), qPrintable(menuAction->text()));
            menuLetters.insert(letter(menuAction)[0].toCombined());
            QSet<int> itemLetters;
            for (QAction *item : menuAction->menu()->actions()) {
                const QKeySequence key = letter(item);
                QVERIFY2(!key.isEmpty() && !itemLetters.contains(key[0].toCombined()), qPrintable(item->text()));
                itemLetters.insert(key[0].toCombined());
                if (!item->isEnabled())
                    continue;
                folder->dialogs.answers << false; // "Kapat" asks; No
                QSignalSpy triggered(item, &QAction::triggered);
                QTest::keyClick(m.get(), letter(menuAction)[0].key(), Qt::AltModifier);
                QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(menuAction->menu()));
                // A modal window (the calculator) is closed again at once.
                QTimer::singleShot(0, this, [] {
                    if (QWidget *modal = QApplication::activeModalWidget())
                        modal->close();
                });
                QTest::keyClick(menuAction->menu(), key[0].key());
                QTRY_COMPARE(triggered.size(), 1);
                QTRY_VERIFY(!QApplication::activePopupWidget());
                ++items;
                for (QWidget *w : m->openScreens())
                    w->close();
                m->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(m.get()));
            }
        }
        QVERIFY(items > 0);
        QCOMPARE(folder->dialogs.questions.size(), 1); // "Kapat" asked, answered No
    }

    void commandsOpenNewInstances()
    {
        create();
        QVERIFY(m->navigationButton("dxButton6")->isEnabled());

        // "Dosya Takip" twice: two cards, each a window of its own.
        QWidget *first = m->runCommand("dxButton6");
        QWidget *second = m->runCommand("DosyaTakip1");
        QVERIFY(first && second && first != second);
        QCOMPARE(first->metaObject()->className(), "ruvo::Tfirmaf");
        QCOMPARE(first->windowTitle(), QString("Dosya  Takip "));
        QVERIFY(first->isWindow() && !first->parentWidget()); // own task-bar button
        QVERIFY(second->isVisible());

        // A screen without a task-bar button of its own belongs to the main window.
        QWidget *lawyers = m->runCommand("dxButton2");
        QVERIFY(lawyers && lawyers->isWindow());
        QCOMPARE(lawyers->parentWidget(), static_cast<QWidget *>(m.get()));
        QCOMPARE(lawyers->windowTitle(), QString("Avukat Tanımı"));
        QCOMPARE(m->openScreens().size(), 3);

        // The registers: the power-of-attorney card from its button and its
        // menu item, its listing from its button; the fee-contract screens
        // only through their hidden buttons.
        const struct { const char *command, *className, *title; bool ownButton; } registers[] = {
            {"dxButton5", "ruvo::Tvekaletname", "Vekaletname", true},
            {"VekaletnameTakip1", "ruvo::Tvekaletname", "Vekaletname", true},
            {"dxButton8", "ruvo::Tveklis", "Vekalet Listesi", false},
            {"dxButton12", "ruvo::Tsozlesme", "Sözleşme Takip", true},
            {"dxButton13", "ruvo::Tsozdokum", "Sözleşme Listesi", false},
        };
        for (const auto &r : registers) {
            QWidget *screen = m->runCommand(r.command);
            QVERIFY2(screen, r.command);
            QCOMPARE(screen->metaObject()->className(), r.className);
            QCOMPARE(screen->windowTitle(), QString::fromUtf8(r.title));
            QCOMPARE(screen->parentWidget() == nullptr, r.ownButton);
            screen->close();
        }
        QVERIFY(m->navigationButton("dxButton5")->isEnabled());
        QVERIFY(m->menuItem("VekaletnameTakip1")->isEnabled());
        QVERIFY(m->navigationButton("dxButton12")->isHidden());
        QVERIFY(m->navigationButton("dxButton13")->isHidden());
    }

    void registerCommands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("ownTaskbarButton");
        QTest::newRow("SMM Takip") << "dxButton10" << "ruvo::Tsmm" << "Serbest Meslek Makbuzu Girişi" << true;
        QTest::newRow("SMM Listesi") << "dxButton11" << "ruvo::Tsmmdokum" << "Serbest Meslek Makbuzu Listesi" << false;
        QTest::newRow("Senet Takip") << "dxButton15" << "ruvo::Tgorevtanimi" << "Senet Girişi" << true;
        QTest::newRow("Senet Listesi") << "dxButton14" << "ruvo::Tsenetlistesi" << "Senet İşlemleri" << false;
        QTest::newRow("Kütüphane  Takip") << "dxButton9" << "ruvo::Tkutuphane" << "Kütüphane Kayıt" << true;
        QTest::newRow("Kütüphane Kitap Listesi") << "dxButton16" << "ruvo::Tkutkitaplistesi"
                                                 << "Kütüphane Kitap Listesi" << false;
    }
    void registerCommands()
    {
        QFETCH(QString, button);
        QFETCH(QString, windowClass);
        QFETCH(QString, title);
        QFETCH(bool, ownTaskbarButton);
        create();
        QPushButton *b = m->navigationButton(button);
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(b, Qt::LeftButton);
        const QList<QWidget *> open = m->openScreens();
        QCOMPARE(open.size(), 2);
        QVERIFY(open.first() != open.last());
        QCOMPARE(QString(open.first()->metaObject()->className()), windowClass);
        QCOMPARE(open.first()->windowTitle(), title);
        QCOMPARE(open.first()->parentWidget() == nullptr, ownTaskbarButton);
        for (QWidget *w : open)
            w->close();
    }


    // Every screen is only hidden when closed; a closed screen keeps no
    // server connection and no thread of its own, however often it was
    // opened.
    void closedScreensGiveBackConnections_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *c : {"DosyaTakip1", "DosyaTakipDosyaNoDeitir1", "KaytDzeltme1", "AvukatTanm1", "DosyaTrTanm1",
                              "AvukatAdnaGreDosyalar1", "DurumaTakvimi1", "VekaletnameTakip1", "dxButton8",
                              "dxButton12", "dxButton13", "dxButton10", "dxButton11", "dxButton15", "dxButton14",
                              "dxButton9", "dxButton16", "AdresDeftei1", "AdresGrupTanm1", "DegisiklikGecmisi1",
                              "SureTuruTanm1", "TatilGunleri1"})
            QTest::newRow(c) << QString(c);
    }
    void closedScreensGiveBackConnections()
    {
        QFETCH(QString, command);
        create();
        m->show();   // connects from server.mdb
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        QSqlQuery q(QSqlDatabase::database("setup"));
        const auto connections = [&q] {
            q.exec("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = 't_anamenu'");
            return q.next() ? q.value(0).toInt() : -1;
        };
        const auto threads = [] { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
        // Twice first, so that what the program keeps for its whole run
        // (the library's own worker threads among it) is there.
        for (int i = 0; i < 2; ++i) {
            QWidget *first = m->runCommand(command);
            QVERIFY(first);
            QTest::qWait(50);
            first->close();
        }
        QApplication::processEvents();
        QTRY_VERIFY(connections() >= 0);
        // The server lists a connection closed a moment ago for a little
        // while yet: the count before is taken once it holds still.
        const auto settled = [&connections] {
            int last = connections();
            for (int same = 0, i = 0; same < 3 && i < 50; ++i) {
                QTest::qWait(100);
                const int now = connections();
                same = now == last ? same + 1 : 0;
                last = now;
            }
            return last;
        };
        const int connectionsBefore = settled();
        const int threadsBefore = threads();
        for (int i = 0; i < 20; ++i) {
            QWidget *w = m->runCommand(command);
            QVERIFY(w);
            QApplication::processEvents();
            w->close();
        }
        QTRY_COMPARE(connections(), connectionsBefore);
        QTRY_COMPARE(threads(), threadsBefore);
    }

    void closingRules()
    {
        create();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        QSignalSpy end(m.get(), &Tanamenu::endProgram);

        QVERIFY(!m->close()); // the close box does nothing
        QVERIFY(m->isVisible());
        QVERIFY(folder->dialogs.questions.isEmpty());

        folder->dialogs.answers << false;
        QTest::mouseClick(m->findChild<QPushButton *>("dxButton1"), Qt::LeftButton);
        QCOMPARE(folder->dialogs.questions.size(), 1);
        QCOMPARE(folder->dialogs.questions.first().title, QString("DİKKAT PROGRAM KAPANACAK"));
        QCOMPARE(folder->dialogs.questions.first().text, QString("UYGULAMANIZ KAPATILACAK EMİNMİSİNİZ  ?"));
        QCOMPARE(end.size(), 0);
        QVERIFY(m->isVisible());

        folder->dialogs.answers << true;
        QVERIFY(QTest::qWaitForWindowActive(m.get()));
        QTest::keyClick(m.get(), Qt::Key_Escape); // Esc asks the same question
        QCOMPARE(folder->dialogs.questions.size(), 2);
        QCOMPARE(end.size(), 1);
        QVERIFY(m->closingAllowed());
        QVERIFY(m->close());
    }

    // "Kapat" answered Yes with a card holding unsaved changes names it and
    // asks: save all (a card that cannot be saved keeps the program open),
    // drop, or go back.
    void unsavedCardsOnKapat_data()
    {
        QTest::addColumn<int>("answer");      // ruvo::Answer
        QTest::addColumn<bool>("savable");    // the card has what a save needs
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("stored");  // MAHKEME of K-9 afterwards; empty: no row
        QTest::newRow("save all") << int(Answer::Yes) << true << true << "YENİ MAHKEME";
        QTest::newRow("save all, one refused") << int(Answer::Yes) << false << false << "";
        QTest::newRow("drop") << int(Answer::No) << true << true << "";
        QTest::newRow("back") << int(Answer::Cancel) << true << false << "";
    }
    void unsavedCardsOnKapat()
    {
        QFETCH(int, answer);
        QFETCH(bool, savable);
        QFETCH(bool, ends);
        QFETCH(QString, stored);
        QSqlDatabase db = QSqlDatabase::database("setup");
        QVERIFY(TestDb::exec(db, "delete from muvekkil where BURONO = 'K-9'"));
        QVERIFY(TestDb::exec(db, "delete from dosyaturu"));
        QVERIFY(TestDb::exec(db, "insert into dosyaturu (TURU) values ('DAVA')"));
        create();
        QSignalSpy connected(m.get(), &Tanamenu::connected);
        m->show();
        QVERIFY(connected.wait(10000));
        QVERIFY(connected.first().first().toBool());
        auto *untouched = qobject_cast<CardBase *>(m->openCaseFile("A-1"));
        auto *card = qobject_cast<CardBase *>(m->openCaseFile("K-9"));
        QVERIFY(card && untouched && card->isVisible());
        CardKeys::typeText(card->box("MAHKEME"), "YENİ MAHKEME");
        if (savable)
            card->findChild<QComboBox *>("DBComboBox4")->setCurrentIndex(0);
        QVERIFY(card->isModified());
        QSignalSpy end(m.get(), &Tanamenu::endProgram);
        folder->dialogs.answers << true;
        folder->dialogs.threeWayAnswers << Answer(answer);
        QTest::mouseClick(m->findChild<QPushButton *>("dxButton1"), Qt::LeftButton);

        QCOMPARE(folder->dialogs.questions.size(), 2);
        QCOMPARE(folder->dialogs.questions[1].title, QString("DİKKAT PROGRAM KAPANACAK"));
        QCOMPARE(folder->dialogs.questions[1].text,
                 Tanamenu::unsavedQuestion({"  Dosya  Takip: K-9 numaralı dosya"}));
        QVERIFY(folder->dialogs.questions[1].withCancel);
        QCOMPARE(end.size(), ends ? 1 : 0);
        QCOMPARE(m->closingAllowed(), ends);
        QSqlQuery q(db);
        QVERIFY_SQL(q, exec("select MAHKEME from muvekkil where BURONO = 'K-9'"));
        QCOMPARE(q.next() ? q.value(0).toString() : QString(), stored);
        QCOMPARE(folder->dialogs.messages.join('|'), savable ? QString() : QString("Dosya Türü Boş Bırakılamaz"));
        if (!ends) {
            // The card stays as the user left it.
            QVERIFY(card->isVisible());
            QCOMPARE(qobject_cast<QLineEdit *>(card->box("MAHKEME"))->text(), QString("YENİ MAHKEME"));
            QVERIFY(card->isModified());
        }
        QVERIFY(TestDb::exec(db, "delete from muvekkil where BURONO = 'K-9'"));
    }

    void reminders_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("hearing");    // BURONO in MUVEKIL1 order; empty: no window
        QTest::addColumn<QStringList>("inspection");
        QTest::addColumn<QStringList>("interim");
        QTest::newRow("0 days") << 0 << QStringList{"B-2"} << QStringList{} << QStringList{};
        QTest::newRow("3 days") << 3 << QStringList{"E-5", "A-1"} << QStringList{"A-1"} << QStringList{"C-3"};
        QTest::newRow("no match") << 5 << QStringList{} << QStringList{} << QStringList{};
    }
    void reminders()
    {
        QFETCH(int, days);
        QFETCH(QStringList, hearing);
        QFETCH(QStringList, inspection);
        QFETCH(QStringList, interim);

        info.ErkenUyariGun = days;
        create();
        QSignalSpy connected(m.get(), &Tanamenu::connected);
        QSignalSpy shown(m.get(), &Tanamenu::reminderShown);
        m->show();
        QVERIFY(connected.wait(10000));
        QCOMPARE(connected.first().first().toBool(), true);
        QVERIFY(m->timer("Timer3")->isActive());
        QCOMPARE(m->timer("Timer1")->interval(), 2000);
        // The timers fire once, about two seconds later.
        QTRY_VERIFY_WITH_TIMEOUT(!m->timer("Timer3")->isActive() && !m->timer("Timer1")->isActive()
                                     && !m->timer("Timer4")->isActive(), 6000);
        QTest::qWait(50);

        QHash<ReminderKind, QStringList> found;
        for (const QList<QVariant> &args : shown) {
            auto *list = qobject_cast<ReminderList *>(args.first().value<QWidget *>());
            QVERIFY(list);
            QVERIFY(list->isVisible());
            QStringList numbers;
            for (int row : list->grid()->rowsInViewOrder())
                numbers << list->grid()->value(row, "BURONO").toString();
            found.insert(list->kind(), numbers);
        }
        QCOMPARE(found.value(ReminderKind::Hearing), hearing);
        QCOMPARE(found.value(ReminderKind::Inspection), inspection);
        QCOMPARE(found.value(ReminderKind::InterimDecision), interim);
        QCOMPARE(shown.size(), int(!hearing.isEmpty()) + int(!inspection.isEmpty()) + int(!interim.isEmpty()));
    }

    void reminderListLayout()
    {
        REQUIRE_TESTDB();
        ReminderList interim(folder->context, ReminderKind::InterimDecision, 3);
        QCOMPARE(interim.windowTitle(), QString("Duruşma Sorgu"));
        const QVector<GridColumn> cols = interim.grid()->allColumnsInDefinitionOrder();
        QCOMPARE(cols.size(), 52);
        QCOMPARE(cols.at(5).field, QString("ARAKARARTARIHI"));
        QCOMPARE(cols.at(5).heading, QString("Ara Karar Tarihi"));
        QCOMPARE(ReminderList::columns(ReminderKind::Hearing).size(), 51);
        QCOMPARE(ReminderList::columns(ReminderKind::Hearing).at(5).heading, QString("Dur.Tarihi"));
        QCOMPARE(cols.last().heading, QString("Dava Tarihi"));

        ReminderList hearing(folder->context, ReminderKind::Hearing, 3);
        QCOMPARE(hearing.windowTitle(), QString("Duruşma Sorgu"));
        QVERIFY(!interim.isVisible());
    }
};

QTEST_MAIN(tst_Anamenu)
#include "tst_anamenu.moc"
