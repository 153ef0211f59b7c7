#include "data/serversetup.h"

#include "data/dberror.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

// The schema travels inside the program (data/schema.qrc); a static
// library's resources are registered by hand.
static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace ruvo {

namespace {

bool isTurkish(const QString &collation)
{
    return collation.contains(QLatin1String("turkish"), Qt::CaseInsensitive)
        || collation.contains(QLatin1String("_tr_"), Qt::CaseInsensitive);
}

Status withPrefix(const QString &what, const Status &failed)
{
    return Status::failure(what + QLatin1Char('\n') + failed.message(), failed.fault(), failed.detail());
}

QString quoted(const QString &name) { return QLatin1Char('`') + QString(name).replace('`', "``") + QLatin1Char('`'); }

} // namespace

QStringList schemaTables()
{
    static const QStringList tables = [] {
        initSchemaResource();
        QFile f(QStringLiteral(":/ruvo/schema.sql"));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        static const QRegularExpression create(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?(\\w+)`?"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::MultilineOption);
        auto it = create.globalMatch(QString::fromUtf8(f.readAll()));
        while (it.hasNext())
            out << it.next().captured(1).toLower();
        return out;
    }();
    return tables;
}

Status CheckServerSetup(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select @@lower_case_table_names, @@collation_database, database()")) || !q.next())
        return withPrefix(QStringLiteral("Veritabanı sunucusunun ayarları okunamadı:"), dbFailure(q));
    const int lowerCase = q.value(0).toInt();
    const QString collation = q.value(1).toString();
    const QString database = q.value(2).toString();

    if (lowerCase != 1) {
        return Status::failure(QStringLiteral(
            "Veritabanı sunucusu tablo adlarında büyük/küçük harf ayrımı yapıyor (lower_case_table_names = %1).\n"
            "Programlar bu ayarın 1 olmasını ister. Sunucunun ayar dosyasında [mysqld] bölümüne "
            "\"lower_case_table_names=1\" yazılmalıdır. Bu ayar yalnız sunucunun veri klasörü ilk kurulurken "
            "verilebilir: veritabanını yedekleyin, sunucuyu bu ayarla yeniden kurun ve yedeği geri yükleyin.")
                                   .arg(lowerCase));
    }
    if (!isTurkish(collation)) {
        return Status::failure(QStringLiteral(
            "\"%1\" veritabanının harf sıralaması Türkçe değil (%2).\n"
            "Aramalar ve sıralamalar i/İ, ı/I ve ş/s harflerini karıştırır. Düzeltmek için sunucuda:\n"
            "ALTER DATABASE %3 CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci;\n"
            "ve her tablo için: ALTER TABLE tablo CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci;")
                                   .arg(database, collation, quoted(database)));
    }

    QStringList present, notTurkish;
    if (!q.exec(QStringLiteral("select TABLE_NAME, TABLE_COLLATION from information_schema.TABLES "
                               "where TABLE_SCHEMA = database()")))
        return withPrefix(QStringLiteral("Veritabanının tabloları okunamadı:"), dbFailure(q));
    while (q.next()) {
        const QString table = q.value(0).toString().toLower();
        present << table;
        const QString tableCollation = q.value(1).toString();
        if (schemaTables().contains(table) && !tableCollation.isEmpty() && !isTurkish(tableCollation))
            notTurkish << QStringLiteral("%1 (%2)").arg(table, tableCollation);
    }
    QStringList missing;
    for (const QString &table : schemaTables())
        if (!present.contains(table))
            missing << table;
    if (!missing.isEmpty()) {
        return Status::failure(QStringLiteral(
            "\"%1\" veritabanında programın şu tabloları yok: %2.\n"
            "Veritabanı bu sürümün tablo tanımlarıyla (schema.sql) kurulmamış ya da eksik kurulmuş. "
            "Önceki bir sürümün veritabanını upgrade.sql dosyasıyla yükseltin; eksik kalan tabloları "
            "schema.sql dosyasındaki tanımlarıyla oluşturun ya da sunucuyu kuran kişiye başvurun.")
                                   .arg(database, missing.join(QStringLiteral(", "))));
    }
    // Columns an older database gets from upgrade.sql: the row numbers of
    // the tables whose keys repeat, which every write to them goes by.
    QStringList numbered;
    if (!q.exec(QStringLiteral("select TABLE_NAME from information_schema.COLUMNS "
                               "where TABLE_SCHEMA = database() and COLUMN_NAME = 'KAYITNO'")))
        return withPrefix(QStringLiteral("Veritabanının tabloları okunamadı:"), dbFailure(q));
    while (q.next())
        numbered << q.value(0).toString().toLower();
    QStringList unnumbered;
    for (const char *table : {"vekaletname", "sozlesme", "adres"})
        if (!numbered.contains(QLatin1String(table)))
            unnumbered << QLatin1String(table) + QStringLiteral(".KAYITNO");
    if (!unnumbered.isEmpty()) {
        return Status::failure(QStringLiteral(
            "\"%1\" veritabanında programın şu sütunları yok: %2.\n"
            "Veritabanı önceki bir sürümle kurulmuş: upgrade.sql dosyasıyla yükseltin ya da sunucuyu kuran "
            "kişiye başvurun.")
                                   .arg(database, unnumbered.join(QStringLiteral(", "))));
    }
    if (!notTurkish.isEmpty()) {
        notTurkish.sort();
        return Status::failure(QStringLiteral(
            "\"%1\" veritabanında şu tabloların harf sıralaması Türkçe değil: %2.\n"
            "Düzeltmek için her biri için: ALTER TABLE tablo CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci;")
                                   .arg(database, notTurkish.join(QStringLiteral(", "))));
    }
    return Status();
}

} // namespace ruvo
