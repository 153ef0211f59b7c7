/*
 * Writes a compound document that holds one stream. The constructor works out how many stream, FAT
 * and DIFAT sectors the file needs. writeHeader() writes the 512-byte header from those counts,
 * the caller then writes the stream bytes straight to the device, and finish() pads them and
 * appends the directory, FAT and DIFAT sectors. Both methods derive the same sector numbers from
 * the counts, so the header's pointers agree with the sectors that follow.
 */
#include "data/xls/cfb.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

namespace ruvo::cfb {

namespace {

constexpr quint32 SectorSize = 512;
constexpr quint32 IdsPerSector = SectorSize / 4;
constexpr quint32 HeaderDifatEntries = 109;
constexpr quint32 MiniStreamCutoff = 4096;

constexpr quint32 DifSect = 0xFFFFFFFC;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 NoStream = 0xFFFFFFFF;

// Stores a little-endian value at byte offset `at`; the buffer must already hold those bytes.
void put16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray &b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// Rounds up, e.g. ceilDiv(4097, 512) is 9; the result is cut to 32 bits.
quint32 ceilDiv(quint64 a, quint64 b) { return quint32((a + b - 1) / b); }

// One 128-byte directory entry.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    put32(e, 68, NoStream); // left sibling
    put32(e, 72, NoStream); // right sibling
    put32(e, 76, NoStream); // child
    // Type 0 is an unused entry: an empty name and all three links NoStream.
    if (type == 0)
        return e;
    // At most 31 UTF-16 units, so the 64-byte name field keeps room for the terminating zero that
    // the zero-filled entry supplies; the length counts that zero in bytes, so "Workbook" gives
    // 18.
    const QString n = name.left(31);
    for (int i = 0; i < n.size(); ++i)
        put16(e, 2 * i, n.at(i).unicode());
    put16(e, 64, quint16((n.size() + 1) * 2));
    e[66] = char(type);
    e[67] = 1; // black
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

} // namespace

SingleStreamWriter::SingleStreamWriter(QIODevice *out, const QString &streamName, quint64 streamSize)
    : out_(out), name_(streamName), size_(streamSize),
      storedSize_(qMax<quint64>(streamSize, MiniStreamCutoff))
{
    streamSectors_ = ceilDiv(storedSize_, SectorSize);
    // FAT and DIFAT sectors also need FAT entries: iterate to the fixed point.
    quint32 fat = 0, difat = 0;
    // Each pass recounts the sectors using the previous FAT and DIFAT sizes until nothing changes.
    // For 1,000,000 bytes there are 1954 stream sectors; with the directory sector that is 1955
    // entries, so 16 FAT sectors. 1971 entries still need 16, and the loop stops. Past 109 FAT
    // sectors, each DIFAT sector lists 127 more.
    for (;;) {
        const quint64 total = quint64(streamSectors_) + 1 + fat + difat;
        const quint32 newFat = ceilDiv(total, IdsPerSector);
        const quint32 newDifat = newFat > HeaderDifatEntries
                                     ? ceilDiv(newFat - HeaderDifatEntries, IdsPerSector - 1) : 0;
        if (newFat == fat && newDifat == difat)
            break;
        fat = newFat;
        difat = newDifat;
    }
    fatSectors_ = fat;
    difatSectors_ = difat;
}

bool SingleStreamWriter::writeHeader()
{
    // Rejects an oversized stream before anything reaches the device.
    if (size_ > MaxStreamSize)
        return false;
    // The stream fills sectors 0 to streamSectors_ - 1, then come the directory, the FAT and the
    // DIFAT sectors, in the order finish() writes them.
    const quint32 dirSector = streamSectors_;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + fatSectors_;

    QByteArray h(SectorSize, '\0');
    static const char signature[8] = {char(0xD0), char(0xCF), 0x11, char(0xE0),
                                      char(0xA1), char(0xB1), 0x1A, char(0xE1)};
    memcpy(h.data(), signature, 8);
    put16(h, 24, 0x003E);          // minor version
    put16(h, 26, 0x0003);          // major version 3: 512-byte sectors
    put16(h, 28, 0xFFFE);          // little-endian
    put16(h, 30, 9);               // sector shift
    put16(h, 32, 6);               // mini sector shift
    put32(h, 44, fatSectors_);
    put32(h, 48, dirSector);
    put32(h, 56, MiniStreamCutoff);
    put32(h, 60, EndOfChain);      // no mini FAT
    put32(h, 68, difatSectors_ ? firstDifat : EndOfChain);
    put32(h, 72, difatSectors_);
    // The header lists the first 109 FAT sectors; its unused slots are FreeSect.
    for (quint32 i = 0; i < HeaderDifatEntries; ++i)
        put32(h, 76 + 4 * int(i), i < fatSectors_ ? firstFat + i : FreeSect);
    return out_->write(h) == h.size();
}

bool SingleStreamWriter::finish()
{
    // Assumes exactly size_ bytes were written. A 100-byte stream is stored as 4096 bytes in 8
    // sectors, so it gets 3996 zero bytes.
    const quint64 padding = quint64(streamSectors_) * SectorSize - size_;
    if (padding) {
        const QByteArray zeros(int(padding), '\0');
        if (out_->write(zeros) != zeros.size())
            return false;
    }

    const quint32 dirSector = streamSectors_;
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + fatSectors_;

    QByteArray dir;
    // Four 128-byte entries fill the single directory sector: the root, whose child 1 is the
    // stream entry and whose start EndOfChain means no mini stream; the stream, starting at sector
    // 0; and two unused entries.
    dir += directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    dir += directoryEntry(name_, 2, NoStream, 0, quint32(storedSize_));
    dir += directoryEntry(QString(), 0, NoStream, 0, 0);
    dir += directoryEntry(QString(), 0, NoStream, 0, 0);
    if (out_->write(dir) != dir.size())
        return false;

    // Every entry not set below stays FreeSect.
    QByteArray fat(int(fatSectors_ * SectorSize), char(0xFF)); // FREESECT everywhere
    for (quint32 i = 0; i + 1 < streamSectors_; ++i)
        put32(fat, int(4 * i), i + 1);
    // streamSectors_ is at least 8 because storedSize_ is at least the cutoff, so this index is
    // valid.
    put32(fat, int(4 * (streamSectors_ - 1)), EndOfChain);
    put32(fat, int(4 * dirSector), EndOfChain);
    for (quint32 i = 0; i < fatSectors_; ++i)
        put32(fat, int(4 * (firstFat + i)), FatSect);
    for (quint32 i = 0; i < difatSectors_; ++i)
        put32(fat, int(4 * (firstDifat + i)), DifSect);
    if (out_->write(fat) != fat.size())
        return false;

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    quint32 fatIndex = HeaderDifatEntries;
    for (quint32 d = 0; d < difatSectors_; ++d) {
        QByteArray s(SectorSize, char(0xFF));
        for (quint32 j = 0; j < IdsPerSector - 1; ++j, ++fatIndex) {
            // Slots past the last FAT sector keep the 0xFF fill.
            if (fatIndex < fatSectors_)
                put32(s, int(4 * j), firstFat + fatIndex);
        }
        put32(s, int(SectorSize - 4), d + 1 < difatSectors_ ? firstDifat + d + 1 : EndOfChain);
        if (out_->write(s) != s.size())
            return false;
    }
    return true;
}

} // namespace ruvo::cfb
