// Writes a case-file list of 65,000 rows x 69 columns to an .xls file and
// prints the time taken, the file size and the peak memory of the process.
//
//     bench_xlswriter [output.xls] [rows]
//
// Without an output name the file goes to a temporary folder and is removed.
// The writer alone, without a reference of its own: bench_listexport times
// the whole export beside LibreOffice converting the same rows.
#include "benchwait.h"
#include "data/xls/xlswriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>

#include <cstdio>
#include <cstdlib>

using ruvo::XlsColumn;
using ruvo::XlsWriter;

namespace {

long vmHwmKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Small deterministic generator, so every run writes the same file.
class Random {
public:
    quint32 next() { state_ = state_ * 6364136223846793005ull + 1442695040888963407ull; return quint32(state_ >> 33); }
    int below(int n) { return int(next() % quint32(n)); }
    template <class T, int N> const T &pick(const T (&list)[N]) { return list[below(N)]; }

private:
    quint64 state_ = 20240315;
};

const QString FirstNames[] = {"AHMET", "MEHMET", "AYŞE", "FATMA", "MUSTAFA", "ZEYNEP", "HÜSEYİN", "EMİNE",
                              "İBRAHİM", "HATİCE", "ÖMER", "ŞÜKRÜ", "GÜLŞEN", "ÇAĞLA", "IŞIL", "OĞUZ"};
const QString LastNames[] = {"YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "ÖZTÜRK", "AYDIN",
                             "ÖZDEMİR", "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN", "KOÇ", "KURT"};
const QString Courts[] = {"İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ", "ANKARA 12. İŞ MAHKEMESİ",
                          "İZMİR 5. ASLİYE TİCARET MAHKEMESİ", "BAKIRKÖY 2. AİLE MAHKEMESİ",
                          "KADIKÖY 7. SULH HUKUK MAHKEMESİ", "BURSA 1. İDARE MAHKEMESİ"};
const QString Subjects[] = {"ALACAK", "İŞÇİLİK ALACAĞI", "BOŞANMA", "TAZMİNAT", "ORTAKLIĞIN GİDERİLMESİ",
                            "TAHLİYE", "İTİRAZIN İPTALİ", "MENFİ TESPİT", "KAMULAŞTIRMA", "MİRAS"};
const QString FileTypes[] = {"HUKUK", "CEZA", "İCRA", "İDARE", "İŞ", "TİCARET"};
const QString Standings[] = {"Davacı", "Davalı", "Sanık", "Müdahil", "Alacaklı", "Borçlu"};
const QString Streets[] = {"ATATÜRK CAD.", "CUMHURİYET MAH. GÜL SK.", "İSTİKLAL CAD.", "BAĞDAT CAD.",
                           "ÇARŞI SK.", "MEŞRUTİYET CAD.", "GAZİ OSMAN PAŞA BLV.", "İNÖNÜ CAD."};
const QString Districts[] = {"KADIKÖY/İSTANBUL", "ÇANKAYA/ANKARA", "KARŞIYAKA/İZMİR", "NİLÜFER/BURSA",
                             "ŞİŞLİ/İSTANBUL", "ÜSKÜDAR/İSTANBUL", "KEÇİÖREN/ANKARA", "BORNOVA/İZMİR"};
const QString Notes[] = {"Duruşma ertelendi, bilirkişi raporu bekleniyor.",
                         "Tanık listesi verilecek; müvekkil bilgilendirildi.",
                         "Karar tebliğ edildi, istinaf süresi takipte.",
                         "Keşif için harç yatırılacak.", QString()};

QString person(Random &r) { return r.pick(FirstNames) + QLatin1Char(' ') + r.pick(LastNames); }
QString address(Random &r) { return r.pick(Streets) + QStringLiteral(" NO:%1 D:%2").arg(1 + r.below(200)).arg(1 + r.below(30)); }
QString phone(Random &r) { return QStringLiteral("0%1 %2 %3 %4").arg(212 + r.below(300)).arg(100 + r.below(900)).arg(10 + r.below(90)).arg(10 + r.below(90)); }
QVariant date(Random &r) { return r.below(5) ? QVariant(QDate(2015, 1, 1).addDays(r.below(3650))) : QVariant(); }
QVariant time(Random &r) { return r.below(3) ? QVariant(QTime(9 + r.below(8), r.below(4) * 15)) : QVariant(); }

// One case file in the order of the muvekkil table (69 columns).
QVariantList caseRow(Random &r, int row)
{
    QVariantList v;
    v.reserve(69);
    const QString no = QStringLiteral("%1/%2").arg(2015 + row % 10).arg(row);
    v << no << r.pick(Courts) << r.pick(Subjects) << person(r) << QStringLiteral("A-%1").arg(row)
      << r.pick(FileTypes) << (r.below(2) ? "Var" : "Yok") << date(r) << QStringLiteral("S-%1").arg(r.below(9999))
      << (r.below(2) ? "Var" : "Yok") << QString::number(r.below(99999)) << date(r)
      << QStringLiteral("%1. İCRA DAİRESİ").arg(1 + r.below(40)) << QStringLiteral("%1/%2").arg(2015 + r.below(10)).arg(r.below(20000))
      << r.pick(Notes) << r.pick(Standings);
    for (int party = 0; party < 9; ++party) { // three clients, three opponents, three counsel
        if (party % 3 == 0 || r.below(3) == 0)
            v << person(r) << address(r) << r.pick(Districts) << phone(r);
        else
            v << QVariant() << QVariant() << QVariant() << QVariant();
    }
    v << r.pick(Notes) << QStringLiteral("%1/%2 E.").arg(2015 + r.below(10)).arg(r.below(3000))
      << QStringLiteral("%1/%2 K.").arg(2015 + r.below(10)).arg(r.below(3000))
      << date(r) << date(r) << date(r) << date(r) << time(r);
    for (int i = 0; i < 6; ++i)
        v << (r.below(4) ? QVariant() : QVariant(QString::number(r.below(100000))));
    v << (r.below(3) ? QVariant() : QVariant(QStringLiteral("_%1_dilekce.pdf/_%1_vekaletname.pdf/_%1_bilirkisi_raporu.pdf").arg(no)))
      << date(r) << time(r);
    return v;
}

QVector<XlsColumn> columns()
{
    QVector<XlsColumn> c = {{"Buro No'su", 10}, {"Mahkeme", 30}, {"Konusu", 20}, {"Avukat", 18},
                            {"Buro Arşiv No", 10}, {"Dosya Türü", 10}, {"Sözleşme", 8}, {"Sözleşme Tarihi", 11},
                            {"Sözleşme No", 10}, {"Makbuz", 8}, {"Makbuzno", 8}, {"Makbuz Tarihi", 11},
                            {"İcra Dairesi", 18}, {"Dosya No", 10}, {"İcra Açıklama", 30}, {"Muvekil Durumu", 10}};
    const QString groups[] = {"", "Karşı ", "Vekil "};
    for (const QString &g : groups) {
        for (int n = 1; n <= 3; ++n) {
            c << XlsColumn{g + QStringLiteral("Adı Soyadı (%1)").arg(n), 20} << XlsColumn{g + QStringLiteral("Adres (%1)").arg(n), 30}
              << XlsColumn{g + QStringLiteral("Semt/Şehir (%1)").arg(n), 16} << XlsColumn{g + QStringLiteral("Telefon (%1)").arg(n), 14};
        }
    }
    c << XlsColumn{"Not ( Açıklama )", 30} << XlsColumn{"Esas No", 10} << XlsColumn{"Karar No", 10}
      << XlsColumn{"Karar Tarihi", 11} << XlsColumn{"Ara Karar Tarihi", 11} << XlsColumn{"Dava Tarihi", 11}
      << XlsColumn{"Duruşma Tarihi", 11} << XlsColumn{"Duruşma Saati", 8};
    for (const char *h : {"SMM (1)", "AÜS(1)", "SMM (2)", "AÜS (2)", "SMM (3)", "AÜS (3)"})
        c << XlsColumn{QString::fromUtf8(h), 10};
    c << XlsColumn{"Evraklar", 40} << XlsColumn{"Keşif Tarihi", 11} << XlsColumn{"Keşif Saati", 8};
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::printLoad("before");
    std::atexit([] { bench::printLoad("after"); });
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    QTemporaryDir tmp;
    const QString path = args.size() > 1 ? args.at(1) : tmp.filePath(QStringLiteral("dosyalistesi.xls"));
    const int rows = args.size() > 2 ? args.at(2).toInt() : 65000;

    const long hwmBefore = vmHwmKb();
    const QVector<XlsColumn> cols = columns();
    Random random;
    qint64 writeNs = 0;
    QElapsedTimer total;
    total.start();

    XlsWriter w;
    QElapsedTimer t;
    t.start();
    ruvo::Status status = w.addSheet(QStringLiteral("Dosya Listesi"), cols);
    writeNs += t.nsecsElapsed();
    for (int row = 1; status.ok() && row <= rows; ++row) {
        const QVariantList values = caseRow(random, row);
        t.restart();
        status = w.addRow(values);
        writeNs += t.nsecsElapsed();
    }
    t.restart();
    if (status.ok())
        status = w.save(path);
    const qint64 saveNs = t.nsecsElapsed();
    writeNs += saveNs;
    if (!status.ok()) {
        out << "failed: " << status.message() << Qt::endl;
        return 1;
    }

    out << "rows x columns:        " << rows << " x " << cols.size() << Qt::endl;
    out << "writer time:           " << QString::number(writeNs / 1e9, 'f', 2) << " s (save "
        << QString::number(saveNs / 1e9, 'f', 2) << " s)" << Qt::endl;
    out << "with row generation:   " << QString::number(total.nsecsElapsed() / 1e9, 'f', 2) << " s" << Qt::endl;
    out << "file size:             " << QString::number(QFileInfo(path).size() / 1048576.0, 'f', 1) << " MB" << Qt::endl;
    out << "peak memory (VmHWM):   " << vmHwmKb() / 1024 << " MB (before writing " << hwmBefore / 1024 << " MB)" << Qt::endl;
    out << "file:                  " << (args.size() > 1 ? path : QStringLiteral("(removed)")) << Qt::endl;
    return 0;
}
