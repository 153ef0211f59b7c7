/*
 * Company entry screen: a data set over Sirket keyed by SIRKOD, edited through bound boxes, a
 * grid, three buttons and a context menu whose F-keys run the same commands. The visible code box
 * is not bound; confirmCode looks the typed code up and either edits the stored row or appends a
 * new one under that code, and confirmed_ holds the code the boxes currently show, so the same
 * code is not looked up twice. Save and delete first make the code box agree with the current row
 * through showsCodeBox. Both also deal with the company's users: a save under a code with users
 * left behind asks before deleting them, and a delete removes them with the company. The first
 * show and every finished save or delete call startNew, which appends an empty row for the next
 * code.
 */
#include "admin/sirketf.h"

#include "admin/bound.h"
#include "admin/dataset.h"
#include "admin/kaynak.h"
#include "data/companies.h"
#include "data/dialogs.h"
#include "data/widgets/characterlimit.h"
#include "data/widgets/windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// One bound box: its column and its label, the label read as UTF-8.
struct BoxSpec {
    const char *column;
    const char *label;
};
// The bound boxes in the order of the Enter key.
const BoxSpec kBoxes[] = {
    {"ADI", "Şirket Adı"}, {"ADRES", "Adres"}, {"SEHIR", "Şehir"}, {"VERGIDAIRESI", "Vergi Dairesi"},
    {"VERGINO", "Vergi No"}, {"TELEFON", "Telefon"}, {"TELEFON1", "Telefon 1"}, {"FAKS", "Faks"},
    {"EMAIL", "E-Mail"}, {"WEB", "Web"}, {"ACIKLAMA", "Açıklama"},
};

// Unlike the form, the grid also shows SIRKOD and SSKNO.
const QVector<GridColumn> kGridColumns{
    {"SIRKOD", "Şirket Kodu"}, {"ADI", "Şirket Adı"}, {"TELEFON", "Telefon"}, {"TELEFON1", "Telefon 1"},
    {"FAKS", "Faks"}, {"EMAIL", "E-mail"}, {"WEB", "Web Adresi"}, {"ADRES", "Adres"}, {"SEHIR", "Şehir"},
    {"VERGIDAIRESI", "Vergi Dairesi"}, {"VERGINO", "Vergi Numarası"}, {"SSKNO", "S.S.K. Numarası"},
    {"ACIKLAMA", "Açıklama"},
};

} // namespace

// Values given to each new row: all but STOKKODUKONTROL, which the "Erken Uyarı Gün" combo shows,
// have no box on this form.
void Tsirketf::newRowDefaults(Record &row)
{
    static const char *const defaults[][2] = {
        {"FORMAT", "HAYIR"}, {"FATURACIKTISI", "LAZER"}, {"STOKUYARI", "HAYIR"}, {"CEKSENETUYARI", "HAYIR"},
        {"USER", "HAYIR"},   {"PARA", "TL"},             {"KASASTOK", "HAYIR"},  {"SSKNO", "HAYIR"},
        // The client reads the early-warning days as a whole number.
        {"STOKKODUKONTROL", "3"},
    };
    for (const auto &d : defaults)
        row.setValue(QLatin1String(d[0]), QString::fromUtf8(d[1]));
}

Tsirketf::Tsirketf(const Context &context, TKaynak &kaynak, QWidget *parent)
    : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("sirketf"));
    setWindowTitle(QStringLiteral("Şirket Bilgileri Girişi"));
    Table1_ = new DataSet(TableDesc(QStringLiteral("Sirket"), sirketTable().columns()), {QStringLiteral("SIRKOD")},
                          {}, this);
    Table1_->setObjectName(QStringLiteral("Table1"));
    Table1_->setConnection(kaynak.ERP().connectionName());
    Table1_->setDefaults(&Tsirketf::newRowDefaults);
    Table1_->setNewRowsOnlyByPost(true);
    Table1_->setAsk(clashQuestionAsk(context_.dialogs, &companyName));
    Table1_->setLeaveAsk(leaveQuestionAsk(context_.dialogs, &companyName));
    Table1_->setRowName(&companyName);
    // Code lookups in the set compare SIRKOD with sameCompanyCode, not as exact text.
    Table1_->setMatch(QStringLiteral("SIRKOD"), &sameCompanyCode);
    buildUi();
    const Status opened = Table1_->open();
    // A failed open is only reported: the window stays, and startNew then appends no row.
    if (!opened)
        tell(opened.message());
}

Tsirketf::~Tsirketf() = default;

void Tsirketf::buildUi()
{
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(6);

    // Pair p puts the label in grid column 2p and the box in 2p+1; the buddy lets the label's
    // mnemonic focus the box.
    auto addRow = [form](int row, int pair, const QString &label, QWidget *box) {
        auto *l = new QLabel(label, box->parentWidget());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(box);
        form->addWidget(l, row, 2 * pair);
        form->addWidget(box, row, 2 * pair + 1);
    };

    Edit1_ = new QLineEdit(this);
    Edit1_->setObjectName(QStringLiteral("Edit1"));
    CharacterLimit::apply(Edit1_, 3); // the column's width: a longer code could never be found again
    Edit1_->setFixedWidth(60);
    addRow(0, 0, QStringLiteral("Şirket Kodu"), Edit1_);
    // walk_ holds the code box, then the eleven boxes in kBoxes order; eventFilter moves by its
    // indices, and the combo is not in it.
    walk_ << Edit1_;
    int i = 0;
    for (const BoxSpec &spec : kBoxes) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("DBEdit_") + QLatin1String(spec.column));
        bindText(Table1_, QLatin1String(spec.column), e);
        ++i;
        // i runs from 1 to 11: ADI to VERGINO (i 1 to 5) fill rows 1 to 5 on the left, under the
        // code box; TELEFON to ACIKLAMA (i 6 to 11) fill rows 0 to 5 on the right. Row 6 on the
        // left takes the combo.
        addRow(i < 6 ? i : i - 6, i < 6 ? 0 : 1, QString::fromUtf8(spec.label), e);
        walk_ << e;
    }
    erkenUyari_ = new QComboBox(this);
    erkenUyari_->setObjectName(QStringLiteral("DBComboBox1"));
    // Editable, so a number other than 1 to 15 can be typed; a new row starts at "3".
    erkenUyari_->setEditable(true);
    for (int d = 1; d <= 15; ++d)
        erkenUyari_->addItem(QString::number(d));
    erkenUyari_->setFixedWidth(80);
    bindChoice(Table1_, QStringLiteral("STOKKODUKONTROL"), erkenUyari_);
    addRow(6, 0, QStringLiteral("Erken Uyarı Gün "), erkenUyari_);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    hiddenCode_ = new QLineEdit(this);
    hiddenCode_->setObjectName(QStringLiteral("DBEdit_SIRKOD"));
    // The code is bound only through this hidden box, so what is typed in Edit1_ reaches the row
    // only through confirmCode; box("SIRKOD") returns it.
    bindText(Table1_, QStringLiteral("SIRKOD"), hiddenCode_);
    hiddenCode_->hide();

    grid_ = new DataSetGrid(Table1_, kGridColumns, this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    const QList<QPushButton *> buttons =
        layOutScreen(this, form, {QStringLiteral("Kaydet"), QStringLiteral("Sil "), QStringLiteral("Çıkış ")}, grid_);
    saveButton_ = buttons.at(0);
    deleteButton_ = buttons.at(1);
    exitButton_ = buttons.at(2);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    connect(addCommand(this, menu_, QStringLiteral("Kaydet "), QKeySequence(Qt::Key_F2)), &QAction::triggered, this, &Tsirketf::save);
    connect(addCommand(this, menu_, QStringLiteral("Kayıt Sil"), QKeySequence(Qt::Key_F3)), &QAction::triggered, this, &Tsirketf::remove);
    connect(addCommand(this, menu_, QStringLiteral("Çıkış"), QKeySequence()), &QAction::triggered, this, &QWidget::close);
    closeOnEscape(this);
    // F1 and F9 are listed with their keys but connected to nothing.
    addCommand(this, menu_, QStringLiteral("Yeni Kayıt"), QKeySequence(Qt::Key_F1));     // no action
    addCommand(this, menu_, QStringLiteral("Kayıt Listele"), QKeySequence(Qt::Key_F9));  // no action
    connect(saveButton_, &QPushButton::clicked, this, &Tsirketf::save);
    connect(deleteButton_, &QPushButton::clicked, this, &Tsirketf::remove);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);

    connect(grid_, &DataSetGrid::refused, this, &Tsirketf::tell);
    connect(grid_, &DataSetGrid::picked, this, [this] {
        // A picked row counts as confirmed, so leaving the code box does not look its code up
        // again.
        if (Table1_->count() > 0 && Table1_->hasCurrent()) {
            Edit1_->setText(Table1_->text(QStringLiteral("SIRKOD")));
            confirmed_ = Edit1_->text();
        }
    });
    // textEdited fires only for the user's typing, not for setText, so only typing drops the
    // confirmation.
    connect(Edit1_, &QLineEdit::textEdited, this, [this] { confirmed_.clear(); });
    for (QLineEdit *e : walk_)
        e->installEventFilter(this);

    // Tab runs code box, ADI … ACIKLAMA, the combo, then Kaydet.
    QWidget::setTabOrder(Edit1_, walk_.at(1));
    for (int k = 1; k + 1 < walk_.size(); ++k)
        QWidget::setTabOrder(walk_.at(k), walk_.at(k + 1));
    QWidget::setTabOrder(walk_.last(), erkenUyari_);
    QWidget::setTabOrder(erkenUyari_, saveButton_);

    note_ = addNote(this);

    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(940, 560);
}

QLineEdit *Tsirketf::box(const QString &column) const
{
    // Null for a column without a box of its own, such as SSKNO.
    return findChild<QLineEdit *>(QStringLiteral("DBEdit_") + column.toUpper());
}

void Tsirketf::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    centerOnScreen(this);
    // Only the first show centers the window and appends a row; later shows keep what is on
    // screen.
    startNew();
}

void Tsirketf::startNew()
{
    note_->clear();
    if (Table1_->isOpen()) {
        const Status s = Table1_->append();
        if (!s)
            tell(s.message());
    }
    Edit1_->clear();
    // With confirmed_ cleared, the next code typed is always looked up.
    confirmed_.clear();
    focus(Edit1_);
}

void Tsirketf::focus(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
}

void Tsirketf::tell(const QString &text) { context_.dialogs->information(this, text); }

void Tsirketf::refused(const Status &status)
{
    // A non-empty message is shown and the screen stays as it is.
    if (!status.message().isEmpty())
        return tell(status.message());
    // The user answered the question about another user's change: the
    // screen goes on with the row the data set holds now.
    Edit1_->setText(Table1_->text(QStringLiteral("SIRKOD")));
    confirmed_ = Edit1_->text();
}

void Tsirketf::confirmCode()
{
    const QString typed = Edit1_->text();
    // confirming_ makes a call that arrives while one is running, such as one from the code box
    // losing focus, return at once.
    if (typed.isEmpty() || confirming_)
        return;
    confirming_ = true;
    // A code is looked up once per confirmation: Enter and then leaving the
    // box do not look it up twice.
    if (typed != confirmed_) {
        const auto fail = [this](const Status &s) {
            confirming_ = false;
            if (!s.message().isEmpty())
                return tell(s.message());
            // The user stays on the row with typed changes.
            Edit1_->setText(Table1_->text(QStringLiteral("SIRKOD")));
            confirmed_ = Edit1_->text();
        };
        // The server finds a code without regard to letter case and
        // trailing blanks: the screen goes on with the code as stored.
        const Result<QString> stored = storedCompanyCode(Table1_->db(), typed);
        if (!stored)
            return fail(stored.status());
        const QString code = stored->isEmpty() ? typed : *stored;
        Result<bool> found = Table1_->locate({{QStringLiteral("SIRKOD"), code}});
        // The server has the code but the set read earlier does not: the set is refreshed once and
        // the lookup repeated.
        if (found && !*found && !stored->isEmpty()) {
            // Stored by another user since the list was read.
            if (const Status s = Table1_->refresh(); !s)
                return fail(s);
            found = Table1_->locate({{QStringLiteral("SIRKOD"), code}});
        }
        if (!found)
            return fail(found.status());
        // A stored company is put into Edit; otherwise a new row is appended carrying the code.
        if (*found) {
            Table1_->edit();
            if (Edit1_->text() != Table1_->text(QStringLiteral("SIRKOD")))
                Edit1_->setText(Table1_->text(QStringLiteral("SIRKOD")));
        } else {
            if (const Status s = Table1_->append(); !s)
                return fail(s);
            Table1_->setValue(QStringLiteral("SIRKOD"), code);
        }
        // For a new row this is the typed code; for a stored one, its code as stored.
        confirmed_ = Edit1_->text();
    }
    // Both a fresh lookup and an already confirmed code end on the name box.
    focus(box(QStringLiteral("ADI")));
    confirming_ = false;
}

// Example: "X2" typed over the shown "X1" is looked up first; if the user stays on "X1", the box
// shows "X1" again and the command stops. Otherwise true only when the box, confirmed_ and the
// current row all carry the same code.
bool Tsirketf::showsCodeBox()
{
    if (!Edit1_->text().isEmpty() && Edit1_->text() != confirmed_) {
        const QString typed = Edit1_->text();
        confirmCode();
        // The user chose to stay on the row shown: the command stops there.
        if (!sameCompanyCode(Edit1_->text(), typed))
            return false;
    }
    return Edit1_->text() == confirmed_ && Table1_->hasCurrent()
        && sameCompanyCode(Edit1_->text(), Table1_->text(QStringLiteral("SIRKOD")));
}

void Tsirketf::save()
{
    if (Edit1_->text().isEmpty()) {
        tell(QStringLiteral("Lütfen Bir Şirket Kodu Giriniz."));
        focus(Edit1_);
        return;
    }
    // F2 pressed in the code box still looks its code up first.
    if (!showsCodeBox())
        return;
    if (box(QStringLiteral("ADI"))->text().isEmpty()) {
        tell(QStringLiteral("Lütfen Şirket Adını Giriniz."));
        focus(box(QStringLiteral("ADI")));
        return;
    }
    // Taken before the post, which ends the insert.
    const bool isNew = Table1_->state() == DataSet::State::Insert;
    const QString code = Table1_->text(QStringLiteral("SIRKOD"));
    if (isNew) {
        // Users left behind by a company deleted under this code never pass
        // to the new company unasked.
        const Result<int> left = companyUserCount(Table1_->db(), code);
        if (!left)
            return tell(left.message());
        if (*left > 0) {
            if (!context_.dialogs->question(this, QStringLiteral("Dikkat"),
                                            QStringLiteral("%1 kodla daha önce silinmiş bir şirketin %2 kullanıcısı "
                                                           "kayıtlı.\nBu kullanıcılar silinip yeni şirket "
                                                           "kaydedilsin mi?\n\n\"Hayır\": hiçbir şey kaydedilmez.")
                                                .arg(code).arg(*left),
                                            Answer::No))
                return;
            // The users are deleted before the row is posted.
            if (const Status s = deleteCompanyUsers(Table1_->db(), code); !s)
                return tell(s.message());
        }
    }
    // For an edit, the note names the company as stored before this save; a new company is named
    // from its row after the post.
    const Record row = Table1_->storedCurrent();
    Table1_->edit();
    const Status s = Table1_->post();
    if (!s)
        return refused(s);
    const QString saved = companyName(isNew ? Table1_->storedCurrent() : row);
    // startNew clears the note, so the saved note is set after it.
    startNew();
    note_->setText(savedNote(saved));
}

void Tsirketf::remove()
{
    // "Sil" deletes the company the code box shows: a code typed over it is
    // looked up first, and nothing is deleted when it cannot be shown.
    if (!Edit1_->text().isEmpty() && !showsCodeBox())
        return;
    // A pending new row or an empty code box has nothing stored, and startNew replaces it with a
    // fresh row.
    if (Table1_->state() == DataSet::State::Insert || Edit1_->text().isEmpty()) {
        // Nothing stored to delete: a pending new company is dropped.
        startNew();
        return;
    }
    const Record row = Table1_->storedCurrent();
    const QString code = row.text(QStringLiteral("SIRKOD"));
    // Counted before asking, so the question can tell how many users go with the company.
    const Result<int> users = companyUserCount(Table1_->db(), code);
    if (!users)
        return tell(users.message());
    QString question = deleteQuestionNaming(companyName(row));
    if (*users > 0)
        question += QStringLiteral("\n\nBu şirketin %1 kullanıcısı var; \"Evet\" şirketi kullanıcılarıyla "
                                   "birlikte siler, \"Hayır\" geri döner.")
                        .arg(*users);
    // Answer::No is the default, so Enter alone does not delete.
    if (!context_.dialogs->question(this, QStringLiteral("Dikkat"), question, Answer::No))
        return;
    const Status s = Table1_->remove();
    if (!s)
        return refused(s);
    // The company's users go with it: they could no longer log in, and a
    // company created later under the code must not take them over.
    if (*users > 0)
        if (const Status d = deleteCompanyUsers(Table1_->db(), code); !d)
            tell(d.message());
    startNew();
    note_->setText(QStringLiteral("%1 silindi").arg(companyName(row)));
}

bool Tsirketf::eventFilter(QObject *watched, QEvent *event)
{
    // Only the pointer is compared, so any watched object not in walk_ gives -1.
    const int at = int(walk_.indexOf(static_cast<QLineEdit *>(watched)));
    if (at >= 0 && event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        // "Açıklama" is the last entry in walk_.
        const bool last = at == walk_.size() - 1; // "Açıklama" has no keys of its own
        // Enter in the code box confirms the code instead of only moving on; confirmCode then
        // focuses the name box.
        if (watched == Edit1_ && isEnterKey(e)) {
            confirmCode();
            return true;
        }
        if (!last && (isEnterKey(e) || e->key() == Qt::Key_Down)) {
            focus(walk_.at(at + 1));
            return true;
        }
        // Up does nothing in the code box (index 0).
        if (!last && at > 0 && e->key() == Qt::Key_Up) {
            focus(walk_.at(at - 1));
            return true;
        }
    }
    if (watched == Edit1_ && event->type() == QEvent::FocusOut && isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A focus loss to a popup, such as the context menu, or to another window does not look
        // the code up.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            confirmCode();
    }
    return QWidget::eventFilter(watched, event);
}

void Tsirketf::closeEvent(QCloseEvent *event)
{
    // Typed changes of a stored company are not dropped unasked; a new,
    // unsaved company goes with the window.
    if (const Status s = Table1_->leave(); !s) {
        // An empty message means the user chose to stay: the close is cancelled without a message.
        if (!s.message().isEmpty())
            tell(s.message());
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Tsirketf::contextMenuEvent(QContextMenuEvent *event)
{
    // Shows the same commands as the buttons, with their F-keys, at the cursor.
    menu_->popup(event->globalPos());
}

} // namespace ruvo
