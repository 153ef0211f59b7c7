#include "shell/girisf.h"

#include "data/changelog.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/widgets/busycursor.h"
#include "data/widgets/datebox.h"
#include "data/widgets/lookupbox.h"
#include "data/widgets/windows.h"
#include "shell/anamenu.h"
#include "shell/contact.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace ruvo {

namespace {
bool isEnter(const QKeyEvent *e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
bool isAsciiLetter(const QKeyEvent *e)
{
    const QString t = e->text();
    return t.size() == 1 && t.at(0).unicode() < 128 && t.at(0).isLetter();
}
// Focus moves that the user made (not a pop-up or a message box coming and going).
bool userFocusReason(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason
        || r == Qt::ShortcutFocusReason || r == Qt::OtherFocusReason;
}
} // namespace

Tgirisf::Tgirisf(const Context &context, QWidget *parent) : QMainWindow(parent), context_(context)
{
    setObjectName(QStringLiteral("girisf"));
    setWindowTitle(QStringLiteral("Ruvo Vavad Giriş"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildUi();
}

void Tgirisf::setAnamenu(Tanamenu *anamenu)
{
    anamenu_ = anamenu;
    connect(anamenu_, &Tanamenu::loginListsChanged, this, &Tgirisf::fillLookups);
}

Tgirisf::~Tgirisf() = default;

void Tgirisf::buildUi()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(18, 14, 18, 10);

    auto *heading = new QLabel(QStringLiteral("Ruvo Vavad"), central);
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 10);
    f.setBold(true);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("color: #1d3f72; padding: 6px;"));
    outer->addWidget(heading);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);

    Tar = new DateBox(central);
    Tar->setObjectName(QStringLiteral("Tar"));
    Tar->setFixedWidth(130);
    firlist = new LookupBox(central);
    firlist->setObjectName(QStringLiteral("firlist"));
    firlist->setToolTip(QStringLiteral("Lütfen Çalışacağınız Firmayı Seçiniz"));
    firlist->setMinimumWidth(280);
    DBLookupComboBox1 = new LookupBox(central);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setToolTip(QStringLiteral("Lütfen  Kullanıcı  Adını Seçiniz"));
    Edit3 = new QLineEdit(central);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setEchoMode(QLineEdit::Password);
    Edit3->setToolTip(QStringLiteral("Lütfen Kullanıcı Şifrenizi Giriniz"));

    form->addRow(QStringLiteral("Günün Tarihi"), Tar);
    form->addRow(QStringLiteral("Firma"), firlist);
    form->addRow(QStringLiteral("Kullanıcı Adı"), DBLookupComboBox1);
    form->addRow(QStringLiteral("Kullanıcı Şifresi"), Edit3);
    outer->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    dxButton7 = new QPushButton(QStringLiteral("Giriş"), central);
    dxButton7->setObjectName(QStringLiteral("dxButton7"));
    BitBtn1 = new QPushButton(QStringLiteral("Çıkış Esc"), central);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    for (QPushButton *b : {dxButton7, BitBtn1}) {
        b->setMinimumWidth(110);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addSpacing(6);
    outer->addLayout(buttons);
    setCentralWidget(central);

    for (int i = 0; i < 3; ++i) {
        statusPanels[i] = new QLabel(this);
        statusPanels[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        statusBar()->addWidget(statusPanels[i], i == 0 ? 0 : 1);
    }
    statusPanels[0]->setMinimumWidth(20);
    statusBar()->setSizeGripEnabled(false);

    setTabOrder(Tar, firlist);
    setTabOrder(firlist, DBLookupComboBox1);
    setTabOrder(DBLookupComboBox1, Edit3);
    setTabOrder(Edit3, dxButton7);
    setTabOrder(dxButton7, BitBtn1);

    for (QWidget *w : std::initializer_list<QWidget *>{Tar, firlist, DBLookupComboBox1, Edit3})
        w->installEventFilter(this);

    connect(dxButton7, &QPushButton::clicked, this, [this] { login(true); });
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    // Picking a company from the open list (mouse or keyboard) reads its
    // users, as leaving the box does; the focus move below is the program's
    // own and does not count as leaving.
    connect(firlist, &LookupBox::chosen, this, [this] {
        reloadUsers();
        moveFocus(DBLookupComboBox1);
    });
    connect(firlist, &QComboBox::currentIndexChanged, this, [this](int i) {
        companyKey_ = i >= 0 ? anamenu_->SIRKETT().value(i).SIRKOD : QString();
        if (i >= 0)
            companyCursor_ = i;
    });
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        userKey_ = i >= 0 ? anamenu_->kullaniciS().value(i).KODU : QString();
        if (i >= 0)
            userCursor_ = i;
    });
    connect(DBLookupComboBox1, &LookupBox::chosen, this, [this] {
        if (firlist->showsNothing()) {
            message(QStringLiteral(" Firmayı  Boş Geçtiniz Lütfen Firma Seçiniz"));
            moveFocus(firlist);
        }
    });

    adjustSize();
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

void Tgirisf::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    centerOnScreen(this);
    QTimer::singleShot(0, this, &Tgirisf::startup);
}

void Tgirisf::startup()
{
    const QString contact = contactLine();
    const int split = contact.indexOf(QLatin1String("   "));
    statusPanels[1]->setText(split < 0 ? contact : contact.left(split));
    statusPanels[2]->setText(split < 0 ? QString() : contact.mid(split).trimmed());

    QSqlDatabase db = anamenu_->KORVEL();
    Status status = ConnectFromSettingsFile(db, context_.appDir);
    if (!status)
        return fail(status.message());
    status = anamenu_->openLoginLists();
    if (!status)
        return fail(status.message());

    lock_ = std::make_unique<SingleInstanceLock>(lockName_);
    if (!lock_->tryLock()) {
        lock_.reset();
        // The other copy started while this one connected: where it comes
        // to the front it says so itself, and this one ends quietly.
        if (SingleInstanceLock::askOwnerToShow(lockName_))
            return fail(QString());
        return fail(QStringLiteral("Ruvo Vavad  birden fazla açamazsınız!"));
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now)
            lastActive_ = now->window();
    });
    lock_->answerShowRequests([this] { return comeForward(); });

    Tar->setDate(context_.today());
    activateWindow();
    moveFocus(Tar);
    emit started();
}

bool Tgirisf::showRunningCopy(const QString &lockName)
{
    return SingleInstanceLock::askOwnerToShow(lockName);
}

// A second start asked for this copy: the window the user worked in last
// (an open question first) comes to the front, restored if minimised, and
// a note over it says why no new login window opened.
QString Tgirisf::comeForward()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w && lastActive_ && lastActive_->isVisible())
        w = lastActive_;
    if (!w)
        w = anamenu_ && anamenu_->isVisible() ? static_cast<QWidget *>(anamenu_) : this;
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
    QApplication::alert(w); // where the desktop keeps the focus, the task-bar button asks for attention
    // The second start waits for the answer, not for the note; starts
    // repeated while the note is open add no second one.
    if (!noteOpen_) {
        noteOpen_ = true;
        QTimer::singleShot(0, this, [this, over = QPointer<QWidget>(w)] {
            context_.dialogs->information(over, runningCopyShownText());
            noteOpen_ = false;
        });
    }
    return w->windowTitle();
}

void Tgirisf::fail(const QString &text)
{
    startupFailed_ = true;
    if (!text.isEmpty())
        message(text);
    emit started();
    close();
}

void Tgirisf::message(const QString &text) { context_.dialogs->information(this, text); }

void Tgirisf::fillLookups()
{
    // Refilling keeps each box's choice by key: a chosen user that is not in
    // the new list leaves the box showing nothing.
    const QSignalBlocker b1(firlist), b2(DBLookupComboBox1);
    const QList<CompanyRow> &companies = anamenu_->SIRKETT();
    firlist->clear();
    int companyIndex = -1;
    for (int i = 0; i < companies.size(); ++i) {
        firlist->addItem(companies.at(i).ADI);
        if (!companyKey_.isEmpty() && companies.at(i).SIRKOD == companyKey_ && companyIndex < 0)
            companyIndex = i;
    }
    firlist->setCurrentIndex(companyIndex);
    if (companyIndex >= 0)
        companyCursor_ = companyIndex;
    else if (companyCursor_ >= companies.size())
        companyCursor_ = 0;

    const QList<UserRow> &users = anamenu_->kullaniciS();
    DBLookupComboBox1->clear();
    int userIndex = -1;
    for (int i = 0; i < users.size(); ++i) {
        DBLookupComboBox1->addItem(users.at(i).ADI);
        if (!userKey_.isEmpty() && users.at(i).KODU == userKey_ && userIndex < 0)
            userIndex = i;
    }
    DBLookupComboBox1->setCurrentIndex(userIndex);
    userCursor_ = userIndex >= 0 ? userIndex : 0; // a reopened list stands on its first row
}

void Tgirisf::reloadUsers()
{
    const int row = currentCompanyRow();
    const QString sirkod = row >= 0 ? anamenu_->SIRKETT().at(row).SIRKOD : QString();
    const Status status = anamenu_->reloadUsers(sirkod);
    if (!status)
        message(status.message());
}

int Tgirisf::currentCompanyRow() const
{
    const int n = anamenu_->SIRKETT().size();
    if (firlist->currentIndex() >= 0 && firlist->currentIndex() < n)
        return firlist->currentIndex();
    return companyCursor_ < n ? companyCursor_ : -1;
}

int Tgirisf::currentUserRow() const
{
    const int n = anamenu_->kullaniciS().size();
    if (DBLookupComboBox1->currentIndex() >= 0 && DBLookupComboBox1->currentIndex() < n)
        return DBLookupComboBox1->currentIndex();
    return userCursor_ < n ? userCursor_ : -1;
}

void Tgirisf::moveFocus(QWidget *widget)
{
    movingFocus_ = true;
    widget->setFocus(Qt::OtherFocusReason);
    movingFocus_ = false;
}

bool Tgirisf::dateMissing()
{
    if (!Tar->isEmptyDate())
        return false;
    message(QStringLiteral("Tarih Girmelisiniz"));
    moveFocus(Tar);
    return true;
}

void Tgirisf::login(bool withChecks)
{
    // Enter in the password box skips the company and user checks, but never
    // logs in against an empty user list: then the checks apply after all.
    if (withChecks || currentUserRow() < 0) {
        if (firlist->showsNothing()) {
            message(QStringLiteral("Firma Seçmediniz"));
            moveFocus(firlist);
            return;
        }
        if (DBLookupComboBox1->showsNothing()) {
            message(QStringLiteral("Kullanıcı Seçmediniz"));
            moveFocus(DBLookupComboBox1);
            return;
        }
    }
    const int userRow = currentUserRow();
    const int companyRow = currentCompanyRow();
    if (userRow < 0 || companyRow < 0)
        return;
    UserRow user = anamenu_->kullaniciS().at(userRow);
    CompanyRow company = anamenu_->SIRKETT().at(companyRow);

    // Checked against the company and the user as stored now: the lists may
    // have been read before a company was deleted or a password changed. The
    // password check itself takes about half a second: the busy cursor shows
    // meanwhile, the window keeps painting and typing waits.
    Status allowed = readStoredLogin(anamenu_->KORVEL(), company, user);
    if (allowed) {
        const QString typed = Edit3->text();
        waitBusy([&] { allowed = checkLogin(company, user, typed); });
    }
    if (!allowed) {
        message(allowed.message());
        if (allowed.message() == wrongPassword) {
            moveFocus(Edit3);
            Edit3->selectAll(); // the next try replaces the wrong one
        } else {
            // The user list is not the chosen company's: read it again.
            reloadUsers();
            moveFocus(DBLookupComboBox1);
        }
        return;
    }
    const Result<int> days = earlyWarningDays(company);
    if (!days) {
        message(days.message());
        return;
    }
    TSirketBilgileri &info = anamenu_->sirketBilgileri();
    info.ErkenUyariGun = days.value();
    info.SIRKOD = company.SIRKOD;
    info.SirketAdi = company.ADI;
    info.KullaniciKodu = user.KODU;
    info.KullaniciAdi = user.ADI;
    info.Yetki = user.YETKI;
    // Every change from now on is recorded as this user's.
    changelog::setWriter(anamenu_->context().connection, {company.SIRKOD, user.KODU, QStringLiteral("kadrion")});

    anamenu_->setWindowTitle(firlist->currentText() + QString(52, QLatin1Char(' ')) + anamenu_->windowTitle());
    anamenu_->setStatusPanel(2, QStringLiteral("Kullanıcı: ") + user.ADI);
    anamenu_->setStatusPanel(4, contactLine());
    showMaximizedOnScreen(anamenu_);
    anamenu_->activateWindow();
}

bool Tgirisf::tarKey(QKeyEvent *e)
{
    if (isEnter(e)) {
        if (Tar->isEmptyDate())
            message(QStringLiteral("Günün Tarihini  Boş Geçemezsiniz"));
        moveFocus(firlist);
        return true;
    }
    if (isAsciiLetter(e)) {
        moveFocus(firlist);
        return true;
    }
    return false;
}

bool Tgirisf::firlistKey(QKeyEvent *e)
{
    if (!isEnter(e))
        return false; // letters are upper-cased by the box itself
    if (firlist->showsNothing())
        message(QStringLiteral("Lütfen Firma  Seçimi Yapınız"));
    else
        reloadUsers();
    return true;
}

bool Tgirisf::userKey(QKeyEvent *e)
{
    if (!isEnter(e))
        return false;
    if (DBLookupComboBox1->showsNothing())
        message(QStringLiteral("Lütfen Kullanıcı  Seçimi Yapınız"));
    else
        moveFocus(Edit3);
    return true;
}

bool Tgirisf::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *e = static_cast<QKeyEvent *>(event);
        if (watched == Tar)
            return tarKey(e);
        if (watched == firlist)
            return firlistKey(e);
        if (watched == DBLookupComboBox1)
            return userKey(e);
        if (watched == Edit3 && isEnter(e)) {
            login(false);
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto *e = static_cast<QKeyEvent *>(event);
        if (watched == DBLookupComboBox1 && e->key() == Qt::Key_Down && !DBLookupComboBox1->showsNothing())
            moveFocus(Edit3);
        break;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (movingFocus_ || !userFocusReason(reason))
            break;
        if (watched == firlist || watched == DBLookupComboBox1 || watched == Edit3)
            dateMissing();
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (watched != firlist || movingFocus_ || !userFocusReason(reason) || !isVisible())
            break;
        if (firlist->showsNothing())
            QTimer::singleShot(0, this, [this] { moveFocus(firlist); });
        else
            reloadUsers();
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tgirisf::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Tgirisf::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    emit closed();
}

} // namespace ruvo
