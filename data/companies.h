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
    QString SIRKOD;  // the company the user belongs to
};

namespace sql {
inline const QString companyList = QStringLiteral("select * from sirket");
inline const QString userList = QStringLiteral("select * from user Where SIRKOD=:XSIRKOD");
} // namespace sql

// The company list `SIRKETT`, in the order the server returns it.
Result<QList<CompanyRow>> loadCompanies(const QSqlDatabase &db);
// The user list `kullaniciS` of one company.
Result<QList<UserRow>> loadUsers(const QSqlDatabase &db, const QString &sirkod);

// The login's check of a chosen company, user and typed password: the user
// must be one of that company's users (whatever a screen shows) and the
// password must match. The failure's text is the message for the user.
// A user without a stored password (empty or NULL) is refused whatever is
// typed: the administrator must set one first.
Status checkLogin(const CompanyRow &company, const UserRow &user, const QString &typedPassword);
inline const QString wrongPassword = QStringLiteral("Yanlış Şifre Girdiniz Lütfen  Tekrar Deneyiniz..!");
QString noPasswordSet(const UserRow &user);

// Before that check, the company and the user as they are stored at the
// moment of the login (a list read earlier may show a company deleted or a
// password changed since): reads both rows again by their codes into
// `company` and `user`, and refuses a company or user no longer stored.
Status readStoredLogin(const QSqlDatabase &db, CompanyRow &company, UserRow &user);

// Company codes compared as the server compares them (its Turkish
// collation): without regard to letter case (Turkish i, İ, ı, I) or
// trailing blanks.
bool sameCompanyCode(const QString &a, const QString &b);

// The company's early-warning day count: STOKKODUKONTROL as a whole number.
// Blanks around the digits are allowed; anything else is refused with a
// message that names the company and the text.
Result<int> earlyWarningDays(const CompanyRow &company);

} // namespace ruvo
