// Writes workbooks with ruvo::XlsWriter and reads them back with xlrd
// (tests/xls_dump.py under Debian's /usr/bin/python3).
#include "data/xls/xlswriter.h"
#include "xlsreadback.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using ruvo::Status;
using ruvo::XlsColumn;
using ruvo::XlsWriter;
using namespace XlsReadBack;

namespace {

// Looks up one cell in the dumped sheet JSON. "rows" maps each row number, written as a decimal
// string, to an array of cell objects indexed by column. An absent row or column falls through the
// toObject/toArray calls to an empty object, so type() then gives 0 and text() gives an empty
// string.
QJsonObject cell(const QJsonObject &sheet, int row, int col)
{
    return sheet.value(QLatin1String("rows")).toObject().value(QString::number(row))
        .toArray().at(col).toObject();
}

// "v" is the cell's value and "t" its type code, both as keys in the JSON the read-back produces.
QString text(const QJsonObject &cell) { return cell.value(QLatin1String("v")).toString(); }
int type(const QJsonObject &cell) { return cell.value(QLatin1String("t")).toInt(); }

// Distinct texts: Latin-1 only, Turkish letters (stored as UTF-16) and some
// long enough to run over several CONTINUE records.
QString distinctText(int i)
{
    static const QString pieces[] = {
        QStringLiteral("Kadıköy "), QStringLiteral("ŞİŞLİ ASLİYE HUKUK MAHKEMESİ "),
        QStringLiteral("Ankara "), QStringLiteral("çöğüşı ÇÖĞÜŞİ "), QStringLiteral("İcra Dairesi "),
        QStringLiteral("Besiktas Noterligi "), QStringLiteral("Müdahil "), QStringLiteral("x")};
    QString s = QString::number(i) + QLatin1Char(' ');
    // Most texts get 1 to 11 pieces, but every 97th i gets 900 plus i % 1300 pieces. For example,
    // i = 97 gives 997 pieces and i = 1164 gives 2064, which is long enough to span several
    // CONTINUE records.
    const int parts = i % 97 == 0 ? 900 + i % 1300 : 1 + i % 11;
    for (int k = 0; k < parts; ++k)
        s += pieces[(i + k * (i % 3 + 1)) % 8];
    // When i is also a multiple of 97 (i = 0, 485, 970) the run of 'a' is 9000 long; otherwise it
    // is i % 40 long, so i = 5 gives five.
    if (i % 5 == 0) // Latin-1 only: stored one byte per character
        s = QString::number(i) + QStringLiteral(" Besiktas ") + QString(i % 97 == 0 ? 9000 : i % 40, QLatin1Char('a'));
    // The cut at 30000 keeps every text below the 32767 cap checked in cellValues, so a written
    // text should read back equal to distinctText(i) in full.
    return s.left(30000);
}

// Content of the big sheet, computable for any row.
QVariantList bigRow(int row)
{
    static const QString courts[] = {QStringLiteral("İSTANBUL 3. ASLİYE HUKUK"),
                                     QStringLiteral("ANKARA 12. İŞ MAHKEMESİ"),
                                     QStringLiteral("İZMİR 5. ASLİYE TİCARET")};
    // Every value is derived from the row number alone, so a check can recompute any row instead
    // of storing 65,536 of them. The twelve columns mix texts, ints, doubles, a QDate and a QTime.
    return {QStringLiteral("2024/%1").arg(row), courts[row % 3], row, row * 1.25,
            QDate(2020, 1, 1).addDays(row % 2000), QStringLiteral("Müvekkil %1 Şahin").arg(row % 5000),
            QTime(9 + row % 8, (row * 5) % 60), QStringLiteral("Karşı taraf %1").arg(row % 7000),
            QStringLiteral("Davacı"), double(row) / 3, QStringLiteral("E.%1/%2").arg(2000 + row % 24).arg(row),
            QStringLiteral("Not: duruşma ertelendi, bilirkişi raporu bekleniyor.")};
}

} // namespace

// QTest runs every slot on one instance, so dir_ is a single temporary folder shared by all of
// them. Slots that reuse a file name, such as cell.xls across data rows, overwrite the earlier
// file.
class TestXlsWriter : public QObject {
    Q_OBJECT

private slots:
    void cellValues_data();
    void cellValues();
    void columnWidths_data();
    void columnWidths();
    void sheetNames_data();
    void sheetNames();
    void severalSheets();
    void longStringTable();
    void cellCallsMatchAddRow();
    void utf8CellsMatchText_data();
    void utf8CellsMatchText();
    void stoppedSave_data();
    void stoppedSave();
    void bigWorkbookAndRowLimit();
    void refusals_data();
    void refusals();
    void unwritablePath_data();
    void unwritablePath();

private:
    QTemporaryDir dir_;
};

void TestXlsWriter::cellValues_data()
{
    // Only the middle cell of a three-cell row varies. xlType is the type code the read-back must
    // report for it.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("xlType");
    QTest::addColumn<QVariant>("expected"); // text, number or ISO date-time

    const QString turkish = QStringLiteral("Şişli İcra Dairesi ğüşıöç ĞÜŞİÖÇ");
    QTest::newRow("Turkish text") << QVariant(turkish) << int(Text) << QVariant(turkish);
    QTest::newRow("Latin-1 text") << QVariant(QStringLiteral("Beşiktaş")) << int(Text)
                                  << QVariant(QStringLiteral("Beşiktaş"));
    QTest::newRow("plain text") << QVariant(QStringLiteral("Ankara")) << int(Text) << QVariant(QStringLiteral("Ankara"));
    QTest::newRow("text outside the BMP") << QVariant(QStringLiteral("Dava 📁 dosyası")) << int(Text)
                                          << QVariant(QStringLiteral("Dava 📁 dosyası"));
    // A high surrogate with no low half after it comes back as one U+FFFD; the next row checks the
    // same for a low half with nothing before it.
    QTest::newRow("half a character alone") << QVariant(QStringLiteral("ab") + QChar(0xD83D) + QStringLiteral("c"))
                                            << int(Text) << QVariant(QStringLiteral("ab\uFFFDc"));
    QTest::newRow("low half alone, at the end") << QVariant(QStringLiteral("ab") + QChar(0xDE00)) << int(Text)
                                                << QVariant(QStringLiteral("ab\uFFFD"));
    // This is 40000 copies of a letter outside Latin-1; only the first 32767 characters may
    // survive.
    const QString huge(40000, QChar(0x15F)); // ş
    QTest::newRow("text cut to 32767") << QVariant(huge) << int(Text) << QVariant(huge.left(32767));
    QTest::newRow("int") << QVariant(42) << int(Number) << QVariant(42.0);
    QTest::newRow("negative int") << QVariant(-7) << int(Number) << QVariant(-7.0);
    // 1234567890123 cannot fit the 30-bit integer of a compact RK number, so it must still come
    // back exact through a full double.
    QTest::newRow("int beyond RK") << QVariant(qint64(1234567890123)) << int(Number) << QVariant(1234567890123.0);
    QTest::newRow("uint") << QVariant(4000000000u) << int(Number) << QVariant(4000000000.0);
    QTest::newRow("cents") << QVariant(1234.56) << int(Number) << QVariant(1234.56);
    QTest::newRow("third") << QVariant(1.0 / 3) << int(Number) << QVariant(1.0 / 3);
    QTest::newRow("large double") << QVariant(1.5e300) << int(Number) << QVariant(1.5e300);
    QTest::newRow("float") << QVariant(2.5f) << int(Number) << QVariant(2.5);
    QTest::newRow("date") << QVariant(QDate(2024, 3, 15)) << int(Date) << QVariant(QStringLiteral("2024-03-15T00:00:00"));
    // Serial numbers count a leap day in 1900 that did not exist, so days from March 1900 on need
    // an extra day added; this row checks that the offset is applied.
    QTest::newRow("date after the 1900 leap day") << QVariant(QDate(1900, 3, 1)) << int(Date)
                                                   << QVariant(QStringLiteral("1900-03-01T00:00:00"));
    // A time with no date has a serial below 1, which xlrd turns into that time on its epoch day.
    QTest::newRow("time") << QVariant(QTime(14, 30)) << int(Date) << QVariant(QStringLiteral("1899-12-31T14:30:00"));
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2023, 12, 31), QTime(9, 5))) << int(Date)
                               << QVariant(QStringLiteral("2023-12-31T09:05:00"));
    // A date before 1900 has no serial number, so it is written as day.month.year text instead.
    QTest::newRow("date before 1900 as text") << QVariant(QDate(1899, 5, 4)) << int(Text)
                                              << QVariant(QStringLiteral("04.05.1899"));
    // Booleans are stored as Turkish yes/no words in a text cell, not as boolean cells.
    QTest::newRow("true") << QVariant(true) << int(Text) << QVariant(QStringLiteral("Evet"));
    QTest::newRow("false") << QVariant(false) << int(Text) << QVariant(QStringLiteral("Hayır"));
    // Null variants of any type, an empty string and NaN all leave the middle cell empty.
    QTest::newRow("null") << QVariant() << int(Empty) << QVariant(QString());
    QTest::newRow("null date") << QVariant(QDate()) << int(Empty) << QVariant(QString());
    QTest::newRow("null int") << QVariant(QMetaType(QMetaType::Int)) << int(Empty) << QVariant(QString());
    QTest::newRow("empty text") << QVariant(QString()) << int(Empty) << QVariant(QString());
    QTest::newRow("NaN") << QVariant(std::nan("")) << int(Empty) << QVariant(QString());
}

// One value between two texts: the value reads back with its type, and an
// empty value leaves a gap without disturbing its neighbours.
void TestXlsWriter::cellValues()
{
    REQUIRE_XLRD();
    QFETCH(QVariant, value);
    QFETCH(int, xlType);
    QFETCH(QVariant, expected);

    const QString path = dir_.filePath(QStringLiteral("cell.xls"));
    XlsWriter w;
    QVERIFY(w.addSheet(QStringLiteral("Liste"), {{QStringLiteral("Önce"), 10}, {QStringLiteral("Değer"), 10},
                                                 {QStringLiteral("Sonra"), 10}}).ok());
    QVERIFY(w.addRow({QStringLiteral("sol"), value, QStringLiteral("sağ")}).ok());
    const Status saved = w.save(path);
    QVERIFY2(saved.ok(), qPrintable(saved.message()));

    READ_BACK(book, path);
    const QJsonObject s = sheet(book, 0);
    // This is the heading row plus the one data row.
    QCOMPARE(s.value(QLatin1String("nrows")).toInt(), 2);
    QCOMPARE(text(cell(s, 1, 0)), QStringLiteral("sol"));
    QCOMPARE(text(cell(s, 1, 2)), QStringLiteral("sağ"));
    const QJsonObject c = cell(s, 1, 1);
    QCOMPARE(type(c), xlType);
    // Each type is compared on its own field: numbers as doubles from "v", dates as ISO text from
    // "d", and texts from "v". For Empty, only the type code is checked.
    if (xlType == Number)
        QCOMPARE(c.value(QLatin1String("v")).toDouble(), expected.toDouble());
    else if (xlType == Date)
        QCOMPARE(c.value(QLatin1String("d")).toString(), expected.toString());
    else if (xlType == Text)
        QCOMPARE(text(c), expected.toString());
}

void TestXlsWriter::columnWidths_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("stored"); // 1/256 of a character

    QTest::newRow("whole") << 12.0 << 12 * 256;
    // Widths are given in characters and stored in 1/256ths. So 8.43 × 256 = 2158.08 is stored as
    // 2158, and 120 × 0.139 = 16.68 characters gives 4270.08, stored as 4270.
    QTest::newRow("fraction") << 8.43 << 2158;
    QTest::newRow("pixels x 0.139") << 120 * 0.139 << 4270;
    QTest::newRow("narrow") << 0.5 << 128;
    QTest::newRow("zero") << 0.0 << 0;
    // Negative widths clamp to 0, and anything above 255 characters clamps to 255 × 256 = 65280.
    QTest::newRow("negative") << -3.0 << 0;
    QTest::newRow("widest") << 255.0 << 255 * 256;
    QTest::newRow("too wide") << 400.0 << 255 * 256;
}

void TestXlsWriter::columnWidths()
{
    REQUIRE_XLRD();
    QFETCH(double, width);
    QFETCH(int, stored);

    const QString path = dir_.filePath(QStringLiteral("widths.xls"));
    XlsWriter w;
    // Column A is fixed at 5 characters to show that B's width does not disturb its neighbour.
    QVERIFY(w.addSheet(QStringLiteral("Genişlik"), {{QStringLiteral("A"), 5}, {QStringLiteral("B"), width}}).ok());
    QVERIFY(w.save(path).ok());

    READ_BACK(book, path);
    const QJsonArray widths = sheet(book, 0).value(QLatin1String("widths")).toArray();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(widths.at(0).toInt(), 5 * 256);
    QCOMPARE(widths.at(1).toInt(), stored);
}

void TestXlsWriter::sheetNames_data()
{
    QTest::addColumn<QStringList>("requested");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("Turkish") << QStringList{QStringLiteral("Vekâlet Listesi ŞĞİıöç")}
                             << QStringList{QStringLiteral("Vekâlet Listesi ŞĞİıöç")};
    QTest::newRow("forbidden characters") << QStringList{QStringLiteral("a/b\\c?d*e[f]g:h")}
                                          << QStringList{QStringLiteral("a_b_c_d_e_f_g_h")};
    // A name keeps at most 31 characters, so this 39-character request is cut after the "2" of the
    // year.
    QTest::newRow("too long") << QStringList{QStringLiteral("Avukatlara Göre Dosya Listesi 2024 Ocak")}
                              << QStringList{QStringLiteral("Avukatlara Göre Dosya Listesi 2")};
    // Apostrophes at either end are stripped, while the inner one stays.
    QTest::newRow("apostrophes") << QStringList{QStringLiteral("'Buro No'su'")} << QStringList{QStringLiteral("Buro No'su")};
    // An empty name becomes "Sayfa" plus the sheet's 1-based position.
    QTest::newRow("empty") << QStringList{QString(), QString()}
                           << QStringList{QStringLiteral("Sayfa1"), QStringLiteral("Sayfa2")};
    // Duplicates are matched regardless of case, so "liste" clashes with "Liste". The second sheet
    // with the name gets " (2)" and the third gets " (3)".
    QTest::newRow("repeated") << QStringList{QStringLiteral("Liste"), QStringLiteral("liste"), QStringLiteral("Liste")}
                              << QStringList{QStringLiteral("Liste"), QStringLiteral("liste (2)"), QStringLiteral("Liste (3)")};
    // The suffix must also fit the 31-character limit, so the base is shortened: 27 x's plus "
    // (2)" makes 31.
    QTest::newRow("repeated long") << QStringList{QString(40, QLatin1Char('x')), QString(40, QLatin1Char('x'))}
                                   << QStringList{QString(31, QLatin1Char('x')), QString(27, QLatin1Char('x')) + " (2)"};
}

void TestXlsWriter::sheetNames()
{
    REQUIRE_XLRD();
    QFETCH(QStringList, requested);
    QFETCH(QStringList, expected);

    const QString path = dir_.filePath(QStringLiteral("names.xls"));
    XlsWriter w;
    for (const QString &name : requested)
        QVERIFY(w.addSheet(name, {{QStringLiteral("Başlık"), 10}}).ok());
    // sheetName() is checked before save, so the final name is settled when the sheet is added.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(w.sheetName(i), expected.at(i));
    QVERIFY(w.save(path).ok());

    READ_BACK(book, path);
    QStringList names;
    for (const QJsonValue &s : book.value(QLatin1String("sheets")).toArray())
        names << s.toObject().value(QLatin1String("name")).toString();
    QCOMPARE(names, expected);
}

// An empty list gives a sheet with its headings only; rows land on the
// sheet that was current; headings are bold, data is not.
void TestXlsWriter::severalSheets()
{
    REQUIRE_XLRD();
    const QString path = dir_.filePath(QStringLiteral("sheets.xls"));
    XlsWriter w;
    QVERIFY(w.addSheet(QStringLiteral("Boş Liste"), {{QStringLiteral("Buro No'su"), 12}, {QStringLiteral("Mahkeme"), 30}}).ok());
    // Adding a sheet writes its heading row at once, so rowCount() is 1 before any data row.
    QCOMPARE(w.rowCount(), 1);
    QVERIFY(w.addSheet(QStringLiteral("Dosyalar"), {{QStringLiteral("Buro No'su"), 12}, {QStringLiteral("Duruşma Tarihi"), 14}}).ok());
    // From here on, rows go to "Dosyalar"; the first sheet stays with its headings only.
    QVERIFY(w.addRow({QStringLiteral("2024/1"), QDate(2024, 5, 6)}).ok());
    // A row longer than the headings is still written whole, which widens the sheet to the three
    // columns checked through ncols below.
    QVERIFY(w.addRow({QStringLiteral("2024/2"), QVariant(), QStringLiteral("fazla sütun")}).ok());
    QVERIFY(w.addSheet(QStringLiteral("Başlıksız"), {{QString(), 20}}).ok());
    // A sheet whose only heading is empty gets no heading row, so its first data row lands on row
    // 0.
    QCOMPARE(w.rowCount(), 0);
    QVERIFY(w.addRow({QStringLiteral("ilk satır")}).ok());
    QVERIFY(w.save(path).ok());

    READ_BACK(book, path);
    const QJsonObject empty = sheet(book, 0);
    QCOMPARE(empty.value(QLatin1String("name")).toString(), QStringLiteral("Boş Liste"));
    QCOMPARE(empty.value(QLatin1String("nrows")).toInt(), 1);
    QCOMPARE(text(cell(empty, 0, 0)), QStringLiteral("Buro No'su"));
    QCOMPARE(text(cell(empty, 0, 1)), QStringLiteral("Mahkeme"));
    // "b" is 1 on a bold heading cell; data cells carry no "b" key at all, as row 1 shows below.
    QCOMPARE(cell(empty, 0, 1).value(QLatin1String("b")).toInt(), 1);

    const QJsonObject files = sheet(book, 1);
    QCOMPARE(files.value(QLatin1String("nrows")).toInt(), 3);
    QCOMPARE(files.value(QLatin1String("ncols")).toInt(), 3);
    QCOMPARE(text(cell(files, 0, 1)), QStringLiteral("Duruşma Tarihi"));
    QCOMPARE(text(cell(files, 1, 0)), QStringLiteral("2024/1"));
    QVERIFY(!cell(files, 1, 0).contains(QLatin1String("b")));
    QCOMPARE(cell(files, 1, 1).value(QLatin1String("d")).toString(), QStringLiteral("2024-05-06T00:00:00"));
    // The null QVariant leaves a gap, and the text after it still lands in column 2.
    QCOMPARE(type(cell(files, 2, 1)), int(Empty));
    QCOMPARE(text(cell(files, 2, 2)), QStringLiteral("fazla sütun"));

    const QJsonObject plain = sheet(book, 2);
    QCOMPARE(plain.value(QLatin1String("nrows")).toInt(), 1);
    QCOMPARE(text(cell(plain, 0, 0)), QStringLiteral("ilk satır"));
}

// 20,000 distinct texts, some of them thousands of characters, run over
// many CONTINUE records: every one must come back intact and in place.
void TestXlsWriter::longStringTable()
{
    REQUIRE_XLRD();
    const QString path = dir_.filePath(QStringLiteral("strings.xls"));
    const int count = 20000;
    XlsWriter w;
    QVERIFY(w.addSheet(QStringLiteral("Metinler"), {{QStringLiteral("Metin"), 40}, {QStringLiteral("Tekrar"), 10}}).ok());
    // The second column cycles through only 50 texts, so the same string recurs every 50 rows
    // alongside the 20,000 distinct ones.
    for (int i = 0; i < count; ++i)
        QVERIFY(w.addRow({distinctText(i), distinctText(i % 50)}).ok());
    QVERIFY(w.save(path).ok());

    READ_BACK(book, path);
    const QJsonObject s = sheet(book, 0);
    QCOMPARE(s.value(QLatin1String("nrows")).toInt(), count + 1);
    for (int i = 0; i < count; ++i) {
        const QString expected = distinctText(i);
        const QString got = text(cell(s, i + 1, 0));
        // QFAIL with lengths avoids QCOMPARE dumping texts thousands of characters long into the
        // log.
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("row %1: length %2, expected %3").arg(i + 1).arg(got.size()).arg(expected.size())));
        QCOMPARE(text(cell(s, i + 1, 1)), distinctText(i % 50));
    }
}

// A full sheet of 65,536 rows is well over 7 MB, so the compound document
// needs DIFAT sectors; the row after it is refused and goes to a new sheet.
// A row written cell by cell reads back as the same row written whole; a
// row that was begun but never ended is dropped.
void TestXlsWriter::cellCallsMatchAddRow()
{
    REQUIRE_XLRD();
    // Both rows mix text, number, date, time and null. Row two starts with an empty QString, which
    // is still a QString and so goes through setText.
    const QList<QVariantList> rows{{QStringLiteral("Şahin"), 12, QDate(2026, 12, 13), QVariant()},
                                   {QString(), 1.5, QTime(9, 30), QStringLiteral("İcra Dairesi")}};
    const QVector<XlsColumn> columns{{"A", 10}, {"B", 10}, {"C", 10}, {"D", 10}};
    const QString whole = dir_.filePath("whole.xls"), cells = dir_.filePath("cells.xls");

    XlsWriter a;
    QVERIFY(a.addSheet("S", columns).ok());
    for (const QVariantList &r : rows)
        QVERIFY(a.addRow(r).ok());
    QVERIFY(a.save(whole).ok());

    XlsWriter b;
    QVERIFY(b.addSheet("S", columns).ok());
    // This row is begun but never ended. The next beginRow drops it, so bookB holds the heading
    // plus two rows, the same as bookA.
    QVERIFY(b.beginRow(4).ok());
    b.setText(0, QStringLiteral("yarım kalan satır")); // never ended
    for (const QVariantList &r : rows) {
        QVERIFY(b.beginRow(int(r.size())).ok());
        for (int c = 0; c < r.size(); ++c) {
            // QString values go through setText and all others through setValue, mirroring the
            // QVariants that addRow receives.
            if (r.at(c).typeId() == QMetaType::QString)
                b.setText(c, r.at(c).toString());
            else
                b.setValue(c, r.at(c));
        }
        QVERIFY(b.endRow().ok());
    }
    QVERIFY(b.save(cells).ok());

    READ_BACK(bookA, whole);
    READ_BACK(bookB, cells);
    QCOMPARE(sheet(bookB, 0).value("nrows").toInt(), 3);
    // The whole "rows" JSON of both sheets must match, not just a few chosen cells.
    QCOMPARE(sheet(bookB, 0).value("rows"), sheet(bookA, 0).value("rows"));
    QCOMPARE(text(cell(sheet(bookB, 0), 1, 0)), QStringLiteral("Şahin"));
}

// A text handed over as UTF-8 gives the very bytes the same text gives as
// a QString (what QString::fromUtf8 makes of it), both kept in the string
// table and, once a column has shown itself distinct, in the cells.
void TestXlsWriter::utf8CellsMatchText_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("ASCII") << QByteArray("ANKARA 3. ASLIYE HUKUK MAHKEMESI");
    QTest::newRow("Latin-1 letters") << QByteArray("Müdahil çocuk Öztürk");
    QTest::newRow("Turkish letters") << QByteArray("ŞİŞLİ İCRA DAİRESİ ğüşıöç");
    QTest::newRow("outside the BMP") << QByteArray("Dava 📁 dosyası");
    QTest::newRow("cut to 32767") << QString(40000, QChar(0x15F)).toUtf8();
    QTest::newRow("too long for a cell record") << QByteArray(9000, 'a');
    QTest::newRow("broken at the end") << QByteArray("ab\xC3");
    QTest::newRow("stray continuation byte") << QByteArray("a\x80" "b");
    QTest::newRow("overlong slash") << QByteArray("x\xC0\xAFy");
    QTest::newRow("encoded surrogate") << QByteArray("x\xED\xA0\xBDy");
    QTest::newRow("beyond U+10FFFF") << QByteArray("x\xF4\x90\x80\x80y");
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "abc");
}

void TestXlsWriter::utf8CellsMatchText()
{
    QFETCH(QByteArray, utf8);
    // Column 0 gets the same text in every row and column 1 a different text in each row, so both
    // repeated and distinct strings are exercised.
    const QVector<XlsColumn> columns{{"Aynı", 10}, {"Farklı", 10}};
    const auto write = [&](const QString &path, bool asUtf8) {
        XlsWriter w;
        if (!w.addSheet("S", columns).ok())
            return false;
        for (int row = 0; row < 600; ++row) {
            // Appending a space and the row number makes all 600 column-1 texts differ, including
            // those built on malformed UTF-8.
            const QByteArray distinct = utf8 + ' ' + QByteArray::number(row);
            if (!w.beginRow(2).ok())
                return false;
            if (asUtf8) {
                w.setUtf8(0, utf8);
                w.setUtf8(1, distinct);
            } else {
                w.setText(0, QString::fromUtf8(utf8));
                w.setText(1, QString::fromUtf8(distinct));
            }
            if (!w.endRow().ok())
                return false;
        }
        return w.save(path).ok();
    };
    const QString viaText = dir_.filePath("text.xls"), viaUtf8 = dir_.filePath("utf8.xls");
    // No xlrd is needed here: the two files are compared byte for byte.
    QVERIFY(write(viaText, false));
    QVERIFY(write(viaUtf8, true));
    QFile a(viaText), b(viaUtf8);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Equal files show that setUtf8 stores exactly what setText stores for QString::fromUtf8 of
    // the same bytes, including its handling of the malformed inputs in the data rows.
    QVERIFY(a.readAll() == b.readAll());
}

// A save that is stopped midway leaves the target as it was (absent, or
// its old contents) and nothing else in the folder; the writer can save
// afterwards all the same.
void TestXlsWriter::stoppedSave_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("no file yet") << false;
    QTest::newRow("an older file") << true;
}

void TestXlsWriter::stoppedSave()
{
    QFETCH(bool, targetExists);
    QTemporaryDir here;
    const QString path = here.filePath("liste.xls");
    if (targetExists) {
        QFile old(path);
        // "eski" is four bytes; it must survive the cancelled save unchanged.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("eski") == 4);
    }
    XlsWriter w;
    QVERIFY(w.addSheet("Dosya Listesi", {{"A", 10}, {"B", 10}, {"C", 10}}).ok());
    // This writes 39,999 rows of three cells each, taken from the first three values of bigRow.
    for (int row = 1; row < 40000; ++row) // a few megabytes of cells
        QVERIFY(w.addRow(bigRow(row).mid(0, 3)).ok());
    int asked = 0;
    // The callback returns true on its first call and false on its second, so the save stops at
    // the second check. asked == 2 then shows it is not called again after returning false.
    const Status s = w.save(path, [&asked] { return ++asked < 2; });
    QCOMPARE(s.fault(), ruvo::Fault::Cancelled);
    QCOMPARE(asked, 2);
    // Listing hidden entries too catches any leftover temporary file. Only the older target, if
    // there was one, may remain.
    QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             targetExists ? QStringList{"liste.xls"} : QStringList{});
    if (targetExists) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("eski"));
    }
    // A second save with no callback must succeed, so the cancelled one left the writer's rows
    // intact. More than a million bytes shows they were all written.
    QVERIFY(w.save(path).ok());
    QVERIFY(QFileInfo(path).size() > 1000000);
}

void TestXlsWriter::bigWorkbookAndRowLimit()
{
    const QString path = dir_.filePath(QStringLiteral("big.xls"));
    QVector<XlsColumn> columns;
    for (int c = 0; c < 12; ++c)
        columns.append({QStringLiteral("Sütun %1").arg(c + 1), 12});
    XlsWriter w;
    QVERIFY(w.addSheet(QStringLiteral("Dosya Listesi"), columns).ok());
    // Rows 1 to MaxRows − 1 plus the heading fill the sheet, and rowCount() must then read 65536.
    for (int row = 1; row < XlsWriter::MaxRows; ++row)
        QVERIFY(w.addRow(bigRow(row)).ok());
    QCOMPARE(w.rowCount(), 65536);

    const Status full = w.addRow(bigRow(65536));
    QVERIFY(!full.ok());
    // The refusal must name the sheet in double quotes and state the limit of 65536.
    QVERIFY2(full.message().contains(QLatin1String("\"Dosya Listesi\"")) && full.message().contains(QLatin1String("65536")),
             qPrintable(full.message()));
    // The refused row is not counted.
    QCOMPARE(w.rowCount(), 65536);
    // Adding the same name again yields "Dosya Listesi (2)", as checked below, and the refused row
    // then goes there as its first data row.
    QVERIFY(w.addSheet(QStringLiteral("Dosya Listesi"), columns).ok());
    QVERIFY(w.addRow(bigRow(65536)).ok());
    const Status saved = w.save(path);
    QVERIFY2(saved.ok(), qPrintable(saved.message()));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // With 512-byte sectors, the header lists at most 109 FAT sectors of 128 entries each, so 109
    // × 128 × 512 = 7,143,424 bytes are addressable without DIFAT. A file above 7 × 1024 × 1024
    // bytes needs more.
    QVERIFY2(f.size() > 7 * 1024 * 1024, qPrintable(QString::number(f.size())));
    const QByteArray header = f.read(512);
    // Offset 72 of the compound document header holds the count of DIFAT sectors.
    QVERIFY(qFromLittleEndian<quint32>(header.constData() + 72) > 0); // DIFAT sectors in use
    f.close();

    // The size and header checks above still run where xlrd is unavailable; only the read-back
    // below needs it.
    REQUIRE_XLRD();
    // The third argument lists row 0 and the four data rows checked in the loop below.
    READ_BACK(book, path, QStringLiteral("0,1,2,32768,65535"));
    const QJsonObject first = sheet(book, 0);
    QCOMPARE(first.value(QLatin1String("nrows")).toInt(), 65536);
    QCOMPARE(first.value(QLatin1String("ncols")).toInt(), 12);
    QCOMPARE(text(cell(first, 0, 11)), QStringLiteral("Sütun 12"));
    for (int row : {1, 2, 32768, 65535}) {
        const QVariantList expected = bigRow(row);
        QCOMPARE(text(cell(first, row, 0)), expected.at(0).toString());
        QCOMPARE(text(cell(first, row, 1)), expected.at(1).toString());
        QCOMPARE(cell(first, row, 2).value(QLatin1String("v")).toDouble(), double(row));
        QCOMPARE(cell(first, row, 3).value(QLatin1String("v")).toDouble(), row * 1.25);
        // A date written as a whole day reads back as midnight in ISO form, as startOfDay gives.
        QCOMPARE(cell(first, row, 4).value(QLatin1String("d")).toString(),
                 expected.at(4).toDate().startOfDay().toString(Qt::ISODate));
        // Column 6 holds a QTime, and only its Date type code is checked.
        QCOMPARE(type(cell(first, row, 6)), int(Date));
        QCOMPARE(cell(first, row, 9).value(QLatin1String("v")).toDouble(), double(row) / 3);
        QCOMPARE(text(cell(first, row, 11)), expected.at(11).toString());
    }
    const QJsonObject second = sheet(book, 1);
    QCOMPARE(second.value(QLatin1String("name")).toString(), QStringLiteral("Dosya Listesi (2)"));
    QCOMPARE(second.value(QLatin1String("nrows")).toInt(), 2);
    QCOMPARE(text(cell(second, 1, 0)), QStringLiteral("2024/65536"));
}

void TestXlsWriter::refusals_data()
{
    QTest::addColumn<int>("columns");   // of the sheet added first; -1: no sheet
    QTest::addColumn<int>("values");    // in the row then added; -1: no row, save instead
    QTest::addColumn<QString>("message");

    QTest::newRow("row before any sheet") << -1 << 3 << QStringLiteral("önce bir sayfa eklenmeli");
    QTest::newRow("save without a sheet") << -1 << -1 << QStringLiteral("kitapta sayfa yok");
    // With values at -2 neither branch below runs, so status is the addSheet refusal itself.
    QTest::newRow("257 headings") << 257 << -2 << QStringLiteral("en fazla 256 sütun");
    QTest::newRow("257 values") << 5 << 257 << QStringLiteral("en fazla 256 sütun");
}

void TestXlsWriter::refusals()
{
    QFETCH(int, columns);
    QFETCH(int, values);
    QFETCH(QString, message);

    XlsWriter w;
    Status status;
    // With columns at -1 no sheet is added and status keeps its default. The branches below need
    // that default to be ok for the "row before any sheet" and "save without a sheet" rows to
    // reach addRow and save.
    if (columns >= 0)
        status = w.addSheet(QStringLiteral("Liste"), QVector<XlsColumn>(columns, {QStringLiteral("Başlık"), 8}));
    if (status.ok() && values >= 0) {
        QVariantList row;
        for (int i = 0; i < values; ++i)
            row << i;
        status = w.addRow(row);
    } else if (status.ok() && values == -1) {
        status = w.save(dir_.filePath(QStringLiteral("refused.xls")));
        // A refused save must not create the target file.
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("refused.xls"))));
    }
    QVERIFY(!status.ok());
    QVERIFY2(status.message().contains(message), qPrintable(status.message()));
    // columns > 0 leaves out the rows with no sheet, and the MaxColumns bound leaves out a sheet
    // whose headings were refused.
    if (columns > 0 && columns <= XlsWriter::MaxColumns)
        QCOMPARE(w.rowCount(), 1); // the refused row took no place
}

void TestXlsWriter::unwritablePath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << QStringLiteral("missing");
    QTest::newRow("target is a folder") << QStringLiteral("folder");
    QTest::newRow("read-only folder") << QStringLiteral("readonly");
}

// The message names the path and the reason; nothing is left behind, not
// even the temporary file.
void TestXlsWriter::unwritablePath()
{
    QFETCH(QString, kind);
    QTemporaryDir base;
    QString folder = base.path();
    QString path;
    if (kind == QLatin1String("missing")) {
        // The parent folder "yok" is never created, so the file cannot be opened there.
        path = folder + QStringLiteral("/yok/liste.xls");
    } else if (kind == QLatin1String("folder")) {
        path = folder + QStringLiteral("/liste.xls");
        // A folder with the target's exact name blocks the file from being written.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("liste.xls")));
    } else {
        folder += QStringLiteral("/kilitli");
        QVERIFY(QDir().mkdir(folder));
        // The owner keeps read and execute rights but loses write, so no new file can be created
        // inside.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QFile probe(folder + QStringLiteral("/deneme"));
        // If the probe can still be written, this process ignores folder permissions. Write rights
        // are restored first so that base can delete the folder, and then the case is skipped.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("running with rights that ignore folder permissions");
        }
        path = folder + QStringLiteral("/liste.xls");
    }
    // This listing is compared after the save to show that nothing, not even a temporary file, was
    // left behind.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    XlsWriter w;
    QVERIFY(w.addSheet(QStringLiteral("Liste"), {{QStringLiteral("Buro No'su"), 12}}).ok());
    QVERIFY(w.addRow({QStringLiteral("2024/1")}).ok());
    const Status status = w.save(path);

    QVERIFY(!status.ok());
    const QString prefix = QStringLiteral("Dosya yazılamadı: ") + path + QStringLiteral(" (");
    // The message must start with the path followed by " (" and end with ")". Its length must
    // exceed prefix + 1, so at least one character of reason lies between the parentheses.
    QVERIFY2(status.message().startsWith(prefix) && status.message().endsWith(QLatin1Char(')'))
                 && status.message().size() > prefix.size() + 1,
             qPrintable(status.message()));
    // isFile is used rather than exists because in the "folder" case the path does exist, as a
    // directory.
    QVERIFY(!QFileInfo(path).isFile());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // Write rights are restored so that base can remove the folder when it is destroyed.
    if (kind == QLatin1String("readonly"))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// This runs the tests under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestXlsWriter)
#include "tst_xlswriter.moc"
