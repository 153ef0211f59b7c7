#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QByteArrayView>
#include <QHash>
#include <vector>

class QSqlQuery;

namespace ruvo {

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
    void setRows(const QStringList &fields, const QVector<QVariantList> &rows);

    int rowCount() const { return rows_; }
    int fieldCount() const { return int(cols_.size()); }
    int fieldIndex(const QString &name) const;   // -1 when unknown; ignores case
    QString fieldName(int f) const { return cols_[f].name; }
    Kind kind(int f) const { return cols_[f].kind; }

    bool isNull(int row, int f) const;
    QVariant value(int row, int f) const;        // native type, QVariant() for NULL
    QString text(int row, int f) const;          // as shown: system date format, time hh:mm
    // A value's identity for filters and layout files: the text, an ISO date,
    // "hh:mm:ss"; empty for NULL and empty text.
    QString key(int row, int f) const;
    // Ascending order of the column's values: NULL lowest, text by the
    // Turkish collation. Computed on first use and kept until the column
    // changes.
    const std::vector<qint64> &orderKeys(int f) const;

    // Converts `v` to the column's kind; false when it cannot be taken.
    bool setValue(int row, int f, const QVariant &v);

    // Bytes the values take as the server sends them (text in UTF-8), for
    // comparing memory use with the data itself.
    qint64 rawSize() const;

    static QString displayText(const QVariant &v);
    static QString keyText(const QVariant &v);

private:
    struct Column {
        QString name;
        Kind kind = Text;
        std::vector<bool> nulls;
        // Text: each distinct value once (while the column repeats itself
        // enough), as a length-prefixed UTF-8 string; offsets per row.
        // Offsets stay 16-bit while the column's text fits in 64 KB.
        std::vector<char> bytes;
        std::vector<quint16> off16;
        std::vector<quint32> off32;
        bool wide = false;
        quint32 offsetAt(int row) const { return wide ? off32[size_t(row)] : off16[size_t(row)]; }
        size_t offsetCount() const { return wide ? off32.size() : off16.size(); }
        void pushOffset(quint32 at)
        {
            if (!wide && at > 0xFFFF) {
                off32.reserve(off16.capacity());
                off32.assign(off16.begin(), off16.end());
                std::vector<quint16>().swap(off16);
                wide = true;
            }
            if (wide)
                off32.push_back(at);
            else
                off16.push_back(quint16(at));
        }
        std::vector<quint32> probe;       // while loading: open hash of offsets + 1
        quint32 distinct = 0;
        bool dedupe = true;
        std::vector<qint64> ints;         // Integer, Date (Julian day), Time (ms), DateTime (ms since epoch)
        std::vector<double> reals;        // Real
        std::vector<QVariant> others;     // Other
        QHash<int, QVariant> edits;       // row -> edited value (QVariant() for NULL)
        mutable std::vector<qint64> order;
    };
    void addColumn(const QString &name, Kind kind);
    void append(Column &c, const QVariant &v);
    void appendText(Column &c, const QString &s);
    static QByteArrayView textAt(const Column &c, int row);
    void finish();
    QVariant stored(const Column &c, int row) const;
    static Kind kindOf(int metaType);

    std::vector<Column> cols_;
    QHash<QString, int> index_;           // upper-case name -> column
    int rows_ = 0;
};

} // namespace ruvo
