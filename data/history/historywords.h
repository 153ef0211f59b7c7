#pragma once
#include "data/tablecatalog.h"

#include <QString>

namespace ruvo {

class RowStore;

// The change history's rows in the words of the screens: tables by the
// names the screens call them ("Dosya"), columns by their captions, values
// as the boxes show them (20.12.2026, 12.345,67) instead of the JSON they
// are kept as. What the catalog does not know is shown as it is stored.
class HistoryWords {
public:
    explicit HistoryWords(const TableCatalog *tables) : tables_(tables) {}

    // TABLO: "muvekkil" → "Dosya".
    QString table(const QString &stored) const;
    // ALANLAR: "MAHKEME, DURUSMATARIHI" → "Mahkeme, Duruşma Tarihi". A text
    // that is not a list of the table's columns (a description of a
    // change of many rows) stays as it is.
    QString columns(const QString &table, const QString &stored) const;
    // ESKI, YENI: {"MAHKEME":"ANKARA","DURUSMATARIHI":"2026-12-20"} →
    // "Mahkeme: ANKARA" and "Duruşma Tarihi: 20.12.2026", a line each. A
    // text that is not such an object stays as it is.
    QString values(const QString &table, const QString &stored) const;

    // Turns the TABLO, ALANLAR, ESKI and YENI columns of the history
    // screen's rows into the words above.
    void reword(RowStore &rows) const;

private:
    const TableCatalog *tables_;
};

} // namespace ruvo
