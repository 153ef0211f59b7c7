#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

class QIODevice;

namespace ruvo::xls {

// Append-only byte store backed by a temporary file, with a write buffer.
// A workbook's cell records and string table pass through here, so the
// writer's memory does not grow with the number of rows.
class Spool {
public:
    Spool() = default;
    Spool(const Spool &) = delete;
    Spool &operator=(const Spool &) = delete;

    void append(const char *data, int size)
    {
        buffer_.append(data, size);
        if (buffer_.size() >= BufferSize)
            flush();
    }
    void append(const QByteArray &data) { append(data.constData(), int(data.size())); }

    qint64 size() const { return written_ + buffer_.size(); }
    bool failed() const { return failed_; }
    QString errorString() const { return error_; }

    // Writes buffered bytes to the temporary file (created on first use).
    bool flush();
    // Copies bytes [from, to) to `out`. Flushes first.
    bool copyTo(QIODevice *out, qint64 from, qint64 to);

private:
    static constexpr int BufferSize = 1 << 20;
    QTemporaryFile file_;
    QByteArray buffer_;
    qint64 written_ = 0;
    bool failed_ = false;
    QString error_;
};

} // namespace ruvo::xls
