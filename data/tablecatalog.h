#pragma once
#include "data/tabledesc.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace ruvo {

// The tables a program writes, each with its description and the name its
// screens call it by ("Dosya" for muvekkil): the change history names
// tables, columns and values through it as the screens do.
class TableCatalog {
public:
    void add(const TableDesc &desc, const QString &title);

    // By table name, regardless of case; null when unknown.
    const TableDesc *desc(const QString &table) const;
    // The screens' name of the table; the name itself where unknown.
    QString title(const QString &table) const;
    // The table a screens' name (or a table name) stands for, regardless of
    // case; empty when none.
    QString tableTitled(const QString &title) const;
    // Table names in the order added.
    QStringList tables() const;

private:
    struct Entry {
        TableDesc desc;
        QString title;
    };
    const Entry *find(const QString &table) const;
    QVector<Entry> entries_;
};

} // namespace ruvo
