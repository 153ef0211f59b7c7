#include "data/companies.h"
#include "data/password.h"

#include "data/dberror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace ruvo {

static QString text(const QSqlQuery &q, int field) { return field < 0 ? QString() : q.value(field).toString(); }

Result<QList<CompanyRow>> loadCompanies(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql::companyList))
        return dbFailure(q);
    const QSqlRecord r = q.record();
    const int kod = r.indexOf("SIRKOD"), adi = r.indexOf("ADI"), gun = r.indexOf("STOKKODUKONTROL");
    QList<CompanyRow> rows;
    while (q.next())
        rows.append({text(q, kod), text(q, adi), text(q, gun)});
    return rows;
}

Result<QList<UserRow>> loadUsers(const QSqlDatabase &db, const QString &sirkod)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql::userList))
        return dbFailure(q);
    q.bindValue(":XSIRKOD", sirkod);
    if (!q.exec())
        return dbFailure(q);
    const QSqlRecord r = q.record();
    const int kod = r.indexOf("KODU"), adi = r.indexOf("ADI"), sifre = r.indexOf("SIFRE"), yetki = r.indexOf("YETKI"),
              sirket = r.indexOf("SIRKOD");
    QList<UserRow> rows;
    while (q.next())
        rows.append({text(q, kod), text(q, adi), text(q, sifre), text(q, yetki), text(q, sirket)});
    return rows;
}

// Company codes compare as the server's lookup does: without regard to
// letter case or trailing blanks.
static bool sameCompany(QString a, QString b)
{
    while (a.endsWith(QLatin1Char(' ')))
        a.chop(1);
    while (b.endsWith(QLatin1Char(' ')))
        b.chop(1);
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

Status checkLogin(const CompanyRow &company, const UserRow &user, const QString &typedPassword)
{
    if (!sameCompany(company.SIRKOD, user.SIRKOD))
        return Status::failure(QStringLiteral("\"%1\" bu firmanın kullanıcısı değil.\n"
                                              "Lütfen kullanıcıyı \"%2\" firmasının kullanıcıları arasından seçiniz.")
                                   .arg(user.ADI, company.ADI));
    if (!verifyPassword(typedPassword, user.SIFRE))
        return Status::failure(wrongPassword);
    return {};
}

Result<int> earlyWarningDays(const CompanyRow &company)
{
    bool ok = false;
    const int days = company.STOKKODUKONTROL.trimmed().toInt(&ok, 10);
    if (!ok) {
        return Status::failure(
            QStringLiteral("\"%1\" firmasının Erken Uyarı Gün değeri geçerli bir tam sayı değil: '%2'.\n"
                           "Değeri yönetim programında 1 ile 15 arasında bir gün sayısı olarak seçiniz.")
                .arg(company.ADI, company.STOKKODUKONTROL));
    }
    return days;
}

} // namespace ruvo
