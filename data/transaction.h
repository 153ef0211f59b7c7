#pragma once
#include "data/status.h"

#include <QSqlDatabase>

namespace ruvo {

// A database transaction that rolls back unless it was committed, so every
// early return and every error leaves the tables as they were:
//
//     Transaction t(db);
//     if (Status s = t.begin(); !s) return s;
//     ... statements, returning their failure ...
//     return t.commit();
class Transaction {
public:
    explicit Transaction(QSqlDatabase db) : db_(std::move(db)) {}
    ~Transaction() { rollback(); }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Status begin();
    Status commit();
    void rollback();

private:
    QSqlDatabase db_;
    bool open_ = false;
};

} // namespace ruvo
