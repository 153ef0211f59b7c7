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

namespace {
QString foldedCode(QString code)
{
    while (code.endsWith(QLatin1Char(' ')))
        code.chop(1);
    // The Turkish collation pairs i with İ and ı with I.
    code.replace(QChar(0x0131), QLatin1Char('I')).replace(QLatin1Char('i'), QChar(0x0130));
    return code.toUpper();
}
} // namespace

bool sameCompanyCode(const QString &a, const QString &b) { return foldedCode(a) == foldedCode(b); }

QString noPasswordSet(const UserRow &user)
{
    return QStringLiteral("\"%1\" kullanıcısının şifresi tanımlanmamış; bu kullanıcıyla giriş yapılamaz.\n"
                          "Lütfen yöneticinizden yönetim programında bir şifre tanımlamasını isteyiniz.")
        .arg(user.ADI);
}

Status checkLogin(const CompanyRow &company, const UserRow &user, const QString &typedPassword)
{
    if (company.SIRKOD.isEmpty() || !sameCompanyCode(company.SIRKOD, user.SIRKOD))
        return Status::failure(QStringLiteral("\"%1\" bu firmanın kullanıcısı değil.\n"
                                              "Lütfen kullanıcıyı \"%2\" firmasının kullanıcıları arasından seçiniz.")
                                   .arg(user.ADI, company.ADI));
    if (user.SIFRE.isEmpty())
        return Status::failure(noPasswordSet(user));
    if (!verifyPassword(typedPassword, user.SIFRE))
        return Status::failure(wrongPassword);
    return {};
}

Status readStoredLogin(const QSqlDatabase &db, CompanyRow &company, UserRow &user)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select SIRKOD, ADI, STOKKODUKONTROL from sirket where SIRKOD=:XSIRKOD")))
        return dbFailure(q);
    q.bindValue(QStringLiteral(":XSIRKOD"), company.SIRKOD);
    if (!q.exec())
        return dbFailure(q);
    if (company.SIRKOD.isEmpty() || !q.next())
        return Status::failure(QStringLiteral("\"%1\" firması artık kayıtlı değil; bu firmayla giriş yapılamaz.")
                                   .arg(company.ADI));
    company = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    q.finish();
    if (!q.prepare(QStringLiteral("select KODU, ADI, SIFRE, YETKI, SIRKOD from user where SIRKOD=:XSIRKOD and KODU=:XKODU")))
        return dbFailure(q);
    q.bindValue(QStringLiteral(":XSIRKOD"), user.SIRKOD);
    q.bindValue(QStringLiteral(":XKODU"), user.KODU);
    if (!q.exec())
        return dbFailure(q);
    if (user.KODU.isEmpty() || !q.next())
        return Status::failure(QStringLiteral("\"%1\" kullanıcısı artık kayıtlı değil; bu kullanıcıyla giriş yapılamaz.")
                                   .arg(user.ADI));
    user = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString()};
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
