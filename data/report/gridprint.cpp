#include "data/report/gridprint.h"

#include "data/context.h"
#include "data/dialogs.h"
#include "data/export/exportprogress.h"
#include "data/grid/datagrid.h"
#include "data/grid/gridmodel.h"
#include "data/report/reportrenderer.h"
#include "data/widgets/busycursor.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTreeView>

namespace ruvo {

namespace GridPrint {

namespace {

constexpr double kMmPerPixel = 25.4 / 96;

const GridModel *modelOf(const DataGrid &grid)
{
    return qobject_cast<const GridModel *>(grid.view()->model());
}

QString headingOf(const DataGrid &grid, const QString &field)
{
    for (const GridColumn &c : grid.allColumnsInDefinitionOrder())
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.heading;
    return field;
}

// "Avukat = AV. AHMET YILMAZ, AV. ŞULE DOĞAN" for the values a column's filter lets through.
QString filterText(const DataGrid &grid, const GridModel &model, const GridColumn &column)
{
    const QStringList keys = grid.columnFilter(column.field);
    if (keys.isEmpty())
        return QString();
    QHash<QString, QString> textOf;
    for (const GridModel::Value &v : model.distinctValues(model.columnOf(column.field)))
        textOf.insert(v.key, v.text);
    QStringList shown;
    for (const QString &key : keys)
        shown << (key.isEmpty() ? QStringLiteral("(Boş)") : textOf.value(key, key));
    shown.sort(Qt::CaseInsensitive);
    return QStringLiteral("%1 = %2").arg(column.heading, shown.join(QStringLiteral(", ")));
}

// The column a page that continues the columns repeats, so that its rows
// can be matched with those of the first page: the first column of the
// first page that tells every printed row apart (the office number of a
// case-file list) and takes at most a third of the page; otherwise the
// first column.
int keyColumn(const DataGrid &grid, const ReportTemplate &t)
{
    const QVector<int> rows = grid.rowsInViewOrder();
    double width = 0;
    for (int c = 0; c < t.listColumns.size(); ++c) {
        width += t.listColumns[c].width;
        if (width > t.bodyWidth())
            break;
        const int field = grid.fieldNumber(t.listColumns[c].column);
        if (field < 0 || t.listColumns[c].width > t.bodyWidth() / 3)
            continue;
        QSet<QString> seen;
        seen.reserve(rows.size());
        bool apart = true;
        for (int r : rows) {
            const QString text = grid.displayTextAt(r, field);
            if (text.isEmpty() || seen.contains(text)) {
                apart = false;
                break;
            }
            seen.insert(text);
        }
        if (apart)
            return c;
    }
    return 0;
}

} // namespace

QString describe(const DataGrid &grid)
{
    const QLocale turkish(QLocale::Turkish);
    QStringList parts;
    parts << QStringLiteral("Kayıt sayısı: %1").arg(turkish.toString(grid.rowsInViewOrder().size()));
    if (!grid.groupField().isEmpty())
        parts << QStringLiteral("Gruplama: %1").arg(headingOf(grid, grid.groupField()));
    if (!grid.sortField().isEmpty())
        parts << QStringLiteral("Sıralama: %1 (%2)")
                     .arg(headingOf(grid, grid.sortField()),
                          grid.sortOrder() == Qt::AscendingOrder ? QStringLiteral("artan") : QStringLiteral("azalan"));
    if (const GridModel *model = modelOf(grid)) {
        QStringList filters;
        for (const GridColumn &c : grid.allColumnsInDefinitionOrder())
            if (const QString f = filterText(grid, *model, c); !f.isEmpty())
                filters << f;
        if (!filters.isEmpty())
            parts << QStringLiteral("Süzgeç: %1").arg(filters.join(QStringLiteral("; ")));
    }
    return parts.join(QStringLiteral(" · "));
}

ReportTemplate listTemplate(const DataGrid &grid, const QString &title, const QDate &date, Width width)
{
    ReportTemplate t;
    t.kind = ReportTemplate::List;
    t.title = title;
    t.date = QLocale(QLocale::Turkish).toString(date, QStringLiteral("dd.MM.yyyy"));
    t.note = describe(grid);
    t.margins = QMarginsF(12, 10, 12, 10);
    t.titleSize = 13;
    t.fontSize = kListPoints;
    t.lineHeight = 4.6;
    t.shading = true;
    t.continueColumns = true;
    const GridModel *model = modelOf(grid);
    for (const GridColumn &c : grid.visibleColumnsInOrder()) {
        ReportColumn column{c.field, c.heading, qMax(8.0, (c.width > 0 ? c.width : 100) * kMmPerPixel)};
        // Numbers stand at the right as in the grid.
        if (model) {
            const int f = model->fieldOf(model->columnOf(c.field));
            if (f >= 0 && (model->store().kind(f) == RowStore::Integer || model->store().kind(f) == RowStore::Real))
                column.align = Qt::AlignRight;
        }
        t.listColumns << column;
    }
    // Landscape as soon as the columns are wider than a portrait page.
    if (t.listWidth() > t.bodyWidth())
        t.orientation = QPageLayout::Landscape;
    if (t.listWidth() <= t.bodyWidth())
        return t;
    const double scale = t.bodyWidth() / t.listWidth();
    if (width == Width::Page || (width == Width::Fit && kListPoints * scale >= kMinReadablePoints - 1e-9)) {
        for (ReportColumn &c : t.listColumns)
            c.width *= scale;
        t.fontSize *= scale;
        t.lineHeight *= scale;
        return t;
    }
    t.repeatColumns = {keyColumn(grid, t)};
    return t;
}

QAction *addPrintAction(DataGrid *grid, QWidget *screen, const Context &context, std::function<QString()> title)
{
    auto *action = new QAction(QStringLiteral("Yazdır"), screen);
    action->setObjectName(QStringLiteral("Yazdir"));
    action->setShortcut(QKeySequence::Print);
    action->setShortcutContext(Qt::WindowShortcut);
    QTreeView *view = grid->view();
    view->addAction(action);
    screen->addAction(action);   // Ctrl+P from the search boxes too
    if (view->contextMenuPolicy() == Qt::DefaultContextMenu)
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
    const Context ctx = context;
    QObject::connect(action, &QAction::triggered, screen, [grid, screen, ctx, title] {
        if (!ctx.dialogs)
            return;
        const QString caption = title ? title() : screen->windowTitle();
        // Laying out a long list takes a while: the busy cursor shows until
        // the preview is there; painting its pages shows it again and, past
        // two seconds, how far it has come with "Vazgeç".
        BusyCursor busy;
        const ReportData data = ReportData::fromGrid(*grid);
        const ReportRenderer renderer(listTemplate(*grid, caption, ctx.today()), data);
        if (renderer.pageCount() == 0) {
            busy.release();
            ctx.dialogs->information(screen, QStringLiteral("Yazdırılacak kayıt yok."));
            return;
        }
        PrintJob job;
        job.title = caption;
        job.pageLayout = renderer.reportTemplate().pageLayout();
        auto printing = [screen = QPointer<QWidget>(screen)](const ReportRenderer &renderer) {
            return [renderer, screen](QPrinter &printer) {
                const BusyCursor painting;
                QWidget *over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : screen.data();
                ExportProgressDialog progress(over, ExportProgressDialog::printing());
                return renderer.print(printer, &progress).ok();
            };
        };
        job.print = printing(renderer);
        // A list wider than a landscape page: the other form as a toggle.
        if (renderer.reportTemplate().listWidth() > renderer.reportTemplate().bodyWidth() + 1e-6
            || renderer.reportTemplate().fontSize < kListPoints) {
            const bool fitted = renderer.reportTemplate().fontSize < kListPoints;
            const ReportRenderer other(listTemplate(*grid, caption, ctx.today(), fitted ? Width::Full : Width::Page),
                                       data);
            job.other.name = fitted ? QStringLiteral("Tam Genişlik") : QStringLiteral("Sayfaya Sığdır");
            job.other.pageLayout = other.reportTemplate().pageLayout();
            job.other.print = printing(other);
        }
        busy.release();
        ctx.dialogs->printPreview(screen, job);
    });
    return action;
}

} // namespace GridPrint

} // namespace ruvo
