#include "data/xls/spool.h"

#include <QDir>
#include <QIODevice>

namespace ruvo::xls {

bool Spool::flush()
{
    if (failed_)
        return false;
    if (buffer_.isEmpty())
        return true;
    if (!file_.isOpen()) {
        file_.setFileTemplate(QDir::tempPath() + QStringLiteral("/ruvo-xls-XXXXXX"));
        if (!file_.open()) {
            failed_ = true;
            error_ = file_.errorString();
            return false;
        }
    }
    if (file_.write(buffer_) != buffer_.size()) {
        failed_ = true;
        error_ = file_.errorString();
        return false;
    }
    written_ += buffer_.size();
    buffer_.resize(0); // keeps the capacity
    return true;
}

bool Spool::copyTo(QIODevice *out, qint64 from, qint64 to)
{
    if (!flush())
        return false;
    if (from >= to)
        return true;
    if (!file_.flush() || !file_.seek(from)) {
        error_ = file_.errorString();
        return false;
    }
    QByteArray chunk;
    qint64 left = to - from;
    bool ok = true;
    while (left > 0 && ok) {
        chunk = file_.read(qMin<qint64>(left, BufferSize));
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
        failed_ = true;
        error_ = file_.errorString();
        return false;
    }
    return ok;
}

} // namespace ruvo::xls
