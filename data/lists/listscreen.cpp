#include "data/lists/listscreen.h"
#include "data/dialogs.h"
#include "data/export/listexport.h"
#include "data/formats.h"
#include "data/grid/datagrid.h"
#include "data/lists/letterfold.h"
#include "data/lists/listloader.h"
#include "data/lists/rowwriter.h"
#include "data/report/gridprint.h"
#include "data/widgets/characterlimit.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ruvo {

namespace {

// A search replaces a result of up to some hundred thousand rows by
// another on every keystroke. With the C library's defaults the freed
// blocks go back to the system and the next result faults every page in
// again, which doubled the time from keystroke to rows on 100,000 case
// files. Keep up to 256 MB of freed memory for the next result.
void keepFreedMemoryForTheNextResult()
{
#ifdef __GLIBC__
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    Q_UNUSED(done);
#endif
}


} // namespace

ListScreen::ListScreen(const Context &context, ListSpec spec, QWidget *parent)
    : QDialog(parent), context_(context), spec_(std::move(spec))
{
    keepFreedMemoryForTheNextResult();
    setObjectName(spec_.name);
    setWindowTitle(spec_.caption);
    if (!spec_.searchStatement)
        spec_.searchStatement = ListQuery::searchStatementOf(spec_.table);
    query_ = std::make_unique<ListQuery>(context_.db(), spec_.baseQuery);
    shown_ = query_->current();
    loader_ = new ListLoader(
        context_.db(), [this](const Status &status, RowStore &rows) { loaded(status, rows); }, this);
    // A column shows its numbers the way its table describes them; edited
    // in place, it turns letters upper case where the card's box does.
    for (GridColumn &g : spec_.columns)
        if (const ColumnDesc *c = spec_.table.column(g.field)) {
            if (g.format.isEmpty())
                g.format = c->format;
            if (spec_.editable && c->upperCase)
                g.upperCase = true;
        }
    buildUi();

    grid_->setColumns(spec_.columns);
    if (!spec_.sortField.isEmpty())
        grid_->setSort(spec_.sortField, spec_.sortOrder);
    if (spec_.rowsFitText)
        grid_->setRowsFitText(true);
    if (spec_.incrementalSearch)
        grid_->setIncrementalSearch(true);
    if (sum_) {
        // Searches, column filters and edits change what the footer adds up.
        connect(grid_->view()->model(), &QAbstractItemModel::modelReset, this, &ListScreen::updateSum);
        connect(grid_, &DataGrid::cellEdited, this, &ListScreen::updateSum);
    }
    if (spec_.editable)
        makeEditable();
    if (!spec_.layoutFile.isEmpty()) {
        const Status s = grid_->restoreLayout(layoutPath(), spec_.layoutSection);
        if (!s)
            tell(s.message());
    }
    if (spec_.maximized) {
        // Also cover the screen where no window manager maximises (remote
        // display, bare X server).
        if (QScreen *screen = this->screen())
            setGeometry(screen->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

ListScreen::~ListScreen() = default;

void ListScreen::makeEditable()
{
    grid_->setEditable(true);
    grid_->setRowsAddable(true);
    grid_->setRowsDeletable(true);
    // A cell takes no more characters than its column holds.
    for (const GridColumn &g : spec_.columns)
        if (const ColumnDesc *c = spec_.table.column(g.field); c && c->kind == ColumnKind::Text && c->width > 0) {
            const int width = c->width;
            grid_->setEditorFactory(g.field, [width](QWidget *parent) {
                auto *e = new QLineEdit(parent);
                CharacterLimit::apply(e, width);
                return e;
            });
        }
    writer_ = new ListRowWriter(context_, spec_.table, grid_, this, spec_.insertNew);
    writer_->setDescriber([this](int row) { return rowDescription(row); });
    writer_->setKeyColumn(spec_.keyColumn);
    connect(writer_, &ListRowWriter::reloadWanted, this, [this] { reload(); });
    // A row added or let go again counts at once.
    connect(grid_->view()->model(), &QAbstractItemModel::modelReset, this, &ListScreen::updateCount);
    connect(grid_, &DataGrid::deleteRequested, this, &ListScreen::deleteCurrentRow);
}

void ListScreen::buildUi()
{
    auto *top = searchRow_ = new QHBoxLayout;
    top->setSpacing(6);
    for (const SearchBoxSpec &b : spec_.boxes) {
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        // A locate box on an upper-case column takes typed letters as upper
        // case, so that they match what the column holds.
        SearchBoxSpec boxSpec = b;
        const ColumnDesc *c = spec_.table.column(b.column);
        if (b.kind == BoxKind::Locate && c && c->upperCase)
            boxSpec.upperCase = true;
        auto *box = new SearchBox(boxSpec, this);
        auto *label = new QLabel(b.caption, this);
        label->setBuddy(box);
        column->addWidget(label);
        column->addWidget(box);
        if (b.width > 0)
            box->setFixedWidth(b.width);
        top->addLayout(column, b.width > 0 ? 0 : 1);
        boxes_ << box;
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            if (box->spec().kind == BoxKind::Pattern)
                patternChanged(box);
            else
                locateChanged(box);
        });
        connect(box, &SearchBox::arrowReleased, this, [this] { grid_->setFocus(Qt::OtherFocusReason); });
    }
    if (spec_.excelYaz.kind != ExportKind::None) {
        excelYazButton_ = new QPushButton(QStringLiteral("Excel / Yaz"), this);
        excelYazButton_->setObjectName(QStringLiteral("excelYaz"));
        // Enter in a box or in the grid must never press it.
        excelYazButton_->setAutoDefault(false);
        excelYazButton_->setDefault(false);
        connect(excelYazButton_, &QPushButton::clicked, this, &ListScreen::runExcelYaz);
        auto *column = new QVBoxLayout;
        column->addStretch();
        column->addWidget(excelYazButton_);
        top->addSpacing(12);
        top->addLayout(column);
    }

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setFilterButtonsShown(true);
    if (spec_.kind == ListKind::Picking)
        connect(grid_, &DataGrid::activated, this, [this](int row) {
            if (row >= 0)
                accept();
        });

    QTreeView *view = grid_->view();
    if (spec_.canDelete) {
        deleteAction_ = new QAction(QStringLiteral("Kayıt Sil"), this);
        deleteAction_->setObjectName(QStringLiteral("KayitSil"));
        connect(deleteAction_, &QAction::triggered, this, &ListScreen::deleteCurrentRow);
        view->addAction(deleteAction_);
    }
    if (spec_.excelAktar.kind != ExportKind::None) {
        excelAktarAction_ = new QAction(QStringLiteral("Excel Aktar"), this);
        excelAktarAction_->setObjectName(QStringLiteral("ExcelAktar"));
        connect(excelAktarAction_, &QAction::triggered, this, &ListScreen::runExcelAktar);
        view->addAction(excelAktarAction_);
    }
    GridPrint::addPrintAction(grid_, this, context_);   // "Yazdır", Ctrl+P
    view->setContextMenuPolicy(Qt::ActionsContextMenu);

    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("kayitSayisi"));
    loadNote_ = new QLabel(this);
    loadNote_->setObjectName(QStringLiteral("yuklemeNotu"));
    cancelButton_ = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancelButton_->setObjectName(QStringLiteral("vazgec"));
    cancelButton_->setAutoDefault(false);
    cancelButton_->setDefault(false);
    // Clicking it leaves the cursor where the user types.
    cancelButton_->setFocusPolicy(Qt::NoFocus);
    QSizePolicy keepPlace = cancelButton_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);   // the grid does not jump when it comes and goes
    cancelButton_->setSizePolicy(keepPlace);
    cancelButton_->hide();
    connect(cancelButton_, &QPushButton::clicked, this, &ListScreen::cancelLoad);
    auto *footer = new QHBoxLayout;
    footer->addWidget(count_);
    footer->addSpacing(12);
    footer->addWidget(loadNote_);
    footer->addWidget(cancelButton_);
    footer->addStretch(1);
    if (!spec_.sumField.isEmpty()) {
        sum_ = new QLabel(this);
        sum_->setObjectName(QStringLiteral("toplam"));
        sum_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        footer->addWidget(sum_);
    }
    // The grid's own value filters change what is shown as well.
    connect(grid_->view()->model(), &QAbstractItemModel::modelReset, this, &ListScreen::updateCount);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 4);
    lay->setSpacing(6);
    if (!spec_.searchBelowGrid)
        lay->addLayout(top);
    lay->addWidget(grid_, 1);
    if (spec_.searchBelowGrid)
        lay->addLayout(top);
    lay->addLayout(footer);
    setSizeGripEnabled(true);
    resize(1000, 600);
}

SearchBox *ListScreen::box(const QString &name) const
{
    for (SearchBox *b : boxes_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void ListScreen::tell(const QString &text)
{
    if (context_.dialogs)
        context_.dialogs->information(this, text);
}

QString ListScreen::layoutPath() const
{
    return QDir(context_.appDir).filePath(spec_.layoutFile);
}

void ListScreen::rowsLoaded()
{
    if (writer_)
        writer_->rowsReplaced();
    updateCount();
}

void ListScreen::updateSum()
{
    const int f = grid_->fieldNumber(spec_.sumField);
    long double total = 0;
    for (int row : grid_->rowsInViewOrder())
        total += grid_->valueAt(row, f).toDouble();
    QString heading = spec_.sumField;
    for (const GridColumn &g : spec_.columns)
        if (g.field.compare(spec_.sumField, Qt::CaseInsensitive) == 0)
            heading = g.heading;
    const ColumnDesc *c = spec_.table.column(spec_.sumField);
    sum_->setText(QStringLiteral("Toplam %1: %2").arg(heading, formats::number(double(total), c ? c->format : QString())));
}

void ListScreen::updateCount()
{
    const QLocale turkish(QLocale::Turkish);
    if (!query_->boundPattern().isValid())
        total_ = grid_->rowCount(); // the full list, added rows included
    const int shown = int(grid_->rowsInViewOrder().size());
    if (total_ < 0 || shown == total_)
        count_->setText(QStringLiteral("Kayıt sayısı: %1").arg(turkish.toString(shown)));
    else
        count_->setText(QStringLiteral("Kayıt sayısı: %1 / %2").arg(turkish.toString(shown), turkish.toString(total_)));
}

void ListScreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;   // restored from the task bar, not opened
    reload();
    grid_->setFocus(Qt::OtherFocusReason);
}

void ListScreen::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    // Closed (not minimised): only hidden, so the reading threads and their
    // connections go now; the next load makes them again.
    if (!e->spontaneous())
        loader_->release();
}

bool ListScreen::reload()
{
    return load();
}

bool ListScreen::isLoading() const
{
    return loader_->busy();
}

bool ListScreen::load(std::function<void()> then)
{
    loading_ = query_->current();
    afterLoad_ = std::move(then);
    if (loader_->load(loading_, *grid_))
        return lastLoadOk_;
    setLoading(true);
    return true;
}

void ListScreen::loaded(const Status &status, RowStore &rows)
{
    setLoading(false);
    std::function<void()> then = std::move(afterLoad_);
    afterLoad_ = nullptr;
    lastLoadOk_ = status.ok();
    if (!status) {
        tell(status.message());
        emit loadFailed();
        return;
    }
    if (spec_.reword)
        spec_.reword(rows);
    grid_->setStore(std::move(rows));
    shown_ = loading_;
    rowsLoaded();
    if (then)
        then();
    emit rowsShown();
}

void ListScreen::cancelLoad()
{
    if (!loader_->busy())
        return;
    loader_->cancel();
    setLoading(false);
    afterLoad_ = nullptr;
    // What a later reload runs matches the rows shown again.
    query_->setCurrent(shown_);
    loadNote_->setText(QStringLiteral("Yükleme durduruldu; liste önceki hâliyle duruyor."));
    emit loadFailed();
}

void ListScreen::setLoading(bool on)
{
    if (on == loadingShown_)
        return;
    loadingShown_ = on;
    if (on)
        loadNote_->setText(QStringLiteral("Yükleniyor..."));
    else
        loadNote_->clear();
    cancelButton_->setVisible(on);
}

void ListScreen::keyPressEvent(QKeyEvent *e)
{
    // Esc while loading stops the load; otherwise it closes the list.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && isLoading()) {
        cancelLoad();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool ListScreen::mayReplaceRows()
{
    if (!writer_)
        return true;
    const QList<int> rows = writer_->unwrittenRows();
    if (rows.isEmpty())
        return true;
    QStringList names;
    for (int row : rows)
        if (const QString name = rowDescription(row); !name.isEmpty())
            names << name;
    const QString which = names.isEmpty() ? QStringLiteral("Yeni satırdaki") : names.join(QStringLiteral(", "))
                                                                            + QStringLiteral(" kaydındaki");
    if (context_.dialogs
        && context_.dialogs->question(this, QStringLiteral("Dikkat"),
                                      QStringLiteral("%1 değişiklik henüz kaydedilmedi; liste yeniden okununca "
                                                     "kaybolacak.\nÖnce kaydedilsin mi?")
                                          .arg(which)))
        return writer_->postAll();
    // Dropped: nothing of it is written when the rows go.
    writer_->discard();
    if (grid_->isNewRow(grid_->currentRow()))
        grid_->dropNewRow();
    return true;
}

void ListScreen::patternChanged(SearchBox *box)
{
    // What was typed into the grid is neither written nor dropped unasked.
    if (!mayReplaceRows())
        return;
    for (SearchBox *other : std::as_const(boxes_))
        if (other != box && other->spec().kind == BoxKind::Pattern && !other->text().isEmpty()) {
            const QSignalBlocker quiet(other);
            other->clear();
        }
    const Result<QString> statement = spec_.searchStatement(box->spec().column);
    if (!statement) {
        tell(statement.message());
        return;
    }
    query_->setSearch(*statement, box->text(), box->turkishTyped());
    load();
}

void ListScreen::locateChanged(SearchBox *box)
{
    const QString text = box->text();
    if (text.isEmpty())
        return;
    if (isLoading()) {
        // Typed while the rows still come: the text finds its row among them.
        QPointer<SearchBox> typedInto = box;
        afterLoad_ = [this, typedInto, before = std::move(afterLoad_)] {
            if (before)
                before();
            if (typedInto)
                locateChanged(typedInto);
        };
        return;
    }
    const QString column = box->spec().column;
    // Typed with a Turkish letter: the letters as typed, letter case
    // counting; without: the Turkish spelling too, as a pattern box finds it.
    const bool exact = box->turkishTyped();
    const QString folded = exact ? QString() : LetterFold::fold(text);
    for (int row : grid_->rowsInSourceOrder()) {
        const QString value = grid_->displayText(row, column);
        if ((exact ? value.startsWith(text, Qt::CaseSensitive) : LetterFold::startsWith(value, folded))
            && grid_->setCurrentRow(row))
            return;
    }
}

bool ListScreen::hasCurrentRow() const
{
    return grid_->currentRow() >= 0;
}

QVariant ListScreen::currentValue(const QString &column) const
{
    return grid_->currentValue(column);
}

Record ListScreen::currentRecord() const
{
    Record r(spec_.table);
    const int row = grid_->currentRow();
    if (row < 0)
        return r;
    for (const ColumnDesc &c : spec_.table.columns())
        r.setValue(c.name, grid_->value(row, c.name));
    return r;
}

void ListScreen::deleteCurrentRow()
{
    const int row = grid_->currentRow();
    if (row < 0 || !context_.dialogs)
        return;
    if (grid_->isNewRow(row)) {
        // Not in the table yet: only the new row goes.
        if (writer_)
            writer_->forget(row);
        grid_->dropNewRow();
        updateCount();
        return;
    }
    if (!context_.dialogs->question(this, QStringLiteral("Dikkat"), deleteQuestionNaming(rowDescription(row)),
                                    Answer::No))
        return;
    // What was typed into the row is written first, so that the row is
    // found as the table holds it.
    if (writer_)
        writer_->postAll();
    const QVector<int> order = grid_->rowsInViewOrder();
    const int position = order.indexOf(row);
    // The row as the table holds it (its loaded values if that write failed).
    const Record stored = writer_ ? writer_->storedRow(row) : currentRecord();
    const Result<bool> deleted = ListQuery::deleteRow(context_.db(), spec_.table,
                                                      [&stored](const QString &c) { return stored.value(c); });
    if (!deleted) {
        tell(deleted.message());
        return;
    }
    if (!*deleted) {
        tell(QStringLiteral("Kayıt silinemedi: liste okunduktan sonra başka bir yerden değiştirilmiş ya da "
                            "silinmiş.\nListe yeniden okunuyor."));
        reload();
        return;
    }
    if (writer_)
        writer_->forget(row); // its unwritten changes went with it
    load([this, position] {
        // The row that followed the deleted one (or the new last row) is current.
        const QVector<int> now = grid_->rowsInViewOrder();
        if (!now.isEmpty())
            grid_->setCurrentRow(now.at(qBound(0, position, int(now.size()) - 1)));
    });
}

QString ListScreen::rowDescription(int row) const
{
    const QString column = !spec_.rowName.isEmpty() ? spec_.rowName
                           : spec_.columns.isEmpty() ? QString() : spec_.columns.first().field;
    const QString value = grid_->displayText(row, column).trimmed();
    if (value.isEmpty())
        return QString();
    return spec_.recordNoun.isEmpty() ? QStringLiteral("\"%1\"").arg(value) : numberedRecord(value, spec_.recordNoun);
}

void ListScreen::exportTo(const ExportCommand &command, bool save1)
{
    if (!context_.dialogs || command.kind == ExportKind::None)
        return;
    const SaveDialogSpec dialog = save1 ? save1Dialog(command.defaultName) : kaydetDialog(command.defaultName);
    const QString fileName = context_.dialogs->saveFileName(this, dialog);
    if (fileName.isEmpty())
        return;
    const Result<QString> written = command.kind == ExportKind::ExcelApp
        ? ExportListToExcelApp(fileName, *grid_, *context_.dialogs, this, spec_.caption)
        : ExportListToXlsFile(fileName, *grid_, spec_.caption);
    if (!written)
        tell(written.message());
}

void ListScreen::runExcelYaz()
{
    exportTo(spec_.excelYaz, spec_.excelYaz.kind == ExportKind::ExcelApp);
}

void ListScreen::runExcelAktar()
{
    exportTo(spec_.excelAktar, false);
}

void ListScreen::done(int result)
{
    if (writer_ && !writer_->postAll()) {
        const bool drop = context_.dialogs && context_.dialogs->question(
            this, QStringLiteral("Dikkat"),
            QStringLiteral("Bazı değişiklikler veritabanına yazılamadı. Bu değişikliklerden vazgeçip "
                           "ekranı kapatmak istiyor musunuz?"));
        if (!drop)
            return;
        writer_->discard();
    }
    if (loader_->busy()) {
        loader_->cancel();
        setLoading(false);
    }
    if (!spec_.layoutFile.isEmpty()) {
        const Status s = grid_->saveLayout(layoutPath(), spec_.layoutSection);
        if (!s)
            tell(s.message());
    }
    QDialog::done(result);
}

} // namespace ruvo
