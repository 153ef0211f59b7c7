#include "data/report/reporttemplate.h"
#include "data/archive/archive.h"

#include <QLocale>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace ruvo {

namespace {


struct PageName {
    QPageSize::PageSizeId id;
    const char *name;
};
const PageName kPages[] = {
    {QPageSize::A4, "A4"}, {QPageSize::A5, "A5"}, {QPageSize::A3, "A3"},
    {QPageSize::Letter, "Letter"}, {QPageSize::Legal, "Legal"},
};

QString pageName(QPageSize::PageSizeId id)
{
    for (const PageName &p : kPages)
        if (p.id == id)
            return QLatin1String(p.name);
    return QStringLiteral("A4");
}

bool pageId(const QString &name, QPageSize::PageSizeId &out)
{
    for (const PageName &p : kPages)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            out = p.id;
            return true;
        }
    return false;
}

QString alignName(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

Qt::Alignment alignOf(const QString &name)
{
    if (name == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (name == QLatin1String("right"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// Reads a template, collecting what is wrong instead of guessing.
class Reader {
public:
    QString error;

    double number(const QJsonObject &o, const char *key, double fallback, double min = 0)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble() || v.toDouble() < min) {
            fail(QStringLiteral("\"%1\" geçersiz").arg(QLatin1String(key)));
            return fallback;
        }
        return v.toDouble();
    }
    QString text(const QJsonObject &o, const char *key, const QString &fallback = QString())
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isString()) {
            fail(QStringLiteral("\"%1\" metin olmalı").arg(QLatin1String(key)));
            return fallback;
        }
        return v.toString();
    }
    bool flag(const QJsonObject &o, const char *key, bool fallback)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isBool() ? v.toBool() : fallback;
    }
    void fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
    }
};

} // namespace

bool ReportField::operator==(const ReportField &o) const
{
    return column == o.column && text == o.text && box == o.box && fontSize == o.fontSize && bold == o.bold
           && align == o.align && wrap == o.wrap;
}

bool ReportColumn::operator==(const ReportColumn &o) const
{
    return column == o.column && heading == o.heading && width == o.width && align == o.align;
}

bool ReportTemplate::operator==(const ReportTemplate &o) const
{
    return kind == o.kind && title == o.title && fontFamily == o.fontFamily && pageSize == o.pageSize
           && orientation == o.orientation && margins == o.margins && columns == o.columns && rows == o.rows
           && labelSize == o.labelSize && horizontalGap == o.horizontalGap && verticalGap == o.verticalGap
           && fields == o.fields && listColumns == o.listColumns && titleSize == o.titleSize
           && fontSize == o.fontSize && lineHeight == o.lineHeight && pageNumbers == o.pageNumbers && note == o.note
           && date == o.date && shading == o.shading && continueColumns == o.continueColumns
           && repeatColumns == o.repeatColumns;
}

QSizeF ReportTemplate::pageSizeMm() const
{
    const QSizeF s = QPageSize(pageSize).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QPageLayout ReportTemplate::pageLayout() const
{
    return QPageLayout(QPageSize(pageSize), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QPointF ReportTemplate::labelOrigin(int index) const
{
    const int perPage = qMax(1, labelsPerPage());
    const int onPage = index % perPage;
    const int c = onPage % qMax(1, columns);
    const int r = onPage / qMax(1, columns);
    return {margins.left() + c * (labelSize.width() + horizontalGap),
            margins.top() + r * (labelSize.height() + verticalGap)};
}

namespace {

QString millimetres(double mm) { return QLocale(QLocale::Turkish).toString(mm, 'g', 4); }

QString fieldName(const ReportField &f)
{
    return f.column.isEmpty() ? QStringLiteral("\"%1\" yazısı").arg(f.text) : QStringLiteral("%1 alanı").arg(f.column);
}

} // namespace

QString ReportTemplate::problem() const
{
    const QSizeF page = pageSizeMm();
    if (margins.left() + margins.right() >= page.width() || margins.top() + margins.bottom() >= page.height())
        return QStringLiteral("kenar boşlukları sayfadan büyük");
    if (kind == Labels) {
        if (columns < 1 || rows < 1)
            return QStringLiteral("etiket sayısı en az 1 olmalı");
        if (labelSize.width() <= 0 || labelSize.height() <= 0)
            return QStringLiteral("etiket ölçüsü sıfırdan büyük olmalı");
        for (const ReportField &f : fields) {
            if (f.box.width() < kMinFieldSize || f.box.height() < kMinFieldSize)
                return QStringLiteral("%1 %2 × %3 mm; genişliği ve yüksekliği en az %4 mm olmalı")
                    .arg(fieldName(f), millimetres(f.box.width()), millimetres(f.box.height()),
                         millimetres(kMinFieldSize));
            if (f.fontSize < kMinPoints)
                return QStringLiteral("%1 yazı boyu en az %2 pt olmalı").arg(fieldName(f), millimetres(kMinPoints));
        }
    } else {
        if (listColumns.isEmpty())
            return QStringLiteral("listede sütun yok");
        if (lineHeight < kMinLineHeight || fontSize < kMinPoints || titleSize < kMinPoints)
            return QStringLiteral("satır yüksekliği en az %1 mm, yazı boyları en az %2 pt olmalı")
                .arg(millimetres(kMinLineHeight), millimetres(kMinPoints));
        for (const ReportColumn &c : listColumns)
            if (c.width < kMinColumnWidth)
                return QStringLiteral("\"%1\" sütunu %2 mm; genişliği en az %3 mm olmalı")
                    .arg(c.heading.isEmpty() ? c.column : c.heading, millimetres(c.width), millimetres(kMinColumnWidth));
    }
    return QString();
}

ReportTemplate ReportTemplate::listOf(const QVector<GridColumn> &gridColumns, const QString &title)
{
    ReportTemplate t;
    t.kind = List;
    t.title = title;
    constexpr double kMmPerPixel = 25.4 / 96;
    for (const GridColumn &c : gridColumns)
        t.listColumns << ReportColumn{c.field, c.heading, qMax(10.0, (c.width > 0 ? c.width : 100) * kMmPerPixel)};
    return t;
}

double ReportTemplate::listWidth() const
{
    double w = 0;
    for (const ReportColumn &c : listColumns)
        w += c.width;
    return w;
}

double ReportTemplate::bodyWidth() const
{
    return pageSizeMm().width() - margins.left() - margins.right();
}

namespace ReportFile {

QString missing(const QString &path) { return QStringLiteral("Rapor şablonu bulunamadı: %1").arg(path); }

QString unreadable(const QString &path, const QString &why)
{
    return QStringLiteral("Rapor şablonu okunamadı: %1 (%2)").arg(path, why);
}

QString damaged(const QString &path, const QString &why)
{
    return QStringLiteral("Rapor şablonu bozuk: %1 (%2)").arg(path, why);
}

Result<ReportTemplate> load(const QString &path)
{
    QFile f(path);
    if (!QFileInfo::exists(path))
        return Status::failure(missing(path));
    if (!f.open(QIODevice::ReadOnly))
        return Status::failure(unreadable(path, f.errorString()));
    return fromJson(f.readAll(), path);
}

Result<ReportTemplate> fromJson(const QByteArray &json, const QString &path)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return Status::failure(damaged(path, parse.errorString()));
    if (!doc.isObject())
        return Status::failure(damaged(path, QStringLiteral("şablon bir JSON nesnesi değil")));
    const QJsonObject o = doc.object();
    Reader r;
    ReportTemplate t;

    const QString kind = r.text(o, "kind");
    if (kind == QLatin1String("labels"))
        t.kind = ReportTemplate::Labels;
    else if (kind == QLatin1String("list"))
        t.kind = ReportTemplate::List;
    else
        return Status::failure(damaged(path, QStringLiteral("\"kind\" \"labels\" ya da \"list\" olmalı")));
    t.title = r.text(o, "title");
    t.fontFamily = r.text(o, "font", t.fontFamily);

    const QJsonObject page = o.value(QLatin1String("page")).toObject();
    if (!pageId(r.text(page, "size", QStringLiteral("A4")), t.pageSize))
        r.fail(QStringLiteral("bilinmeyen sayfa boyu"));
    t.orientation = r.text(page, "orientation") == QLatin1String("landscape") ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait;
    const QJsonObject m = page.value(QLatin1String("margins")).toObject();
    t.margins = QMarginsF(r.number(m, "left", 10), r.number(m, "top", 10), r.number(m, "right", 10),
                          r.number(m, "bottom", 10));

    if (t.kind == ReportTemplate::Labels) {
        const QJsonObject l = o.value(QLatin1String("labels")).toObject();
        t.columns = int(r.number(l, "columns", 3, 1));
        t.rows = int(r.number(l, "rows", 8, 1));
        t.labelSize = QSizeF(r.number(l, "width", 70), r.number(l, "height", 37));
        t.horizontalGap = r.number(l, "horizontalGap", 0);
        t.verticalGap = r.number(l, "verticalGap", 0);
        for (const QJsonValue &v : o.value(QLatin1String("fields")).toArray()) {
            const QJsonObject f = v.toObject();
            ReportField field;
            field.column = r.text(f, "column");
            field.text = r.text(f, "text");
            field.box = QRectF(r.number(f, "x", 0), r.number(f, "y", 0), r.number(f, "width", 20, kMinFieldSize),
                               r.number(f, "height", 5, kMinFieldSize));
            field.fontSize = r.number(f, "size", 9, kMinPoints);
            field.bold = r.flag(f, "bold", false);
            field.align = alignOf(r.text(f, "align"));
            field.wrap = r.flag(f, "wrap", false);
            t.fields << field;
        }
    } else {
        const QJsonObject l = o.value(QLatin1String("list")).toObject();
        t.titleSize = r.number(l, "titleSize", 14, kMinPoints);
        t.fontSize = r.number(l, "size", 9, kMinPoints);
        t.lineHeight = r.number(l, "lineHeight", 6, kMinLineHeight);
        t.pageNumbers = r.flag(l, "pageNumbers", true);
        for (const QJsonValue &v : o.value(QLatin1String("columns")).toArray()) {
            const QJsonObject c = v.toObject();
            t.listColumns << ReportColumn{r.text(c, "column"), r.text(c, "heading"), r.number(c, "width", 30, kMinColumnWidth),
                                          alignOf(r.text(c, "align"))};
        }
    }
    if (r.error.isEmpty())
        r.error = t.problem();
    if (!r.error.isEmpty())
        return Status::failure(damaged(path, r.error));
    return t;
}

QByteArray toJson(const ReportTemplate &t)
{
    QJsonObject o;
    o[QStringLiteral("kind")] = t.kind == ReportTemplate::Labels ? QStringLiteral("labels") : QStringLiteral("list");
    o[QStringLiteral("title")] = t.title;
    o[QStringLiteral("font")] = t.fontFamily;
    o[QStringLiteral("page")] = QJsonObject{
        {QStringLiteral("size"), pageName(t.pageSize)},
        {QStringLiteral("orientation"),
         t.orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")},
        {QStringLiteral("margins"), QJsonObject{{QStringLiteral("left"), t.margins.left()},
                                                {QStringLiteral("top"), t.margins.top()},
                                                {QStringLiteral("right"), t.margins.right()},
                                                {QStringLiteral("bottom"), t.margins.bottom()}}}};
    if (t.kind == ReportTemplate::Labels) {
        o[QStringLiteral("labels")] = QJsonObject{{QStringLiteral("columns"), t.columns},
                                                 {QStringLiteral("rows"), t.rows},
                                                 {QStringLiteral("width"), t.labelSize.width()},
                                                 {QStringLiteral("height"), t.labelSize.height()},
                                                 {QStringLiteral("horizontalGap"), t.horizontalGap},
                                                 {QStringLiteral("verticalGap"), t.verticalGap}};
        QJsonArray fields;
        for (const ReportField &f : t.fields) {
            QJsonObject j{{QStringLiteral("x"), f.box.x()},         {QStringLiteral("y"), f.box.y()},
                          {QStringLiteral("width"), f.box.width()}, {QStringLiteral("height"), f.box.height()},
                          {QStringLiteral("size"), f.fontSize},     {QStringLiteral("bold"), f.bold},
                          {QStringLiteral("align"), alignName(f.align)}, {QStringLiteral("wrap"), f.wrap}};
            if (f.column.isEmpty())
                j[QStringLiteral("text")] = f.text;
            else
                j[QStringLiteral("column")] = f.column;
            fields << j;
        }
        o[QStringLiteral("fields")] = fields;
    } else {
        o[QStringLiteral("list")] = QJsonObject{{QStringLiteral("titleSize"), t.titleSize},
                                               {QStringLiteral("size"), t.fontSize},
                                               {QStringLiteral("lineHeight"), t.lineHeight},
                                               {QStringLiteral("pageNumbers"), t.pageNumbers}};
        QJsonArray columns;
        for (const ReportColumn &c : t.listColumns)
            columns << QJsonObject{{QStringLiteral("column"), c.column},
                                   {QStringLiteral("heading"), c.heading},
                                   {QStringLiteral("width"), c.width},
                                   {QStringLiteral("align"), alignName(c.align)}};
        o[QStringLiteral("columns")] = columns;
    }
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

Status save(const QString &path, const ReportTemplate &t)
{
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    if (!folder.exists()) {
        // The design folder, made in an archive folder that is there
        // already (never a tree under a root that is not mounted), open to
        // whoever may write into the archive folder.
        const QFileInfo archive(QFileInfo(folder.absolutePath()).absolutePath());
        if (!archive.isDir())
            return Status::failure(QStringLiteral("Rapor şablonu yazılamadı: %1 (%2 klasörü yok)")
                                       .arg(path, QDir::toNativeSeparators(archive.absoluteFilePath())));
        if (!QDir().mkdir(folder.absolutePath()))
            return Status::failure(QStringLiteral("Rapor şablonu yazılamadı: %1 (%2 klasörü oluşturulamadı)")
                                       .arg(path, QDir::toNativeSeparators(folder.absolutePath())));
        QFile::setPermissions(folder.absolutePath(), archive.permissions());
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("Rapor şablonu yazılamadı: %1 (%2)").arg(path, f.errorString()));
    f.write(toJson(t));
    if (!f.commit())
        return Status::failure(QStringLiteral("Rapor şablonu yazılamadı: %1 (%2)").arg(path, f.errorString()));
    return {};
}

QString TemplatePlaces::designPath(const QString &name) const
{
    return designs.isEmpty() ? QString() : QDir(designs).filePath(name);
}

QString TemplatePlaces::current(const QString &name) const
{
    const QString design = designPath(name);
    return !design.isEmpty() && QFileInfo::exists(design) ? design : QDir(shipped).filePath(name);
}

TemplatePlaces places(const QString &archiveRoot, const QString &appDir)
{
    TemplatePlaces p;
    p.shipped = appDir;
    if (const Status root = archive::checkRoot(archiveRoot); !root)
        p.why = root.message();
    else
        p.designs = QDir(archiveRoot).filePath(QStringLiteral("ARSIV/SABLON"));
    return p;
}

} // namespace ReportFile

} // namespace ruvo
