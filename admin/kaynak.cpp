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

// `caption`: the label of the column's box on the company or user screen,
// by which the clash question names it; columns no screen shows have none.
ColumnDesc text(const char *name, int width, const char *caption = "")
{
    return ColumnDesc{QLatin1String(name), ColumnKind::Text, width, QString::fromUtf8(caption), false};
}
ColumnDesc date(const char *name) { return ColumnDesc{QLatin1String(name), ColumnKind::Date, 0, {}, false}; }

const int kDefaultRights = 10; // the first ten right columns start as "EVET"

} // namespace

const TableDesc &sirketTable()
{
    static const TableDesc desc(QStringLiteral("sirket"), {
        text("SIRKOD", 3, "Şirket Kodu"), text("ADI", 40, "Şirket Adı"), text("TELEFON", 40, "Telefon"),
        text("TELEFON1", 40, "Telefon 1"), text("FAKS", 40, "Faks"), text("EMAIL", 40, "E-Mail"),
        text("WEB", 40, "Web"), text("ADRES", 100, "Adres"), text("SEHIR", 30, "Şehir"),
        text("VERGIDAIRESI", 40, "Vergi Dairesi"), text("VERGINO", 12, "Vergi No"), text("SSKNO", 40),
        text("ACIKLAMA", 100, "Açıklama"), date("DONEMBASLANGIC"), date("DONEMBITIS"),
        text("STOKKODUKONTROL", 20, "Erken Uyarı Gün"), text("FORMAT", 40), text("FATURACIKTISI", 10), text("USER", 15),
        text("STOKUYARI", 10), text("CEKSENETUYARI", 10), text("PARA", 100), text("KASASTOK", 10),
    }, {QStringLiteral("SIRKOD")});
    return desc;
}

const QVector<RightColumn> &userRightColumns()
{
    static const QVector<RightColumn> columns{
        {"cari", "Cari Hesap Kartı Tanımı"}, {"stok", "Stok Kartı Tanımı"}, {"alis", "Alış Faturası"},
        {"satis", "Satış Faturası"}, {"perakendeiade", "Perakende Satış İade"}, {"perakende", "Perakende Satış"},
        {"fis", "Cari Hesap Hareket Fişi"}, {"ekstre", "Cari Hesap Ekstresi"}, {"borcalacak", "Borç Alacak Listesi"},
        {"kasa", "Kasa Ekstresi"}, {"alisiade", "Alış İade Faturası"}, {"satisiade", "Satış İade Faturası"},
        {"tahsilatgirisi", "Tahsilat Girişi"}, {"odemegirisi", "Ödeme Çıkışı"},
        {"mustericekgirisi", "Müşteri Çek Girişi"}, {"musterisenetgirisi", "Müşteri Senet Girişi"},
        {"firmacekcikisi", "Firma Çek Çıkışı "}, {"borcdekontugirisi", "Borç Dekontu"},
        {"alacakdekonturgirisi", "Alacak Dekontu"}, {"bakiyegorgirisi", "Bakiye Gör"},
        {"fiyatgorgiris", "Fiyat Gör"}, {"bakiyegoster", "Bakiye Göster"}, {"gunsonuraporu", "Gün Sonu Raporu"},
        {"isletmedurumraporu", "İşletme Durum Raporu"}, {"satisozeti", "Satış Özeti"},
        {"satiskarlilik", "Satış Karlılık Raporu"}, {"senetraporu", "Müşteri Senet Raporu"},
        {"mustericekraporu", "Müşteri Çek Raporu"}, {"firmacekraporu", "Firma Çek Raporu"},
        {"depobazindastokraporu", "Depo Bazında Stok  Raporu"},
        {"stokgiriscikisrapuru", "Stok  Giriş Çıkış Raporu"}, {"aylikanaliz", "Aylık Analiz Raporları"},
    };
    return columns;
}

const TableDesc &userTable()
{
    static const TableDesc desc = [] {
        QVector<ColumnDesc> columns{text("KODU", 15, "Kullanıcı Kodu"), text("ADI", 40, "Kullanıcı Adı"),
                                    text("SIFRE", 255, "Şifre"), text("YETKI", 1, "Yetki"), text("DURUM", 1),
                                    text("SIRKOD", 3, "Şirket Kodu")};
        columns[2].secret = true; // the password hash
        for (const RightColumn &r : userRightColumns())
            columns << text(r.column, 10, r.label);
        return TableDesc(QStringLiteral("user"), columns, {QStringLiteral("SIRKOD"), QStringLiteral("KODU")});
    }();
    return desc;
}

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
