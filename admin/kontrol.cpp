#include "admin/kontrol.h"

#include "admin/kaynak.h"
#include "admin/screens.h"
#include "data/dialogs.h"
#include "data/widgets/hesapmakinasi.h"
#include "data/widgets/windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace ruvo {

namespace {

struct ItemSpec {
    const char *objectName;
    const char *caption;
    const char *windowClass;
    const char *hint; // shown in the first status panel while the entry is highlighted
};

struct MenuSpec {
    const char *objectName;
    const char *caption;
    bool visible;
    QList<ItemSpec> items;
};

// The menu bar. The permission entry is created hidden; its command is the
// only way to the permission editor.
const QList<MenuSpec> kMenus{
    {"Tanmlar1", "&Tanımlar", true,
     {{"irketBilgiGirii1", "&Şirket Bilgi Girişi", "Tsirketf", "Şirketleri tanımlar, değiştirir ve siler"},
      {"KullancTanm1", "&Kullanıcı Tanımı", "Tkullanicif", "Şirketlerin kullanıcılarını tanımlar"},
      {"ifreDeitirme1", "Şi&fre Değiştirme", "Tsifref", "Bir kullanıcının şifresini değiştirir"}}},
    {"KullancYetkilendirme1", "&Kullanıcı Yetkilendirme", false,
     {{"YetkiGirii1", "&Yetki Girişi", "Tyetkilendirme_y", "Kullanıcıların menü yetkilerini düzenler"}}},
};

const ItemSpec *findItem(const QString &objectName)
{
    for (const MenuSpec &menu : kMenus)
        for (const ItemSpec &item : menu.items)
            if (objectName == QLatin1String(item.objectName))
                return &item;
    return nullptr;
}

const int kPanelWidths[4] = {350, 220, 250, 80};
const int kExitButtonMargin = 5; // from the top panel's right edge

} // namespace

void Tkontrol::setUpApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

Tkontrol::Tkontrol(const Context &context, TKaynak &kaynak, QWidget *parent)
    : QMainWindow(parent), context_(context), kaynak_(kaynak)
{
    setObjectName(QStringLiteral("kontrol"));
    setWindowTitle(QStringLiteral("Yönetim"));

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    setCentralWidget(central);
    buildTopPanel();
    background_ = new QWidget(central);
    background_->setObjectName(QStringLiteral("background"));
    background_->setAutoFillBackground(true);
    background_->setStyleSheet(QStringLiteral("#background { background: #dfe6f0; }"));
    background_->setToolTip(QStringLiteral("Veritabanına yeniden bağlanmak için çift tıklayınız"));
    background_->installEventFilter(this);
    outer->addWidget(background_, 1);
    buildMenus();
    buildStatusBar();

    // The hidden cancel button takes Esc and ends the program without asking.
    Button1_ = new QPushButton(QStringLiteral("Button1"), central);
    Button1_->setObjectName(QStringLiteral("Button1"));
    Button1_->setFixedSize(0, 0);
    Button1_->setFocusPolicy(Qt::NoFocus);
    connect(Button1_, &QPushButton::clicked, this, &Tkontrol::endProgram);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, Button1_, &QPushButton::click);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(1000);
    connect(Timer1_, &QTimer::timeout, this, &Tkontrol::tick);
    Timer1_->start();

    // The window's pop-up menu: its one working command is the calculator
    // (F12); the other two entries are kept hidden and do nothing.
    PopupMenu1_ = new QMenu(this);
    PopupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    auto *calculator = PopupMenu1_->addAction(QStringLiteral("Hesap Makinası"));
    calculator->setObjectName(QStringLiteral("HesapMakinas1"));
    calculator->setShortcut(QKeySequence(Qt::Key_F12));
    addAction(calculator); // the shortcut works while the main window is active
    connect(calculator, &QAction::triggered, this, &Tkontrol::openCalculator);
    auto *sale = PopupMenu1_->addAction(QStringLiteral("Satış Fişi"));
    sale->setObjectName(QStringLiteral("SatFii1"));
    sale->setShortcut(QKeySequence(Qt::Key_Insert));
    sale->setVisible(false);
    auto *company = PopupMenu1_->addAction(QStringLiteral("FİRMA  DEĞİŞİMİ"));
    company->setObjectName(QStringLiteral("FRMADEYM1"));
    company->setShortcut(QKeySequence(Qt::Key_F10));
    company->setVisible(false);

    tick();
    resize(1000, 700);
}

Tkontrol::~Tkontrol()
{
    for (const QPointer<QWidget> &w : screens_)
        delete w.data();
}

void Tkontrol::buildTopPanel()
{
    topPanel_ = new QWidget(centralWidget());
    topPanel_->setObjectName(QStringLiteral("Panel1"));
    topPanel_->setAttribute(Qt::WA_StyledBackground, true);
    topPanel_->setStyleSheet(QStringLiteral(
        "#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #35598d, stop:1 #23406b); }"
        "#Panel1 QLabel { color: white; font-weight: bold; }"));
    auto *layout = new QHBoxLayout(topPanel_);
    layout->setContentsMargins(12, 6, kExitButtonMargin, 6);
    auto *title = new QLabel(QStringLiteral("Yönetim"), topPanel_);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 6);
    title->setFont(f);
    exitButton_ = new QPushButton(QStringLiteral("Çıkış"), topPanel_);
    exitButton_->setObjectName(QStringLiteral("dxButton1"));
    exitButton_->setMinimumSize(100, 34);
    exitButton_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(exitButton_);
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(topPanel_);
    connect(exitButton_, &QPushButton::clicked, this, &Tkontrol::askExit);
}

void Tkontrol::buildMenus()
{
    for (const MenuSpec &spec : kMenus) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(spec.caption));
        menu->setObjectName(QLatin1String(spec.objectName));
        menu->menuAction()->setObjectName(QLatin1String(spec.objectName));
        menu->menuAction()->setVisible(spec.visible);
        for (const ItemSpec &item : spec.items) {
            QAction *a = menu->addAction(QString::fromUtf8(item.caption));
            a->setObjectName(QLatin1String(item.objectName));
            // The hint goes to the first panel, not the status bar's own message
            // line, which would cover the panels.
            a->setData(QString::fromUtf8(item.hint));
            a->setEnabled(bool(adminScreenFactory(QLatin1String(item.windowClass))));
            const QString name = QLatin1String(item.objectName);
            connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
            connect(a, &QAction::hovered, this, [this, a] { panels_[0]->setText(a->data().toString()); });
        }
    }
}

void Tkontrol::buildStatusBar()
{
    statusBar()->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panels_[i]->setFixedWidth(kPanelWidths[i]);
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(panels_[i]);
    }
}

QWidget *Tkontrol::runCommand(const QString &objectName)
{
    const ItemSpec *item = findItem(objectName);
    if (!item)
        return nullptr;
    const AdminScreenFactory create = adminScreenFactory(QLatin1String(item->windowClass));
    if (!create)
        return nullptr;
    if (!kaynak_.isConnected()) {
        context_.dialogs->information(
            this, QStringLiteral("Veritabanı bağlantısı yok. Yeniden bağlanmak için ana pencerenin boş alanına "
                                 "çift tıklayınız."));
        return nullptr;
    }
    // Each command opens a window of its own, with its own task-bar button,
    // that frees itself when closed.
    QWidget *window = create(context_, kaynak_, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    screens_.append(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QList<QWidget *> Tkontrol::openScreens() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : screens_)
        if (w && w->isVisible())
            out.append(w.data());
    return out;
}

QAction *Tkontrol::menuItem(const QString &objectName) const
{
    return menuBar()->findChild<QAction *>(objectName);
}

QMenu *Tkontrol::topMenu(const QString &objectName) const
{
    return menuBar()->findChild<QMenu *>(objectName);
}

QLabel *Tkontrol::statusPanel(int panel) const
{
    return panel >= 1 && panel <= 4 ? panels_[panel - 1] : nullptr;
}

void Tkontrol::tick()
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    panels_[2]->setText(QStringLiteral("Tarih ve Saat : ") + locale.toString(now.date(), QLocale::ShortFormat)
                        + QLatin1Char(' ') + locale.toString(now.time(), QLocale::LongFormat));
}

void Tkontrol::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_ || event->spontaneous())
        return;
    shownOnce_ = true;
    // Runs once the window is on the screen, so a message has a parent to sit on.
    QTimer::singleShot(0, this, &Tkontrol::firstShow);
}

void Tkontrol::firstShow()
{
    const Result<TServerSettings> settings = ReadServerSettings(context_.appDir);
    if (!settings) {
        context_.dialogs->information(this, settings.message());
        emit connected(false);
        return;
    }
    settings_ = settings.value();
    connectWith(*settings_);
}

void Tkontrol::reconnect()
{
    // server.mdb is read once per run; only a run whose first reading
    // failed reads it again here.
    if (!settings_) {
        firstShow();
        return;
    }
    connectWith(*settings_);
}

void Tkontrol::connectWith(const TServerSettings &settings)
{
    const Status status = kaynak_.connectAndOpen(settings);
    if (!status)
        context_.dialogs->information(this, status.message());
    emit connected(status.ok());
}

void Tkontrol::askExit()
{
    if (context_.dialogs->question(this, QStringLiteral("UYARI"), QStringLiteral("Program Kapatılacaktır. Eminmisiniz ? ! ")))
        emit endProgram();
}

void Tkontrol::openCalculator()
{
    Thesapmakinasi calculator(this);
    calculator.exec();
}

bool Tkontrol::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == background_ && event->type() == QEvent::MouseButtonDblClick) {
        reconnect();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tkontrol::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    emit endProgram();
}

} // namespace ruvo
