#pragma once
#include <QString>
#include <utility>

namespace ruvo {

// Outcome of a data-layer operation. The data layer never shows a message:
// it hands the text (the server's own error text where there is one) to the
// screen, which shows it through the dialog seam.
class Status {
public:
    Status() = default;
    static Status failure(QString message) { Status s; s.ok_ = false; s.message_ = std::move(message); return s; }
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const QString &message() const { return message_; }

private:
    bool ok_ = true;
    QString message_;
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
