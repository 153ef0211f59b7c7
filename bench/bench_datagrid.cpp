// Grid benchmark: 100,000 case files of 69 columns, read bare and into the
// grid, then sorted, filtered, grouped and searched. Prints figures; needs
// the private database of the tests (RUVO_TEST_* variables).
//
//   bench_datagrid [rows] [--show SECONDS]
#include "data/grid/datagrid.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <malloc.h>

using namespace ruvo;

namespace {

qint64 procStatus(const char *key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

double mb(qint64 bytes) { return bytes / 1048576.0; }

// Bytes the program holds on the C heap right now (freed memory excluded).
qint64 heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

void report(const char *what, qint64 ms, const QString &extra = QString())
{
    std::printf("%-44s %8lld ms  %s\n", what, ms, qPrintable(extra));
    std::fflush(stdout);
}

const QStringList Names{"AHMET", "MEHMET", "AYŞE", "FATMA", "MUSTAFA", "EMİNE", "ALİ", "HATİCE", "HÜSEYİN",
                        "ZEYNEP", "İBRAHİM", "ELİF", "ÖMER", "ŞEYMA", "IŞIL", "ÇAĞLA", "GÖKHAN", "ÜMİT",
                        "SELİN", "BURAK", "İREM", "OĞUZ", "DERYA", "KEMAL", "NURAY", "TUĞBA", "YUSUF"};
const QStringList Surnames{"YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "YILDIRIM", "ÖZTÜRK", "AYDIN",
                           "ÖZDEMİR", "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN", "KARA", "KOÇ", "KURT",
                           "ÖZKAN", "ŞİMŞEK", "POLAT", "ÜNAL", "IŞIK", "GÜNEŞ", "ERDOĞAN", "AKSOY", "TÜRKMEN"};
const QStringList Companies{"İNŞAAT SAN. VE TİC. A.Ş.", "GIDA LTD. ŞTİ.", "TEKSTİL A.Ş.", "OTOMOTİV LTD. ŞTİ.",
                            "LOJİSTİK A.Ş.", "ENERJİ A.Ş."};
const QStringList Cities{"İSTANBUL", "ANKARA", "İZMİR", "BURSA", "ANTALYA", "KOCAELİ", "ESKİŞEHİR", "ÇANKIRI", "IĞDIR", "MUĞLA"};
const QStringList Districts{"KADIKÖY", "ÇANKAYA", "KARŞIYAKA", "NİLÜFER", "MURATPAŞA", "İZMİT", "ODUNPAZARI",
                            "BEŞİKTAŞ", "ÜSKÜDAR", "KEÇİÖREN", "BORNOVA", "ŞİŞLİ", "BAĞCILAR", "ETİMESGUT"};
const QStringList Courts{"ASLİYE HUKUK MAHKEMESİ", "ASLİYE TİCARET MAHKEMESİ", "İŞ MAHKEMESİ", "AİLE MAHKEMESİ",
                         "SULH HUKUK MAHKEMESİ", "ASLİYE CEZA MAHKEMESİ", "AĞIR CEZA MAHKEMESİ", "İDARE MAHKEMESİ",
                         "TÜKETİCİ MAHKEMESİ", "İCRA HUKUK MAHKEMESİ"};
const QStringList Subjects{"ALACAK", "TAZMİNAT", "BOŞANMA", "İŞE İADE", "KIDEM TAZMİNATI", "TAHLİYE",
                           "İTİRAZIN İPTALİ", "MENFİ TESPİT", "ORTAKLIĞIN GİDERİLMESİ", "TAPU İPTALİ VE TESCİL",
                           "KAMULAŞTIRMA BEDELİ", "NAFAKA", "VELAYET", "KİRA TESPİTİ", "DOLANDIRICILIK"};
const QStringList Lawyers{"AV. SELİM KARAOĞLU", "AV. DİLEK ÖZGÜR", "AV. ÇAĞRI BAŞARAN", "AV. İLKNUR ŞEN",
                          "AV. OĞUZHAN ILGAZ", "AV. MERVE ÜSTÜN", "AV. TOLGA ERİŞ", "AV. GÜLŞEN AKIN"};
const QStringList Types{"HUKUK", "CEZA", "İCRA", "İDARE", "İŞ", "AİLE", "TİCARET", "DANIŞMANLIK"};
const QStringList Standing{"Davacı", "Davalı", "Sanık", "Müdahil", "Alacaklı", "Borçlu"};
const QStringList Streets{"ATATÜRK CAD.", "CUMHURİYET MAH. GÜL SK.", "İNÖNÜ BULVARI", "FEVZİ ÇAKMAK CAD.",
                          "ŞEHİT ÖMER HALİSDEMİR SK.", "MİMAR SİNAN MAH. ÇINAR SK.", "BAĞDAT CAD.", "İSTİKLAL CAD."};

QRandomGenerator rng(20240611);

QString pick(const QStringList &l) { return l[rng.bounded(l.size())]; }
bool chance(int percent) { return rng.bounded(100) < percent; }
QVariant maybe(int percent, const QVariant &v) { return chance(percent) ? v : QVariant(); }
QString person()
{
    return chance(20) ? pick(Surnames) + " " + pick(Companies) : pick(Names) + " " + pick(Surnames);
}
QString address()
{
    return QString("%1 NO:%2 D:%3").arg(pick(Streets)).arg(rng.bounded(1, 180)).arg(rng.bounded(1, 30));
}
QString phone() { return QString("0%1 %2 %3 %4").arg(rng.bounded(212, 553)).arg(rng.bounded(100, 999)).arg(rng.bounded(10, 99)).arg(rng.bounded(10, 99)); }
QDate day(int fromYear, int toYear) { return QDate(fromYear, 1, 1).addDays(rng.bounded((toYear - fromYear + 1) * 365)); }
QTime hour() { return QTime(rng.bounded(9, 17), rng.bounded(4) * 15); }

// One case file in the table's column order.
QVariantList caseFile(int i)
{
    QVariantList r;
    const int year = 2010 + i % 15;
    r << QString("%1/%2").arg(year).arg(i + 1)                                            // BURONO
      << QString("%1 %2. %3").arg(pick(Cities)).arg(rng.bounded(1, 40)).arg(pick(Courts)) // MAHKEME
      << pick(Subjects) << pick(Lawyers) << QString("A-%1").arg(rng.bounded(1, 9000))       // KONUSU AVUKAT BUROARSIVNO
      << pick(Types);                                                                       // DOSYA
    const bool contract = chance(60);
    r << (contract ? "Var" : "Yok") << maybe(contract ? 100 : 0, day(year, year + 1))
      << maybe(contract ? 100 : 0, QString("S-%1").arg(rng.bounded(1, 5000)));             // SOZ*
    const bool receipt = chance(45);
    r << (receipt ? "Var" : "Yok") << maybe(receipt ? 100 : 0, QString::number(rng.bounded(1000, 99999)))
      << maybe(receipt ? 100 : 0, day(year, year + 2));                                    // MAK*
    const bool enforcement = chance(25);
    r << maybe(enforcement ? 100 : 0, QString("%1 %2. İCRA DAİRESİ").arg(pick(Cities)).arg(rng.bounded(1, 30)))
      << maybe(enforcement ? 100 : 0, QString("%1/%2 E.").arg(year).arg(rng.bounded(1, 40000)))
      << maybe(enforcement ? 60 : 0, QString("HACİZ İHBARNAMESİ GÖNDERİLDİ"));
    r << pick(Standing);
    for (int p = 0; p < 9; ++p) {   // MUVEKIL1..3, KARSI1..3, VEKIL1..3
        const int k = p % 3;
        const int fill = k == 0 ? 100 : k == 1 ? 35 : 12;
        const bool has = chance(p >= 6 && k == 0 ? 70 : fill);
        const QString name = p >= 6 ? "AV. " + pick(Names) + " " + pick(Surnames) : person();
        r << maybe(has ? 100 : 0, name) << maybe(has ? 90 : 0, address())
          << maybe(has ? 95 : 0, pick(Districts) + "/" + pick(Cities)) << maybe(has ? 80 : 0, phone());
    }
    r << maybe(50, chance(30) ? QString("Bilirkişi raporu bekleniyor.\nMüvekkil bilgilendirildi.")
                              : QString("Tanık listesi verilecek"))                          // ACIKLAMA
      << QString("%1/%2").arg(year).arg(rng.bounded(1, 2000))                                // ESASNO
      << maybe(40, QString("%1/%2").arg(year + 1).arg(rng.bounded(1, 2000)))                 // KARARNO
      << maybe(40, day(year + 1, year + 2)) << maybe(30, day(2024, 2025))                    // KARARTARIHI ARAKARARTARIHI
      << day(year, year) << maybe(70, day(2024, 2025)) << maybe(70, hour());                 // DAVATARIHI DURUSMA*
    for (int k = 0; k < 6; ++k)
        r << maybe(k < 2 ? 50 : 15, QString("%1-%2").arg(k % 2 ? "AÜS" : "SMM").arg(rng.bounded(100, 9999)));
    r << maybe(30, QString("_%1-%2_dilekce.pdf/_%1-%2_vekaletname.pdf").arg(year).arg(i + 1))  // DOSYALAR
      << maybe(15, day(2024, 2025)) << maybe(15, hour());                                  // KESIF*
    return r;
}

bool fill(QSqlDatabase &db, int rows)
{
    QSqlQuery q(db);
    const QStringList fields = [&] {
        QStringList f;
        const QSqlRecord rec = db.record("muvekkil");
        for (int i = 0; i < rec.count(); ++i)
            f << rec.fieldName(i);
        return f;
    }();
    const int batch = 500;
    QString row = "(" + QString("?,").repeated(fields.size()).chopped(1) + ")";
    QString sql = "INSERT INTO muvekkil (" + fields.join(',') + ") VALUES " + (row + ",").repeated(batch).chopped(1);
    if (!q.prepare(sql)) {
        std::fprintf(stderr, "prepare: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    for (int done = 0; done < rows;) {
        const int n = qMin(batch, rows - done);
        if (n < batch) {
            sql = "INSERT INTO muvekkil (" + fields.join(',') + ") VALUES " + (row + ",").repeated(n).chopped(1);
            q.prepare(sql);
        }
        for (int i = 0; i < n; ++i)
            for (const QVariant &v : caseFile(done + i))
                q.addBindValue(v);
        if (!q.exec()) {
            std::fprintf(stderr, "insert: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
        done += n;
    }
    return true;
}

void typeInto(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int rows = 100000;
    int showSeconds = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--show" && i + 1 < args.size())
            showSeconds = args[++i].toInt();
        else if (args[i].toInt() > 0)
            rows = args[i].toInt();
    }
    if (!TestDb::available()) {
        std::fprintf(stderr, "set RUVO_TEST_HOST/PORT/USER/PASSWORD (see scripts/test.sh)\n");
        return 2;
    }
    const qint64 baseline = procStatus("VmRSS:");

    // The bench database: created once, refilled only when the row count differs.
    const QString name = "b_grid";
    QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "bench");
    db.setHostName(TestDb::host());
    db.setPort(TestDb::port());
    db.setUserName(TestDb::user());
    db.setPassword(TestDb::password());
    if (!db.open()) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    int have = -1;
    {
        QSqlQuery q(db);
        if (q.exec("SELECT COUNT(*) FROM b_grid.muvekkil") && q.next())
            have = q.value(0).toInt();
        if (have != rows) {
            q.exec("DROP DATABASE IF EXISTS b_grid");
            q.exec("CREATE DATABASE b_grid CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci");
        }
    }
    db.close();
    db.setDatabaseName(name);
    db.open();
    if (have != rows) {
        const QString err = TestDb::runFile(name, "db/schema.sql");
        if (!err.isEmpty()) {
            std::fprintf(stderr, "schema: %s\n", qPrintable(err));
            return 1;
        }
        QElapsedTimer t;
        t.start();
        if (!fill(db, rows))
            return 1;
        report("insert (bound, 500 rows a statement)", t.elapsed(), QString("%1 rows").arg(rows));
    } else {
        std::printf("reusing %d rows already in b_grid.muvekkil\n", rows);
    }

    // 1. Bare fetch: forward-only, every value read.
    QElapsedTimer t;
    t.start();
    qint64 cells = 0;
    {
        QSqlQuery bare(db);
        bare.setForwardOnly(true);
        bare.exec("SELECT * FROM muvekkil");
        const int n = bare.record().count();
        while (bare.next())
            for (int i = 0; i < n; ++i)
                cells += bare.value(i).isNull() ? 0 : 1;
    }
    const qint64 bareMs = t.elapsed();
    report("bare QSqlQuery fetch, every value", bareMs, QString("%1 non-NULL cells").arg(cells));
    const qint64 afterBare = procStatus("VmHWM:");
    const qint64 heapBefore = heapInUse();

    // 2. Into the grid.
    DataGrid grid;
    QVector<GridColumn> columns;
    {
        const QSqlRecord rec = db.record("muvekkil");
        for (int i = 0; i < rec.count(); ++i)
            columns.push_back(GridColumn{rec.fieldName(i), rec.fieldName(i)});
    }
    grid.setColumns(columns);
    grid.setSort("MUVEKIL1");
    t.restart();
    {
        QSqlQuery load(db);
        load.setForwardOnly(true);
        load.exec("SELECT * FROM muvekkil");
        grid.load(load);
    }
    const qint64 loadMs = t.elapsed();
    const qint64 gridHeap = heapInUse() - heapBefore;
    report("load into the grid (sorted by MUVEKIL1)", loadMs,
           QString("%1 rows, %2x the bare fetch").arg(grid.rowCount()).arg(double(loadMs) / qMax<qint64>(1, bareMs), 0, 'f', 2));

    // 3. Sorting, filtering, grouping, searching.
    t.restart();
    grid.setSort("AVUKAT");
    report("sort by AVUKAT (first time, collation keys)", t.elapsed());
    t.restart();
    grid.setSort("KARSI1", Qt::DescendingOrder);
    report("sort by KARSI1 descending", t.elapsed());
    t.restart();
    grid.setSort("DURUSMATARIHI");
    report("sort by DURUSMATARIHI (dates)", t.elapsed());
    t.restart();
    grid.setSort("MUVEKIL1", Qt::DescendingOrder);
    report("sort by MUVEKIL1 again (keys kept)", t.elapsed());
    t.restart();
    const QStringList choices = grid.filterChoices("MAHKEME");
    report("filter button values of MAHKEME", t.elapsed(), QString("%1 values").arg(choices.size()));
    t.restart();
    grid.setColumnFilter("AVUKAT", {"AV. İLKNUR ŞEN", "AV. OĞUZHAN ILGAZ"});
    report("column filter AVUKAT (2 values)", t.elapsed(), QString("%1 rows left").arg(grid.rowsInViewOrder().size()));
    t.restart();
    grid.setColumnFilter("MUVEKIL2", {QVariant()});
    report("column filter MUVEKIL2 = (Boş)", t.elapsed(), QString("%1 rows left").arg(grid.rowsInViewOrder().size()));
    t.restart();
    grid.clearFilters();
    report("clear filters", t.elapsed(), QString("%1 rows").arg(grid.rowsInViewOrder().size()));
    t.restart();
    grid.setGroupField("MAHKEME");
    report("group by MAHKEME", t.elapsed(), QString("%1 groups").arg(grid.view()->model()->rowCount()));
    t.restart();
    grid.setGroupField(QString());
    report("ungroup", t.elapsed());

    grid.setSort("MUVEKIL1");
    grid.setCurrentRow(grid.rowsInViewOrder().first());
    grid.setCurrentField("KARSI1");
    t.restart();
    typeInto(grid.view(), "ş");
    report("incremental search \"ş\" in KARSI1", t.elapsed(), grid.displayText(grid.currentRow(), "KARSI1"));
    t.restart();
    typeInto(grid.view(), "im");
    report("  then \"im\"", t.elapsed(), grid.displayText(grid.currentRow(), "KARSI1"));
    t.restart();
    typeInto(grid.view(), "x");
    report("  then \"x\" (no match: all rows looked at)", t.elapsed(), "search text \"" + grid.searchText() + "\"");

    // 4. Memory.
    const qint64 raw = grid.rawDataSize();
    const qint64 peak = procStatus("VmHWM:");
    const qint64 rss = procStatus("VmRSS:");
    std::printf("raw data (values as the server sends them)  %8.1f MB\n", mb(raw));
    std::printf("process RSS before any data                 %8.1f MB\n", mb(baseline));
    std::printf("peak RSS (VmHWM) after the bare fetch       %8.1f MB\n", mb(afterBare));
    std::printf("peak RSS (VmHWM) at the end                 %8.1f MB  = %.2fx raw (%.2fx raw above the start)\n",
                mb(peak), double(peak) / raw, double(peak - baseline) / raw);
    std::printf("RSS now, grid holding the rows              %8.1f MB  (%.2fx raw above the start)\n",
                mb(rss), double(rss - baseline) / raw);
    std::printf("heap held by the loaded grid                %8.1f MB  = %.2fx raw\n", mb(gridHeap), double(gridHeap) / raw);
    std::fflush(stdout);

    if (showSeconds > 0) {
        grid.setGroupField("DOSYA");
        grid.setColumnFilter("AVUKAT", {"AV. İLKNUR ŞEN", "AV. OĞUZHAN ILGAZ", "AV. ÇAĞRI BAŞARAN"});
        grid.setRowsFitText(true);
        for (const char *f : {"MAHKEME", "AVUKAT", "MUVEKIL1", "KARSI1", "ACIKLAMA"})
            grid.setColumnWidth(f, 190);
        grid.moveColumn("ACIKLAMA", 2);
        grid.moveColumn("MUVEKIL1", 2);
        grid.view()->collapse(grid.view()->model()->index(1, 0));
        grid.resize(1280, 800);
        grid.move(0, 0);
        grid.show();
        grid.view()->setFocus();
        QTimer::singleShot(showSeconds * 1000, &app, &QApplication::quit);
        return app.exec();
    }
    return 0;
}
