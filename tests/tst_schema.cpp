// The database schema (db/schema.sql) and the demo office (db/demo.sql):
// column order, widths and kinds of every table, the Turkish collation of
// real columns, table names without regard to case, the permission template
// that comes with the schema (and with upgrade.sql), and the demo's logins
// and reminder dates.
#include "support/testdb.h"

#include <QSqlRecord>
#include <QtTest>

#include <sodium.h>

namespace {

// Columns in table order as "NAME:kind": a number is VARCHAR(number),
// D date, T time, M long text, F double, S small integer.
const char *const kSirket =
    "SIRKOD:3 ADI:40 TELEFON:40 TELEFON1:40 FAKS:40 EMAIL:40 WEB:40 ADRES:100 SEHIR:30 "
    "VERGIDAIRESI:40 VERGINO:12 SSKNO:40 ACIKLAMA:100 DONEMBASLANGIC:D DONEMBITIS:D "
    "STOKKODUKONTROL:20 FORMAT:40 FATURACIKTISI:10 USER:15 STOKUYARI:10 CEKSENETUYARI:10 "
    "PARA:100 KASASTOK:10";
const char *const kUser =
    "KODU:15 ADI:40 SIFRE:255 YETKI:1 DURUM:1 SIRKOD:3 "
    "cari:10 stok:10 alis:10 satis:10 perakendeiade:10 perakende:10 fis:10 ekstre:10 "
    "borcalacak:10 kasa:10 alisiade:10 satisiade:10 tahsilatgirisi:10 odemegirisi:10 "
    "mustericekgirisi:10 musterisenetgirisi:10 firmacekcikisi:10 borcdekontugirisi:10 "
    "alacakdekonturgirisi:10 bakiyegorgirisi:10 fiyatgorgiris:10 bakiyegoster:10 "
    "gunsonuraporu:10 isletmedurumraporu:10 satisozeti:10 satiskarlilik:10 senetraporu:10 "
    "mustericekraporu:10 firmacekraporu:10 depobazindastokraporu:10 stokgiriscikisrapuru:10 "
    "aylikanaliz:10";
const char *const kMuvekkil =
    "BURONO:20 MAHKEME:150 KONUSU:200 AVUKAT:100 BUROARSIVNO:20 DOSYA:30 SOZVARYOK:10 SOZTAR:D "
    "SOZNO:20 MAKVARYOK:10 MAKNO:10 MAKTAR:D ICRAD:100 ICRADNO:30 ICRAACIKLAMA:200 "
    "MUVEKILDURUMU:20 "
    "MUVEKIL1:100 MUVEKIL1ADRES:200 MUVEKIL1SEMT:50 MUVEKIL1TELEFON:50 "
    "MUVEKIL2:100 MUVEKIL2ADRES:200 MUVEKIL2SEMT:50 MUVEKIL2TELEFON:50 "
    "MUVEKIL3:100 MUVEKIL3ADRES:200 MUVEKIL3SEMT:50 MUVEKIL3TELEFON:50 "
    "KARSI1:100 KARSI1ADRES:200 KARSI1SEMT:50 KARSI1TELEFON:50 "
    "KARSI2:100 KARSI2ADRES:200 KARSI2SEMT:50 KARSI2TELEFON:50 "
    "KARSI3:100 KARSI3ADRES:200 KARSI3SEMT:50 KARSI3TELEFON:50 "
    "VEKIL1:100 VEKIL1ADRES:200 VEKIL1SEMT:50 VEKIL1TELEFON:50 "
    "VEKIL2:100 VEKIL2ADRES:200 VEKIL2SEMT:50 VEKIL2TELEFON:50 "
    "VEKIL3:100 VEKIL3ADRES:200 VEKIL3SEMT:50 VEKIL3TELEFON:50 "
    "ACIKLAMA:255 ESASNO:20 KARARNO:20 KARARTARIHI:D ARAKARARTARIHI:D DAVATARIHI:D "
    "DURUSMATARIHI:D DURUSMASAATI:T SMM1:20 AUS1:20 SMM2:20 AUS2:20 SMM3:20 AUS3:20 "
    "DOSYALAR:M KESIFTARIHI:D KESIFSAATI:T";
const char *const kVekaletname =
    "BURONO:20 TCNO:255 ADISOYADI:255 ADRES:200 SEMT:50 TELEFON:50 TARIHI:D VERGIDNO:100 "
    "NOTENO:40 NOTLAR:255 SOZLESMENO:50 SOZVARYOK:10 DOSYALAR:M YEVMIYENO:20 KAYITNO:int";
const char *const kSozlesme =
    "BURONO:20 TCNO:200 ADISOYADI:150 ADRES:200 SEMT:50 TELEFON:50 TARIHI:D VERGIDNO:100 "
    "NOTENO:40 NOTLAR:255 SOZLESMENO:50 SOZVARYOK:10 DOSYALAR:M YEVMIYENO:20 KAYITNO:int";
const char *const kSmm =
    "MAHKEME:100 EESASNO:50 YESASNO:50 KAPANISTARIHI:D MUVVEKIL:100 KARSITARAF:100 "
    "AVUKAT:100 TARIH:D SMMNO:50 TUTAR:F";
const char *const kSenettakip =
    "KODU:F TARIH:D TESLIMEDEN:255 TESLIMALAN:255 SENEDINALACAKLISI:255 SENEDINBORCLUSU:255 "
    "SENEDINMIKTARI:F SENEDINTESLIMTARIHI:D SENEDINTURU:100 DOSYALAR:M";
const char *const kKutuphane =
    "KODU:F SIRAKODU:15 BRANS:50 KITAPADI:100 YAZARI:50 YILI:20 VARYOK:10 EMANETVERILEN:100";
const char *const kAdres =
    "ADISOYADI:150 ADRES:200 SEMT:50 GRUPADI:100 TELEFON:50 TELEFON1:50 TELEFON2:50 "
    "TELEFON3:50 TELEFON4:50 TELEFON5:50 TELEFON6:50 KAYITNO:int";
const char *const kYet =
    "SIRKOD:3 KULLANICI:S MENUADI:255 DURUM:S SAYISI:S VIS:S CAPTION:150 SIRA:S YAZDIRMA:1 "
    "SILME:1 DUZENLEME:1 IPTAL:1 RESERVED:1";
const char *const kYetkalip = "SIRA:S MENUADI:80 SAYISI:S VIS:S CAPTION:150";

QString kindOf(const QString &dataType, qlonglong length)
{
    if (dataType == "varchar")
        return QString::number(length);
    static const QHash<QString, QString> kinds{{"date", "D"}, {"time", "T"}, {"longtext", "M"},
                                               {"double", "F"}, {"smallint", "S"}};
    return kinds.value(dataType, dataType);
}

int count(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return -1;
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

// The template rows of `schema` as "SIRA|MENUADI|SAYISI|VIS|CAPTION", in
// template order.
QStringList templateRows(const QSqlDatabase &db, const QString &schema)
{
    QSqlQuery q(db);
    QStringList out;
    if (!q.exec("SELECT SIRA, MENUADI, SAYISI, VIS, CAPTION FROM `" + schema + "`.yetkalip ORDER BY SIRA, MENUADI")) {
        out << "ERROR " + q.lastError().text();
        return out;
    }
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString()}
                   .join('|');
    return out;
}

} // namespace

class tst_Schema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columns_data();
    void columns();
    void everyTextColumnTurkish();
    void turkishLike_data();
    void turkishLike();
    void turkishOrder();
    void tableNamesIgnoreCase_data();
    void tableNamesIgnoreCase();
    void demoCompanies();
    void demoLogins_data();
    void demoLogins();
    void demoReminders_data();
    void demoReminders();
    void demoPermissionTemplate();
    void templateComesWithTheSchema_data();
    void templateComesWithTheSchema();
    void upgradeNumbersEarlierRows();

private:
    QSqlDatabase db;
};

void tst_Schema::initTestCase()
{
    REQUIRE_TESTDB();
    QVERIFY(sodium_init() >= 0);
    db = TestDb::create("t_schema", "schema", {"db/demo.sql"});
    QVERIFY(db.isOpen());
}

void tst_Schema::columns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sirket") << "sirket" << kSirket;
    QTest::newRow("user") << "user" << kUser;
    QTest::newRow("muvekkil") << "muvekkil" << kMuvekkil;
    QTest::newRow("avukat") << "avukat" << "AVUKAT:100";
    QTest::newRow("dosyaturu") << "dosyaturu" << "TURU:100";
    QTest::newRow("vekaletname") << "vekaletname" << kVekaletname;
    QTest::newRow("sozlesme") << "sozlesme" << kSozlesme;
    QTest::newRow("smm") << "smm" << kSmm;
    QTest::newRow("senettakip") << "senettakip" << kSenettakip;
    QTest::newRow("kutuphane") << "kutuphane" << kKutuphane;
    QTest::newRow("adres") << "adres" << kAdres;
    QTest::newRow("grup") << "grup" << "AVUKAT:100";
    QTest::newRow("yet") << "yet" << kYet;
    QTest::newRow("yetkalip") << "YETKALIP" << kYetkalip;
    QTest::newRow("sureturu") << "sureturu" << "ADI:100 MIKTAR:S BIRIM:5 ADLITATIL:S KANUN:60 ACIKLAMA:255";
    QTest::newRow("ayar") << "ayar" << "ANAHTAR:40 DEGER:100";
    QTest::newRow("tatil") << "tatil" << "TARIH:D ADI:60 YARIM:tinyint HESAPTARIHI:D";
}

// "select *" hands the columns over in table order, and each has its width
// and kind.
void tst_Schema::columns()
{
    QFETCH(QString, table);
    QFETCH(QString, expected);
    const QStringList want = expected.split(' ');
    QStringList wantNames;
    for (const QString &c : want)
        wantNames << c.section(':', 0, 0);

    QSqlQuery q(db);
    QVERIFY_SQL(q, exec("SELECT * FROM `" + table + "` LIMIT 0"));
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    QCOMPARE(names, wantNames);

    QVERIFY_SQL(q, prepare("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH "
                           "FROM information_schema.COLUMNS "
                           "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                           "ORDER BY ORDINAL_POSITION"));
    q.addBindValue(table.toLower());
    QVERIFY_SQL(q, exec());
    QStringList got;
    while (q.next())
        got << q.value(0).toString() + ':' + kindOf(q.value(1).toString(), q.value(2).toLongLong());
    QCOMPARE(got, want);
}

// A character set named without its collation silently gives general_ci.
void tst_Schema::everyTextColumnTurkish()
{
    QSqlQuery q(db);
    QVERIFY_SQL(q, exec("SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLLATION_NAME) "
                        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                        "AND COLLATION_NAME IS NOT NULL "
                        "AND COLLATION_NAME <> 'utf8mb4_turkish_ci'"));
    QStringList wrong;
    while (q.next())
        wrong << q.value(0).toString();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
}

void tst_Schema::turkishLike_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("i finds İ") << "İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ" << "i%" << true;
    QTest::newRow("i finds i") << "izmir" << "i%" << true;
    QTest::newRow("i misses I") << "IRMAK TEKSTİL" << "i%" << false;
    QTest::newRow("ı finds I") << "IRMAK TEKSTİL" << "ı%" << true;
    QTest::newRow("I finds ı") << "ılgaz" << "I%" << true;
    QTest::newRow("I misses İ") << "İNCE" << "I%" << false;
    QTest::newRow("ş finds Ş") << "ŞİŞLİ" << "ş%" << true;
    QTest::newRow("ş misses s") << "SARIYER" << "ş%" << false;
    QTest::newRow("inner pattern") << "KADIKÖY 2. SULH HUKUK" << "%sulh%huk%" << true;
}

// The search boxes' LIKE on a real column follows Turkish letter rules.
void tst_Schema::turkishLike()
{
    QFETCH(QString, stored);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QVERIFY(TestDb::exec(db, "DELETE FROM muvekkil WHERE BURONO = 'T-LIKE'"));
    QSqlQuery q(db);
    QVERIFY_SQL(q, prepare("INSERT INTO muvekkil (BURONO, MAHKEME) VALUES ('T-LIKE', ?)"));
    q.addBindValue(stored);
    QVERIFY_SQL(q, exec());
    QCOMPARE(count(db, "SELECT COUNT(*) FROM muvekkil WHERE BURONO = 'T-LIKE' AND MAHKEME LIKE ?",
                   {pattern}),
             matches ? 1 : 0);
    QVERIFY(TestDb::exec(db, "DELETE FROM muvekkil WHERE BURONO = 'T-LIKE'"));
}

// Lists sorted by name put Ç after C, I (dotless) before İ, Ö after O.
void tst_Schema::turkishOrder()
{
    const QStringList sorted{"CAN", "ÇAKIR", "DEMİR", "IŞIK", "İNCE", "OK", "ÖZ"};
    QVERIFY(TestDb::exec(db, "DELETE FROM avukat"));
    QSqlQuery q(db);
    QVERIFY_SQL(q, prepare("INSERT INTO avukat (AVUKAT) VALUES (?)"));
    for (int i = sorted.size() - 1; i >= 0; --i) {
        q.addBindValue(sorted.at(i));
        QVERIFY_SQL(q, exec());
    }
    QVERIFY_SQL(q, exec("SELECT AVUKAT FROM avukat ORDER BY AVUKAT"));
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    QCOMPARE(got, sorted);
}

void tst_Schema::tableNamesIgnoreCase_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QString>("table");
    QTest::newRow("Sirket") << "Sirket" << "sirket";
    QTest::newRow("SIRKET") << "SIRKET" << "sirket";
    QTest::newRow("YETKALIP") << "YETKALIP" << "yetkalip";
    QTest::newRow("Muvekkil") << "Muvekkil" << "muvekkil";
}

void tst_Schema::tableNamesIgnoreCase()
{
    QFETCH(QString, spelling);
    QFETCH(QString, table);
    const int rows = count(db, "SELECT COUNT(*) FROM `" + table + "`");
    QVERIFY(rows > 0);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM `" + spelling + "`"), rows);
}

void tst_Schema::demoCompanies()
{
    QSqlQuery q(db);
    QVERIFY_SQL(q, exec("SELECT SIRKOD, STOKKODUKONTROL, FATURACIKTISI, PARA FROM sirket ORDER BY SIRKOD"));
    QStringList got;
    while (q.next())
        got << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString()}.join('|');
    QCOMPARE(got, QStringList({"001|3|LAZER|TL", "002|0|LAZER|TL"}));
}

void tst_Schema::demoLogins_data()
{
    QTest::addColumn<QString>("sirkod");
    QTest::addColumn<QString>("kodu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("hashed");
    QTest::newRow("001/1") << "001" << "1" << "AHMET YILMAZ" << "1234" << true;
    QTest::newRow("001/2") << "001" << "2" << "ZEYNEP ÇELİK" << "zeynep42" << true;
    QTest::newRow("001/3 legacy") << "001" << "3" << "MEHMET ÖZTÜRK" << "eski123" << false;
    QTest::newRow("002/1") << "002" << "1" << "ŞULE DOĞAN" << "sule2025" << true;
}

// The passwords written at the top of demo.sql open the demo accounts.
void tst_Schema::demoLogins()
{
    QFETCH(QString, sirkod);
    QFETCH(QString, kodu);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, hashed);
    QSqlQuery q(db);
    QVERIFY_SQL(q, prepare("SELECT ADI, SIFRE FROM user WHERE SIRKOD = ? AND KODU = ?"));
    q.addBindValue(sirkod);
    q.addBindValue(kodu);
    QVERIFY_SQL(q, exec());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), name);
    const QByteArray stored = q.value(1).toString().toUtf8();
    const QByteArray typed = password.toUtf8();
    if (hashed) {
        QVERIFY(stored.startsWith("$argon2id$"));
        QCOMPARE(crypto_pwhash_str_verify(stored.constData(), typed.constData(), typed.size()), 0);
        const QByteArray wrong = typed + "x";
        QVERIFY(crypto_pwhash_str_verify(stored.constData(), wrong.constData(), wrong.size()) != 0);
    } else {
        QCOMPARE(stored, typed);
    }
}

void tst_Schema::demoReminders_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("atLeast");
    // company 001 looks 3 days ahead, company 002 at today
    QTest::newRow("hearing +3") << "DURUSMATARIHI" << 3 << 2;
    QTest::newRow("inspection +3") << "KESIFTARIHI" << 3 << 1;
    QTest::newRow("interim +3") << "ARAKARARTARIHI" << 3 << 1;
    QTest::newRow("hearing today") << "DURUSMATARIHI" << 0 << 1;
    QTest::newRow("inspection today") << "KESIFTARIHI" << 0 << 1;
    QTest::newRow("interim today") << "ARAKARARTARIHI" << 0 << 1;
}

// The demo's reminder dates follow the day it is loaded.
void tst_Schema::demoReminders()
{
    QFETCH(QString, column);
    QFETCH(int, days);
    QFETCH(int, atLeast);
    const int n = count(db, "SELECT COUNT(*) FROM muvekkil WHERE " + column
                                + " = CURDATE() + INTERVAL ? DAY", {days});
    QVERIFY2(n >= atLeast, qPrintable(QString::number(n)));
}

// The permission template is the whole administration menu, and user 1 of
// company 001 has a list made from it.
void tst_Schema::demoPermissionTemplate()
{
    QCOMPARE(count(db, "SELECT COUNT(*) FROM yetkalip"), 215);
    QCOMPARE(count(db, "SELECT SUM(VIS) FROM yetkalip"), 185);
    QCOMPARE(count(db, "SELECT COUNT(DISTINCT SIRA) FROM yetkalip WHERE SIRA BETWEEN 0 AND 214"), 215);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM yet WHERE KULLANICI = 1 AND SIRKOD = '001'"), 215);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM yet y JOIN yetkalip t ON t.SIRA = y.SIRA "
                       "AND t.MENUADI = y.MENUADI AND t.SAYISI = y.SAYISI AND t.VIS = y.VIS "
                       "WHERE y.KULLANICI = 1 AND y.SIRKOD = '001'"),
             215);
}

// A new database has the whole template from schema.sql alone; upgrade.sql
// gives a database that lacks template rows exactly those, in their places,
// and leaves the rows it has (an office's own caption included) as they are.
void tst_Schema::templateComesWithTheSchema_data()
{
    QTest::addColumn<QString>("before");  // statements on a database made from schema.sql only
    QTest::addColumn<bool>("upgrade");
    QTest::addColumn<QString>("changed"); // the one row expected to differ from the new template, or empty
    QTest::newRow("new database") << QString() << false << QString();
    QTest::newRow("full template upgraded: nothing doubled") << QString() << true << QString();
    QTest::newRow("empty template upgraded") << "DELETE FROM yetkalip" << true << QString();
    QTest::newRow("partial template upgraded") << "DELETE FROM yetkalip WHERE SIRA > 100 OR SIRA IN (0, 7)" << true
                                               << QString();
    QTest::newRow("an office's caption kept")
        << "UPDATE yetkalip SET CAPTION = 'BANKA TANIMI' WHERE MENUADI = 'BankaTanm1'" << true
        << "BankaTanm1|BANKA TANIMI";
}

void tst_Schema::templateComesWithTheSchema()
{
    QFETCH(QString, before);
    QFETCH(bool, upgrade);
    QFETCH(QString, changed);
    const QString name = "t_schema_kalip";
    QVERIFY(TestDb::exec(db, "DROP DATABASE IF EXISTS " + name));
    QVERIFY(TestDb::exec(db, "CREATE DATABASE " + name + " CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci"));
    QCOMPARE(TestDb::runFile(name, "db/schema.sql"), QString());

    const QStringList fresh = templateRows(db, name);
    QCOMPARE(fresh.size(), 215);
    QCOMPARE(count(db, "SELECT SUM(VIS) FROM " + name + ".yetkalip"), 185);
    QCOMPARE(fresh.first(), QString("0|ANS|16|1|ANS"));
    QCOMPARE(fresh.last(), QString("214|Yardm1|2|0|[&Yardım]"));

    QStringList expected = fresh;
    if (!before.isEmpty()) {
        QVERIFY(TestDb::exec(db, "USE " + name));
        for (const QString &statement : before.split(';'))
            QVERIFY(TestDb::exec(db, statement));
        QVERIFY(TestDb::exec(db, "USE t_schema"));
    }
    if (!changed.isEmpty()) {
        const QString item = changed.section('|', 0, 0);
        for (QString &row : expected)
            if (row.section('|', 1, 1) == item)
                row = row.section('|', 0, 3) + '|' + changed.section('|', 1);
    }
    if (upgrade) {
        QCOMPARE(TestDb::runFile(name, "db/upgrade.sql"), QString());
        QCOMPARE(TestDb::runFile(name, "db/upgrade.sql"), QString());
    }
    QCOMPARE(templateRows(db, name), expected);
    QVERIFY(TestDb::exec(db, "DROP DATABASE " + name));
}

// A database from before the row numbers of the tables whose keys repeat:
// db/upgrade.sql, run twice, numbers the rows it holds once (tst_upgrade
// compares the structure it leaves with a new database's).
void tst_Schema::upgradeNumbersEarlierRows()
{
    QSqlDatabase earlier = TestDb::create("t_schema_old", "schema_old");
    QVERIFY(earlier.isOpen());
    for (const char *table : {"vekaletname", "sozlesme", "adres"})
        QVERIFY(TestDb::exec(earlier, QString("ALTER TABLE %1 DROP COLUMN KAYITNO").arg(table)));
    QVERIFY(TestDb::exec(earlier, "INSERT INTO adres (ADISOYADI) VALUES ('AYŞE KILIÇ'), ('AYŞE KILIÇ'), (NULL)"));
    QVERIFY(TestDb::exec(earlier, "INSERT INTO vekaletname (BURONO) VALUES ('1'), ('1')"));
    for (int run = 0; run < 2; ++run)
        QCOMPARE(TestDb::runFile("t_schema_old", "db/upgrade.sql"), QString());
    QCOMPARE(count(earlier, "SELECT COUNT(DISTINCT KAYITNO) FROM adres WHERE KAYITNO > 0"), 3);
    QCOMPARE(count(earlier, "SELECT COUNT(DISTINCT KAYITNO) FROM vekaletname WHERE KAYITNO > 0"), 2);
    // New rows go on numbering.
    QVERIFY(TestDb::exec(earlier, "INSERT INTO adres (ADISOYADI) VALUES ('YENİ')"));
    QCOMPARE(count(earlier, "SELECT KAYITNO FROM adres WHERE ADISOYADI = 'YENİ'"), 4);
}

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_schema.moc"
