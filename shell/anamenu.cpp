#include "shell/anamenu.h"

#include "data/card/cardbase.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "shell/arakarardosya.h"
#include "shell/contact.h"
#include "shell/gecikmistaksitler.h"
#include "data/widgets/hesapmakinasi.h"
#include "shell/kesiftarihi.h"
#include "shell/screens.h"
#include "shell/workarea.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSet>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBox>
#include <QVBoxLayout>

namespace ruvo {

namespace {

struct CommandSpec {
    const char *button;
    const char *menuItem;
    const char *caption;
    const char *windowClass;
    bool ownTaskbarButton;
};

// Every screen command of the main window.
const CommandSpec kCommands[] = {
    {"dxButton6", "DosyaTakip1", "Dosya Takip", "Tfirmaf", true},
    {"", "DosyaTakipDosyaNoDeitir1", "Dosya Takip Dosya No Değiştir", "Tfirmafdeg", true},
    {"", "KaytDzeltme1", "Kayıt Düzeltme", "Tkayitduzeltme", false},
    {"dxButton2", "AvukatTanm1", "Avukat Tanımı", "Tavukat", false},
    {"dxButton4", "DosyaTrTanm1", "Dosya Türü Tanımı", "Tdosyaturu", false},
    {"dxButton7", "AvukatAdnaGreDosyalar1", "Avukat Adına Göre  Dosyalar", "Trapor", false},
    {"dxButton17", "DurumaTakvimi1", "Duruşma Takvimi", "Tdurusmatakvimi", false},
    {"dxButton5", "VekaletnameTakip1", "Vekaletname Takip", "Tvekaletname", true},
    {"dxButton8", "VekaletListesi1", "Vekalet Listesi", "Tveklis", false},
    {"dxButton12", "", "Sözleşme Takip", "Tsozlesme", true},
    {"dxButton13", "", "Sözleşme Listesi", "Tsozdokum", false},
    {"dxButton10", "SMMTakip1", "SMM Takip", "Tsmm", true},
    {"dxButton11", "SMMListesi1", "SMM Listesi", "Tsmmdokum", false},
    {"dxButton15", "SenetTakip1", "Senet Takip", "Tgorevtanimi", true},
    {"dxButton14", "SenetListesi1", "Senet Listesi", "Tsenetlistesi", false},
    {"dxButton9", "KutuphaneTakip1", "Kütüphane  Takip", "Tkutuphane", true},
    {"dxButton16", "KutuphaneKitapListesi1", "Kütüphane Kitap Listesi", "Tkutkitaplistesi", false},
    {"dxButton3", "AdresDeftei1", "Adres Defteri", "Tadresdefteri", true},
    {"", "AdresGrupTanm1", "Adres Grup Tanımı", "Tadresgrup", false},
    {"", "DegisiklikGecmisi1", "Değişiklik Geçmişi", "Tdegisiklik", false},
    {"", "SureTuruTanm1", "Süre Türü Tanımı", "Tsureturu", false},
    {"", "TatilGunleri1", "Tatil Günleri", "Ttatil", false},
};

// The navigation bar: groups in order, with their top and bottom buttons.
struct NavGroup {
    const char *caption;
    QList<const char *> top;
    QList<const char *> bottom;
};
const QList<NavGroup> kNavigation{
    {"RAPORLAR", {"dxButton7", "dxButton17"}, {}},
    {"GİRİŞLER",
     {"dxButton6", "dxButton12", "dxButton5", "dxButton15", "dxButton3", "dxButton10", "dxButton9"},
     {"dxButton8", "dxButton16", "dxButton11", "dxButton14", "dxButton13"}},
    {"TANIMLAR", {"dxButton2", "dxButton4"}, {}},
};
// Present but never shown: the fee-contract screens have no entry point here.
const QStringList kHiddenButtons{"dxButton12", "dxButton13"};

struct MenuSpec {
    const char *caption;
    QList<const char *> items;
};
// Every command of the navigation bar is also in a menu, so that the keys
// reach what the mouse does; the fee-contract screens stay out.
const QList<MenuSpec> kMenus{
    {"Tanımlar", {"AvukatTanm1", "DosyaTrTanm1", "AdresGrupTanm1", "SureTuruTanm1", "TatilGunleri1"}},
    {"Girişler", {"DosyaTakip1", "DosyaTakipDosyaNoDeitir1", "VekaletnameTakip1", "SenetTakip1", "AdresDeftei1",
                  "SMMTakip1", "KutuphaneTakip1", "KaytDzeltme1"}},
    {"Listeler", {"VekaletListesi1", "KutuphaneKitapListesi1", "SMMListesi1", "SenetListesi1"}},
    {"Rapor", {"AvukatAdnaGreDosyalar1", "DurumaTakvimi1", "DegisiklikGecmisi1"}},
};

// Each caption gets a letter of its own for Alt and the menus' keys: the
// first free one that starts a word, else any free one. Only ASCII letters
// and digits, which every keyboard layout types; "&" in a caption is
// written as itself.
QStringList withMnemonics(const QStringList &captions)
{
    QSet<QChar> taken;
    QStringList out;
    for (const QString &caption : captions) {
        auto free = [&](int i) {
            const QChar c = caption.at(i);
            return c.unicode() < 128 && c.isLetterOrNumber() && !taken.contains(c.toLower());
        };
        int pick = -1;
        for (int i = 0; i < caption.size() && pick < 0; ++i)
            if ((i == 0 || caption.at(i - 1).isSpace()) && free(i))
                pick = i;
        for (int i = 0; i < caption.size() && pick < 0; ++i)
            if (free(i))
                pick = i;
        QString text;
        for (int i = 0; i < caption.size(); ++i) {
            if (i == pick)
                text += QLatin1Char('&');
            text += caption.at(i) == QLatin1Char('&') ? QStringLiteral("&&") : QString(caption.at(i));
        }
        if (pick >= 0)
            taken.insert(caption.at(pick).toLower());
        out << text;
    }
    return out;
}

const CommandSpec *findCommand(const QString &objectName)
{
    for (const CommandSpec &c : kCommands)
        if (!objectName.isEmpty() && (objectName == QLatin1String(c.button) || objectName == QLatin1String(c.menuItem)))
            return &c;
    return nullptr;
}

} // namespace

Tanamenu::Tanamenu(const Context &context, TSirketBilgileri &login, QWidget *parent)
    : QMainWindow(parent), context_(context), login_(login)
{
    setObjectName(QStringLiteral("anamenu"));
    setWindowTitle(initialTitle());
    createConnection(context_.connection);
    // Screens that point at a case file (the hearing calendar) open the
    // case card on it the way "Dosya Takip" does.
    context_.openCaseFile = [this](const QString &buroNo) { openCaseFile(buroNo); };

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    setCentralWidget(central);
    buildBanner();
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    outer->addLayout(body, 1);
    buildNavigation();
    body->addWidget(AdvNavBar1_);
    auto *work = new WorkArea(central);
    work->setObjectName(QStringLiteral("workArea"));
    body->addWidget(work, 1);
    buildMenus();

    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panels_[i]->setMinimumWidth(i == 3 ? 300 : 150);
        statusBar()->addWidget(panels_[i], i == 3 ? 1 : 0);
    }

    auto makeTimer = [this](const char *name) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(2000);
        t->setSingleShot(true);
        return t;
    };
    Timer3_ = makeTimer("Timer3");
    Timer1_ = makeTimer("Timer1");
    Timer4_ = makeTimer("Timer4");
    connect(Timer3_, &QTimer::timeout, this, [this] { reminderTick(Timer3_, ReminderKind::Hearing); });
    connect(Timer1_, &QTimer::timeout, this, [this] { reminderTick(Timer1_, ReminderKind::Inspection); });
    connect(Timer4_, &QTimer::timeout, this, [this] { reminderTick(Timer4_, ReminderKind::InterimDecision); });

    // Esc anywhere in the main window asks the "Kapat" question.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &Tanamenu::kapat);

    resize(1100, 720);
}

Tanamenu::~Tanamenu()
{
    for (const QPointer<QWidget> &w : screens_)
        delete w.data();
}

void Tanamenu::buildBanner()
{
    auto *banner = new QWidget(centralWidget());
    banner->setObjectName(QStringLiteral("banner"));
    banner->setStyleSheet(QStringLiteral(
        "#banner { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #35598d, stop:1 #23406b); }"
        "#banner QLabel { color: white; font-weight: bold; }"));
    auto *layout = new QHBoxLayout(banner);
    layout->setContentsMargins(10, 6, 10, 6);
    auto *calc = new QPushButton(banner);
    calc->setObjectName(QStringLiteral("dxButton34"));
    calc->setIcon(calculatorIcon());
    calc->setIconSize(QSize(32, 32));
    calc->setToolTip(QStringLiteral("Hesap Makinası"));
    calc->setFlat(true);
    calc->setFocusPolicy(Qt::NoFocus);
    auto *contact = new QLabel(contactLine(), banner);
    contact->setAlignment(Qt::AlignCenter);
    auto *kapatButton = new QPushButton(QStringLiteral("Kapat"), banner);
    kapatButton->setObjectName(QStringLiteral("dxButton1"));
    kapatButton->setMinimumSize(100, 34);
    layout->addWidget(calc);
    layout->addWidget(contact, 1);
    layout->addWidget(kapatButton);
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(banner);
    connect(calc, &QPushButton::clicked, this, &Tanamenu::openCalculator);
    connect(kapatButton, &QPushButton::clicked, this, &Tanamenu::kapat);
}

void Tanamenu::buildNavigation()
{
    AdvNavBar1_ = new QToolBox(centralWidget());
    AdvNavBar1_->setObjectName(QStringLiteral("AdvNavBar1"));
    AdvNavBar1_->setFixedWidth(230);
    AdvNavBar1_->setStyleSheet(QStringLiteral(
        "QToolBox { background: #e9eef6; }"
        "QToolBox::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a7db0, stop:1 #3c5f93);"
        " color: white; font-weight: bold; border-radius: 2px; padding-left: 8px; }"
        "QToolBox QPushButton { text-align: left; padding: 7px 10px; border: none; background: transparent; }"
        "QToolBox QPushButton:hover { background: #c9d7ec; }"
        "QToolBox QPushButton:disabled { color: #8a8f98; }"));
    for (const NavGroup &group : kNavigation) {
        auto *page = new QWidget(AdvNavBar1_);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 6, 4, 6);
        layout->setSpacing(2);
        auto addButton = [&](const char *name) {
            const CommandSpec *spec = findCommand(QLatin1String(name));
            auto *b = new QPushButton(QString::fromUtf8(spec->caption), page);
            b->setObjectName(QLatin1String(name));
            if (kHiddenButtons.contains(QLatin1String(name)))
                b->hide();
            const bool available = bool(screenFactory(QLatin1String(spec->windowClass)));
            b->setEnabled(available);
            if (!available)
                b->setToolTip(QStringLiteral("Bu ekran henüz kullanılamıyor"));
            connect(b, &QPushButton::clicked, this, [this, name] { runCommand(QLatin1String(name)); });
            layout->addWidget(b);
        };
        for (const char *name : group.top)
            addButton(name);
        layout->addStretch(1);
        for (const char *name : group.bottom)
            addButton(name);
        AdvNavBar1_->addItem(page, QString::fromUtf8(group.caption));
    }
    AdvNavBar1_->setCurrentIndex(1); // "GİRİŞLER" is open at first
}

void Tanamenu::buildMenus()
{
    QStringList titles;
    for (const MenuSpec &spec : kMenus)
        titles << QString::fromUtf8(spec.caption);
    titles << QStringLiteral("Program");
    titles = withMnemonics(titles);

    auto addMenu = [this](const QString &title, const QList<QPair<QString, QString>> &items) {
        QMenu *menu = menuBar()->addMenu(title);
        QStringList captions;
        for (const auto &item : items)
            captions << item.second;
        captions = withMnemonics(captions);
        QList<QAction *> actions;
        for (int i = 0; i < items.size(); ++i) {
            QAction *a = menu->addAction(captions.at(i));
            a->setObjectName(items.at(i).first);
            actions << a;
        }
        return actions;
    };
    for (int m = 0; m < kMenus.size(); ++m) {
        QList<QPair<QString, QString>> items;
        for (const char *name : kMenus.at(m).items)
            items.append({QLatin1String(name), QString::fromUtf8(findCommand(QLatin1String(name))->caption)});
        for (QAction *a : addMenu(titles.at(m), items)) {
            const CommandSpec *command = findCommand(a->objectName());
            a->setEnabled(bool(screenFactory(QLatin1String(command->windowClass))));
            connect(a, &QAction::triggered, this, [this, name = a->objectName()] { runCommand(name); });
        }
    }
    // The banner's two buttons.
    const QList<QAction *> program = addMenu(titles.last(), {{QStringLiteral("HesapMakinasi1"), QStringLiteral("Hesap Makinası")},
                                                             {QStringLiteral("Kapat1"), QStringLiteral("Kapat")}});
    connect(program.at(0), &QAction::triggered, this, &Tanamenu::openCalculator);
    connect(program.at(1), &QAction::triggered, this, &Tanamenu::kapat);

    // F10 opens the menu bar at its first menu, as Alt and a menu's letter
    // open that menu.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().first());
    });
}

QWidget *Tanamenu::runCommand(const QString &objectName)
{
    const CommandSpec *spec = findCommand(objectName);
    if (!spec)
        return nullptr;
    const ScreenFactory create = screenFactory(QLatin1String(spec->windowClass));
    if (!create)
        return nullptr;
    // A screen with a task-bar button of its own is a top-level window;
    // the others belong to the main window.
    QWidget *window = create(context_, spec->ownTaskbarButton ? nullptr : this);
    window->setWindowFlag(Qt::Window, true);
    adopt(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QWidget *Tanamenu::openCaseFile(const QString &buroNo)
{
    auto *card = qobject_cast<CardBase *>(runCommand(QStringLiteral("DosyaTakip1")));
    if (!card)
        return nullptr;
    card->keyBox()->setText(buroNo);
    card->load();
    return card;
}

void Tanamenu::adopt(QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose, window->testAttribute(Qt::WA_DeleteOnClose));
    screens_.append(window);
}

QList<QWidget *> Tanamenu::openScreens() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : screens_)
        if (w && w->isVisible())
            out.append(w.data());
    return out;
}

QPushButton *Tanamenu::navigationButton(const QString &objectName) const
{
    return AdvNavBar1_->findChild<QPushButton *>(objectName);
}

QAction *Tanamenu::menuItem(const QString &objectName) const
{
    return menuBar()->findChild<QAction *>(objectName);
}

QTimer *Tanamenu::timer(const QString &objectName) const { return findChild<QTimer *>(objectName); }

Status Tanamenu::openLoginLists()
{
    Result<QList<CompanyRow>> companies = loadCompanies(KORVEL());
    if (!companies)
        return companies.status();
    companies_ = companies.value();
    users_.clear(); // no company chosen yet
    emit loginListsChanged();
    return Status();
}

Status Tanamenu::reloadUsers(const QString &sirkod)
{
    users_.clear();
    Result<QList<UserRow>> users = loadUsers(KORVEL(), sirkod);
    if (users)
        users_ = users.value();
    emit loginListsChanged();
    return users.status();
}

void Tanamenu::closeLoginLists()
{
    companies_.clear();
    users_.clear();
    emit loginListsChanged();
}

void Tanamenu::setStatusPanel(int panel, const QString &text)
{
    if (panel >= 1 && panel <= 4)
        panels_[panel - 1]->setText(text);
}

QString Tanamenu::statusPanel(int panel) const
{
    return panel >= 1 && panel <= 4 ? panels_[panel - 1]->text() : QString();
}

void Tanamenu::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_ || event->spontaneous())
        return;
    shownOnce_ = true;
    // Runs once the window is on the screen, so a message has a parent to sit on.
    QTimer::singleShot(0, this, &Tanamenu::showStep);
}

void Tanamenu::showStep()
{
    QSqlDatabase db = KORVEL();
    const Status status = ConnectFromSettingsFile(db, context_.appDir);
    closeLoginLists(); // reconnecting closes the login's lists
    if (!status) {
        context_.dialogs->information(this, status.message());
        emit connected(false);
        return;
    }
    emit connected(true);
    Timer3_->start();
    Timer1_->start();
    Timer4_->start();
}

void Tanamenu::reminderTick(QTimer *timer, ReminderKind kind)
{
    timer->stop(); // once per run
    const QDate day = reminderDay(context_.today(), login_.ErkenUyariGun);
    const Result<bool> found = hasReminders(KORVEL(), kind, day);
    if (!found) {
        context_.dialogs->information(this, found.message());
        return;
    }
    if (!found.value())
        return;
    ReminderList *list = nullptr;
    switch (kind) {
    case ReminderKind::Hearing: list = new Tgecikmistaksitler(context_, login_.ErkenUyariGun); break;
    case ReminderKind::Inspection: list = new Tkesiftarihi(context_, login_.ErkenUyariGun); break;
    case ReminderKind::InterimDecision: list = new Tarakarardosya(context_, login_.ErkenUyariGun); break;
    }
    adopt(list);
    list->show();
    list->raise();
    list->activateWindow();
    emit reminderShown(list);
}

void Tanamenu::kapat()
{
    if (!context_.dialogs->question(this, QStringLiteral("DİKKAT PROGRAM KAPANACAK"),
                                    QStringLiteral("UYGULAMANIZ KAPATILACAK EMİNMİSİNİZ  ?")))
        return;
    if (!unsavedCardsSettled())
        return;
    closingAllowed_ = true;
    emit endProgram();
}

QString Tanamenu::unsavedQuestion(const QStringList &cards)
{
    return QStringLiteral("Kaydedilmemiş değişiklikler var:\n%1\n\n"
                          "Evet: hepsi kaydedilir, program kapanır.\n"
                          "Hayır: değişiklikler kaydedilmeden program kapanır.\n"
                          "Vazgeç: programa dönülür.")
        .arg(cards.join(QLatin1Char('\n')));
}

bool Tanamenu::unsavedCardsSettled()
{
    QList<CardBase *> unsaved;
    QStringList names;
    for (QWidget *w : openScreens())
        if (auto *card = qobject_cast<CardBase *>(w); card && card->isModified()) {
            unsaved << card;
            const QString key = card->key();
            names << QStringLiteral("  %1: %2").arg(card->windowTitle().trimmed(),
                                                     key.isEmpty() ? QStringLiteral("yeni kayıt") : card->describe(key));
        }
    if (unsaved.isEmpty())
        return true;
    switch (context_.dialogs->questionWithCancel(this, QStringLiteral("DİKKAT PROGRAM KAPANACAK"),
                                                 unsavedQuestion(names))) {
    case Answer::No:
        return true;
    case Answer::Cancel:
        return false;
    case Answer::Yes:
        break;
    }
    for (const QPointer<CardBase> card : unsaved) {
        if (!card)
            continue;
        card->save();
        // Refused or failed (told by the card): the program stays, with the
        // card in front.
        if (card && card->isModified()) {
            card->raise();
            card->activateWindow();
            return false;
        }
    }
    return true;
}

void Tanamenu::openCalculator()
{
    Thesapmakinasi calculator(this);
    calculator.exec();
}

void Tanamenu::closeEvent(QCloseEvent *event)
{
    // Only "Kapat" ends the program; the close box, the system menu and
    // Alt+F4 do nothing.
    if (closingAllowed_)
        event->accept();
    else
        event->ignore();
}

} // namespace ruvo
