#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <cstring>
#include <functional>
#include <memory>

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

    // Inline while the bytes fit into the buffer: a sheet is millions of
    // 14-byte cell records.
    void append(const char *data, qsizetype size)
    {
        if (size <= capacity_ - used_) {
            memcpy(buffer_.get() + used_, data, size_t(size));
            used_ += size;
            return;
        }
        appendSlow(data, size);
    }
    void append(const QByteArray &data) { append(data.constData(), data.size()); }

    qint64 size() const { return written_ + used_; }
    bool failed() const { return failed_; }
    QString errorString() const { return error_; }

    // Writes buffered bytes to the temporary file (created on first use).
    bool flush();
    // Copies bytes [from, to) to `out`. Flushes first. `keepGoing`, when
    // given, is asked before each piece; false stops the copy (and fails it).
    bool copyTo(QIODevice *out, qint64 from, qint64 to, const std::function<bool()> &keepGoing = {});

private:
    static constexpr qsizetype BufferSize = 1 << 20;
    void appendSlow(const char *data, qsizetype size);
    bool writeOut(const char *data, qsizetype size);

    QTemporaryFile file_;
    std::unique_ptr<char[]> buffer_; // allocated on first use
    qsizetype capacity_ = 0;
    qsizetype used_ = 0;
    qint64 written_ = 0;
    bool failed_ = false;
    QString error_;
};

} // namespace ruvo::xls
