#pragma once
#include "data/status.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ruvo {

// The columns of a `sirket` row that the client's login reads.
struct CompanyRow {
    QString SIRKOD;
    QString ADI;
    QString STOKKODUKONTROL; // early-warning days, as text
};

// The columns of a `user` row that the client's login reads.
struct UserRow {
    QString KODU;
    QString ADI;
    QString SIFRE; // password hash, or a plain password from an older database
    QString YETKI;
};

namespace sql {
inline const QString companyList = QStringLiteral("select * from sirket");
inline const QString userList = QStringLiteral("select * from user Where SIRKOD=:XSIRKOD");
} // namespace sql

// The company list `SIRKETT`, in the order the server returns it.
Result<QList<CompanyRow>> loadCompanies(const QSqlDatabase &db);
// The user list `kullaniciS` of one company.
Result<QList<UserRow>> loadUsers(const QSqlDatabase &db, const QString &sirkod);

// The company's early-warning day count: STOKKODUKONTROL as a whole number.
// Blanks around the digits are allowed; anything else is refused with a
// message that names the company and the text.
Result<int> earlyWarningDays(const CompanyRow &company);

} // namespace ruvo
