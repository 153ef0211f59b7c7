#include "data/history/historywords.h"

#include "data/grid/rowstore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <climits>

namespace ruvo {

QString HistoryWords::table(const QString &stored) const
{
    return tables_ ? tables_->title(stored) : stored;
}

QString HistoryWords::columns(const QString &table, const QString &stored) const
{
    const TableDesc *desc = tables_ ? tables_->desc(table) : nullptr;
    if (!desc)
        return stored;
    QStringList out;
    for (const QString &name : stored.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const ColumnDesc *c = desc->column(name);
        if (!c)
            return stored;
        out << c->title();
    }
    return out.join(QStringLiteral(", "));
}

QString HistoryWords::values(const QString &table, const QString &stored) const
{
    if (stored.isEmpty())
        return stored;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return stored;
    const TableDesc *desc = tables_ ? tables_->desc(table) : nullptr;
    // The object keeps its keys sorted: the table's order is taken again.
    const QJsonObject object = doc.object();
    QStringList keys = object.keys();
    if (desc)
        std::stable_sort(keys.begin(), keys.end(), [desc](const QString &a, const QString &b) {
            const int x = desc->indexOf(a), y = desc->indexOf(b);
            return (x < 0 ? INT_MAX : x) < (y < 0 ? INT_MAX : y);
        });
    QStringList lines;
    for (const QString &key : std::as_const(keys)) {
        const QJsonValue v = object.value(key);
        const ColumnDesc *c = desc ? desc->column(key) : nullptr;
        if (c && c->rowNumber)
            continue;   // names the row, shown nowhere
        QString text = c ? c->shown(v.toVariant()) : v.toVariant().toString();
        if (text.isEmpty())
            text = QStringLiteral("(boş)");
        lines << QStringLiteral("%1: %2").arg(c ? c->title() : key, text);
    }
    return lines.join(QLatin1Char('\n'));
}

void HistoryWords::reword(RowStore &rows) const
{
    const int tablo = rows.fieldIndex(QStringLiteral("TABLO"));
    const int alanlar = rows.fieldIndex(QStringLiteral("ALANLAR"));
    const int eski = rows.fieldIndex(QStringLiteral("ESKI"));
    const int yeni = rows.fieldIndex(QStringLiteral("YENI"));
    if (tablo < 0)
        return;
    QStringList fields;
    for (int f = 0; f < rows.fieldCount(); ++f)
        fields << rows.fieldName(f);
    QVector<QVariantList> out;
    out.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row;
        row.reserve(fields.size());
        for (int f = 0; f < fields.size(); ++f)
            row << rows.value(r, f);
        const QString t = row[tablo].toString();
        row[tablo] = table(t);
        if (alanlar >= 0 && !row[alanlar].isNull())
            row[alanlar] = columns(t, row[alanlar].toString());
        for (int f : {eski, yeni})
            if (f >= 0 && !row[f].isNull())
                row[f] = values(t, row[f].toString());
        out << row;
    }
    const QHash<QString, QString> formats = rows.formats();
    rows.setRows(fields, out);
    rows.setFormats(formats);
}

} // namespace ruvo
