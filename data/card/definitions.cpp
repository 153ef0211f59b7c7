#include "data/card/definitions.h"

#include "data/dberror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ruvo::definitions {

namespace {

Result<QStringList> readColumn(const QSqlDatabase &db, const char *statement)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(statement)))
        return dbFailure(q);
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

} // namespace

Result<QStringList> avukatlar(const QSqlDatabase &db)
{
    return readColumn(db, "select AVUKAT from avukat");
}

Result<QStringList> dosyaTurleri(const QSqlDatabase &db)
{
    return readColumn(db, "select TURU from dosyaturu");
}

} // namespace ruvo::definitions
