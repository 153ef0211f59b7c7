#include "data/xls/sharedstrings.h"

#include "data/xls/biff.h"

#include <QIODevice>

#include <cstring>

namespace ruvo::xls {

namespace {
constexpr quint16 RecSst = 0x00FC;
constexpr quint16 RecContinue = 0x003C;
constexpr quint16 RecExtSst = 0x00FF;
constexpr int BucketStep = 8;   // strings between recorded bucket starts
constexpr int MaxBuckets = 128;
constexpr int InitialSlotBits = 12;
} // namespace

SharedStrings::SharedStrings()
{
    first_.reserve(MaxRecordBody);
    current_.reserve(MaxRecordBody);
    first_.fill('\0', 8); // total and unique counts, filled in when written
    starts_.push_back(0);
    slotBits_ = InitialSlotBits;
    slots_.resize(size_t(1) << slotBits_);
}

// A list's cells repeat a few texts millions of times, so the lookup is the
// writer's hottest spot: the characters are mixed eight bytes at a time.
quint64 SharedStrings::hash(const char16_t *chars, qsizetype n)
{
    constexpr quint64 Mul = 0xBF58476D1CE4E5B9ull;
    const char *p = reinterpret_cast<const char *>(chars);
    qsizetype bytes = n * 2;
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(bytes);
    for (; bytes >= 8; p += 8, bytes -= 8) {
        quint64 w;
        memcpy(&w, p, 8);
        h = (h ^ w) * Mul;
        h ^= h >> 29;
    }
    if (bytes > 0) {
        quint64 w = 0;
        memcpy(&w, p, size_t(bytes));
        h = (h ^ w) * Mul;
        h ^= h >> 29;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

bool SharedStrings::sameText(quint32 id, const char16_t *chars, qsizetype n) const
{
    const qsizetype start = starts_[id];
    return starts_[size_t(id) + 1] - start == n
           && (n == 0 || memcmp(chars_.data() + start, chars, size_t(n) * sizeof(char16_t)) == 0);
}

// A string's place comes from the top bits of its tag, so doubling the table
// keeps the order of the places: the old table is read and the new one
// written front to back, without hashing the strings again.
void SharedStrings::grow()
{
    std::vector<Slot> table(slots_.size() * 2);
    const int shift = 32 - slotBits_ - 1;
    const size_t mask = table.size() - 1;
    for (const Slot &old : slots_) {
        if (old.id == 0)
            continue;
        size_t i = size_t(old.tag >> shift);
        while (table[i].id != 0)
            i = (i + 1) & mask;
        table[i] = old;
    }
    slots_.swap(table);
    ++slotBits_;
}

quint32 SharedStrings::index(QStringView text, quint32 tag)
{
    ++total_;
    const char16_t *chars = text.utf16();
    const qsizetype n = text.size();
    const size_t mask = slots_.size() - 1;
    for (size_t i = size_t(tag >> (32 - slotBits_));; i = (i + 1) & mask) {
        Slot &s = slots_[i];
        if (s.id == 0) {
            const quint32 id = uniqueCount();
            s = {tag, id + 1};
            if (n > 0)
                chars_.insert(chars_.end(), chars, chars + n);
            starts_.push_back(qsizetype(chars_.size()));
            encode(text);
            if (size_t(uniqueCount()) * 2 > slots_.size() && slotBits_ < 32)
                grow();
            return id;
        }
        if (s.tag == tag && sameText(s.id - 1, chars, n))
            return s.id - 1;
    }
}

void SharedStrings::closeRecord()
{
    if (!firstClosed_) {
        firstClosed_ = true;
        recordStart_ = 4 + first_.size();
        return;
    }
    char header[4];
    qToLittleEndian(RecContinue, header);
    qToLittleEndian(quint16(current_.size()), header + 2);
    continues_.append(header, 4);
    continues_.append(current_);
    recordStart_ += 4 + current_.size();
    current_.resize(0);
}

void SharedStrings::encode(QStringView text)
{
    const bool compressed = isCompressible(text);
    const int charSize = compressed ? 1 : 2;
    const quint8 flag = compressed ? 0x00 : 0x01;
    // The 3-byte header and at least one character stay in one record.
    if (body().size() + 3 + charSize > MaxRecordBody)
        closeRecord();
    if (uniqueCount() % BucketStep == 1) // this string's index is a multiple of 8
        buckets_.append({quint32(recordStart_ + 4 + body().size()), quint16(4 + body().size())});
    add16(body(), quint16(text.size()));
    add8(body(), flag);

    const char16_t *chars = text.utf16();
    const int n = int(text.size());
    int pos = 0;
    for (;;) {
        QByteArray &b = body();
        int take = qMin(int((MaxRecordBody - b.size()) / charSize), n - pos);
        // A surrogate pair is never split between records.
        if (pos + take < n && take > 0 && QChar::isHighSurrogate(chars[pos + take - 1]))
            --take;
        const qsizetype at = b.size();
        b.resize(at + qsizetype(take) * charSize); // within the reserved record size
        char *out = b.data() + at;
        if (compressed) {
            for (int i = 0; i < take; ++i)
                out[i] = char(chars[pos + i]);
        } else if (take > 0) {
            qToLittleEndian<quint16>(chars + pos, take, out);
        }
        pos += take;
        if (pos == n)
            break;
        closeRecord();
        add8(body(), flag); // the run-on part repeats the option byte
    }
}

qint64 SharedStrings::byteSize() const
{
    qint64 size = 4 + first_.size() + continues_.size();
    if (firstClosed_ && !current_.isEmpty())
        size += 4 + current_.size();
    return size;
}

bool SharedStrings::write(QIODevice *out)
{
    QByteArray head;
    add16(head, RecSst);
    add16(head, quint16(first_.size()));
    add32(head, total_);
    add32(head, uniqueCount());
    if (out->write(head) != head.size())
        return false;
    if (out->write(first_.constData() + 8, first_.size() - 8) != first_.size() - 8)
        return false;
    if (!continues_.copyTo(out, 0, continues_.size()))
        return false;
    if (firstClosed_ && !current_.isEmpty()) {
        QByteArray last;
        addRecord(last, RecContinue, current_);
        if (out->write(last) != last.size())
            return false;
    }
    return true;
}

QByteArray SharedStrings::extSst(quint32 sstPosition) const
{
    // Strings per bucket: at least 8, a multiple of 8, and at most 128 buckets.
    const quint32 unique = uniqueCount();
    quint32 perBucket = qMax<quint32>(BucketStep, (unique + MaxBuckets - 1) / MaxBuckets);
    perBucket = (perBucket + BucketStep - 1) / BucketStep * BucketStep;
    const int step = int(perBucket / BucketStep);

    QByteArray body;
    add16(body, quint16(perBucket));
    for (int i = 0; i < buckets_.size(); i += step) {
        add32(body, sstPosition + buckets_.at(i).position);
        add16(body, buckets_.at(i).offset);
        add16(body, 0);
    }
    QByteArray record;
    addRecord(record, RecExtSst, body);
    return record;
}

} // namespace ruvo::xls
