#pragma once
#include <QMetaType>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ruvo {

enum class ColumnKind { Text, Memo, Date, Time, Integer, SmallInt, Double };

// One column of a table as the client sees it.
struct ColumnDesc {
    QString name;          // column name as the server spells it
    ColumnKind kind = ColumnKind::Text;
    int width = 0;         // characters; Text columns only (0 elsewhere)
    QString caption;       // caption of the column's box on the card
    bool upperCase = false; // the card's box turns typed letters into upper case
    QString format{};      // Double columns: how the value is shown (formats::number),
                           // e.g. formats::amount(); empty: every digit
    bool key = false;      // part of the key that names a row in the change history
    bool secret = false;   // never copied anywhere (a password hash): the change
                           // history records only that it changed
    bool rowNumber = false; // numbered by the server when the row is inserted and
                           // never written: names the row for good (not shown)
    // Shorthands for table descriptions.
    static ColumnDesc text(const char *name, int width, const QString &caption, bool upperCase = false);
    static ColumnDesc of(const char *name, ColumnKind kind, const QString &caption);
    // A Double money amount, shown as formats::amount() (1.234,50).
    static ColumnDesc amount(const char *name, const QString &caption);

    // A value of the column as the screens show it: a date 20.12.2026, a
    // time 14:30, an amount 12.345,67 (by `format`), text as it is. Dates
    // and times also come as their ISO text (the change history keeps them
    // so). Null gives an empty text.
    QString shown(const QVariant &value) const;
    // The caption as a message names the column (blanks simplified), or
    // the column's name where it has none.
    QString title() const { return caption.isEmpty() ? name : caption.simplified(); }
    // The row number of a table whose key may repeat ("KAYITNO").
    static ColumnDesc rowNumberColumn(const char *name);
};

// The Qt type a column's values carry (QString, QDate, QTime, int, double).
QMetaType metaTypeOf(ColumnKind kind);

// The one description of a table: its columns in table order. Select,
// insert, update, the working record, grid columns and box widths all come
// from here; nothing addresses a column by number.
class TableDesc {
public:
    TableDesc() = default;
    // `key`: the columns that name a row (marked ColumnDesc::key).
    TableDesc(QString name, QVector<ColumnDesc> columns, const QStringList &key = {});

    const QString &name() const { return name_; }
    const QVector<ColumnDesc> &columns() const { return columns_; }
    int count() const { return int(columns_.size()); }
    QStringList columnNames() const;
    // The columns marked as the key, in table order.
    QStringList keyColumns() const;
    // The column that numbers the rows (ColumnDesc::rowNumber); empty when
    // the table has none.
    QString rowNumberColumn() const;

    // Position of a column in table order, -1 if the table has none of that
    // name. Names are matched without regard to case, as the server does.
    int indexOf(const QString &column) const;
    bool contains(const QString &column) const { return indexOf(column) >= 0; }
    // The column's description; nullptr if the table has none of that name.
    const ColumnDesc *column(const QString &column) const;

    // Generated statements. Every column is written through a bound
    // parameter named like the column (":MAHKEME"); the key value through
    // `keyParam` so that it can differ from the key column's new value.
    //   insert into T (A, B) values (:A, :B)
    // The row number is left to the server.
    QString insertSql() const;
    //   select * from T where KEY=:PARAM
    QString selectByKeySql(const QString &keyColumn, const QString &keyParam) const;

private:
    QString name_;
    QVector<ColumnDesc> columns_;
};

// Cuts `text` to at most `width` characters (Unicode code points, as the
// server counts them); a surrogate pair is never split.
QString cutToCharacters(const QString &text, int width);

} // namespace ruvo
