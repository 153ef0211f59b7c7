#pragma once
// Case files for the benchmarks, as a real office has them: most names,
// addresses, telephone numbers, docket numbers and notes occur once; a few
// hundred courts, subjects, enforcement offices and districts repeat; dates
// spread over twenty years; second and third parties often empty. The
// generator is seeded, so a row count always gives the same rows.
//
// openCaseFiles(rows) opens (as connection "KORVEL") the database
// `ruvo_bench_<rows>` on the private server of the tests (RUVO_TEST_*
// variables), filling it first when it does not hold exactly these rows.
// The rows go in through the mariadb client's LOAD DATA, which takes
// 300,000 case files in well under a minute.
#include "cases/muvekkil.h"
#include "testdb.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace bench {

// Raise when the rows change: databases of an older generator are refilled.
constexpr int GeneratorVersion = 3;

class CaseFileGenerator {
public:
    explicit CaseFileGenerator(quint64 seed) : state_(seed)
    {
        static const char *const cities[] = {
            "İSTANBUL", "ANKARA", "İZMİR", "BURSA", "ANTALYA", "KOCAELİ", "ESKİŞEHİR", "KONYA", "ADANA",
            "GAZİANTEP", "MERSİN", "KAYSERİ", "SAMSUN", "TRABZON", "DİYARBAKIR", "MUĞLA", "AYDIN", "DENİZLİ",
            "SAKARYA", "TEKİRDAĞ", "MANİSA", "BALIKESİR", "HATAY", "MALATYA", "ÇANAKKALE", "ÇORUM", "IĞDIR",
            "ŞANLIURFA", "ELAZIĞ", "ZONGULDAK"};
        static const char *const courtKinds[] = {
            "ASLİYE HUKUK MAHKEMESİ", "ASLİYE TİCARET MAHKEMESİ", "İŞ MAHKEMESİ", "AİLE MAHKEMESİ",
            "SULH HUKUK MAHKEMESİ", "ASLİYE CEZA MAHKEMESİ", "AĞIR CEZA MAHKEMESİ", "İDARE MAHKEMESİ",
            "TÜKETİCİ MAHKEMESİ", "İCRA HUKUK MAHKEMESİ", "VERGİ MAHKEMESİ", "KADASTRO MAHKEMESİ"};
        static const char *const subjects[] = {
            "ALACAK", "TAZMİNAT", "BOŞANMA", "İŞE İADE", "KIDEM TAZMİNATI", "TAHLİYE", "İTİRAZIN İPTALİ",
            "MENFİ TESPİT", "ORTAKLIĞIN GİDERİLMESİ", "TAPU İPTALİ VE TESCİL", "KAMULAŞTIRMA BEDELİ", "NAFAKA",
            "VELAYET", "KİRA TESPİTİ", "DOLANDIRICILIK", "TRAFİK KAZASI", "MİRAS PAYLAŞIMI", "ECRİMİSİL",
            "MEN'İ MÜDAHALE", "İHALENİN FESHİ", "FAZLA MESAİ", "HİZMET TESPİTİ", "TAKSİRLE YARALAMA",
            "KAÇAK YAPI", "VERGİ ZIYAI"};
        static const char *const qualifiers[] = {
            "", " (MADDİ)", " (MANEVİ)", " VE FAİZİ", " (İHTİYATİ TEDBİR)", " (KISMİ)", " - İSTİNAF",
            " - TEMYİZ", " (BİRLEŞEN)", " (KARŞI DAVA)"};
        static const char *const firsts[] = {
            "AHMET", "MEHMET", "AYŞE", "FATMA", "MUSTAFA", "EMİNE", "ALİ", "HATİCE", "HÜSEYİN", "ZEYNEP",
            "İBRAHİM", "ELİF", "ÖMER", "ŞEYMA", "IŞIL", "ÇAĞLA", "GÖKHAN", "ÜMİT", "SELİN", "BURAK", "İREM",
            "OĞUZ", "DERYA", "KEMAL", "NURAY", "TUĞBA", "YUSUF", "MERVE", "CEM", "SİBEL", "HAKAN", "GÜLŞEN",
            "EMRE", "ÖZLEM", "MURAT", "PINAR", "SERKAN", "BÜŞRA", "VOLKAN", "ESRA", "TOLGA", "DİLEK", "ONUR",
            "HÜLYA", "ERKAN", "AYSEL", "UĞUR", "NESRİN", "BARIŞ", "CANAN", "SİNAN", "FİLİZ", "KORAY", "GÜL",
            "TANER", "ŞÜKRAN", "RECEP", "MELEK", "İLKER", "SEVGİ", "ERDAL", "NİLÜFER", "HALİL", "YASEMİN",
            "ORHAN", "BAHAR", "SEDAT", "EBRU", "TURGUT", "AYTEN", "RAMAZAN", "KÜBRA", "CENGİZ", "ÇİĞDEM"};
        static const char *const lasts[] = {
            "YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "YILDIRIM", "ÖZTÜRK", "AYDIN", "ÖZDEMİR",
            "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN", "KARA", "KOÇ", "KURT", "ÖZKAN", "ŞİMŞEK", "POLAT",
            "ÜNAL", "IŞIK", "GÜNEŞ", "ERDOĞAN", "AKSOY", "TÜRKMEN", "KAPLAN", "BULUT", "TEKİN", "ALTUN",
            "KESKİN", "AVCI", "SARI", "ÖZER", "ACAR", "BOZKURT", "DURMAZ", "KORKMAZ", "ÇAKIR", "GÜLER",
            "UYSAL", "ERDEM", "YAVUZ", "ŞEN", "AKTAŞ", "TAŞ", "AKIN", "ORHAN", "SOYLU", "BAŞARAN", "KARAOĞLU",
            "ÖZGÜR", "ÜSTÜN", "ERİŞ", "ILGAZ", "ÇİFTÇİ", "GÜNDOĞDU", "KÖSE", "ATEŞ", "YÜKSEL", "BAYRAM",
            "DEMİRCİ", "KARATAŞ", "SEVİNÇ", "TOPRAK", "ÇOBAN", "EREN", "KAHRAMAN", "OKUR", "PEKER", "SÖNMEZ",
            "TUNÇ", "UZUN", "YAMAN", "ZENGİN", "BİLGİN", "CANPOLAT", "DİKMEN", "EKİNCİ", "FIRAT", "GÖKÇE",
            "HASTÜRK", "İNCE", "KALKAN", "MUTLU", "OLGUN", "SAYGILI", "TAŞKIN", "VURAL", "YAZICI", "ÖZBEK"};
        static const char *const sectors[] = {
            "İNŞAAT", "GIDA", "TEKSTİL", "OTOMOTİV", "LOJİSTİK", "ENERJİ", "TURİZM", "MADENCİLİK", "KİMYA",
            "ELEKTRONİK", "MOBİLYA", "TARIM", "SAĞLIK", "YAZILIM", "DENİZCİLİK", "PLASTİK", "AMBALAJ", "METAL"};
        static const char *const forms[] = {"SAN. VE TİC. A.Ş.", "LTD. ŞTİ.", "A.Ş.", "TİC. LTD. ŞTİ."};
        static const char *const streets[] = {
            "ATATÜRK CAD.", "CUMHURİYET MAH. GÜL SK.", "İNÖNÜ BULVARI", "FEVZİ ÇAKMAK CAD.", "BAĞDAT CAD.",
            "ŞEHİT ÖMER HALİSDEMİR SK.", "MİMAR SİNAN MAH. ÇINAR SK.", "İSTİKLAL CAD.", "GAZİ MUSTAFA KEMAL BLV.",
            "ZÜBEYDE HANIM CAD.", "KAZIM KARABEKİR CAD.", "YENİ MAH. LALE SK.", "BARBAROS BULVARI",
            "HÜRRİYET CAD.", "MENEKŞE SK.", "ÇAMLIK MAH. ÖĞRETMENLER CAD.", "ESKİ BAĞDAT CAD.", "KARANFİL SK."};
        static const char *const districts[] = {
            "KADIKÖY", "ÇANKAYA", "KARŞIYAKA", "NİLÜFER", "MURATPAŞA", "İZMİT", "ODUNPAZARI", "BEŞİKTAŞ",
            "ÜSKÜDAR", "KEÇİÖREN", "BORNOVA", "ŞİŞLİ", "BAĞCILAR", "ETİMESGUT", "SELÇUKLU", "SEYHAN",
            "ŞAHİNBEY", "MEZİTLİ", "MELİKGAZİ", "ATAKUM", "ORTAHİSAR", "BODRUM", "EFELER", "PAMUKKALE"};
        static const char *const notes[] = {
            "Bilirkişi raporu bekleniyor", "Tanık listesi verilecek", "Müvekkil bilgilendirildi",
            "Keşif masrafı yatırılacak", "Islah dilekçesi hazırlanacak", "İstinaf incelemesinde",
            "Uzlaşma görüşmesi yapılacak", "Ara karar gereği yerine getirildi", "Dosya Yargıtay'da",
            "Haciz talebi iletildi", "Müzekkere cevabı bekleniyor", "Duruşma ertelendi"};
        for (const char *s : subjects)
            for (const char *q : qualifiers)
                subjects_ << QString::fromUtf8(s) + QString::fromUtf8(q);
        for (int i = 0; i < 320; ++i)
            courts_ << QStringLiteral("%1 %2. %3").arg(QString::fromUtf8(cities[next(30)])).arg(1 + next(40))
                           .arg(QString::fromUtf8(courtKinds[next(12)]));
        for (int i = 0; i < 150; ++i)
            offices_ << QStringLiteral("%1 %2. İCRA DAİRESİ").arg(QString::fromUtf8(cities[next(30)])).arg(1 + next(35));
        for (const char *d : districts)
            for (int i = 0; i < 12; ++i)
                semts_ << QString::fromUtf8(d) + " / " + QString::fromUtf8(cities[next(30)]);
        for (int i = 0; i < 30; ++i)
            lawyers_ << "AV. " + QString::fromUtf8(firsts[next(74)]) + " " + QString::fromUtf8(lasts[next(92)]);
        for (const char *f : firsts) firsts_ << QString::fromUtf8(f);
        for (const char *l : lasts) lasts_ << QString::fromUtf8(l);
        for (const char *s : sectors) sectors_ << QString::fromUtf8(s);
        for (const char *f : forms) forms_ << QString::fromUtf8(f);
        for (const char *s : streets) streets_ << QString::fromUtf8(s);
        for (const char *n : notes) notes_ << QString::fromUtf8(n);
    }

    // One case file in the order of the table's columns; a null QVariant is NULL.
    QVariantList row(int i)
    {
        QVariantList r;
        const int year = 2006 + next(20);
        const QString number = QStringLiteral("%1/%2").arg(year).arg(i + 1);
        r << number << pick(courts_) << pick(subjects_) << pick(lawyers_)
          << QStringLiteral("A-%1").arg(1 + next(999999))
          << QStringList{"HUKUK", "CEZA", "İCRA", "İDARE", "İŞ", "AİLE", "TİCARET", "DANIŞMANLIK"}[next(8)];
        const bool contract = chance(60);
        r << (contract ? "Var" : "Yok") << maybe(contract, day(year)) << maybe(contract, QStringLiteral("S-%1").arg(next(900000)));
        const bool receipt = chance(45);
        r << (receipt ? "Var" : "Yok") << maybe(receipt, QString::number(1000000 + next(8999999)))
          << maybe(receipt, day(year));
        const bool enforcement = chance(25);
        r << maybe(enforcement, pick(offices_))
          << maybe(enforcement, QStringLiteral("%1/%2 E.").arg(year).arg(1 + next(60000)))
          << maybe(enforcement && chance(60), pick(notes_) + QStringLiteral(" (%1)").arg(day(year).toString("dd.MM.yyyy")));
        r << QStringList{"Davacı", "Davalı", "Sanık", "Müdahil", "Alacaklı", "Borçlu"}[next(6)];
        for (int p = 0; p < 9; ++p) {   // MUVEKIL1..3, KARSI1..3, VEKIL1..3
            const int k = p % 3;
            const bool has = chance(k == 0 ? (p >= 6 ? 70 : 100) : k == 1 ? 35 : 12);
            r << maybe(has, p >= 6 ? "AV. " + person(false) : person(true)) << maybe(has && chance(90), address())
              << maybe(has && chance(95), pick(semts_)) << maybe(has && chance(85), phone());
        }
        r << maybe(chance(55), pick(notes_) + QStringLiteral(", %1 tarihli dilekçe %2 sayfa").arg(day(year).toString("dd.MM.yyyy")).arg(1 + next(40)))
          << QStringLiteral("%1/%2").arg(year).arg(1 + next(3000))
          << maybe(chance(40), QStringLiteral("%1/%2").arg(year + 1).arg(1 + next(3000)))
          << maybe(chance(40), day(year + 1)) << maybe(chance(30), day(2024 + next(2)))
          << day(year) << maybe(chance(70), day(2024 + next(2))) << maybe(chance(70), hour());
        for (int k = 0; k < 6; ++k)
            r << maybe(chance(k < 2 ? 50 : 15), QStringLiteral("%1-%2").arg(k % 2 ? "AÜS" : "SMM").arg(next(900000)));
        r << maybe(chance(30), QStringLiteral("_%1_dilekce.pdf/_%1_vekaletname.pdf").arg(QString(number).replace('/', '-')))
          << maybe(chance(15), day(2024 + next(2))) << maybe(chance(15), hour());
        return r;
    }

private:
    quint64 next64()   // splitmix64
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int next(int n) { return int(next64() % quint64(n)); }
    bool chance(int percent) { return next(100) < percent; }
    const QString &pick(const QStringList &l) { return l[next(int(l.size()))]; }
    static QVariant maybe(bool has, const QVariant &v) { return has ? v : QVariant(); }
    QDate day(int year) { return QDate(year, 1, 1).addDays(next(365)); }
    QTime hour() { return QTime(9 + next(8), next(4) * 15); }
    QString person(bool companies)
    {
        if (companies && chance(20))
            return pick(lasts_) + " " + pick(sectors_) + " " + pick(forms_);
        QString name = pick(firsts_);
        if (chance(45))
            name += " " + pick(firsts_);
        return name + " " + pick(lasts_);
    }
    QString address()
    {
        return QStringLiteral("%1 NO:%2 D:%3").arg(pick(streets_)).arg(1 + next(250)).arg(1 + next(40));
    }
    QString phone()
    {
        return QStringLiteral("0%1 %2 %3 %4").arg(next(2) ? 500 + next(60) : 212 + next(300))
            .arg(100 + next(900)).arg(10 + next(90)).arg(10 + next(90));
    }

    quint64 state_;
    QStringList courts_, subjects_, offices_, semts_, lawyers_, firsts_, lasts_, sectors_, forms_, streets_, notes_;
};

inline void fail(const QString &what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// A value as LOAD DATA reads it (tab-separated, "\N" for NULL).
inline void appendField(QByteArray &line, const QVariant &v)
{
    if (v.isNull()) {
        line += "\\N";
        return;
    }
    QByteArray s;
    switch (v.userType()) {
    case QMetaType::QDate: s = v.toDate().toString(Qt::ISODate).toLatin1(); break;
    case QMetaType::QTime: s = v.toTime().toString("hh:mm:ss").toLatin1(); break;
    default: s = v.toString().toUtf8();
    }
    s.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n");
    line += s;
}

inline QSqlDatabase connectTo(const QString &database)
{
    QSqlDatabase db = QSqlDatabase::contains("KORVEL") ? QSqlDatabase::database("KORVEL", false)
                                                       : QSqlDatabase::addDatabase("QMYSQL", "KORVEL");
    db.close();
    db.setHostName(TestDb::host());
    db.setPort(TestDb::port());
    db.setUserName(TestDb::user());
    db.setPassword(TestDb::password());
    db.setDatabaseName(database);
    if (!db.open())
        fail(db.lastError().text());
    return db;
}

inline QStringList cliArguments(const QString &database)
{
    return {"--no-defaults", "-h", TestDb::host(), "-P", QString::number(TestDb::port()), "-u", TestDb::user(),
            "-p" + TestDb::password(), "--default-character-set=utf8mb4", database};
}

// A figure of this process from /proc/self/status ("VmRSS:", "VmHWM:") in
// bytes; -1 where there is none.
inline qint64 procStatus(const char *key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

inline QSqlDatabase openCaseFiles(int rows)
{
    if (!TestDb::available()) {
        std::fprintf(stderr, "set RUVO_TEST_HOST/PORT/USER/PASSWORD (see scripts/test.sh)\n");
        std::exit(2);
    }
    const QString name = QStringLiteral("ruvo_bench_%1").arg(rows);
    QSqlDatabase db = connectTo(QString());
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("select rowcount, version from `%1`.bench_info").arg(name)) && q.next()
            && q.value(0).toInt() == rows && q.value(1).toInt() == GeneratorVersion)
            return connectTo(name);
        if (!q.exec("drop database if exists `" + name + "`")
            || !q.exec("create database `" + name + "` character set utf8mb4 collate utf8mb4_turkish_ci"))
            fail(q.lastError().text());
    }
    const QString err = TestDb::runFile(name, "db/schema.sql");
    if (!err.isEmpty())
        fail(err);
    QElapsedTimer t;
    t.start();
    QTemporaryDir dir;
    const QString tsv = dir.filePath("muvekkil.tsv");
    {
        QFile f(tsv);
        if (!f.open(QIODevice::WriteOnly))
            fail("cannot write " + tsv);
        CaseFileGenerator gen(20240611);
        QByteArray line;
        for (int i = 0; i < rows; ++i) {
            line.clear();
            const QVariantList r = gen.row(i);
            for (int c = 0; c < r.size(); ++c) {
                if (c)
                    line += '\t';
                appendField(line, r[c]);
            }
            line += '\n';
            f.write(line);
        }
    }
    // The generator writes the columns in the table's own order.
    QStringList columns;
    const QSqlRecord rec = connectTo(name).record("muvekkil");
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    if (columns.size() != 69)
        fail("unexpected muvekkil columns: " + columns.join(", "));
    QProcess p;
    p.start("mariadb", QStringList{"--no-defaults", "--local-infile=1"} + cliArguments(name).mid(1)
                           + QStringList{"-e", QStringLiteral("load data local infile '%1' into table muvekkil "
                                                             "character set utf8mb4 (%2); "
                                                             "create table bench_info (rowcount int, version int); "
                                                             "insert into bench_info values (%3, %4); "
                                                             "analyze table muvekkil;")
                                                  .arg(tsv, columns.join(", ")).arg(rows).arg(GeneratorVersion)});
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        fail("mariadb: " + QString::fromLocal8Bit(p.readAllStandardError()));
    std::printf("generated %d case files in %.1f s\n", rows, t.nsecsElapsed() / 1e9);
    return connectTo(name);
}

} // namespace bench
