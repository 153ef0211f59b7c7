#include "data/tabledesc.h"

#include "data/formats.h"

#include <QDate>
#include <QTime>

namespace ruvo {

ColumnDesc ColumnDesc::text(const char *name, int width, const QString &caption, bool upperCase)
{
    return {QString::fromLatin1(name), ColumnKind::Text, width, caption, upperCase};
}

ColumnDesc ColumnDesc::of(const char *name, ColumnKind kind, const QString &caption)
{
    return {QString::fromLatin1(name), kind, 0, caption, false};
}

ColumnDesc ColumnDesc::amount(const char *name, const QString &caption)
{
    ColumnDesc c = of(name, ColumnKind::Double, caption);
    c.format = formats::amount();
    return c;
}

QString ColumnDesc::shown(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    const bool asText = value.typeId() == QMetaType::QString;
    switch (kind) {
    case ColumnKind::Date: {
        const QDate d = asText ? QDate::fromString(value.toString(), Qt::ISODate) : value.toDate();
        return d.isValid() ? d.toString(formats::date()) : value.toString();
    }
    case ColumnKind::Time: {
        QTime t = asText ? QTime::fromString(value.toString(), Qt::ISODate) : value.toTime();
        return t.isValid() ? t.toString(formats::time()) : value.toString();
    }
    case ColumnKind::Double: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? formats::number(d, format) : value.toString();
    }
    default:
        return value.toString();
    }
}

ColumnDesc ColumnDesc::rowNumberColumn(const char *name)
{
    ColumnDesc c = of(name, ColumnKind::Integer, QString());
    c.rowNumber = true;
    return c;
}

QMetaType metaTypeOf(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
        return QMetaType::fromType<QString>();
    case ColumnKind::Date:
        return QMetaType::fromType<QDate>();
    case ColumnKind::Time:
        return QMetaType::fromType<QTime>();
    case ColumnKind::Integer:
        return QMetaType::fromType<int>();
    case ColumnKind::SmallInt:
        return QMetaType::fromType<short>();
    case ColumnKind::Double:
        return QMetaType::fromType<double>();
    }
    return QMetaType::fromType<QString>();
}

TableDesc::TableDesc(QString name, QVector<ColumnDesc> columns, const QStringList &key)
    : name_(std::move(name)), columns_(std::move(columns))
{
    for (const QString &k : key)
        if (const int i = indexOf(k); i >= 0)
            columns_[i].key = true;
}

QStringList TableDesc::keyColumns() const
{
    QStringList names;
    for (const ColumnDesc &c : columns_)
        if (c.key)
            names << c.name;
    return names;
}

QString TableDesc::rowNumberColumn() const
{
    for (const ColumnDesc &c : columns_)
        if (c.rowNumber)
            return c.name;
    return QString();
}

QStringList TableDesc::columnNames() const
{
    QStringList names;
    names.reserve(columns_.size());
    for (const ColumnDesc &c : columns_)
        names << c.name;
    return names;
}

int TableDesc::indexOf(const QString &column) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const ColumnDesc *TableDesc::column(const QString &column) const
{
    const int i = indexOf(column);
    return i < 0 ? nullptr : &columns_[i];
}

QString TableDesc::insertSql() const
{
    QStringList names, params;
    for (const ColumnDesc &c : columns_) {
        if (c.rowNumber)
            continue;
        names << c.name;
        params << ':' + c.name;
    }
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(name_, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

QString TableDesc::selectByKeySql(const QString &keyColumn, const QString &keyParam) const
{
    return QStringLiteral("select * from %1 where %2=:%3").arg(name_, keyColumn, keyParam);
}

QString cutToCharacters(const QString &text, int width)
{
    if (width < 0 || text.size() <= width)
        return text; // UTF-16 length is never below the code-point count
    int units = 0;
    for (int chars = 0; chars < width && units < text.size(); ++chars) {
        if (text.at(units).isHighSurrogate() && units + 1 < text.size()
            && text.at(units + 1).isLowSurrogate())
            units += 2;
        else
            units += 1;
    }
    return text.left(units);
}

} // namespace ruvo
