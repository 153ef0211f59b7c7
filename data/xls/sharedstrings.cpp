#include "data/xls/sharedstrings.h"

#include "data/xls/biff.h"

#include <QIODevice>

namespace ruvo::xls {

namespace {
constexpr quint16 RecSst = 0x00FC;
constexpr quint16 RecContinue = 0x003C;
constexpr quint16 RecExtSst = 0x00FF;
constexpr int BucketStep = 8;   // strings between recorded bucket starts
constexpr int MaxBuckets = 128;
} // namespace

SharedStrings::SharedStrings()
{
    first_.reserve(MaxRecordBody);
    current_.reserve(MaxRecordBody);
    first_.fill('\0', 8); // total and unique counts, filled in when written
}

quint32 SharedStrings::index(const QString &text)
{
    ++total_;
    const qsizetype before = map_.size();
    quint32 &slot = map_[text];
    if (map_.size() != before) {
        slot = quint32(before);
        encode(text);
    }
    return slot;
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

void SharedStrings::encode(const QString &text)
{
    const bool compressed = isCompressible(text);
    const int charSize = compressed ? 1 : 2;
    const quint8 flag = compressed ? 0x00 : 0x01;
    // The 3-byte header and at least one character stay in one record.
    if (body().size() + 3 + charSize > MaxRecordBody)
        closeRecord();
    if (map_.size() % BucketStep == 1) // this string's index is a multiple of 8
        buckets_.append({quint32(recordStart_ + 4 + body().size()), quint16(4 + body().size())});
    add16(body(), quint16(text.size()));
    add8(body(), flag);

    const QChar *chars = text.constData();
    const int n = int(text.size());
    int pos = 0;
    for (;;) {
        QByteArray &b = body();
        int take = qMin(int((MaxRecordBody - b.size()) / charSize), n - pos);
        // A surrogate pair is never split between records.
        if (pos + take < n && take > 0 && chars[pos + take - 1].isHighSurrogate())
            --take;
        if (compressed) {
            for (int i = pos; i < pos + take; ++i)
                b.append(char(chars[i].unicode()));
        } else {
            for (int i = pos; i < pos + take; ++i)
                add16(b, chars[i].unicode());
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
