#include "data/card/cardbase.h"
#include "data/widgets/characterlimit.h"

#include "data/card/timebox.h"
#include "data/dberror.h"
#include "data/dialogs.h"
#include "data/formats.h"
#include "data/grid/datagrid.h"
#include "data/history/degisiklik.h"
#include "data/lists/listscreen.h"
#include "data/servercalls.h"
#include "data/serversettings.h"
#include "data/widgets/datebox.h"
#include "data/widgets/numberbox.h"
#include "data/widgets/windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>

namespace ruvo {

namespace {
// The attachment list of every card that keeps documents.
const QString kDocumentsColumn = QStringLiteral("DOSYALAR");
} // namespace

QString CardBase::nothingToSave() { return QStringLiteral("Ekranda Kayıtedilecek Bilgi Yok"); }
QString CardBase::nothingToDelete() { return QStringLiteral("Ekranda Silinecek Bilgi Yok"); }
QString CardBase::deleteTitle() { return QStringLiteral("Dikkat"); }
QString CardBase::deleteQuestion() { return QStringLiteral("Kaydı Silmek İstiyormusunuz  ? "); }
QString CardBase::leaveQuestion() { return QStringLiteral("Değişiklikler kaydedilsin mi?"); }

QString CardBase::describe(const QString &key) const
{
    return numberedRecord(key, spec_.recordNoun.isEmpty() ? QStringLiteral("kayıt") : spec_.recordNoun);
}

QString CardBase::typedKeyLoaded(const QString &key) const
{
    return QStringLiteral("Önce %1 ekrana getirildi; o kayda bir şey yazılmadı.\n"
                          "Bilgileri gözden geçirip yeniden kaydediniz.")
        .arg(describe(key));
}

QString CardBase::newKeyHasRow(const QString &key, ClashAction action) const
{
    const QString what = describe(key);
    if (action == ClashAction::Delete)
        return QStringLiteral("%1 kayıtlı, ama ekranda onun bilgileri değil, yeni bir kayıt duruyor.\n\n"
                              "Yine de Sil: kayıtlı olan %1 silinir.\n"
                              "Yeniden Yükle: kayıtlı bilgiler ekrana getirilir, hiçbir şey silinmez.\n"
                              "Vazgeç: ekrana dönülür, hiçbir şey silinmez.")
            .arg(what);
    return QStringLiteral("%1 zaten kayıtlı; ekrandaki yeni kayıt onun üzerine yazılmadı.\n\n"
                          "Üzerine Yaz: ekrandaki bilgiler kayıtlı olanın üzerine kaydedilir, onun bilgileri kaybolur.\n"
                          "Yeniden Yükle: kayıtlı bilgiler ekrana getirilir, sizin yazdıklarınız bırakılır.\n"
                          "Vazgeç: ekrana dönülür, hiçbir şey kaydedilmez.")
        .arg(what);
}

CardBase::CardBase(const Context &context, CardSpec spec, QWidget *parent)
    : QWidget(parent), context_(context), spec_(std::move(spec)), record_(spec_.table.desc()), shown_(record_),
      open_(spec_.table), keys_(new BoxKeys(this)), fields_(new CardFields(&record_, this)),
      calls_(new ServerCalls([this] { return context_.db(); }, this))
{
    setObjectName(spec_.name);
    setWindowTitle(spec_.caption);
    setWindowFlag(Qt::Window, true);
    buildFrame();
    // The box the cursor stood in, for going back there when the user stays
    // with the record instead of taking a row of the card's list.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && body_->isAncestorOf(now) && !(rows_ && now == rows_->view()))
            lastBox_ = now;
    });
}

CardBase::~CardBase() = default;

void CardBase::buildFrame()
{
    body_ = new QWidget(this);
    const QString keyColumn = spec_.table.keyColumn();
    const ColumnDesc *keyDesc = spec_.table.desc().column(keyColumn);
    if (spec_.keyEntry == KeyEntry::Bound && keyDesc && keyDesc->kind == ColumnKind::Double) {
        auto *number = new NumberBox(body_);
        fields_->bind(number, keyColumn);
        keyBox_ = number;
    } else {
        keyBox_ = new QLineEdit(body_);
        // What the box shows is the key: no more characters than the key
        // column holds.
        if (keyDesc && keyDesc->width > 0)
            CharacterLimit::apply(keyBox_, keyDesc->width);
        if (spec_.keyEntry == KeyEntry::Bound)
            fields_->bind(keyBox_, keyColumn);
    }
    keyBox_->setObjectName(spec_.keyBoxName);
    keyBox_->installEventFilter(this);
    keys_->add(keyBox_, MoveKeys::Line, keyDesc && keyDesc->upperCase);
    lastInOrder_ = keyBox_;
    tabStops_ << keyBox_;
    if (spec_.keyEntry == KeyEntry::Assigned)
        keyBox_->hide();

    const CardCommands &texts = spec_.commands;
    QAction *saveAction = command(texts.saveItem, Qt::Key_F2, &CardBase::save);
    QAction *deleteAction = command(texts.deleteItem, Qt::Key_F3, &CardBase::remove);
    QAction *listAction = spec_.pickingList ? command(texts.listItem, Qt::Key_F11, &CardBase::pick) : nullptr;
    QAction *exitAction = new QAction(texts.exitItem, this);
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    // Esc is not a shortcut: it closes the card only when no open list,
    // calendar or editor has taken it first.
    closeOnEscape(this);

    menu_ = new QMenu(this);
    menu_->addActions({saveAction, deleteAction});
    if (listAction)
        menu_->addAction(listAction);
    addHistoryItem(menu_, this, context_, [this] {
        Record shown = record_;   // the row on the card, under the key in the box
        if (shown.isNull(spec_.table.keyColumn()))
            shown.setValue(spec_.table.keyColumn(), keyValue());
        return shown;
    });
    menu_->addAction(exitAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { menu_->popup(mapToGlobal(pos)); });

    auto button = [this](const char *name, const QString &text, void (CardBase::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(110);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    saveButton_ = button("dxButton1", QStringLiteral("Kaydet"), &CardBase::save);
    deleteButton_ = button("dxButton2", QStringLiteral("Sil"), &CardBase::remove);
    listButton_ = button("dxButton3", QStringLiteral("Liste"), &CardBase::pick);
    exitButton_ = new QPushButton(texts.exitButton, this);
    exitButton_->setObjectName(QStringLiteral("dxButton7"));
    exitButton_->setMinimumWidth(110);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("durum"));
    note_->setStyleSheet(QStringLiteral("color: #1d4f2a; padding-left: 12px;"));

    if (!spec_.pickingList)
        listButton_->hide();
    auto *bar = new QHBoxLayout;
    bar->addWidget(texts.deleteFirst ? deleteButton_ : saveButton_);
    bar->addWidget(texts.deleteFirst ? saveButton_ : deleteButton_);
    bar->addWidget(listButton_);
    bar->addWidget(note_, 1);
    bar->addWidget(exitButton_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(body_, 1);
    layout->addLayout(bar);
}

QAction *CardBase::command(const QString &text, const QKeySequence &key, void (CardBase::*slot)())
{
    auto *a = new QAction(text, this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, slot);
    addAction(a); // the keys work wherever the cursor stands
    return a;
}

QString CardBase::key() const
{
    if (spec_.keyEntry == KeyEntry::Typed)
        return spec_.table.keyValue(keyBox_->text()).toString();
    // A number key as its box shows it.
    const QVariant v = keyValue();
    if (v.isNull())
        return QString();
    return v.userType() == QMetaType::Double ? formats::number(v.toDouble()) : v.toString();
}

QVariant CardBase::keyValue() const
{
    if (spec_.keyEntry == KeyEntry::Typed)
        return spec_.table.keyValue(keyBox_->text());
    return record_.value(spec_.table.keyColumn());
}

bool CardBase::keyEmpty() const
{
    if (spec_.keyEntry == KeyEntry::Typed)
        return keyBox_->text().isEmpty();
    return record_.isNull(spec_.table.keyColumn());
}

QWidget *CardBase::box(const QString &column) const
{
    if (column.compare(spec_.table.keyColumn(), Qt::CaseInsensitive) == 0)
        return keyBox_;
    return fields_->box(column);
}

// ---- building -------------------------------------------------------------

void CardBase::enroll(QWidget *box, MoveKeys move, const QString &column)
{
    const ColumnDesc *c = spec_.table.desc().column(column);
    keys_->add(box, move, c && c->upperCase);
    if (qobject_cast<DateBox *>(box) || qobject_cast<TimeBox *>(box))
        box->installEventFilter(this); // checked when left
    tabStops_ << box;
    setTabOrder(lastInOrder_, box);
    lastInOrder_ = box;
}

template <class Box>
Box *CardBase::addBound(const QString &column, const QString &objectName, MoveKeys move)
{
    auto *box = new Box(body_);
    box->setObjectName(objectName);
    fields_->bind(box, column);
    enroll(box, move, column);
    return box;
}

QLineEdit *CardBase::addText(const QString &column, const QString &objectName)
{
    return addBound<QLineEdit>(column, objectName, MoveKeys::Line);
}

DateBox *CardBase::addDate(const QString &column, const QString &objectName)
{
    return addBound<DateBox>(column, objectName, MoveKeys::Field);
}

TimeBox *CardBase::addTime(const QString &column, const QString &objectName)
{
    return addBound<TimeBox>(column, objectName, MoveKeys::Field);
}

NumberBox *CardBase::addNumber(const QString &column, const QString &objectName)
{
    NumberBox *box = addBound<NumberBox>(column, objectName, MoveKeys::Line);
    if (const ColumnDesc *c = spec_.table.desc().column(column))
        box->setDisplayFormat(c->format);
    box->installEventFilter(this);
    return box;
}

DataGrid *CardBase::addRowList(const QString &statement, const QVector<GridColumn> &columns)
{
    Q_ASSERT(!rows_);
    rows_ = new DataGrid(body_);
    rows_->setObjectName(QStringLiteral("cxGrid1"));
    rowsStatement_ = statement;
    QVector<GridColumn> shown = columns;
    for (GridColumn &g : shown) {
        g.readOnly = true;
        if (const ColumnDesc *c = spec_.table.desc().column(g.field); c && g.format.isEmpty())
            g.format = c->format;
    }
    rows_->setColumns(shown);
    rows_->view()->installEventFilter(this);
    connect(rows_, &DataGrid::activated, this, &CardBase::loadListedRow);
    connect(rows_, &DataGrid::currentRowChanged, this, [this] {
        if (rows_->view()->hasFocus())
            loadListedRow();
    });
    setTabOrder(lastInOrder_, rows_->view());
    lastInOrder_ = rows_->view();
    return rows_;
}

QComboBox *CardBase::addChoice(const QString &column, const QString &objectName, const QStringList &items)
{
    auto *box = new QComboBox(body_);
    box->setObjectName(objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    int longest = 0;
    for (const QString &item : items)
        longest = std::max(longest, int(item.size()));
    box->setMinimumContentsLength(longest + 1);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fields_->bind(box, column);
    enroll(box, MoveKeys::DropDown, column);
    return box;
}

QComboBox *CardBase::addPickOnly(const QString &column, const QString &objectName, QComboBox *box)
{
    if (!box)
        box = new QComboBox(body_);
    box->setParent(body_);
    box->setObjectName(objectName);
    box->setEditable(false);
    box->setCurrentIndex(-1);
    fields_->bind(box, column);
    enroll(box, MoveKeys::DropDown, column);
    return box;
}

QPlainTextEdit *CardBase::addMemo(const QString &column, const QString &objectName)
{
    auto *box = new QPlainTextEdit(body_);
    box->setObjectName(objectName);
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fields_->bind(box, column);
    enroll(box, MoveKeys::None, column);
    return box;
}

Evraklar *CardBase::addDocuments()
{
    Q_ASSERT(spec_.documents && !documents_);
    documents_ = new Evraklar(*spec_.documents, context_.dialogs, body_);
    documents_->setKeySource([this] { return key(); });
    keys_->add(documents_->list(), MoveKeys::None);
    for (QWidget *w : {static_cast<QWidget *>(documents_->list()),
                       static_cast<QWidget *>(documents_->attachButton()),
                       static_cast<QWidget *>(documents_->openButton()),
                       static_cast<QWidget *>(documents_->removeButton())}) {
        setTabOrder(lastInOrder_, w);
        lastInOrder_ = w;
        tabStops_ << w;
    }
    return documents_;
}

void CardBase::setItems(QComboBox *box, const QStringList &items)
{
    {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(items);
    }
    fields_->showRecord();
}

QLabel *CardBase::caption(const QString &column, QWidget *box) const
{
    const ColumnDesc *c = spec_.table.desc().column(column);
    auto *label = new QLabel(c ? c->caption : column, body_);
    label->setBuddy(box);
    return label;
}

QGridLayout *CardBase::newGrid(QWidget *owner) const
{
    auto *grid = new QGridLayout(owner);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    return grid;
}

QGroupBox *CardBase::rowGroup(const QString &title, const QStringList &columns) const
{
    auto *group = new QGroupBox(title, body_);
    QGridLayout *grid = newGrid(group);
    for (int i = 0; i < columns.size(); ++i)
        place(grid, 0, i, columns[i]);
    grid->setColumnStretch(2 * int(columns.size()) - 1, 1);
    return group;
}

void CardBase::place(QGridLayout *grid, int row, int pair, const QString &column, QWidget *box, int span) const
{
    QLabel *label = caption(column, box);
    if (qobject_cast<QPlainTextEdit *>(box)) {
        // Beside a multi-line box the caption stands level with its first line.
        label->setContentsMargins(0, 4, 0, 0);
        grid->addWidget(label, row, 2 * pair, Qt::AlignTop);
    } else {
        grid->addWidget(label, row, 2 * pair);
    }
    grid->addWidget(box, row, 2 * pair + 1, 1, span);
}

// ---- the commands -----------------------------------------------------------

void CardBase::tell(const QString &text)
{
    if (context_.dialogs)
        context_.dialogs->information(this, text);
}

void CardBase::showNote(const QString &text)
{
    note_->setText(text);
}

void CardBase::showRecord(const Record &record, const QString &key, bool stored)
{
    record_ = record;
    shown_ = record;
    loadedKey_ = key;
    if (stored)
        open_.opened(record);
    else
        open_.openedNew();
    fields_->showRecord();
    if (documents_) {
        documents_->setDosyalar(record_.value(kDocumentsColumn));
        shownDocuments_ = documents_->dosyalar();
    }
}

bool CardBase::isModified() const
{
    if (documents_ && documents_->dosyalar() != shownDocuments_)
        return true;
    // The attachment column is the list's business, compared above.
    Record now = record_, then = shown_;
    if (documents_) {
        now.setValue(kDocumentsColumn, QVariant());
        then.setValue(kDocumentsColumn, QVariant());
    }
    return now != then;
}

bool CardBase::mayLeave()
{
    if (!isModified() || !context_.dialogs)
        return true;
    const QString k = loadedKey_.isNull() ? key() : loadedKey_;
    switch (context_.dialogs->questionWithCancel(this, spec_.caption.trimmed(), leaveQuestion())) {
    case Answer::Yes:
        // A loaded record is stored under its own key: a number typed over
        // it in a bound key box is another row's.
        if (spec_.keyEntry == KeyEntry::Bound && !loadedKey_.isNull())
            record_.setValue(spec_.table.keyColumn(), shown_.value(spec_.table.keyColumn()));
        return !k.isEmpty() && store(k);
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void CardBase::clearCard(bool withDefaults)
{
    Record fresh(spec_.table.desc());
    if (withDefaults && spec_.defaults)
        spec_.defaults(fresh);
    if (spec_.nextKey) {
        const Result<QVariant> next = spec_.nextKey(context_.db());
        if (next)
            fresh.setValue(spec_.table.keyColumn(), *next);
        else
            tell(next.message());
    }
    showRecord(fresh, QString(), false);
    if (spec_.keyEntry == KeyEntry::Typed)
        keyBox_->clear();
    showFirstPage();
    reloadRows();
    focusBox(withDefaults && !spec_.afterSaveColumn.isEmpty() ? spec_.afterSaveColumn : spec_.firstColumn);
}

void CardBase::focusBox(const QString &column)
{
    QWidget *target = column.isEmpty() ? keyBox_ : box(column);
    (target ? target : keyBox_)->setFocus(Qt::OtherFocusReason);
}

void CardBase::reloadRows()
{
    if (!rows_)
        return;
    const int row = rows_->currentRow();
    QSqlQuery q(context_.db());
    q.setForwardOnly(true);
    if (!q.exec(rowsStatement_)) {
        tell(dbFailure(q).message());
        return;
    }
    reloadingRows_ = true;
    rows_->load(q);
    if (row >= 0)
        rows_->setCurrentRow(row);
    reloadingRows_ = false;
}

void CardBase::loadListedRow()
{
    if (!rows_ || reloadingRows_)
        return;
    const int row = rows_->currentRow();
    if (row < 0)
        return;
    // Taking a row of the list leaves the record on the card, as loading
    // another key does.
    if (isModified()) {
        if (!mayLeave()) {
            QWidget *back = lastBox_ ? lastBox_.data() : box(spec_.firstColumn);
            (back ? back : keyBox_)->setFocus(Qt::OtherFocusReason);
            return;
        }
        reloadRows(); // what Evet stored
        if (rows_->currentRow() < 0)
            return;
    }
    Record listed(spec_.table.desc());
    for (const ColumnDesc &c : spec_.table.desc().columns())
        listed.setValue(c.name, rows_->value(rows_->currentRow(), c.name));
    showRecord(listed, QString(), true);
    loadedKey_ = key();
}

void CardBase::load()
{
    if (keyBox_->text().isEmpty()) {
        keyBox_->setFocus(Qt::OtherFocusReason);
        return;
    }
    loadTypedKey();
}

bool CardBase::keyNotLoaded() const
{
    switch (spec_.keyEntry) {
    case KeyEntry::Typed:
        return !keyBox_->text().isEmpty() && (loadedKey_.isNull() || key() != loadedKey_);
    case KeyEntry::Bound:
        // On a new record the number typed is the new row's; on a loaded
        // one another number is another row.
        return !loadedKey_.isNull() && !keyEmpty() && key() != loadedKey_;
    case KeyEntry::Assigned:
        break;
    }
    return false;
}

bool CardBase::loadTypedKey()
{
    const QString keyColumn = spec_.table.keyColumn();
    const QVariant typed = keyValue();
    const QString k = key();
    if (spec_.keyEntry == KeyEntry::Bound) {
        // The number typed over the loaded one is not a change of the
        // loaded record: its changes are asked about under its own number.
        record_.setValue(keyColumn, shown_.value(keyColumn));
    }
    if (!mayLeave()) {
        // The user stays with the record on the card, under its own key.
        if (spec_.keyEntry == KeyEntry::Typed && !loadedKey_.isNull())
            keyBox_->setText(loadedKey_);
        if (spec_.keyEntry == KeyEntry::Bound)
            fields_->showRecord();
        return false;
    }
    Record loaded;
    const std::optional<Result<bool>> read =
        OpenRow::load(calls_->runner(QStringLiteral("%1 okunuyor").arg(describe(k))), spec_.table, typed, loaded);
    if (!read) {
        // Given up: the card stays with the record it shows, under its own key.
        if (spec_.keyEntry == KeyEntry::Typed && !loadedKey_.isNull())
            keyBox_->setText(loadedKey_);
        if (spec_.keyEntry == KeyEntry::Bound)
            fields_->showRecord();
        showNote(QStringLiteral("%1 okunamadı: beklemekten vazgeçildi").arg(describe(k)));
        keyBox_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const Result<bool> &found = *read;
    if (!found) {
        tell(found.message());
        if (spec_.keyEntry == KeyEntry::Bound)
            fields_->showRecord();
        return false;
    }
    // The server finds a key without regard to letter case and trailing
    // blanks: the card goes on under the key as the row stores it, so that
    // a save keeps it and the documents are found under it.
    QString shownKey = k;
    const ColumnDesc *keyDesc = spec_.table.desc().column(keyColumn);
    if (*found && keyDesc && keyDesc->kind == ColumnKind::Text && !loaded.isNull(keyDesc->name)) {
        shownKey = loaded.text(keyDesc->name);
        if (spec_.keyEntry == KeyEntry::Typed && keyBox_->text() != shownKey)
            keyBox_->setText(shownKey);
    }
    Record fresh(spec_.table.desc());
    if (spec_.keyEntry == KeyEntry::Bound)
        fresh.setValue(keyColumn, typed);
    showRecord(*found ? loaded : fresh, shownKey, *found);
    showNote(*found ? QStringLiteral("%1: kayıtlı").arg(describe(shownKey))
                    : QStringLiteral("%1: yeni, henüz kaydedilmedi").arg(describe(shownKey)));
    if (!*found)
        loadedNew(shownKey);
    return true;
}

void CardBase::fillEmpty(const QString &column, const QVariant &value)
{
    if (!record_.text(column).isEmpty() || !record_.setValue(column, value))
        return;
    fields_->showRecord();
}

void CardBase::save()
{
    showFirstPage();
    if (!numbersValid())
        return;
    const bool newNumbered = spec_.keyEntry == KeyEntry::Assigned && loadedKey_.isNull();
    if (!newNumbered && keyEmpty()) {
        tell(spec_.keyEntry == KeyEntry::Bound && !spec_.emptyKey.isEmpty() ? spec_.emptyKey : nothingToSave());
        keyBox_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A key typed but never loaded: the card shows another record, which
    // is neither copied under that key nor written over its row. The key
    // is loaded instead, and the user told that nothing was stored there.
    if (keyNotLoaded()) {
        if (loadTypedKey())
            tell(typedKeyLoaded(key()));
        return;
    }
    if (!store(key()))
        return;
    // The key stored under: a card that numbers its rows may have had to
    // take another number than the one it offered.
    const QString stored = key();
    clearCard(true);
    showNote(QStringLiteral("%1 kaydedildi, %2").arg(stored, QTime::currentTime().toString(QStringLiteral("HH:mm"))));
}

void CardBase::holdStored(const Record &stored)
{
    const QString keyColumn = spec_.table.keyColumn();
    record_.setValue(keyColumn, stored.value(keyColumn));
    if (spec_.keyEntry != KeyEntry::Typed)
        fields_->showRecord();
    open_.opened(stored);
    loadedKey_ = key();
    shown_ = record_;
    if (documents_)
        shownDocuments_ = documents_->dosyalar();
}

bool CardBase::store(const QString &k)
{
    if (!checkSave() || !datesAndTimesValid())
        return false;
    Record row = record_;
    if (documents_)
        row.setValue(kDocumentsColumn, documents_->dosyalar());
    const bool newNumbered = spec_.keyEntry == KeyEntry::Assigned && loadedKey_.isNull();
    if (newNumbered) {
        struct Inserted {
            Status status;
            Record row;   // under the number it got
            Result<int> found = 0;   // read back after a cut-off
            Inserted() = default;
            Inserted(const Status &failed) : status(failed) {}
        };
        const std::optional<Inserted> inserted = OpenRow::through<Inserted>(
            calls_->runner(QStringLiteral("%1 kaydediliyor").arg(describe(key()))),
            [insert = spec_.insertNew, row](const QSqlDatabase &db) {
                Inserted i;
                i.row = row;
                i.status = insert(db, i.row);
                // Cut off while inserting: read back, never inserted twice.
                if (!i.status && i.status.fault() == Fault::OutcomeUnknown)
                    i.found = ExactRow::count(db, i.row);
                return i;
            });
        if (!inserted) {
            tell(unknownOutcomeText(describe(key()), ClashAction::Save, false, false));
            return false;
        }
        if (!inserted->status) {
            if (inserted->status.fault() != Fault::OutcomeUnknown) {
                tell(inserted->status.message());
                return false;
            }
            // Found stored, the row is the card's from now on, and the next
            // save updates it.
            const bool written = inserted->found && *inserted->found > 0;
            if (written)
                holdStored(inserted->row);
            tell(unknownOutcomeText(describe(key()), ClashAction::Save, bool(inserted->found), written));
            return false;
        }
        holdStored(inserted->row);   // under the number it got
        return true;
    }
    // The row on the card: the one loaded (a typed key is the one the card
    // was loaded for; on leaving, the key box may already show the next
    // one), or a new row under a key loaded as new.
    const QVariant keyToSave = spec_.keyEntry == KeyEntry::Typed ? spec_.table.keyValue(k) : keyValue();
    const QString shownKey = spec_.keyEntry == KeyEntry::Typed ? k : key();
    const Result<OpenRow::Done> saved = open_.save(
        calls_->runner(QStringLiteral("%1 kaydediliyor").arg(describe(shownKey))), keyToSave, row,
        clashAsker(shownKey));
    if (!saved) {
        tell(saved.message());
        return false;
    }
    if (saved->outcome != OpenRow::Outcome::Written) {
        afterUnfinishedWrite(*saved, shownKey, ClashAction::Save);
        return false;
    }
    loadedKey_ = shownKey;
    shown_ = record_;
    if (documents_)
        shownDocuments_ = documents_->dosyalar();
    return true;
}

OpenRow::Ask CardBase::clashAsker(const QString &key)
{
    return [this, key](Clash clash, ClashAction action, const QString &details) {
        if (!context_.dialogs)
            return ClashAnswer::Cancel;
        // A bound key is typed as part of a new record: its row may have
        // been there all along, not stored since by somebody else.
        const QString text = clash == Clash::Created && spec_.keyEntry == KeyEntry::Bound
                                 ? newKeyHasRow(key, action)
                                 : clashQuestionText(clash, describe(key), action, details);
        return context_.dialogs->clashQuestion(this, spec_.caption.trimmed(), text, action);
    };
}

void CardBase::afterUnfinishedWrite(const OpenRow::Done &done, const QString &typedKey, ClashAction action)
{
    switch (done.outcome) {
    case OpenRow::Outcome::Written:
        return;
    case OpenRow::Outcome::Cancelled:
        // Vazgeç: the card stays as the user left it, the row as loaded
        // still the one a later save is checked against.
        if (done.gaveUp)
            showNote(QStringLiteral("%1: beklemekten vazgeçildi, hiçbir şey yazılmadı").arg(describe(typedKey)));
        return;
    case OpenRow::Outcome::Unsure:
        tell(unknownOutcomeText(describe(typedKey), action, done.known, done.written));
        // The typed values stay; written, they are what is stored now, and
        // the card holds that row: the next save updates it.
        if (done.written && action == ClashAction::Save) {
            loadedKey_ = typedKey;
            shown_ = record_;
            if (documents_)
                shownDocuments_ = documents_->dosyalar();
        }
        return;
    case OpenRow::Outcome::Reload:
        break;
    }
    // The stored row replaces the card's (a deleted one leaves an empty
    // card under its key, as a key without a row loads).
    QString shownKey = typedKey;
    const ColumnDesc *keyColumn = spec_.table.desc().column(spec_.table.keyColumn());
    if (done.found && keyColumn && keyColumn->kind == ColumnKind::Text && !done.current.isNull(keyColumn->name))
        shownKey = done.current.text(keyColumn->name);
    Record fresh(spec_.table.desc());
    if (!done.found && spec_.keyEntry != KeyEntry::Typed)
        fresh.setValue(spec_.table.keyColumn(), record_.value(spec_.table.keyColumn()));
    if (spec_.keyEntry == KeyEntry::Typed && keyBox_->text() != shownKey)
        keyBox_->setText(shownKey);
    showRecord(done.found ? done.current : fresh, shownKey, done.found);
    showNote(done.found ? QStringLiteral("%1: yeniden yüklendi").arg(describe(shownKey))
                        : QStringLiteral("%1: başka bir kullanıcı tarafından silinmiş").arg(describe(shownKey)));
}

bool CardBase::numbersValid()
{
    QVector<NumberBox *> boxes = body_->findChildren<NumberBox *>();
    for (NumberBox *box : boxes) {
        if (box->holdsNumber())
            continue;
        // Told already when the box was left, if the text is still the same.
        if (box != refused_ || box->text() != refusedText_)
            tell(NumberBox::notANumber(box->text()));
        refused_ = box;
        refusedText_ = box->text();
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool CardBase::datesAndTimesValid()
{
    // A date or time box holding something that is not a real date or time
    // would otherwise be stored as empty: the user is told instead.
    QWidget *bad = nullptr;
    QString message;
    QList<QWidget *> boxes;
    for (DateBox *box : body_->findChildren<DateBox *>())
        boxes << box;
    for (TimeBox *box : body_->findChildren<TimeBox *>())
        boxes << box;
    for (QWidget *box : std::as_const(boxes)) {
        message = dateOrTimeProblem(box);
        if (!message.isEmpty()) {
            bad = box;
            break;
        }
    }
    if (!bad)
        return true;
    tell(message);
    // Bring the box's tab page to the front before putting the cursor there.
    for (QWidget *w = bad; w && w != body_; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
    bad->setFocus(Qt::OtherFocusReason);
    return false;
}

void CardBase::remove()
{
    showFirstPage();
    // An empty key names no record: nothing to ask about.
    if ((spec_.keyEntry == KeyEntry::Typed && keyBox_->text().isEmpty())
        || (spec_.keyEntry == KeyEntry::Bound && loadedKey_.isNull() && keyEmpty())) {
        tell(nothingToDelete());
        keyBox_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A key typed but never loaded (F3 with the cursor still in the key
    // box) is loaded first: the question and the documents rule then
    // concern the record that is deleted, shown on the card. Vazgeç to
    // the question about unsaved changes ends the delete.
    if (keyNotLoaded() && !loadTypedKey())
        return;
    if (spec_.deleteNeedsNoDocuments && documents_ && !documents_->allowRecordDeletion())
        return;
    const QString k = key();
    if (!context_.dialogs
        || !context_.dialogs->question(this, deleteTitle(), deleteQuestionNaming(describe(k)), Answer::No))
        return;
    // A new row the card numbered itself is not stored yet: the number may
    // meanwhile belong to another user's row.
    const bool mayBeStored = spec_.keyEntry != KeyEntry::Assigned || !loadedKey_.isNull();
    bool removed = false, wasGone = false;
    if (mayBeStored && !keyEmpty()) {
        // The row on the card, checked against what was loaded; for a key
        // loaded as new, a row stored under it since is asked about.
        // A row is removed when one was loaded, or when one stored since
        // under a key loaded as new is deleted all the same ("Yine de Sil").
        bool hadRow = open_.stored() != nullptr;
        const OpenRow::Ask ask = clashAsker(k);
        const Result<OpenRow::Done> done = open_.remove(
            calls_->runner(QStringLiteral("%1 siliniyor").arg(describe(k))), keyValue(),
            [&](Clash clash, ClashAction action, const QString &details) {
            const ClashAnswer answer = ask(clash, action, details);
            if (answer == ClashAnswer::Overwrite)
                hadRow = true;
            return answer;
        });
        if (!done) {
            tell(done.message());
            return;
        }
        if (done->outcome != OpenRow::Outcome::Written) {
            afterUnfinishedWrite(*done, k, ClashAction::Delete);
            if (done->outcome != OpenRow::Outcome::Unsure || !done->written)
                return;
        }
        removed = done->outcome == OpenRow::Outcome::Unsure || (hadRow && !done->wasGone);
        wasGone = done->wasGone;
    }
    clearCard(true);
    if (removed)
        showNote(QStringLiteral("%1 silindi").arg(describe(k)));
    else if (wasGone)
        showNote(QStringLiteral("%1 başka bir kullanıcı tarafından silinmişti").arg(describe(k)));
    else
        showNote(QStringLiteral("Kayıtlı bir %1 yoktu; hiçbir şey silinmedi")
                     .arg(spec_.recordNoun.isEmpty() ? QStringLiteral("kayıt") : spec_.recordNoun));
}

void CardBase::pick()
{
    if (!spec_.pickingList || !mayLeave())
        return;
    std::unique_ptr<ListScreen> list(spec_.pickingList(context_, this));
    if (list->exec() != QDialog::Accepted)
        return;
    Record picked(spec_.table.desc());
    const bool listed = list->hasCurrentRow();
    if (listed) {
        const Record row = list->currentRecord();
        for (const ColumnDesc &c : spec_.table.desc().columns())
            picked.setValue(c.name, row.value(c.name));
    }
    list.reset();
    const QString shown = picked.text(spec_.table.keyColumn());
    keyBox_->setText(shown);
    showRecord(picked, shown.isEmpty() ? QString() : key(), listed);
    showNote(shown.isEmpty() ? QString() : QStringLiteral("%1: kayıtlı").arg(describe(key())));
}

// ---- window -----------------------------------------------------------------

void CardBase::setVisible(bool visible)
{
    if (spec_.maximized) {
        if (!openMaximised(this, visible, maximising_))
            QWidget::setVisible(visible);
        return;
    }
    const bool first = visible && !centred_;
    QWidget::setVisible(visible);
    if (first) {
        centred_ = true;
        centerOnScreen(this);
    }
}

void CardBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!tabOrderDone_) {
        orderTabsByLayout();
        for (QWidget *w : {saveButton_, deleteButton_, listButton_, exitButton_}) {
            setTabOrder(lastInOrder_, w);
            lastInOrder_ = w;
        }
        tabOrderDone_ = true;
    }
    const Result<TServerSettings> settings = ReadServerSettings(context_.appDir);
    if (!settings)
        tell(settings.message());
    else if (documents_)
        documents_->setArchiveRoot(settings->ARSIVYOLU);
    opening();
    clearCard(false);
    showNote(QString());
}

void CardBase::orderTabsByLayout()
{
    // Tab follows what the user sees: the areas of the card (its groups
    // and the page area) column by column, top to bottom; inside an area
    // row by row, left to right. On the pages the boxes keep the order they
    // were added in (one party block after the other). Enter and the arrow
    // keys keep the order the boxes were added in everywhere.
    struct Stop {
        QWidget *box;
        QWidget *area;
        QRect rect; // in body coordinates
        int added;
    };
    QVector<Stop> stops;
    for (int i = 0; i < tabStops_.size(); ++i) {
        QWidget *w = tabStops_[i];
        if (!w)
            continue;
        QWidget *area = w;
        while (area->parentWidget() && area->parentWidget() != body_)
            area = area->parentWidget();
        stops.push_back({w, area, QRect(w->mapTo(body_, QPoint(0, 0)), w->size()), i});
    }
    auto areaBefore = [this](QWidget *a, QWidget *b) {
        const QRect ra(a->mapTo(body_, QPoint(0, 0)), a->size()), rb(b->mapTo(body_, QPoint(0, 0)), b->size());
        const bool sideBySide = ra.top() < rb.bottom() && rb.top() < ra.bottom();
        return sideBySide ? ra.left() < rb.left() : ra.top() < rb.top();
    };
    auto before = [&](const Stop &a, const Stop &b) {
        if (a.area != b.area)
            return areaBefore(a.area, b.area);
        if (qobject_cast<QTabWidget *>(a.area))
            return a.added < b.added;
        const int rowA = a.rect.center().y(), rowB = b.rect.center().y();
        if (std::abs(rowA - rowB) > 8)
            return rowA < rowB;
        return a.rect.left() < b.rect.left();
    };
    // Few boxes: a plain insertion sort, stable and content with a
    // comparison that only has to hold between the card's own areas.
    for (int i = 1; i < stops.size(); ++i)
        for (int j = i; j > 0 && before(stops[j], stops[j - 1]); --j)
            std::swap(stops[j], stops[j - 1]);
    QWidget *previous = nullptr;
    for (const Stop &stop : std::as_const(stops)) {
        if (previous)
            setTabOrder(previous, stop.box);
        previous = stop.box;
    }
    if (previous)
        lastInOrder_ = previous;
}

void CardBase::closeEvent(QCloseEvent *event)
{
    // Not while the card waits for the server; then not without asking.
    if (calls_->busy() || !mayLeave()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    calls_->release();   // a closed card keeps no thread or connection
}

void CardBase::checkLeftBox(QWidget *box)
{
    // Runs once the cursor has settled elsewhere: a box that still holds
    // something that is no date or time takes the cursor back.
    if (!box || !isVisible() || box->hasFocus())
        return;
    const QString problem = dateOrTimeProblem(box);
    if (problem.isEmpty())
        return;
    tell(problem);
    box->setFocus(Qt::OtherFocusReason);
}

QString CardBase::dateOrTimeProblem(QWidget *box) const
{
    QString field;
    for (const ColumnDesc &c : spec_.table.desc().columns())
        if (fields_->box(c.name) == box)
            field = c.caption;
    if (auto *date = qobject_cast<DateBox *>(box); date && !date->complete())
        return DateBox::invalidMessage(field, date->text());
    if (auto *time = qobject_cast<TimeBox *>(box); time && !time->complete())
        return TimeBox::invalidMessage(field, time->text());
    return QString();
}

bool CardBase::eventFilter(QObject *watched, QEvent *event)
{
    if (rows_ && watched == rows_->view()) {
        if (event->type() == QEvent::FocusIn) {
            // Entering the list, not the window coming back to the front
            // (after a question, say) with the cursor still in the list.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                reloadRows();
                loadListedRow();
            }
        } else if (event->type() == QEvent::KeyRelease) {
            loadListedRow();
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        auto *number = qobject_cast<NumberBox *>(watched);
        if (number && !number->holdsNumber() && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason && isVisible()) {
            // Text that is no number cannot leave its box.
            refused_ = number;
            refusedText_ = number->text();
            tell(NumberBox::notANumber(number->text()));
            QPointer<NumberBox> back(number);
            QTimer::singleShot(0, this, [back] {
                if (back)
                    back->setFocus(Qt::OtherFocusReason);
            });
            return QWidget::eventFilter(watched, event);
        }
    }
    if (watched == keyBox_ && spec_.keyEntry == KeyEntry::Typed && event->type() == QEvent::FocusOut) {
        // Leaving the key box for another box of the card loads the key; the
        // card losing the keyboard to another window does not. Neither does
        // a press on Kaydet, Sil or Liste: the command itself deals with the
        // typed key, so that "Vazgeç" to its question ends the command too.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *next = QApplication::focusWidget();
        const bool toCommand = next && (next == saveButton_ || next == deleteButton_ || next == listButton_);
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason && isVisible() && !toCommand)
            load();
    } else if (event->type() == QEvent::FocusOut && watched != keyBox_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason && isVisible()) {
            QPointer<QWidget> box = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, this, [this, box] { checkLeftBox(box); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ruvo
