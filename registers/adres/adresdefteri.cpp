#include "registers/adres/adresdefteri.h"

#include "data/card/cardbase.h"
#include "data/card/cardfields.h"
#include "data/definitions/definitionscreen.h"
#include "data/definitions/definitiontable.h"
#include "data/dialogs.h"
#include "data/export/listexport.h"
#include "data/openrow.h"
#include "data/grid/datagrid.h"
#include "data/grid/gridmodel.h"
#include "data/lists/searchbox.h"
#include "data/widgets/windows.h"
#include "registers/adres/adres.h"
#include "registers/adres/commandbutton.h"
#include "registers/adres/yazdir.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace ruvo {

const QString Tadresdefteri::kUnsavedOnSearch = QStringLiteral(
    "Ekrandaki kayıt henüz kaydedilmedi; arama yapılınca kaybolacak.\nÖnce kaydedilsin mi?");
const QString Tadresdefteri::kRowGone = QStringLiteral(
    "Kayıt Bulunamadı: Başka Bir Ekranda Değiştirilmiş Ya Da Silinmiş. Liste yeniden okundu.");

namespace {

const char *const kName = "ADISOYADI";
const QString kNumber = QStringLiteral("KAYITNO");

// The boxes in the order of the Enter and arrow keys.
struct BoxSpec {
    const char *object;
    const char *column;
};
const BoxSpec kBoxes[] = {
    {"DBEdit1", "ADISOYADI"}, {"DBEdit2", "ADRES"},     {"DBEdit3", "SEMT"},
    {"DBComboBox1", "GRUPADI"}, {"DBEdit4", "TELEFON"}, {"DBEdit5", "TELEFON1"},
    {"DBEdit6", "TELEFON2"},  {"DBEdit7", "TELEFON3"},  {"DBEdit8", "TELEFON4"},
    {"DBEdit9", "TELEFON5"},  {"DBEdit10", "TELEFON6"},
};

// Search boxes of "KAYIT ARAMA": one blank after "where".
const SearchBoxSpec kSearches[] = {
    {QStringLiteral("Edit1"), QStringLiteral("ADI SOYADI"), QStringLiteral("ADISOYADI"), BoxKind::Pattern, false},
    {QStringLiteral("Edit4"), QStringLiteral("ADRES"), QStringLiteral("ADRES"), BoxKind::Pattern, false},
    {QStringLiteral("Edit5"), QStringLiteral("TELEFON"), QStringLiteral("TELEFON"), BoxKind::Pattern, false},
};

} // namespace

Tadresdefteri::Tadresdefteri(const Context &context, QWidget *parent)
    : QWidget(parent, Qt::Window), context_(context), record_(adres::table())
{
    setObjectName(QStringLiteral("adresdefteri"));
    setWindowTitle(QStringLiteral("Adres Telefon Girişi"));
    setAttribute(Qt::WA_DeleteOnClose);
    firmarx_ = std::make_unique<ListQuery>(context_.db(), QStringLiteral("select * from adres"));
    buildUi();
}

Tadresdefteri::~Tadresdefteri()
{
    // Hidden while the contact it edits is still there: an open grid
    // editor or box hands its text over as the focus leaves the window,
    // which must not reach a record already gone.
    hide();
    grid_->disconnect(this);
    fields_->disconnect(this);
}

void Tadresdefteri::buildUi()
{
    fields_ = new CardFields(&record_, this);
    keys_ = new BoxKeys(this);
    connect(fields_, &CardFields::edited, this, &Tadresdefteri::boxEdited);

    auto *card = new QGroupBox(this);
    auto *g = new QGridLayout(card);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    int telephones = 0;
    for (const BoxSpec &b : kBoxes) {
        const QString column = QLatin1String(b.column);
        const ColumnDesc *c = adres::table().column(column);
        QWidget *w = nullptr;
        if (column == QLatin1String("GRUPADI")) {
            group_ = new QComboBox(card);
            group_->setEditable(true);
            group_->setInsertPolicy(QComboBox::NoInsert);
            fields_->bind(group_, column);
            keys_->add(group_, MoveKeys::DropDown, c->upperCase);
            w = group_;
        } else {
            auto *e = new QLineEdit(card);
            fields_->bind(e, column);
            keys_->add(e, MoveKeys::Line, c->upperCase);
            w = e;
        }
        w->setObjectName(QLatin1String(b.object));
        auto *label = new QLabel(c->caption, card);
        label->setBuddy(w);
        if (column.startsWith(QLatin1String("TELEFON"))) {
            // Seven telephones in two columns beside the address block.
            const int row = telephones % 4, pair = 1 + telephones / 4;
            w->setMinimumWidth(140);   // "0532 411 20 35" whole
            g->addWidget(label, row, 2 * pair);
            g->addWidget(w, row, 2 * pair + 1);
            ++telephones;
        } else {
            const int row = int(&b - kBoxes);
            g->addWidget(label, row, 0);
            g->addWidget(w, row, 1);
        }
    }
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(card, 1);
    top->addWidget(buildSearch());

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setColumns(adres::gridColumns());
    grid_->setEditable(true);
    grid_->setIncrementalSearch(false);   // typing in the grid edits the cell
    grid_->setFilterButtonsShown(false);
    for (const ColumnDesc &c : adres::table().columns()) {
        const int width = c.width;
        grid_->setEditorFactory(c.name, [width](QWidget *parent) {
            auto *e = new QLineEdit(parent);
            e->setMaxLength(width);
            e->setFrame(false);
            return e;
        });
    }
    connect(grid_, &DataGrid::currentRowChanged, this, [this](int row, int) { gridRowChanged(row); });
    connect(grid_, &DataGrid::cellEdited, this,
            [this](int row, const QString &field, const QVariant &, const QVariant &now) {
                if (syncing_ || row != current_)
                    return;
                record_.setValue(field, now.toString().isEmpty() ? QVariant() : QVariant(now.toString()));
                syncing_ = true;
                fields_->showRecord();
                syncing_ = false;
            });

    auto *buttons = new QHBoxLayout;
    QPushButton *saveButton = commandButton(this, "dxButton1", QStringLiteral("Kaydet"));
    QPushButton *deleteButton = commandButton(this, "dxButton2", QStringLiteral("Sil"));
    QPushButton *labelsButton = commandButton(this, "dxButton3", QStringLiteral("Etiket Yazdır"));
    QPushButton *exitButton = commandButton(this, "dxButton7", QStringLiteral("Çıkış Esc"));
    buttons->addWidget(saveButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(labelsButton);
    buttons->addStretch(1);
    buttons->addWidget(exitButton);
    connect(saveButton, &QPushButton::clicked, this, &Tadresdefteri::save);
    connect(deleteButton, &QPushButton::clicked, this, &Tadresdefteri::remove);
    connect(labelsButton, &QPushButton::clicked, this, &Tadresdefteri::openLabels);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);

    // The pop-up menu; its two account items have no action here.
    menu_ = new QMenu(this);
    auto item = [this](const QString &text, const QKeySequence &key, const std::function<void()> &slot) {
        QAction *a = menu_->addAction(text);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        else
            a->setEnabled(false);
        addAction(a);
        return a;
    };
    item(QStringLiteral("Kaydet "), QKeySequence(Qt::Key_F2), [this] { save(); });
    item(QStringLiteral("Kayıt Sil"), QKeySequence(Qt::Key_F3), [this] { remove(); });
    item(QStringLiteral("Cari Hesap Ekstresi"), QKeySequence(Qt::Key_F5), nullptr);
    item(QStringLiteral("Cari Listesi"), QKeySequence(Qt::Key_F11), nullptr);
    QAction *close = menu_->addAction(QStringLiteral("Çıkış"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));   // shown; Esc itself is handled as a key
    connect(close, &QAction::triggered, this, &QWidget::close);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { menu_->popup(mapToGlobal(pos)); });

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addLayout(top);
    lay->addWidget(grid_, 1);
    lay->addLayout(buttons);
}

QWidget *Tadresdefteri::buildSearch()
{
    auto *group = new QGroupBox(QStringLiteral("KAYIT ARAMA"), this);
    auto *lay = new QVBoxLayout(group);
    for (const SearchBoxSpec &spec : kSearches) {
        auto *label = new QLabel(spec.caption, group);
        auto *box = new SearchBox(spec, group);
        label->setBuddy(box);
        box->setMinimumWidth(220);
        keys_->add(box, MoveKeys::Line, true);
        connect(box, &QLineEdit::textChanged, this, [this, box] { search(box); });
        lay->addWidget(label);
        lay->addWidget(box);
        searches_ << box;
    }
    QPushButton *excel = commandButton(group, "excelYaz", QStringLiteral("Excel / Yaz"));
    connect(excel, &QPushButton::clicked, this, &Tadresdefteri::exportList);
    lay->addStretch(1);
    lay->addWidget(excel);
    return group;
}

QWidget *Tadresdefteri::box(const QString &column) const { return fields_->box(column); }

QComboBox *Tadresdefteri::groupBox() const { return group_; }

SearchBox *Tadresdefteri::searchBox(const QString &name) const
{
    for (SearchBox *b : searches_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QPushButton *Tadresdefteri::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

bool Tadresdefteri::isModified() const
{
    if (isOnNewRow()) {
        for (int i = 0; i < record_.count(); ++i)
            if (!record_.value(i).toString().isEmpty())
                return true;
        return false;
    }
    return record_ != rows_[current_];
}

void Tadresdefteri::setVisible(bool visible)
{
    if (!openMaximised(this, visible, maximising_))
        QWidget::setVisible(visible);
}

void Tadresdefteri::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (opened_)
        return;
    opened_ = true;
    readGroups();
    reload();
}

bool Tadresdefteri::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && opened_)
        readGroups();   // groups added meanwhile on the group screen
    return QWidget::event(e);
}

void Tadresdefteri::closeEvent(QCloseEvent *e)
{
    grid_->postPendingRow();
    if (isModified() && context_.dialogs->question(this, CardBase::deleteTitle(), DefinitionScreen::kSaveOnClose)
        && !save()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void Tadresdefteri::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Tadresdefteri::readGroups()
{
    const Result<QVector<QVariant>> names = DefinitionTable(grup::table()).names(context_.db());
    if (!names) {
        tell(names.message());
        return;
    }
    QStringList items;
    for (const QVariant &v : *names)
        if (!v.isNull())
            items << v.toString();
    // Only the list changes: the box keeps its text and cursor, and the
    // other boxes are not touched (coming back to the window, the user
    // types on where he was).
    QLineEdit *edit = group_->lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker quiet(group_);
    group_->clear();
    group_->addItems(items);
    group_->setCurrentIndex(group_->findText(text, Qt::MatchExactly));
    group_->setEditText(text);
    edit->setCursorPosition(cursor);
}

bool Tadresdefteri::readRows() { return takeRows(firmarx_->open()); }

// The rows of the statement just run; false (after the server's message)
// when it failed, the rows staying as they were.
bool Tadresdefteri::takeRows(const Status &run)
{
    if (!run) {
        tell(run.message());
        return false;
    }
    QSqlQuery &q = firmarx_->query();
    rows_.clear();
    while (q.next()) {
        Record r(adres::table());
        r.load(q.record());
        rows_ << r;
    }
    q.finish();
    return true;
}

bool Tadresdefteri::reload()
{
    firmarx_->resetToBase();
    const bool ok = readRows();
    goTo(int(rows_.size()));
    focusName();
    return ok;
}

void Tadresdefteri::search(SearchBox *box)
{
    if (isModified()) {
        if (context_.dialogs->question(this, QStringLiteral("Dikkat"), kUnsavedOnSearch)) {
            // The cursor stays in the search box: what is typed next
            // searches on and never goes into a contact.
            if (!write())
                return;   // nothing is dropped: the contact stays on the screen
        }
    }
    const QString sql = QStringLiteral("select * from adres where ") + box->spec().column + QStringLiteral(" like :PATTERN");
    if (takeRows(firmarx_->search(sql, box->text(), box->turkishTyped())))
        goTo(0);   // the first contact found, or the new row when none
}

// Makes `row` the current contact (rows_.size(): the new, empty one) and
// shows every row with the new row last.
void Tadresdefteri::goTo(int row)
{
    current_ = qBound(0, row, int(rows_.size()));
    if (isOnNewRow())
        record_.clear();
    else
        record_ = rows_[current_];
    showRows();
}

void Tadresdefteri::showRows(bool withNewRow)
{
    QVector<QVariantList> data;
    data.reserve(rows_.size() + 1);
    for (const Record &r : rows_) {
        QVariantList v;
        for (int i = 0; i < r.count(); ++i)
            v << r.value(i);
        data << v;
    }
    if (withNewRow) {
        QVariantList v;
        for (int i = 0; i < record_.count(); ++i)
            v << (isOnNewRow() ? record_.value(i) : QVariant());
        data << v;
    }
    syncing_ = true;
    grid_->setRows(adres::table().columnNames(), data);
    if (withNewRow || !isOnNewRow())
        grid_->setCurrentRow(current_);
    // The current row shows what the boxes hold.
    if (!isOnNewRow())
        for (const ColumnDesc &c : adres::table().columns())
            boxEdited(c.name);
    fields_->showRecord();
    syncing_ = false;
}

// A box changed the working record: the grid's row follows.
void Tadresdefteri::boxEdited(const QString &column)
{
    auto *model = static_cast<GridModel *>(grid_->view()->model());
    const QModelIndex cell = model->indexOfSourceRow(current_, model->columnOf(column));
    if (!cell.isValid())
        return;
    const QString text = record_.text(column);
    if (cell.data(Qt::EditRole).toString() == text)
        return;
    const bool was = syncing_;
    syncing_ = true;
    model->setData(cell, text, Qt::EditRole);
    syncing_ = was;
}

void Tadresdefteri::gridRowChanged(int row)
{
    if (syncing_ || row < 0 || row == current_)
        return;
    if (!isModified()) {
        current_ = row;
        record_ = isOnNewRow() ? Record(adres::table()) : rows_[current_];
        syncing_ = true;
        fields_->showRecord();
        syncing_ = false;
        return;
    }
    // The changed contact is saved once the grid has finished moving.
    if (!leavePending_) {
        leavePending_ = true;
        QTimer::singleShot(0, this, &Tadresdefteri::leaveEditedRow);
    }
}

void Tadresdefteri::leaveEditedRow()
{
    leavePending_ = false;
    const int target = grid_->currentRow();
    const QVariant targetNumber = target >= 0 && target < rows_.size() ? rows_[target].value(kNumber) : QVariant();
    syncing_ = true;
    grid_->setCurrentRow(current_);   // back on the changed row until it is saved
    syncing_ = false;
    // The row the user moved to, found again by its number when the rows
    // were read anew; the cursor stays in the grid.
    if (write())
        goTo(targetNumber.isNull() ? target : rowOf(targetNumber));
    grid_->view()->setFocus(Qt::OtherFocusReason);
}

bool Tadresdefteri::save()
{
    const bool saved = write();
    if (saved || record_.text(QLatin1String(kName)).trimmed().isEmpty())
        focusName();
    return saved;
}

int Tadresdefteri::rowOf(const QVariant &number) const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].value(kNumber) == number)
            return i;
    return int(rows_.size());
}

QString Tadresdefteri::describe(const Record &row) const
{
    return QStringLiteral("\"%1\"").arg(row.text(QLatin1String(kName)));
}

bool Tadresdefteri::write()
{
    grid_->postPendingRow();
    if (record_.text(QLatin1String(kName)).trimmed().isEmpty()) {
        tell(CardBase::nothingToSave());
        return false;
    }
    // Written over the contact as it was read, found by its number (a new
    // one is inserted); changed or deleted by another user meanwhile, the
    // user chooses first.
    OpenRow row(adres::table());
    if (!isOnNewRow())
        row.opened(rows_[current_]);
    const QString what = describe(isOnNewRow() ? record_ : rows_[current_]);
    bool asked = false;
    Record now = record_;
    const Result<OpenRow::Done> done =
        row.save(context_.db(), QVariant(), now,
                 [this, &what, &asked](Clash clash, ClashAction action, const QString &details) {
                     asked = true;
                     return context_.dialogs->clashQuestion(this, windowTitle(),
                                                            clashQuestionText(clash, what, action, details), action);
                 });
    if (!done) {
        tell(done.message());
        return false;
    }
    switch (done->outcome) {
    case OpenRow::Outcome::Written:
        break;
    case OpenRow::Outcome::Cancelled:
        return false;   // what was typed stays on the screen
    case OpenRow::Outcome::Reload:
        // The contact as stored now (none when it was deleted).
        readRows();
        goTo(done->found ? rowOf(done->current.value(kNumber)) : int(rows_.size()));
        return false;
    case OpenRow::Outcome::Unsure:
        tell(unknownOutcomeText(what, ClashAction::Save, done->known, done->written));
        if (done->written) {
            // Stored after all: the card holds that row from now on, so
            // that saving again updates it and never adds it twice.
            if (isOnNewRow())
                rows_ << done->current;
            else
                rows_[current_] = done->current;
            record_ = done->current;
            showRows();
        }
        return false;
    }
    if (asked) {
        // Written over what another user had stored: the list as the table holds it.
        readRows();
    } else if (isOnNewRow()) {
        rows_ << now;
    } else {
        rows_[current_] = now;
    }
    goTo(int(rows_.size()));
    return true;
}

void Tadresdefteri::remove()
{
    grid_->postPendingRow();
    if (record_.text(QLatin1String(kName)).trimmed().isEmpty()) {
        tell(CardBase::nothingToDelete());
        focusName();
        return;
    }
    if (!context_.dialogs->question(this, CardBase::deleteTitle(), CardBase::deleteQuestion()))
        return;
    if (!isOnNewRow()) {
        const Result<bool> removed = ExactRow::remove(context_.db(), rows_[current_]);
        if (!removed) {
            tell(removed.message());
            return;
        }
        if (!*removed) {
            tell(kRowGone);
            readRows();
            goTo(int(rows_.size()));
            return;
        }
        rows_.remove(current_);
    }
    goTo(int(rows_.size()));
    focusName();
}

void Tadresdefteri::openLabels()
{
    auto *labels = new Tyazdir(context_, nullptr);   // a task-bar button of its own
    labels->show();
    emit labelsOpened(labels);
}

void Tadresdefteri::exportList()
{
    const QString file = context_.dialogs->saveFileName(this, save1Dialog(QStringLiteral("adreslistesi")));
    if (file.isEmpty())
        return;
    showRows(false);   // the stored contacts only, not the empty new row
    const Result<QString> written = ExportListToExcelApp(file, *grid_, *context_.dialogs, this);
    showRows(true);
    if (!written)
        tell(written.message());
}

void Tadresdefteri::focusName() { box(QLatin1String(kName))->setFocus(Qt::OtherFocusReason); }

void Tadresdefteri::tell(const QString &text) { context_.dialogs->information(this, text); }

} // namespace ruvo
