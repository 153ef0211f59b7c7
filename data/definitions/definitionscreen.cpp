#include "data/definitions/definitionscreen.h"
#include "data/record.h"
#include "data/widgets/characterlimit.h"

#include "data/dialogs.h"
#include "data/grid/datagrid.h"
#include "data/widgets/uppercase.h"
#include "data/widgets/windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace ruvo {

const QString DefinitionScreen::kNothingToSave = QStringLiteral("Ekranda Kayıtedilecek Bilgi Yok");
const QString DefinitionScreen::kNothingToDelete = QStringLiteral("Ekranda Silinecek Bilgi Yok");
const QString DefinitionScreen::kQuestionTitle = QStringLiteral("Dikkat");
const QString DefinitionScreen::kDeleteQuestion = QStringLiteral("Kaydı Silmek İstiyormusunuz  ? ");
const QString DefinitionScreen::kDuplicate = QStringLiteral("Bu Kayıt Daha Önce Girilmiş");
const QString DefinitionScreen::kRowGone = QStringLiteral(
    "Kayıt Bulunamadı: Başka Bir Ekranda Değiştirilmiş Ya Da Silinmiş. "
    "Yazdığınız Bilgi Yeni Kayıt Olarak Ekranda Duruyor.");
const QString DefinitionScreen::kSaveOnClose = QStringLiteral("Değişiklikleri Kaydetmek İstiyormusunuz  ? ");

namespace {

constexpr int kNewRow = -1;   // goTo(): the appended new row, wherever it is after posting

struct NavigatorSpec {
    const char *name;
    const char *glyph;
    const char *tip;
};
const NavigatorSpec kNavigator[] = {
    {"nbFirst", "|◀", "İlk Kayıt"},
    {"nbPrior", "◀", "Önceki Kayıt"},
    {"nbNext", "▶", "Sonraki Kayıt"},
    {"nbLast", "▶|", "Son Kayıt"},
    {"nbInsert", "+", "Yeni Kayıt"},
    {"nbDelete", "−", "Kaydı Sil"},
    {"nbPost", "✔", "Değişikliği Kaydet"},
    {"nbCancel", "✖", "Değişikliği İptal Et"},
};

} // namespace

DefinitionScreen::DefinitionScreen(const Context &context, DefinitionSpec spec, QWidget *parent)
    : QWidget(parent, Qt::Window), context_(context), spec_(std::move(spec)), table_(spec_.table)
{
    setObjectName(spec_.name);
    setWindowTitle(spec_.caption);
    // Every command opens a new instance; a closed one is never shown again.
    setAttribute(Qt::WA_DeleteOnClose);
    buildUi();
    resize(460, 480);
}

DefinitionScreen::~DefinitionScreen() = default;

void DefinitionScreen::buildUi()
{
    const ColumnDesc &column = table_.column();
    int width = spec_.maxLength > 0 ? spec_.maxLength : column.width;
    if (width <= 0)
        width = 32767;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);

    auto *label = new QLabel(column.caption, this);
    label->setObjectName(QStringLiteral("Label1"));
    DBEdit1_ = new QLineEdit(this);
    DBEdit1_->setObjectName(QStringLiteral("DBEdit1"));
    CharacterLimit::apply(DBEdit1_, width);
    if (column.upperCase)
        typeInUpperCase(DBEdit1_);
    label->setBuddy(DBEdit1_);
    layout->addWidget(label);
    layout->addWidget(DBEdit1_);

    buildNavigator();
    layout->addWidget(navigator_);

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    GridColumn shown{column.name, column.caption};
    shown.upperCase = column.upperCase;
    grid_->setColumns({shown});
    grid_->setEditable(true);
    grid_->setIncrementalSearch(false);   // typing in the grid edits the cell
    grid_->setFilterButtonsShown(false);
    // The rows stay in the server's order, one under the other.
    grid_->view()->header()->setSectionsClickable(false);
    grid_->view()->header()->setContextMenuPolicy(Qt::NoContextMenu);
    grid_->view()->header()->setStretchLastSection(true);
    grid_->setEditorFactory(column.name, [width](QWidget *parent) {
        auto *e = new QLineEdit(parent);
        CharacterLimit::apply(e, width);
        e->setFrame(false);
        return e;
    });
    layout->addWidget(grid_, 1);

    auto *buttons = new QHBoxLayout;
    dxButton1_ = new QPushButton(QStringLiteral("Kaydet"), this);
    dxButton1_->setObjectName(QStringLiteral("dxButton1"));
    dxButton2_ = new QPushButton(QStringLiteral("Sil"), this);
    dxButton2_->setObjectName(QStringLiteral("dxButton2"));
    dxButton7_ = new QPushButton(QStringLiteral("Çıkış Esc"), this);
    dxButton7_->setObjectName(QStringLiteral("dxButton7"));
    for (QPushButton *b : {dxButton1_, dxButton2_, dxButton7_})
        b->setMinimumWidth(90);
    buttons->addWidget(dxButton1_);
    buttons->addWidget(dxButton2_);
    buttons->addStretch(1);
    buttons->addWidget(dxButton7_);
    layout->addLayout(buttons);

    connect(dxButton1_, &QPushButton::clicked, this, &DefinitionScreen::save);
    connect(dxButton2_, &QPushButton::clicked, this, &DefinitionScreen::remove);
    connect(dxButton7_, &QPushButton::clicked, this, &QWidget::close);

    connect(DBEdit1_, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (syncing_)
            return;
        dirty_ = true;
        setCurrentCell(text);
        updateNavigator();
    });
    connect(grid_, &DataGrid::cellEdited, this,
            [this](int row, const QString &, const QVariant &, const QVariant &now) {
                if (syncing_ || row != current_)
                    return;
                dirty_ = true;
                syncing_ = true;
                DBEdit1_->setText(now.toString());
                syncing_ = false;
                updateNavigator();
            });
    connect(grid_, &DataGrid::currentRowChanged, this, [this](int row, int) { gridRowChanged(row); });
}

void DefinitionScreen::buildNavigator()
{
    navigator_ = new QToolBar(this);
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    navigator_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    navigator_->setStyleSheet(QStringLiteral("QToolButton { min-width: 30px; font-weight: bold; }"));
    for (int b = First; b <= Cancel; ++b) {
        const NavigatorSpec &n = kNavigator[b];
        QAction *a = navigator_->addAction(QString::fromUtf8(n.glyph));
        a->setObjectName(QLatin1String(n.name));
        a->setToolTip(QString::fromUtf8(n.tip));
        connect(a, &QAction::triggered, this, [this, b] { navigate(NavigatorButton(b)); });
        actions_[b] = a;
    }
}

void DefinitionScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (opened_ || event->spontaneous())
        return;
    opened_ = true;
    centerOnScreen(this);
    reload();
}

void DefinitionScreen::closeEvent(QCloseEvent *event)
{
    commitGridEditor();
    const bool worthAsking = dirty_ && (!isOnNewRow() || !typedName().isEmpty());
    if (worthAsking && context_.dialogs->question(this, kQuestionTitle, kSaveOnClose) && !postCurrent()) {
        event->ignore();
        focusEdit();
        return;
    }
    QWidget::closeEvent(event);
}

void DefinitionScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DefinitionScreen::reload()
{
    const Result<QVector<QVariant>> names = table_.names(context_.db());
    rows_ = names ? names.value() : QVector<QVariant>();
    current_ = int(rows_.size());
    dirty_ = false;
    showRows();
    focusEdit();
    if (!names)
        tell(names.message());
    return names.ok();
}

void DefinitionScreen::save()
{
    commitGridEditor();
    if (typedName().isEmpty()) {
        tell(kNothingToSave);
        focusEdit();
        return;
    }
    goTo(kNewRow);
    focusEdit();
}

void DefinitionScreen::remove() { deleteCurrent(false); }

void DefinitionScreen::navigate(NavigatorButton button)
{
    const int last = int(rows_.size()) - 1;
    switch (button) {
    case First:
        if (last >= 0)
            goTo(0);
        break;
    case Prior:
        if (current_ > 0)
            goTo(current_ - 1);
        break;
    case Next:
        if (current_ < last)
            goTo(current_ + 1);
        break;
    case Last:
        if (last >= 0)
            goTo(last);
        break;
    case Insert:
        goTo(kNewRow);
        focusEdit();
        break;
    case Delete:
        deleteCurrent(true);
        break;
    case Post:
        commitGridEditor();
        if (dirty_ && !postCurrent())
            focusEdit();
        break;
    case Cancel:
        cancelEdit();
        break;
    }
}

// Moves to a stored row or (kNewRow, or any row past the stored ones) to the
// new row, posting a changed current row first. False, on the same row,
// when posting was refused.
bool DefinitionScreen::goTo(int row)
{
    commitGridEditor();
    if (dirty_ && isOnNewRow() && typedName().isEmpty())
        dirty_ = false;   // only blanks typed into the new row: nothing to keep
    if (dirty_ && !postCurrent()) {
        focusEdit();
        return false;
    }
    current_ = row < 0 || row > rows_.size() ? int(rows_.size()) : row;
    dirty_ = false;
    showCurrent();
    return true;
}

// Writes the current row: insert for the new row, a one-row update for a
// stored row whose name changed. The screen stays on the (now stored) row.
bool DefinitionScreen::postCurrent()
{
    const QString name = typedName();
    if (name.isEmpty()) {
        tell(kNothingToSave);
        return false;
    }
    const QVariant stored = rows_.value(current_);
    if (!isOnNewRow() && !stored.isNull() && stored.toString() == name) {
        dirty_ = false;   // nothing changed but blanks around the name
        showCurrent();
        return true;
    }
    const QSqlDatabase db = context_.db();
    const Result<bool> taken = table_.contains(db, name);
    if (!taken) {
        tell(taken.message());
        return false;
    }
    if (*taken) {
        tell(kDuplicate);
        return false;
    }
    if (isOnNewRow()) {
        const Result<bool> inserted = table_.insert(db, name);
        if (!inserted) {
            tell(inserted.message());
            return false;
        }
        if (!*inserted) {   // another user added it a moment ago
            tell(kDuplicate);
            return false;
        }
        rows_.append(name);
        current_ = int(rows_.size()) - 1;
        dirty_ = false;
        showRows();
        return true;
    }
    const Result<bool> renamed = table_.rename(db, stored, name);
    if (!renamed) {
        tell(renamed.message());
        return false;
    }
    if (!*renamed) {
        // Another user renamed or deleted the row meanwhile: nothing is
        // written before the user has chosen.
        const QString what = QStringLiteral("\"%1\"").arg(stored.toString());
        switch (context_.dialogs->clashQuestion(this, windowTitle(),
                                                clashQuestionText(Clash::Gone, what, ClashAction::Save),
                                                ClashAction::Save)) {
        case ClashAnswer::Cancel:
            return false;   // the typed name stays on the row
        case ClashAnswer::Reload:
            reload();
            return false;
        case ClashAnswer::Overwrite:
            break;
        }
        // The typed name becomes a row of its own.
        const Result<bool> inserted = table_.insert(db, name);
        if (!inserted) {
            tell(inserted.message());
            return false;
        }
        if (!*inserted) {
            tell(kDuplicate);
            return false;
        }
        reload();
        const int at = firstEqual(QVariant(name));
        if (at >= 0 && at < int(rows_.size())) {
            current_ = at;
            showRows();
        }
        return true;
    }
    // The server renamed the first row holding the value; among equal rows
    // that may be an earlier one than the row on the screen.
    const int at = firstEqual(stored);
    rows_[at] = name;
    dirty_ = false;
    if (at == current_) {
        showCurrent();
    } else {
        current_ = at;
        showRows();
    }
    return true;
}

void DefinitionScreen::deleteCurrent(bool fromNavigator)
{
    commitGridEditor();
    if (fromNavigator && isOnNewRow()) {
        cancelEdit();   // a row not yet saved is simply dropped
        return;
    }
    if (!fromNavigator && typedName().isEmpty()) {
        tell(kNothingToDelete);
        focusEdit();
        return;
    }
    const QString name = isOnNewRow() ? typedName() : rows_.value(current_).toString();
    if (!context_.dialogs->question(this, kQuestionTitle, deleteQuestionNaming(QStringLiteral("\"%1\"").arg(name)),
                                    Answer::No))
        return;
    if (!isOnNewRow()) {
        const Result<bool> removed = table_.remove(context_.db(), rows_.value(current_));
        if (!removed) {
            tell(removed.message());
            return;
        }
        rows_.remove(firstEqual(rows_.value(current_)));   // gone either way, as on the server
    }
    current_ = int(rows_.size());
    dirty_ = false;
    showRows();
    focusEdit();
}

void DefinitionScreen::cancelEdit()
{
    commitGridEditor();
    dirty_ = false;
    showCurrent();
}

// Refills the grid: the stored rows and the new row under them.
void DefinitionScreen::showRows()
{
    QVector<QVariantList> data;
    data.reserve(rows_.size() + 1);
    for (const QVariant &v : rows_)
        data << QVariantList{v};
    data << QVariantList{QString()};
    syncing_ = true;
    grid_->setRows({table_.column().name}, data);
    syncing_ = false;
    showCurrent();
}

// Puts the grid on the current row and the box on its text: the typed text
// while the row is changed, the stored value otherwise.
void DefinitionScreen::showCurrent()
{
    syncing_ = true;
    grid_->setCurrentRow(current_);
    syncing_ = false;
    if (dirty_) {
        setCurrentCell(DBEdit1_->text());
    } else {
        const QString stored = rows_.value(current_).toString();
        syncing_ = true;
        DBEdit1_->setText(stored);
        syncing_ = false;
        setCurrentCell(stored);
    }
    updateNavigator();
}

void DefinitionScreen::setCurrentCell(const QString &text)
{
    if (grid_->currentRow() != current_)
        return;
    const QModelIndex cell = grid_->view()->currentIndex();
    if (!cell.isValid() || cell.data(Qt::EditRole).toString() == text)
        return;
    syncing_ = true;
    grid_->view()->model()->setData(cell, text, Qt::EditRole);
    syncing_ = false;
}

void DefinitionScreen::gridRowChanged(int row)
{
    if (syncing_ || row < 0 || row == current_)
        return;
    if (!dirty_) {
        current_ = row;
        showCurrent();
        return;
    }
    // The changed row is posted once the grid has finished moving.
    if (!leavePending_) {
        leavePending_ = true;
        QTimer::singleShot(0, this, &DefinitionScreen::leaveEditedRow);
    }
}

void DefinitionScreen::leaveEditedRow()
{
    leavePending_ = false;
    const int target = grid_->currentRow();
    if (target < 0 || target == current_)
        return;
    syncing_ = true;
    grid_->setCurrentRow(current_);   // back on the changed row until it is posted
    syncing_ = false;
    goTo(target == rows_.size() ? kNewRow : target);
}

void DefinitionScreen::commitGridEditor()
{
    // Hands an open cell editor's text to the row (cellEdited).
    grid_->postPendingRow();
}

void DefinitionScreen::updateNavigator()
{
    const int last = int(rows_.size()) - 1;
    const bool cleanNew = isOnNewRow() && !dirty_;
    actions_[First]->setEnabled(last >= 0 && current_ != 0);
    actions_[Prior]->setEnabled(current_ > 0);
    actions_[Next]->setEnabled(current_ < last);
    actions_[Last]->setEnabled(last >= 0 && current_ != last);
    actions_[Insert]->setEnabled(!cleanNew);
    actions_[Delete]->setEnabled(!cleanNew);
    actions_[Post]->setEnabled(dirty_);
    actions_[Cancel]->setEnabled(dirty_);
}

// The first row holding exactly `value`: the row the server changes.
int DefinitionScreen::firstEqual(const QVariant &value) const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].isNull() == value.isNull() && rows_[i].toString() == value.toString())
            return i;
    return current_;
}

void DefinitionScreen::tell(const QString &text) { context_.dialogs->information(this, text); }

void DefinitionScreen::focusEdit() { DBEdit1_->setFocus(Qt::OtherFocusReason); }

// The name as it is stored: without outer blanks, at most the screen's width.
QString DefinitionScreen::typedName() const
{
    return cutToCharacters(DBEdit1_->text().trimmed(), CharacterLimit::of(DBEdit1_));
}

} // namespace ruvo
