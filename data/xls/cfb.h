#pragma once
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace ruvo::cfb {

// Writes a compound document (OLE2, version 3, 512-byte sectors) that holds
// exactly one stream under the root, written sequentially:
//
//     SingleStreamWriter cfb(&file, "Workbook", size);
//     cfb.writeHeader();  ...write `size` bytes of the stream...;  cfb.finish();
//
// Layout: the stream's sectors first, then one directory sector, the FAT and,
// for files with more than 109 FAT sectors, the DIFAT chain. Streams shorter
// than the mini-stream cutoff (4096 bytes) are padded with zeros up to it, so
// no mini stream is needed.
class SingleStreamWriter {
public:
    SingleStreamWriter(QIODevice *out, const QString &streamName, quint64 streamSize);

    // Largest stream this writer accepts.
    static constexpr quint64 MaxStreamSize = 0x7FFFFFFFull;

    bool writeHeader();
    // Pads the stream and writes directory, FAT and DIFAT. The caller must
    // have written exactly the announced number of stream bytes.
    bool finish();

    quint32 streamSectors() const { return streamSectors_; }
    quint32 fatSectors() const { return fatSectors_; }
    quint32 difatSectors() const { return difatSectors_; }

private:
    QIODevice *out_;
    QString name_;
    quint64 size_;        // bytes the caller writes
    quint64 storedSize_;  // size recorded in the directory (padded to the cutoff)
    quint32 streamSectors_ = 0;
    quint32 fatSectors_ = 0;
    quint32 difatSectors_ = 0;
};

} // namespace ruvo::cfb
