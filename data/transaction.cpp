#include "data/transaction.h"

#include "data/dberror.h"

#include <QSqlError>

namespace ruvo {

Status Transaction::begin()
{
    if (!db_.transaction())
        return dbFailure(db_);
    open_ = true;
    markTransaction(db_, true);
    return Status();
}

Status Transaction::commit()
{
    if (!open_)
        return Status::failure(QStringLiteral("Açık bir işlem (transaction) yok."));
    open_ = false;
    if (!db_.commit()) {
        // A commit that lost its connection after it was sent may or may not
        // have been done; one that could not be sent was rolled back.
        const Status failed = dbFailure(db_, Statement::Commit);
        markTransaction(db_, false);
        db_.rollback();
        return failed;
    }
    markTransaction(db_, false);
    return Status();
}

void Transaction::rollback()
{
    if (open_) {
        markTransaction(db_, false);
        db_.rollback();
    }
    open_ = false;
}

} // namespace ruvo
