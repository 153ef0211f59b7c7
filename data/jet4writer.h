#pragma once
#include "data/status.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace ruvo {

// A Unicode Text column; width is in characters (1..255).
struct Jet4Column {
    QString name;
    int width = 50;
};

// One user table: its columns and rows. A row holds one value per column;
// std::nullopt is NULL, an empty QString is the empty text.
struct Jet4Table {
    QString name;
    QList<Jet4Column> columns;
    QList<QList<std::optional<QString>>> rows;
};

// Builds the bytes of an Access (Jet 4) database holding the given tables.
// Text is stored as plain UCS-2LE. Refuses (with the reason) a value longer
// than its column, a character outside the Basic Multilingual Plane or
// U+0000, a value starting with U+FEFF, a row that does not fit on a page
// and names that are empty, too long or repeated.
Result<QByteArray> buildJet4(const QList<Jet4Table> &tables,
                             const QDateTime &created = QDateTime::currentDateTime());

// Builds the file and writes it to `path` atomically (temporary file in the
// same folder, then rename), readable and writable by the owner only.
Status writeJet4(const QString &path, const QList<Jet4Table> &tables);

} // namespace ruvo
