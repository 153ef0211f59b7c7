/*
 * Lets a user's password be replaced once the old one has been typed correctly, working on a user
 * data set created for this window and narrowed to the company picked in the combo box. On the
 * first show the set is refreshed and the combo is filled with "-Tüm Şirketler-" and then each
 * company of sirket, with codes_ kept index for index beside the combo's items. Enter in the code
 * box looks the user up, and Enter in the old-password box checks the password, stores the row in
 * confirmed_ and only then enables Kaydet. Every row move, grid pick, company change and
 * successful lookup goes through rowChanged, which clears both password boxes and the
 * confirmation, so these steps must be done again in order. save writes only when the current row
 * still matches the confirmed one.
 */
#include "admin/sifref.h"

#include "admin/bound.h"
#include "admin/dataset.h"
#include "admin/kaynak.h"
#include "data/dberror.h"
#include "data/companies.h"
#include "data/dialogs.h"
#include "data/password.h"
#include "data/widgets/windows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace ruvo {

namespace {
// Column names shared by the company filter, the lookups and the checks against confirmed_.
const QString SIRKOD = QStringLiteral("SIRKOD");
const QString KODU = QStringLiteral("KODU");
} // namespace

// The user set is made with this window as its parent, so its filter and current row belong to
// this screen alone; it exists before buildUi, which binds the grid to it.
Tsifref::Tsifref(const Context &context, TKaynak &kaynak, QWidget *parent)
    : QWidget(parent), context_(context), kaynak_(kaynak), kullanici_(kaynak.newUserSet(context.dialogs, this))
{
    setObjectName(QStringLiteral("sifref"));
    setWindowTitle(QStringLiteral("Kullanıcı Şifre Değiştirme"));
    kaynak_.askThrough(context_.dialogs);
    buildUi();
}

Tsifref::~Tsifref() = default;

void Tsifref::buildUi()
{
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ComboBox1_ = new QComboBox(this);
    ComboBox1_->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1_->setMinimumWidth(280);
    Edit1_ = new QLineEdit(this);
    Edit1_->setObjectName(QStringLiteral("Edit1"));
    Edit2_ = new QLineEdit(this);
    Edit2_->setObjectName(QStringLiteral("Edit2"));
    Edit3_ = new QLineEdit(this);
    Edit3_->setObjectName(QStringLiteral("Edit3"));
    Edit4_ = new QLineEdit(this);
    Edit4_->setObjectName(QStringLiteral("Edit4"));
    // Neither the old nor the new password is shown on the screen.
    for (QLineEdit *e : {Edit3_, Edit4_}) {
        maskPassword(e);
        e->setMaxLength(64);
    }
    form->addRow(QStringLiteral("Şirket Adı"), ComboBox1_);
    form->addRow(QStringLiteral("Kullanıcı Kodu"), Edit1_);
    form->addRow(QStringLiteral("Kullanıcı Adı"), Edit2_);
    form->addRow(QStringLiteral("Eski Şifre"), Edit3_);
    form->addRow(QStringLiteral("Yeni Şifre"), Edit4_);

    grid_ = new DataSetGrid(kullanici_, userListColumns(), this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    const QList<QPushButton *> buttons =
        layOutScreen(this, form, {QStringLiteral("Kaydet"), QStringLiteral("Çıkış")}, grid_);
    saveButton_ = buttons.at(0);
    exitButton_ = buttons.at(1);
    // Disabled until checkOldPassword succeeds; rowChanged and a finished save disable it again.
    saveButton_->setEnabled(false);

    connect(saveButton_, &QPushButton::clicked, this, &Tsifref::save);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
    // Connected before the combo is filled: fillCompanies blocks this signal while refilling and
    // then calls applyFilter itself, once.
    connect(ComboBox1_, &QComboBox::currentIndexChanged, this, &Tsifref::applyFilter);
    connect(kullanici_, &DataSet::rowMoved, this, &Tsifref::rowChanged);
    connect(grid_, &DataSetGrid::refused, this, &Tsifref::tell);
    connect(grid_, &DataSetGrid::picked, this, &Tsifref::rowChanged);
    // Edit4_ is left out, so Enter in the new-password box does not save; saving takes the button.
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1_, Edit1_, Edit2_, Edit3_})
        w->installEventFilter(this);
    setTabOrder(ComboBox1_, Edit1_);
    setTabOrder(Edit1_, Edit2_);
    setTabOrder(Edit2_, Edit3_);
    setTabOrder(Edit3_, Edit4_);
    setTabOrder(Edit4_, saveButton_);
    resize(640, 480);
}

// Refresh and company list happen only on the first show, so a hidden and reshown window keeps its
// company and row; a failed refresh is reported and the combo is still filled.
void Tsifref::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    centerOnScreen(this);
    if (const Status s = kullanici_->refresh(); !s)
        tell(s.message());
    fillCompanies();
    focus(ComboBox1_);
}

void Tsifref::fillCompanies()
{
    {
        // Without the blocker, clear, each addItem and setCurrentIndex would each run applyFilter;
        // it runs once after this scope ends.
        const QSignalBlocker block(ComboBox1_);
        ComboBox1_->clear();
        codes_.clear();
        ComboBox1_->addItem(QStringLiteral("-Tüm Şirketler-"));
        // The "0" entry keeps codes_ aligned with the combo: combo index i has its code at
        // codes_[i]. A failed query leaves only this entry.
        codes_ << QStringLiteral("0");
        QSqlQuery q(kaynak_.ERP());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("select sirkod,adi from sirket")))
            tell(dbFailure(q).message());
        while (q.next()) {
            ComboBox1_->addItem(q.value(1).toString());
            codes_ << q.value(0).toString();
        }
        ComboBox1_->setCurrentIndex(0);
    }
    applyFilter();
}

void Tsifref::applyFilter()
{
    const int i = ComboBox1_->currentIndex();
    // Index 0 ("-Tüm Şirketler-") or -1 (an empty combo) drops the filter, so every user is
    // listed.
    if (i <= 0) {
        kullanici_->setFilter(nullptr);
        rowChanged();
        return;
    }
    const QString code = codes_.value(i);
    // The code is captured by value, so a later refill of codes_ does not change a filter already
    // set.
    kullanici_->setFilter([code](const Record &r) { return sameCompanyCode(r.text(SIRKOD), code); });
    // Another company: an old password confirmed before no longer counts.
    rowChanged();
}

void Tsifref::closeEvent(QCloseEvent *event)
{
    kullanici_->setFilter(nullptr);
    QWidget::closeEvent(event);
}

// A row moved to by any path never inherits a password confirmed for another row: confirmed_ is
// reset and Save is disabled here.
void Tsifref::rowChanged()
{
    Edit1_->setText(kullanici_->text(KODU));
    Edit2_->setText(kullanici_->text(QStringLiteral("ADI")));
    Edit3_->clear();
    Edit4_->clear();
    saveButton_->setEnabled(false);
    confirmed_ = Record();
}

bool Tsifref::showsCurrent() const
{
    const int i = ComboBox1_->currentIndex();
    // False while "-Tüm Şirketler-" is chosen, so a password can only be checked or saved with one
    // company chosen; the typed code must equal the row's KODU exactly.
    return kullanici_->hasCurrent() && i > 0 && sameCompanyCode(kullanici_->text(SIRKOD), codes_.value(i))
        && kullanici_->text(KODU) == Edit1_->text();
}

void Tsifref::findUser()
{
    if (ComboBox1_->currentIndex() <= 0) {
        tell(QStringLiteral("Bir Şirket seçiniz!"));
        return focus(ComboBox1_);
    }
    const QString code = Edit1_->text();
    // Looks the user up by the chosen company's code and the typed code together.
    const Result<bool> found = kullanici_->locate({{SIRKOD, codes_.value(ComboBox1_->currentIndex())}, {KODU, code}});
    if (!found || !found.value()) {
        tell(found ? QStringLiteral("Dikkat..! Kullanıcı Kaydı Bulunamadı") : found.message());
        // Puts the current row's code back, so showsCurrent never pairs a typed code with another
        // user's row.
        Edit1_->setText(kullanici_->text(KODU));
        return focus(Edit1_);
    }
    rowChanged(); // also when the user found was current already
    focus(Edit2_);
}

void Tsifref::checkOldPassword()
{
    // The same check as the login: a hash, or a plain password left by an
    // older version.
    // Only against the user whose code and company the screen shows.
    if (!showsCurrent()) {
        tell(QStringLiteral("Dikkat..! Kullanıcı Kaydı Bulunamadı"));
        Edit3_->clear();
        return focus(Edit1_);
    }
    // Checked against the row as stored, not against values typed into the set.
    if (!verifyPassword(Edit3_->text(), kullanici_->storedCurrent().text(QStringLiteral("SIFRE")))) {
        tell(QStringLiteral("Yanlış Şifre Girdiniz !"));
        Edit3_->clear();
        return focus(Edit3_);
    }
    focus(Edit4_);
    saveButton_->setEnabled(true);
    // A copy of the stored row; save compares its SIRKOD and KODU with the current row before
    // writing.
    confirmed_ = kullanici_->storedCurrent();
}

void Tsifref::save()
{
    // save is a public slot, so it can be called while the button is disabled; it then does
    // nothing.
    if (!saveButton_->isEnabled())
        return;
    // The new password goes only to the user whose old password was
    // confirmed, as it was read then.
    if (!showsCurrent() || confirmed_.count() == 0 || kullanici_->state() != DataSet::State::Browse
        || kullanici_->text(SIRKOD) != confirmed_.text(SIRKOD) || kullanici_->text(KODU) != confirmed_.text(KODU)) {
        // Also reached when the set is not browsing or the current row's company or code no longer
        // match the confirmed row; rowChanged drops the confirmation, so the old password has to
        // be typed again.
        tell(QStringLiteral("Dikkat..! Kullanıcı Kaydı Bulunamadı"));
        rowChanged();
        return focus(Edit1_);
    }
    // Save stays enabled here, so only a new password needs typing.
    if (Edit4_->text().isEmpty()) {
        tell(QStringLiteral("Yeni şifre boş olamaz. Lütfen yeni şifreyi giriniz."));
        return focus(Edit4_);
    }
    kullanici_->edit();
    kullanici_->setValue(QStringLiteral("SIFRE"), Edit4_->text());
    if (const Status s = kullanici_->post(); !s) {
        // Read before cancel(): a failed post that has left the set out of Edit is taken as a
        // reload of the row.
        const bool reloaded = kullanici_->state() != DataSet::State::Edit;
        kullanici_->cancel();
        if (!s.message().isEmpty())
            return tell(s.message());
        // Answered the question about another user's change: after Reload
        // the old password is asked again, against the stored row.
        if (reloaded)
            rowChanged();
        return;
    }
    // confirmed_ is kept, but with Save disabled another save first needs checkOldPassword, which
    // replaces it.
    for (QLineEdit *e : {Edit1_, Edit2_, Edit3_, Edit4_})
        e->clear();
    saveButton_->setEnabled(false);
    focus(Edit1_);
}

void Tsifref::focus(QWidget *w) { w->setFocus(Qt::OtherFocusReason); }

void Tsifref::tell(const QString &text) { context_.dialogs->information(this, text); }

bool Tsifref::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(event))) {
        if (watched == ComboBox1_)
            focus(Edit1_);
        else if (watched == Edit1_)
            findUser();
        else if (watched == Edit2_)
            focus(Edit3_);
        else if (watched == Edit3_)
            checkOldPassword();
        else
            return QWidget::eventFilter(watched, event);
        // Consumes Enter so the watched widget does not act on it as well; other keys pass to
        // QWidget.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ruvo
