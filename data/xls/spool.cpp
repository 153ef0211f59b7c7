/*
 * Keeps appended bytes in a 1 MiB buffer, allocated on the first slow append, and writes them to a
 * temporary file, created on the first write, whenever the buffer fills. copyTo() later reads
 * ranges of that file back out. written_ counts the bytes in the file and used_ those still
 * buffered, so size() is their sum. Any write failure sets failed_, which stays set and makes
 * later appends and flushes do nothing.
 */
#include "data/xls/spool.h"

#include <QDir>
#include <QIODevice>

namespace ruvo::xls {

void Spool::appendSlow(const char *data, qsizetype size)
{
    if (failed_)
        return;
    // Also reached on the first append, when capacity_ is still 0 and no buffer exists.
    if (!buffer_) {
        buffer_.reset(new char[size_t(BufferSize)]);
        capacity_ = BufferSize;
    }
    // Buffered bytes go out first, so the file keeps the order of the appends.
    if (size > capacity_ - used_ && !flush())
        return;
    // A block larger than the whole buffer goes straight to the file.
    if (size > capacity_) {
        writeOut(data, size);
        return;
    }
    memcpy(buffer_.get() + used_, data, size_t(size));
    used_ += size;
}

bool Spool::writeOut(const char *data, qsizetype size)
{
    if (!file_.isOpen()) {
        file_.setFileTemplate(QDir::tempPath() + QStringLiteral("/ruvo-xls-XXXXXX"));
        if (!file_.open()) {
            failed_ = true;
            error_ = file_.errorString();
            return false;
        }
    }
    if (file_.write(data, size) != size) {
        failed_ = true;
        error_ = file_.errorString();
        return false;
    }
    written_ += size;
    return true;
}

bool Spool::flush()
{
    if (failed_)
        return false;
    if (used_ == 0)
        return true;
    if (!writeOut(buffer_.get(), used_))
        return false;
    used_ = 0;
    return true;
}

bool Spool::copyTo(QIODevice *out, qint64 from, qint64 to, const std::function<bool()> &keepGoing)
{
    if (!flush())
        return false;
    if (from >= to)
        return true;
    // Flushes QFile's own write buffer before seeking back to read.
    if (!file_.flush() || !file_.seek(from)) {
        error_ = file_.errorString();
        return false;
    }
    QByteArray chunk;
    qint64 left = to - from;
    bool ok = true;
    while (left > 0 && ok) {
        if (keepGoing && !keepGoing()) {
            ok = false;
            break;
        }
        chunk = file_.read(qMin<qint64>(left, BufferSize));
        // An empty read before `to` is reached means the file ended early or failed.
        if (chunk.isEmpty()) {
            error_ = file_.errorString();
            ok = false;
            break;
        }
        ok = out->write(chunk) == chunk.size();
        left -= chunk.size();
    }
    // Later appends go to the end again.
    if (!file_.seek(written_)) {
        // Without the position back at written_, appends cannot continue at the end, so the whole
        // spool fails.
        failed_ = true;
        error_ = file_.errorString();
        return false;
    }
    return ok;
}

} // namespace ruvo::xls
