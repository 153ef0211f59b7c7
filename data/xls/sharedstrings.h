#pragma once
#include "data/xls/spool.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVector>

#include <vector>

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
    quint32 index(QStringView text) { return index(text, tag(text)); }

    // The same in two steps, so that the lookups of many strings can
    // overlap: tag() hashes a text and prefetch() has its place in the table
    // fetched into the cache; index() then takes the text with its tag.
    static quint32 tag(QStringView text) { return quint32(hash(text.utf16(), text.size()) >> 32); }
    void prefetch(quint32 tag) const
    {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(slots_.data() + (tag >> (32 - slotBits_)));
#else
        Q_UNUSED(tag);
#endif
    }
    quint32 index(QStringView text, quint32 tag);

    quint32 uniqueCount() const { return quint32(starts_.size() - 1); }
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
    // A place of the lookup table: the high half of the string's hash (its
    // top bits give the place) and its index + 1 (0: free).
    struct Slot {
        quint32 tag = 0;
        quint32 id = 0;
    };

    static quint64 hash(const char16_t *chars, qsizetype n);
    bool sameText(quint32 id, const char16_t *chars, qsizetype n) const;
    void grow(); // doubles the table

    QByteArray &body() { return firstClosed_ ? current_ : first_; }
    void closeRecord();
    void encode(QStringView text);

    // Every distinct string once, one after another; string i runs from
    // starts_[i] to starts_[i + 1].
    std::vector<char16_t> chars_;
    std::vector<qsizetype> starts_;
    std::vector<Slot> slots_; // open addressing, linear probing, at most half full
    int slotBits_ = 0;        // slots_ has 2^slotBits_ places
    quint32 total_ = 0;
    QByteArray first_;      // body of the SST record
    QByteArray current_;    // body of the CONTINUE record being filled
    bool firstClosed_ = false;
    qint64 recordStart_ = 0; // of the record being filled, from the start of the SST record
    Spool continues_;       // finished CONTINUE records
    QVector<Bucket> buckets_; // every 8th string
};

} // namespace ruvo::xls
