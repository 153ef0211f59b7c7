#pragma once
#include <QString>
#include <utility>

namespace ruvo {

// Outcome of a data-layer operation. The data layer never shows a message:
// it hands the text (the server's own error text where there is one) to the
// screen, which shows it through the dialog seam.
//
// A failure carries its kind, so that the screen can choose its reaction
// (a lost connection is reported and healed, a write whose outcome is not
// known is read back) and the user gets a Turkish sentence for it.
enum class Fault {
    None,           // no failure
    Other,          // anything without a kind of its own
    ConnectionLost, // the server went away before the statement was sent
    OutcomeUnknown, // the connection dropped while a write ran: done or not, nobody knows
    TimedOut,       // the server did not answer within the read or write time-out
    Cancelled,      // the user stopped a long piece of work
    AccessDenied,
    DuplicateKey,
    TooLong,        // a value longer than its column
    LockWait,       // another user holds the row longer than the lock wait time-out
    ReadOnly,       // the server takes no writes
};

class Status {
public:
    Status() = default;
    // `detail`: the server's own text of a database error (see dberror.h),
    // which `message` already shows below its Turkish sentence.
    static Status failure(QString message, Fault fault = Fault::Other, QString detail = QString())
    {
        Status s;
        s.ok_ = false;
        s.message_ = std::move(message);
        s.fault_ = fault == Fault::None ? Fault::Other : fault;
        s.detail_ = std::move(detail);
        return s;
    }
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const QString &message() const { return message_; }
    Fault fault() const { return fault_; }
    const QString &detail() const { return detail_; }

private:
    bool ok_ = true;
    QString message_;
    Fault fault_ = Fault::None;
    QString detail_;
};

// A value or the reason there is none.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : status_(std::move(failure)) {}
    bool ok() const { return status_.ok(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return value_; }
    T &value() { return value_; }
    const T &operator*() const { return value_; }
    const T *operator->() const { return &value_; }
    const Status &status() const { return status_; }
    const QString &message() const { return status_.message(); }

private:
    T value_{};
    Status status_;
};

} // namespace ruvo
