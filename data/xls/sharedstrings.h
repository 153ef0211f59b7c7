#pragma once
#include "data/xls/spool.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

class QIODevice;

namespace ruvo::xls {

// The workbook's shared string table (SST record and its CONTINUE records),
// encoded as strings arrive. A string's characters may run on into the next
// CONTINUE record; the run-on part starts with its own option byte. The
// string header itself is never split.
class SharedStrings {
public:
    SharedStrings();

    // Index of `text` in the table, adding it when new. Counts one use.
    quint32 index(const QString &text);

    quint32 uniqueCount() const { return quint32(map_.size()); }
    quint32 totalCount() const { return total_; }

    // Size of the SST and CONTINUE records, headers included.
    qint64 byteSize() const;
    bool write(QIODevice *out);
    // The EXTSST record (header included) for an SST that starts at stream
    // position `sstPosition`.
    QByteArray extSst(quint32 sstPosition) const;

    bool failed() const { return continues_.failed(); }
    QString errorString() const { return continues_.errorString(); }

private:
    struct Bucket {
        quint32 position; // of the string's first byte, from the start of the SST record
        quint16 offset;   // of the string's first byte within its record, header included
    };

    QByteArray &body() { return firstClosed_ ? current_ : first_; }
    void closeRecord();
    void encode(const QString &text);

    QHash<QString, quint32> map_;
    quint32 total_ = 0;
    QByteArray first_;      // body of the SST record
    QByteArray current_;    // body of the CONTINUE record being filled
    bool firstClosed_ = false;
    qint64 recordStart_ = 0; // of the record being filled, from the start of the SST record
    Spool continues_;       // finished CONTINUE records
    QVector<Bucket> buckets_; // every 8th string
};

} // namespace ruvo::xls
