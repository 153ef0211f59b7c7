#include "admin/kullanicif.h"

#include "admin/bound.h"
#include "admin/dataset.h"
#include "admin/kaynak.h"
#include "data/companies.h"
#include "data/dialogs.h"
#include "data/widgets/characterlimit.h"
#include "data/widgets/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ruvo {

namespace {
const QString SIRKOD = QStringLiteral("SIRKOD");
const QString KODU = QStringLiteral("KODU");
const QString ADI = QStringLiteral("ADI");
const QString SIFRE = QStringLiteral("SIFRE");
} // namespace

Tkullanicif::Tkullanicif(const Context &context, TKaynak &kaynak, QWidget *parent)
    : QWidget(parent), context_(context), kaynak_(kaynak), kullanici_(kaynak.newUserSet(context.dialogs, this))
{
    setObjectName(QStringLiteral("kullanicif"));
    setWindowTitle(QStringLiteral("Kullanıcı Tanımı"));
    kaynak_.askThrough(context_.dialogs);
    buildUi();
}

Tkullanicif::~Tkullanicif() = default;

void Tkullanicif::buildUi()
{
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    DBLookupComboBox1_ = new QComboBox(this);
    DBLookupComboBox1_->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1_->setMinimumWidth(280);
    Edit1_ = new QLineEdit(this);
    Edit1_->setObjectName(QStringLiteral("Edit1"));
    CharacterLimit::apply(Edit1_, kaynak_.kullanici()->desc().column(KODU)->width);
    Edit1_->setFixedWidth(120);
    adi_ = new QLineEdit(this);
    adi_->setObjectName(QStringLiteral("DBEdit1"));
    bindText(kullanici_, ADI, adi_);
    sifre_ = new QLineEdit(this);
    sifre_->setObjectName(QStringLiteral("DBEdit2"));
    maskPassword(sifre_);
    sifre_->setMaxLength(64);
    sifre_->setFixedWidth(200);
    sifre_->setToolTip(QStringLiteral("Kayıtlı şifre gösterilmez; yazılan şifre eskisinin yerine geçer."));
    goster_ = new QCheckBox(QStringLiteral("Şifre Göster"), this);
    goster_->setObjectName(QStringLiteral("CheckBox1"));
    yetki_ = new QLineEdit(this);
    yetki_->setObjectName(QStringLiteral("DBEdit3"));
    yetki_->setFixedWidth(40);
    bindText(kullanici_, QStringLiteral("YETKI"), yetki_);

    form->addRow(QStringLiteral("Şirket Adı "), DBLookupComboBox1_);
    form->addRow(QStringLiteral("Kullanıcı Kodu"), Edit1_);
    form->addRow(QStringLiteral("Kullanıcı Adı"), adi_);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(sifre_);
    passwordRow->addWidget(goster_);
    passwordRow->addStretch(1);
    form->addRow(QStringLiteral("Şifre"), passwordRow);
    form->addRow(QStringLiteral("Yetki"), yetki_);

    grid_ = new DataSetGrid(kullanici_, userListColumns(), this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    const QList<QPushButton *> buttons =
        layOutScreen(this, form, {QStringLiteral("Kaydet"), QStringLiteral("Sil"), QStringLiteral("Çıkış")}, grid_);
    saveButton_ = buttons.at(0);
    deleteButton_ = buttons.at(1);
    exitButton_ = buttons.at(2);

    // The right columns, kept on the screen but never shown.
    rights_ = new QGroupBox(this);
    rights_->setObjectName(QStringLiteral("Panel2"));
    auto *rightsLayout = new QHBoxLayout(rights_);
    auto *mainRights = new QGroupBox(QStringLiteral("Ana Menü Üst Button Yetki"), rights_);
    auto *otherRights = new QGroupBox(rights_);
    auto *mainGrid = new QFormLayout(mainRights);
    auto *otherGrid = new QFormLayout(otherRights);
    const int mainCount = 10;
    for (int i = 0; i < userRightColumns().size(); ++i) {
        const RightColumn &r = userRightColumns().at(i);
        auto *choice = new QComboBox(rights_);
        choice->setObjectName(QStringLiteral("choice_") + QLatin1String(r.column));
        choice->addItems({QStringLiteral("EVET"), QStringLiteral("HAYIR")});
        bindChoice(kullanici_, QLatin1String(r.column), choice);
        (i < mainCount ? mainGrid : otherGrid)->addRow(QString::fromUtf8(r.label), choice);
    }
    rightsLayout->addWidget(mainRights);
    rightsLayout->addWidget(otherRights);
    layout()->addWidget(rights_);
    rights_->hide();
    note_ = addNote(this);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    connect(addCommand(this, menu_, QStringLiteral("Kaydet"), QKeySequence(Qt::Key_F2)), &QAction::triggered, this,
            &Tkullanicif::save);
    connect(addCommand(this, menu_, QStringLiteral("Sil"), QKeySequence(Qt::Key_F3)), &QAction::triggered, this,
            &Tkullanicif::remove);
    connect(addCommand(this, menu_, QStringLiteral("Çıkış"), QKeySequence()), &QAction::triggered, this,
            &QWidget::close);
    closeOnEscape(this);
    connect(saveButton_, &QPushButton::clicked, this, &Tkullanicif::save);
    connect(deleteButton_, &QPushButton::clicked, this, &Tkullanicif::remove);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);

    fillCompanies();
    connect(kaynak_.SIRKETT(), &DataSet::rowsReset, this, &Tkullanicif::fillCompanies);
    connect(kullanici_, &DataSet::currentChanged, this, &Tkullanicif::showCompany);
    connect(DBLookupComboBox1_, &QComboBox::activated, this, [this](int index) {
        const QString code = DBLookupComboBox1_->itemData(index).toString();
        if (kullanici_->hasCurrent() && !sameCompanyCode(kullanici_->text(SIRKOD), code))
            kullanici_->setValue(SIRKOD, code);
    });

    // The password box shows only what is typed on this row; emptying it
    // keeps the stored password.
    connect(kullanici_, &DataSet::rowMoved, sifre_, &QLineEdit::clear);
    connect(sifre_, &QLineEdit::textEdited, this, [this](const QString &text) {
        QVariant value = text;
        if (text.isEmpty())
            value = kullanici_->state() == DataSet::State::Insert ? QVariant()
                                                                   : kullanici_->storedCurrent().value(SIFRE);
        kullanici_->setValue(SIFRE, value);
    });
    connect(goster_, &QCheckBox::toggled, this,
            [this](bool on) {
                if (on)
                    sifre_->setEchoMode(QLineEdit::Normal);
                else
                    maskPassword(sifre_);
            });

    connect(Edit1_, &QLineEdit::textEdited, this, [this] { confirmed_.clear(); });
    connect(grid_, &DataSetGrid::refused, this, &Tkullanicif::tell);
    connect(grid_, &DataSetGrid::picked, this, [this] {
        if (kullanici_->hasCurrent()) {
            Edit1_->setText(kullanici_->text(KODU));
            confirmed_ = Edit1_->text();
        }
    });
    for (QWidget *w : std::initializer_list<QWidget *>{DBLookupComboBox1_, Edit1_, adi_, sifre_, yetki_})
        w->installEventFilter(this);

    setTabOrder(DBLookupComboBox1_, Edit1_);
    setTabOrder(Edit1_, adi_);
    setTabOrder(adi_, sifre_);
    setTabOrder(sifre_, goster_);
    setTabOrder(goster_, yetki_);
    setTabOrder(yetki_, saveButton_);
    resize(680, 520);
}

void Tkullanicif::fillCompanies()
{
    const QSignalBlocker block(DBLookupComboBox1_);
    DBLookupComboBox1_->clear();
    const DataSet *companies = kaynak_.SIRKETT();
    for (int i = 0; i < companies->count(); ++i)
        DBLookupComboBox1_->addItem(companies->row(i).text(ADI), companies->row(i).text(SIRKOD));
    showCompany();
}

void Tkullanicif::showCompany()
{
    const QString code = kullanici_->text(SIRKOD);
    int index = -1;
    for (int i = 0; i < DBLookupComboBox1_->count() && index < 0 && !code.isEmpty(); ++i)
        if (sameCompanyCode(DBLookupComboBox1_->itemData(i).toString(), code))
            index = i;
    if (DBLookupComboBox1_->currentIndex() != index) {
        const QSignalBlocker block(DBLookupComboBox1_);
        DBLookupComboBox1_->setCurrentIndex(index);
    }
}

QString Tkullanicif::chosenCompany() const
{
    return DBLookupComboBox1_->currentIndex() < 0 ? QString() : DBLookupComboBox1_->currentData().toString();
}

void Tkullanicif::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    centerOnScreen(this);
    for (DataSet *set : {kullanici_, kaynak_.SIRKETT()}) {
        const Status s = set->refresh();
        if (!s)
            tell(s.message());
    }
    startNew();
    focus(DBLookupComboBox1_);
}

void Tkullanicif::closeEvent(QCloseEvent *event)
{
    // The screen's unsaved new row goes with it; typed changes of a stored
    // user are not dropped unasked.
    if (const Status s = kullanici_->leave(); !s) {
        if (!s.message().isEmpty())
            tell(s.message());
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Tkullanicif::startNew()
{
    if (kullanici_->isOpen()) {
        const Status s = kullanici_->append();
        if (!s)
            tell(s.message());
    }
    Edit1_->clear();
    confirmed_.clear();
    note_->clear();
    focus(Edit1_);
}

void Tkullanicif::focus(QWidget *w) { w->setFocus(Qt::OtherFocusReason); }

void Tkullanicif::tell(const QString &text) { context_.dialogs->information(this, text); }

void Tkullanicif::refused(const Status &status)
{
    if (!status.message().isEmpty())
        return tell(status.message());
    // The user answered the question about another user's change: the
    // screen goes on with the row the data set holds now.
    Edit1_->setText(kullanici_->text(KODU));
    confirmed_ = Edit1_->text();
}

void Tkullanicif::confirmCode(bool byEnter)
{
    const QString code = Edit1_->text();
    if (confirming_)
        return;
    if (code.isEmpty()) {
        if (!byEnter)
            QTimer::singleShot(0, this, [this] { focus(Edit1_); });
        return;
    }
    const QString company = chosenCompany();
    if (company.isEmpty()) {
        if (byEnter) {
            tell(QStringLiteral("Şirket seçimi yapınız"));
            focus(DBLookupComboBox1_);
        }
        return;
    }
    // A code is looked up once per confirmation: Enter, then the cursor
    // leaving the box, is one confirmation.
    if (code == confirmed_) {
        if (byEnter)
            focus(adi_);
        return;
    }
    confirming_ = true;
    const auto done = [this](const QString &message) {
        confirming_ = false;
        if (!message.isEmpty()) {
            tell(message);
            focus(Edit1_);
        } else {
            // The user chose to stay on the row with typed changes: the code
            // box shows that row's code again.
            Edit1_->setText(kullanici_->text(KODU));
            confirmed_ = Edit1_->text();
        }
    };
    if (const Status s = checkUserCode(code); !s)
        return done(s.message());
    ++lookups_;
    const Result<bool> exists = userExists(kaynak_.ERP(), company, code);
    if (!exists)
        return done(exists.message());
    const bool emptyNewRow = kullanici_->state() == DataSet::State::Insert && kullanici_->text(ADI).isEmpty();
    if (!exists.value()) {
        // A new user: on the empty new row if there is one. It is stored by "Kaydet".
        if (!emptyNewRow)
            if (const Status s = kullanici_->append(); !s)
                return done(s.message());
        kullanici_->setValue(KODU, code);
        kullanici_->setValue(SIRKOD, company);
    } else {
        if (emptyNewRow)
            kullanici_->cancel();
        const Result<bool> found = kullanici_->locate({{SIRKOD, company}, {KODU, code}});
        if (!found)
            return done(found.message());
        if (!found.value())
            return done(QStringLiteral("Dikkat..! Kullanıcı Kaydı Bulunamadı"));
    }
    confirmed_ = code;
    confirming_ = false;
    focus(adi_);
}

bool Tkullanicif::passwordMissing() const
{
    return sifre_->text().isEmpty()
        && (kullanici_->state() == DataSet::State::Insert || kullanici_->storedCurrent().text(SIFRE).isEmpty());
}

void Tkullanicif::save()
{
    if (chosenCompany().isEmpty()) {
        tell(QStringLiteral("Şirket seçimi yapınız"));
        return focus(DBLookupComboBox1_);
    }
    if (kullanici_->text(KODU) != Edit1_->text()) {
        tell(QStringLiteral("Kullanıcı Kodu değiştirilmiş! Lütfen işlemi onaylayıp tekrar deneyiniz."));
        return focus(Edit1_);
    }
    if (kullanici_->text(ADI).isEmpty()) {
        tell(QStringLiteral("Kullanıcı adını giriniz!"));
        return focus(adi_);
    }
    if (const Status s = checkUserCode(kullanici_->text(KODU)); !s) {
        tell(s.message());
        return focus(Edit1_);
    }
    if (passwordMissing()) {
        tell(emptyPasswordMessage());
        return focus(sifre_);
    }
    kullanici_->edit();
    if (const Status s = kullanici_->post(); !s)
        return refused(s);
    const QString saved = userName(kullanici_->storedCurrent());
    startNew();
    note_->setText(savedNote(saved));
}

void Tkullanicif::remove()
{
    // "Sil" deletes the user the screen shows: a code typed over it and
    // not confirmed names another user.
    if (kullanici_->text(KODU) != Edit1_->text()) {
        tell(QStringLiteral("Kullanıcı Kodu değiştirilmiş! Lütfen işlemi onaylayıp tekrar deneyiniz."));
        return focus(Edit1_);
    }
    if (kullanici_->state() == DataSet::State::Insert) {
        // Nothing stored to delete: a pending new user is dropped.
        startNew();
        return;
    }
    const Record row = kullanici_->storedCurrent();
    if (!context_.dialogs->question(this, QStringLiteral("Dikkat"), deleteQuestionNaming(userName(row)), Answer::No))
        return;
    if (const Status s = kullanici_->remove(); !s)
        return refused(s);
    startNew();
    note_->setText(QStringLiteral("%1 silindi").arg(userName(row)));
}

bool Tkullanicif::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        if (isEnterKey(e)) {
            if (watched == DBLookupComboBox1_) {
                if (!chosenCompany().isEmpty())
                    focus(Edit1_);
                return true;
            }
            if (watched == Edit1_) {
                confirmCode(true);
                return true;
            }
            if (watched == adi_) {
                if (!adi_->text().isEmpty())
                    focus(sifre_);
                return true;
            }
            if ((watched == sifre_ || watched == yetki_) && !passwordMissing()) {
                focus(saveButton_);
                return true;
            }
        }
    }
    if (watched == Edit1_ && event->type() == QEvent::FocusOut && isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            confirmCode(false);
    }
    return QWidget::eventFilter(watched, event);
}

void Tkullanicif::contextMenuEvent(QContextMenuEvent *event) { menu_->popup(event->globalPos()); }

} // namespace ruvo
