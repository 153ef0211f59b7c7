#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QByteArrayView>
#include <QHash>
#include <vector>

class QSqlQuery;

namespace ruvo {

class RowSource;

// Compact in-memory copy of a result set, kept column by column: the text of
// a column lies UTF-8 encoded in one buffer, dates, times and numbers as
// plain integers. Rows keep the order in which they were read. Edits do not
// touch the buffers; they are kept beside them per cell.
class RowStore {
public:
    enum Kind : quint8 { Text, Integer, Real, Date, Time, DateTime, Other };

    void clear();
    // Reads every remaining row of an executed query. `extraFields` are kept
    // as empty columns when the query does not carry them.
    void load(QSqlQuery &query, const QStringList &extraFields = {});
    // The same from rows handed over one at a time in the server's text
    // form (see RowSource); the values come out as load(QSqlQuery) gives them.
    void load(RowSource &source, const QStringList &extraFields = {});
    void setRows(const QStringList &fields, const QVector<QVariantList> &rows);

    int rowCount() const { return rows_; }
    int fieldCount() const { return int(cols_.size()); }
    int fieldIndex(const QString &name) const;   // -1 when unknown; ignores case
    QString fieldName(int f) const { return cols_[f].name; }
    Kind kind(int f) const { return cols_[f].kind; }

    bool isNull(int row, int f) const;
    QVariant value(int row, int f) const;        // native type, QVariant() for NULL
    QString text(int row, int f) const;          // as shown: Turkish date, time hh:mm, numbers by their format
    // For readers of many cells (the spreadsheet export): the text of a Text
    // cell as it is kept, UTF-8, without a copy (empty for NULL; valid until
    // the store changes). False for other kinds and for edited cells, which
    // value() and text() give.
    bool storedText(int row, int f, QByteArrayView *text) const;
    // The same for the numbers kept for integers, dates (Julian day), times
    // (ms since midnight) and date-times (ms since 1970): false for other
    // kinds, NULL and edited cells.
    bool storedInteger(int row, int f, qint64 *value) const;
    // Number pictures (formats::number) of fields, by name regardless of
    // case; kept across loads. Numbers of other fields show every digit.
    void setFormats(const QHash<QString, QString> &formats);
    const QHash<QString, QString> &formats() const { return formats_; }
    // A value's identity for filters and layout files: the text, an ISO date,
    // "hh:mm:ss"; empty for NULL and empty text.
    QString key(int row, int f) const;
    // Ascending order of the column's values: NULL lowest, text by the
    // Turkish collation. Computed on first use and kept until the column
    // changes.
    const std::vector<qint64> &orderKeys(int f) const;

    // A new row at the end with every value NULL; returns its number.
    int appendRow();
    // Forgets the last row (one that appendRow() added and no one filled).
    void dropLastRow();

    // Converts `v` to the column's kind; false when it cannot be taken.
    bool setValue(int row, int f, const QVariant &v);

    // Bytes the values take as the server sends them (text in UTF-8), for
    // comparing memory use with the data itself.
    qint64 rawSize() const;

    static QString displayText(const QVariant &v, const QString &format = QString());
    static QString keyText(const QVariant &v);

private:
    // Unsigned integers of 1, 2 or 4 bytes each: as narrow as the largest
    // value so far allows; widens (copying once) when a larger one comes.
    struct Packed {
        std::vector<quint8> data;
        quint8 width = 1;
        size_t size() const { return data.size() / width; }
        quint32 at(size_t i) const;
        void push(quint32 v, size_t expected);
        void widen(quint8 to, size_t expected);
    };
    struct Column {
        QString name;
        Kind kind = Text;
        std::vector<bool> nulls;
        // Text, while the column repeats itself enough: each distinct value
        // once in `bytes` as a length-prefixed UTF-8 string, `dict` holds
        // their offsets (id 0: the empty string, also behind NULLs) and
        // `ids` the value id of each row.
        // Columns that hardly repeat (telephones, addresses) are kept in row
        // order instead, without length prefixes, in chunks of a fixed size
        // that are filled and never moved (so a result of unknown length
        // grows without copies or spare room). A block of rows lies in one
        // chunk: `blockStart` holds its chunk (high half) and its offset
        // there (low half); `ends` holds where each row's text ends,
        // relative to the start of its block.
        std::vector<char> bytes;
        std::vector<std::vector<char>> chunks;
        bool dedupe = true;
        Packed ids;
        std::vector<quint32> dict;
        std::vector<quint32> probe;       // while loading: open hash of ids
        quint32 filled = 0;               // non-empty values seen while deduplicating
        Packed ends;
        std::vector<quint64> blockStart;
        // Integer, Date (Julian day), Time (ms), DateTime (ms since epoch):
        // 32-bit while every value fits.
        std::vector<qint32> ints32;
        std::vector<qint64> ints;
        bool wideInts = false;
        std::vector<double> reals;        // Real
        std::vector<QVariant> others;     // Other
        QHash<int, QVariant> edits;       // row -> edited value (QVariant() for NULL)
        mutable std::vector<qint64> order;

        qint64 intAt(int row) const { return wideInts ? ints[size_t(row)] : ints32[size_t(row)]; }
        void pushInt(qint64 v, size_t expected);
    };
    void addColumn(const QString &name, Kind kind);
    void append(Column &c, const QVariant &v);
    void appendRaw(Column &c, const char *data, size_t length);
    void beginLoad(const QVector<QPair<QString, Kind>> &fields, const QStringList &extraFields, qint64 expectedRows);
    void appendText(Column &c, QByteArrayView text);
    void pushInOrder(Column &c, size_t row, QByteArrayView text) const;
    static QByteArrayView textAt(const Column &c, int row);
    void stopDedupe(Column &c, size_t rows) const;
    void reserve(Column &c) const;
    void finish();
    QVariant stored(const Column &c, int row) const;
    static Kind kindOf(int metaType);

    std::vector<Column> cols_;
    QHash<QString, int> index_;           // upper-case name -> column
    QHash<QString, QString> formats_;     // upper-case name -> number picture
    int rows_ = 0;
    size_t expected_ = 0;                 // while loading: rows the query announced
};

// Rows handed over one at a time as the MySQL client library reads them from
// the server: every value in its text form (text as UTF-8, numbers,
// "yyyy-MM-dd", "hh:mm:ss", "yyyy-MM-dd hh:mm:ss"), a null pointer for NULL.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QVector<QPair<QString, RowStore::Kind>> fields() const = 0;
    virtual qint64 expectedRows() const { return -1; } // -1: not known before the end
    // The next row's values and their lengths; false after the last row.
    virtual bool next(const char *const **values, const unsigned long **lengths) = 0;
};

} // namespace ruvo
