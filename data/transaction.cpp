#include "data/transaction.h"

#include <QSqlError>

namespace ruvo {

Status Transaction::begin()
{
    if (!db_.transaction())
        return Status::failure(db_.lastError().text());
    open_ = true;
    return Status();
}

Status Transaction::commit()
{
    if (!open_)
        return Status::failure(QStringLiteral("Açık bir işlem (transaction) yok."));
    open_ = false;
    if (!db_.commit()) {
        const QString error = db_.lastError().text();
        db_.rollback();
        return Status::failure(error);
    }
    return Status();
}

void Transaction::rollback()
{
    if (open_)
        db_.rollback();
    open_ = false;
}

} // namespace ruvo
