#include "admin/kaynak.h"

#include "data/changelog.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/password.h"
#include "data/companies.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace ruvo {

namespace {

const int kDefaultRights = 10; // the first ten right columns start as "EVET"

} // namespace

Status checkUserCode(const QString &code)
{
    bool ok = false;
    const int value = code.toInt(&ok, 10);
    if (code.isEmpty() || (ok && value == 0))
        return Status::failure(QStringLiteral("Kullanıcı Kodu Sıfır yada boş olamaz !"));
    if (!ok || value < 1 || value > 32767 || QString::number(value) != code)
        return Status::failure(QStringLiteral("Kullanıcı Kodu 1 ile 32767 arasında bir tam sayı olmalıdır !"));
    return Status();
}

QString emptyPasswordMessage() { return QStringLiteral("Kullanıcı şifresini giriniz!"); }

Result<bool> userExists(const QSqlDatabase &db, const QString &sirkod, const QString &kodu)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select * from user where SIRKOD=:XSIRKOD and KODU=:XKODU")))
        return dbFailure(q);
    q.bindValue(QStringLiteral(":XSIRKOD"), sirkod);
    q.bindValue(QStringLiteral(":XKODU"), kodu);
    if (!q.exec())
        return dbFailure(q);
    return q.next();
}

QString operatingSystemUser()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    if (!name.isEmpty())
        return name;
    // Started without those variables (a service, a scheduled task): the
    // system itself knows whose account runs the program.
#ifdef Q_OS_WIN
    wchar_t buffer[257];
    DWORD size = 257;
    if (GetUserNameW(buffer, &size) && size > 0)
        name = QString::fromWCharArray(buffer, int(size) - 1);
#else
    if (const passwd *pw = getpwuid(geteuid()))
        name = QString::fromLocal8Bit(pw->pw_name);
#endif
    return name;
}

Result<QString> storedCompanyCode(const QSqlDatabase &db, const QString &typed)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select SIRKOD from sirket where SIRKOD=:XSIRKOD")))
        return dbFailure(q);
    q.bindValue(QStringLiteral(":XSIRKOD"), typed);
    if (!q.exec())
        return dbFailure(q);
    return q.next() ? q.value(0).toString() : QString();
}

Result<int> companyUserCount(const QSqlDatabase &db, const QString &sirkod)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select count(*) from user where SIRKOD=:XSIRKOD")))
        return dbFailure(q);
    q.bindValue(QStringLiteral(":XSIRKOD"), sirkod);
    if (!q.exec() || !q.next())
        return dbFailure(q);
    return q.value(0).toInt();
}

Status deleteCompanyUsers(const QSqlDatabase &db, const QString &sirkod)
{
    Transaction t(db);
    if (Status s = t.begin(); !s)
        return s;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("delete from user where SIRKOD=:XSIRKOD")))
        return dbFailure(q);
    q.bindValue(QStringLiteral(":XSIRKOD"), sirkod);
    if (!q.exec())
        return dbFailure(q);
    if (const int n = q.numRowsAffected(); n > 0)
        if (Status s = changelog::recordMany(db, userTable().name(), sirkod, changelog::deleteName(),
                                             QStringLiteral("%1 kodlu şirketin %2 kullanıcısı şirketle birlikte silindi")
                                                 .arg(sirkod).arg(n));
            !s)
            return s;
    return t.commit();
}

namespace {
Status beforeUserPost(Record &row, const Record *stored)
{
    auto changed = [&](const char *column) {
        return !stored || row.text(QLatin1String(column)) != stored->text(QLatin1String(column));
    };
    if (changed("KODU"))
        if (Status s = checkUserCode(row.text(QStringLiteral("KODU"))); !s)
            return s;
    if (changed("ADI") && row.text(QStringLiteral("ADI")).isEmpty())
        return Status::failure(QStringLiteral("Kullanıcı adını giriniz!"));
    const QString password = row.text(QStringLiteral("SIFRE"));
    if (changed("SIFRE") && password.isEmpty())
        return Status::failure(emptyPasswordMessage());
    // A typed password is always hashed, whatever it looks like; a value
    // left as it was stored is hashed only when it is an older version's
    // plain password.
    if (!password.isEmpty() && (changed("SIFRE") || !isPasswordHash(password))) {
        const QString hash = hashPassword(password);
        if (hash.isEmpty())
            return Status::failure(QStringLiteral("Şifre saklanamadı: şifreleme kitaplığı kullanılamıyor."));
        row.setValue(QStringLiteral("SIFRE"), hash);
    }
    return Status();
}
} // namespace

TKaynak::TKaynak(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Kaynak"));
    createConnection(connectionName());

    // The company set carries the columns up to CEKSENETUYARI.
    QVector<ColumnDesc> companyColumns = sirketTable().columns();
    companyColumns.resize(sirketTable().indexOf(QStringLiteral("CEKSENETUYARI")) + 1);
    SIRKETT_ = new DataSet(TableDesc(sirketTable().name(), companyColumns), {QStringLiteral("SIRKOD")},
                           {QStringLiteral("SIRKOD")}, this);
    SIRKETT_->setObjectName(QStringLiteral("SIRKETT"));
    kullanici_ = newUserSet(nullptr, this);
    kullanici_->setObjectName(QStringLiteral("kullanici"));
    SIRKETT_->setConnection(connectionName());
}

DataSet *TKaynak::newUserSet(Dialogs *dialogs, QObject *parent) const
{
    auto *set = new DataSet(userTable(), {QStringLiteral("SIRKOD"), QStringLiteral("KODU")},
                            {QStringLiteral("SIRKOD"), QStringLiteral("KODU")}, parent);
    set->setDefaults([](Record &r) {
        for (int i = 0; i < kDefaultRights; ++i)
            r.setValue(QLatin1String(userRightColumns().at(i).column), QStringLiteral("EVET"));
    });
    set->setNewRowsOnlyByPost(true);
    set->setBeforePost(&beforeUserPost);
    set->setConnection(connectionName());
    set->setRowName(&userName);
    set->setMatch(QStringLiteral("SIRKOD"), &sameCompanyCode);
    if (dialogs) {
        set->setAsk(clashQuestionAsk(dialogs, &userName));
        set->setLeaveAsk(leaveQuestionAsk(dialogs, &userName));
    }
    return set;
}

QString companyName(const Record &row)
{
    return QStringLiteral("%1 kodlu şirket").arg(row.text(QStringLiteral("SIRKOD")));
}

QString userName(const Record &row)
{
    return QStringLiteral("%1 kodlu şirketin %2 kodlu kullanıcısı")
        .arg(row.text(QStringLiteral("SIRKOD")), row.text(QStringLiteral("KODU")));
}

void TKaynak::askThrough(Dialogs *dialogs)
{
    SIRKETT_->setAsk(clashQuestionAsk(dialogs, &companyName));
    kullanici_->setAsk(clashQuestionAsk(dialogs, &userName));
    SIRKETT_->setRowName(&companyName);
    kullanici_->setRowName(&userName);
}

TKaynak::~TKaynak()
{
    QSqlDatabase::database(connectionName(), false).close();
}

QSqlDatabase TKaynak::ERP() const { return QSqlDatabase::database(connectionName(), false); }

bool TKaynak::isConnected() const { return ERP().isOpen() && SIRKETT_->isOpen() && kullanici_->isOpen(); }

Status TKaynak::connectAndOpen(const TServerSettings &settings)
{
    SIRKETT_->close();
    kullanici_->close();
    QSqlDatabase db = ERP();
    Status status = ConnectDatabase(db, settings);
    // The tool has no login of its own: its changes are recorded under the
    // computer's login name.
    if (status)
        changelog::setWriter(connectionName(), {QString(), operatingSystemUser(), QStringLiteral("tavrin")});
    if (status)
        status = SIRKETT_->open();
    if (status)
        status = kullanici_->open();
    if (!status) {
        SIRKETT_->close();
        kullanici_->close();
        db.close();
    }
    return status;
}

} // namespace ruvo
