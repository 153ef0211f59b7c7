// Printing a list as it is shown: how rows and columns fall onto pages,
// and real list screens and a reminder list printed to PDF through the
// print preview's seam, read back with pdftotext.
#include "cases/firmag.h"
#include "cases/muvekkil.h"
#include "data/dialogs.h"
#include "data/grid/datagrid.h"
#include "data/lists/listscreen.h"
#include "data/report/gridprint.h"
#include "data/report/listlayout.h"
#include "data/report/pdfjoin.h"
#include "data/report/reportrenderer.h"
#include "shell/reminderlist.h"

#include "fakedialogs.h"
#include "pdfreadback.h"
#include "listwait.h"
#include "testdb.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPaintEngine>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace ruvo;

namespace {

const char *const kLawyers[] = {"AV. AHMET YILMAZ", "AV. ŞULE DOĞAN", "AV. İLKER ÇAKIR"};
constexpr int kRows = 300;
const QDate kToday(2026, 3, 2);

QString buroNo(int i) { return QStringLiteral("2025/%1").arg(i, 3, 10, QLatin1Char('0')); }
QString lawyer(int i) { return QString::fromUtf8(kLawyers[i % 3]); }
bool remindedOf(int i) { return i % 5 == 0; }

// The office numbers on a page, top to bottom.
QStringList numbersOn(const QString &page)
{
    static const QRegularExpression number(QStringLiteral("2025/\\d{3}"));
    QStringList out;
    for (auto it = number.globalMatch(page); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

// "Sayfa 3 / 8" and what follows it on the page's footer.
struct Footer {
    int page = 0, of = 0;
    QString columns;   // "1, 7–12" or empty
};
Footer footerOf(const QString &page)
{
    static const QRegularExpression re(QStringLiteral("Sayfa (\\d+) / (\\d+)(?: — sütunl?a?r? ([0-9, –]+))?"));
    const QRegularExpressionMatch m = re.match(page);
    return m.hasMatch() ? Footer{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).trimmed()} : Footer{};
}

QSizeF pageSizeOf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    static const QRegularExpression re(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"));
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The layout's slices as text: "H0 0 1|h0 2" (H heading, h continued heading, numbers rows).
QString slicesOf(const ListPageLayout &l)
{
    QStringList slices;
    for (int s = 0; s < l.sliceCount(); ++s) {
        QStringList items;
        for (const ListLine &line : l.lines(s * l.bandCount()))
            items << (line.isHeading() ? QStringLiteral("%1%2").arg(line.continued ? 'h' : 'H').arg(line.group)
                                       : QString::number(line.row));
        slices << items.join(QLatin1Char(' '));
    }
    return slices.join(QLatin1Char('|'));
}

QString bandsOf(const ListPageLayout &l)
{
    QStringList bands;
    for (const ColumnBand &b : l.bands()) {
        QStringList cs;
        for (int c : b.columns)
            cs << QString::number(c);
        bands << cs.join(QLatin1Char(','));
    }
    return bands.join(QLatin1Char('|'));
}

// A page as the print preview gets it: the texts the painter hands over,
// each with its box in points, on a device of 1200 dpi.
class TextRecorder : public QPaintDevice {
public:
    QVector<PdfReadBack::Word> words;

    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 1200;
        case PdmWidth: return 9921;   // A4 landscape
        case PdmHeight: return 14031;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder *device) : device_(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QFontMetricsF fm(item.font());
            const double points = 72.0 / 1200;
            const QRectF box(p.x(), p.y() - fm.ascent(), item.width(), fm.height());
            device_->words.append({0, QRectF(box.topLeft() * points, box.size() * points), item.text()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder *device_;
    };
    mutable Engine engine_{this};
};

ListSpec printSpec()
{
    ListSpec s;
    s.name = QStringLiteral("yazdirmalistesi");
    s.caption = QStringLiteral("Dosya Listesi");
    s.table = muvekkil::table();
    s.baseQuery = QString::fromLatin1(muvekkil::sql::baseList);
    s.searchStatement = &muvekkil::sql::search;
    s.boxes = {{"EditMuvekkil", "MUVEKKIL 1", "MUVEKIL1", BoxKind::Pattern}};
    s.columns = {{"BURONO", "Büro No", true, 80}, {"MUVEKIL1", "Müvekil 1", true, 200},
                 {"AVUKAT", "Avukat", true, 150}, {"KARSI1", "Karşı 1", true, 160}};
    s.canDelete = true;
    return s;
}

} // namespace

class tst_ListPrint : public QObject {
    Q_OBJECT
    QSqlDatabase db;
    QTemporaryDir dir;
    FakeDialogs dialogs;
    Context context;

    QStringList printed(const QString &pdf)
    {
        QString error;
        const QStringList pages = PdfReadBack::pages(pdf, &error);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return pages;
    }

private slots:
    void initTestCase()
    {
        context.dialogs = &dialogs;
        context.appDir = dir.path();
        context.today = [] { return kToday; };
        if (!TestDb::available())
            return;
        db = TestDb::create("ruvo_tst_listprint");
        QStringList values;
        const QString day = reminderDay(kToday, 3).toString(Qt::ISODate);
        for (int i = 1; i <= kRows; ++i)
            values << QStringLiteral("('%1','MÜVEKKİL %2 KILIÇ','%3','KARŞI TARAF %2','İSTANBUL %4. ASLİYE HUKUK "
                                     "MAHKEMESİ','%5','BAHARİYE CAD. NO:%2 KADIKÖY')")
                          .arg(buroNo(i), QString::number(i).rightJustified(3, QLatin1Char('0')), lawyer(i))
                          .arg(i % 17 + 1)
                          .arg(remindedOf(i) ? day : QStringLiteral("2026-06-01"));
        QVERIFY(TestDb::exec(db, QStringLiteral("insert into muvekkil (BURONO, MUVEKIL1, AVUKAT, KARSI1, MAHKEME, "
                                                "DURUSMATARIHI, MUVEKIL1ADRES) values ")
                                     + values.join(QLatin1Char(','))));
    }

    void cleanup() { dialogs.clear(); }

    // Rows and columns onto pages, without painting anything.
    void layout_data()
    {
        QTest::addColumn<QVector<double>>("widths");
        QTest::addColumn<bool>("continueColumns");
        QTest::addColumn<int>("linesPerPage");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QVector<int>>("groups");
        QTest::addColumn<QString>("bands");
        QTest::addColumn<QString>("slices");
        QTest::addColumn<QString>("secondLabel");
        QTest::addColumn<QVector<int>>("repeat");
        QTest::addColumn<QString>("noteEnd");   // how the order note ends, when it matters

        // Width available: 150.
        QTest::newRow("fits one band") << QVector<double>{50, 50, 50} << true << 4 << 10 << QVector<int>{}
                                       << "0,1,2" << "0 1 2 3|4 5 6 7|8 9" << "Sayfa 2 / 3" << QVector<int>{0} << QString();
        QTest::newRow("continues, key repeated") << QVector<double>{30, 60, 60, 60, 60} << true << 4 << 6
                                                 << QVector<int>{} << "0,1,2|0,3,4" << "0 1 2 3|4 5"
                                                 << "Sayfa 2 / 4 — sütunlar 1, 4–5" << QVector<int>{0} << QString();
        QTest::newRow("key left out where it leaves no room")
            << QVector<double>{100, 120, 50} << true << 4 << 2 << QVector<int>{} << "0|1|0,2" << "0 1"
            << "Sayfa 2 / 3 — sütun 2" << QVector<int>{0} << QString();
        QTest::newRow("too wide, cut at the edge") << QVector<double>{100, 120} << false << 4 << 2 << QVector<int>{}
                                                   << "0,1" << "0 1" << "" << QVector<int>{0} << QString();
        QTest::newRow("groups, heading again on the next page")
            << QVector<double>{50} << true << 4 << 7 << QVector<int>{0, 3} << "0" << "H0 0 1 2|H1 3 4 5|h1 6"
            << "Sayfa 2 / 3" << QVector<int>{0} << QString();
        QTest::newRow("no heading alone at a page's foot")
            << QVector<double>{50} << true << 4 << 6 << QVector<int>{0, 2} << "0" << "H0 0 1|H1 2 3 4|h1 5"
            << "Sayfa 2 / 3" << QVector<int>{0} << QString();
        QTest::newRow("empty list") << QVector<double>{50} << true << 4 << 0 << QVector<int>{} << "0" << ""
                                    << "" << QVector<int>{0} << QString();
        QTest::newRow("a later column repeated")
            << QVector<double>{30, 40, 60, 60, 60} << true << 4 << 6 << QVector<int>{} << "0,1,2|1,3|1,4"
            << "0 1 2 3|4 5" << "Sayfa 2 / 6 — sütunlar 2, 4" << QVector<int>{1}
            << "; sütun 2 her sayfada yinelenir";
        QTest::newRow("leading columns repeated")
            << QVector<double>{20, 20, 60, 60, 60} << true << 4 << 2 << QVector<int>{} << "0,1,2|0,1,3|0,1,4"
            << "0 1" << "Sayfa 2 / 3 — sütunlar 1–2, 4" << QVector<int>{0, 1}
            << "; ilk 2 sütun her sayfada yinelenir";
    }

    void layout()
    {
        QFETCH(QVector<double>, widths);
        QFETCH(bool, continueColumns);
        QFETCH(int, linesPerPage);
        QFETCH(int, rows);
        QFETCH(QVector<int>, groups);
        QFETCH(QVector<int>, repeat);
        QFETCH(QString, noteEnd);
        ListPageLayout::Input in;
        in.widths = widths;
        in.available = 150;
        in.continueColumns = continueColumns;
        in.repeat = repeat;
        in.linesPerPage = linesPerPage;
        in.rowCount = rows;
        in.groupStarts = groups;
        const ListPageLayout l(in);
        QTEST(bandsOf(l), "bands");
        QTEST(slicesOf(l), "slices");
        QCOMPARE(l.pageCount(), l.sliceCount() * l.bandCount());
        if (l.pageCount() > 1)
            QTEST(l.pageLabel(1), "secondLabel");
        QCOMPARE(l.orderNote().isEmpty(), l.bandCount() < 2);
        QVERIFY2(l.orderNote().endsWith(noteEnd), qPrintable(l.orderNote()));
        // By name where the headings are known.
        QStringList headings;
        for (int c = 0; c < widths.size(); ++c)
            headings << QStringLiteral("Başlık %1").arg(c + 1);
        if (l.bandCount() > 1 && !repeat.isEmpty()) {
            QStringList names;
            for (int c : repeat)
                names << headings[c];
            QVERIFY2(l.orderNote(headings).endsWith(QStringLiteral("; %1 her sayfada yinelenir")
                                                         .arg(names.join(QStringLiteral(", ")))),
                     qPrintable(l.orderNote(headings)));
        }
    }

    // What a cell prints on paper: the whole text when it fits, else its
    // beginning cut with "…" inside the column; Turkish letters as they
    // are; numbers at the column's right edge; a text the font lays out
    // with combining marks still prints.
    void cellTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");     // mm
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("printed");  // as read back, or its beginning followed by "…"
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("recorded");    // through the print preview's recording of the page

        for (const bool recorded : {false, true}) {
            const char *way = recorded ? " (preview)" : "";
            QTest::addRow("Turkish letters%s", way) << QStringLiteral("ĞÜŞİÖÇ ığüşöç IĞDIR") << 80.0 << false
                                                    << QStringLiteral("ĞÜŞİÖÇ ığüşöç IĞDIR") << false << recorded;
            QTest::addRow("long text keeps its beginning%s", way)
                << QStringLiteral("İSTANBUL ANADOLU 12. ASLİYE TİCARET MAHKEMESİ") << 30.0 << false
                << QStringLiteral("İSTANBUL AN") << true << recorded;
            QTest::addRow("number at the right%s", way) << QStringLiteral("1.234.567,89") << 40.0 << true
                                                        << QStringLiteral("1.234.567,89") << false << recorded;
            QTest::addRow("combining mark%s", way) << QStringLiteral("KADI\u0307KÖY NAI\u0308VE") << 80.0 << false
                                                   << QStringLiteral("KADİKÖY NAÏVE") << false << recorded;
        }
    }

    void cellTexts()
    {
        REQUIRE_PDFTOTEXT();
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(bool, right);
        QFETCH(QString, printed);
        QFETCH(bool, cut);
        QFETCH(bool, recorded);
        ReportTemplate t;
        t.kind = ReportTemplate::List;
        t.title = QStringLiteral("Hücreler");
        t.fontSize = 8;
        t.lineHeight = 4.6;
        t.listColumns = {{QStringLiteral("A"), QStringLiteral("Önce"), 20},
                         {QStringLiteral("B"), QStringLiteral("Metin"), width},
                         {QStringLiteral("C"), QStringLiteral("Sonra"), 20}};
        if (right)
            t.listColumns[1].align = Qt::AlignRight;
        const ReportRenderer renderer(t, ReportData({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                                                    {{QStringLiteral("SOL"), text, QStringLiteral("SAĞ")}}));
        const QString pdf = dir.filePath(QStringLiteral("hucre.pdf"));
        QVector<PdfReadBack::Word> words;
        if (recorded) {
            TextRecorder device;
            QPainter p(&device);
            renderer.paintPage(p, 0, 1200 / 25.4);
            p.end();
            // In reading order, as pdftotext gives them.
            words = device.words;
            std::stable_sort(words.begin(), words.end(), [](const PdfReadBack::Word &a, const PdfReadBack::Word &b) {
                return qRound(a.box.bottom()) != qRound(b.box.bottom()) ? a.box.bottom() < b.box.bottom()
                                                                        : a.box.left() < b.box.left();
            });
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            QVERIFY(renderer.print(printer).ok());
            QString error;
            words = PdfReadBack::words(pdf, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // The row's words left to right, between its neighbours.
        QStringList row;
        QRectF box, left, after;
        for (const PdfReadBack::Word &w : words) {
            if (w.text == QLatin1String("SOL")) {
                left = w.box;
                continue;
            }
            if (left.isNull() || w.box.center().y() < left.top() || w.box.center().y() > left.bottom())
                continue;
            if (w.text == QStringLiteral("SAĞ")) {
                after = w.box;
                break;
            }
            row << w.text;
            box = box.isNull() ? w.box : box.united(w.box);
        }
        QVERIFY2(!after.isNull(), "the next column prints");
        const QString shown = row.join(QLatin1Char(' ')).normalized(QString::NormalizationForm_C);
        if (cut) {
            QVERIFY2(shown.startsWith(printed) && shown.endsWith(QStringLiteral("…")), qPrintable(shown));
            QVERIFY(shown.size() < text.size());
        } else {
            QCOMPARE(shown, printed);
        }
        const double mm = 72 / 25.4;
        // Inside its column (0.8 mm from each edge), right-aligned ones at the right edge.
        const double columnLeft = t.margins.left() + 20, columnRight = columnLeft + width;
        QVERIFY2(box.left() >= (columnLeft + 0.5) * mm && box.right() <= (columnRight - 0.5) * mm,
                 qPrintable(QStringLiteral("%1..%2").arg(box.left() / mm).arg(box.right() / mm)));
        if (right)
            QVERIFY2(box.right() > (columnRight - 1.5) * mm, qPrintable(QString::number(box.right() / mm)));
    }

    // PDF files written side by side become one: every page in order with
    // its text, the first file's title; what Qt did not write is refused.
    void joinsPdfPieces()
    {
        REQUIRE_PDFTOTEXT();
        QList<QByteArray> pieces;
        const QList<int> pagesOf{3, 1, 2};
        int number = 0;
        for (int count : pagesOf) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            pdf.setTitle(QStringLiteral("Parça %1").arg(pieces.size() + 1));
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF()));
            QPainter p(&pdf);
            // Each piece has fonts and colours of its own.
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), pieces.size() == 1 ? 14 : 10, QFont::Bold));
            for (int page = 0; page < count; ++page) {
                if (page > 0)
                    pdf.newPage();
                p.fillRect(QRect(0, 0, 300, 300), pieces.size() == 2 ? Qt::yellow : Qt::cyan);
                p.drawText(QPointF(400, 600), QStringLiteral("SAYFA %1 ĞÜŞİÖÇ").arg(++number));
            }
            p.end();
            pieces << bytes;
        }
        const QString path = dir.filePath(QStringLiteral("birlesik.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QString error;
        QVERIFY2(PdfJoin::join(pieces, file, &error), qPrintable(error));
        file.close();
        const QStringList pages = printed(path);
        QCOMPARE(pages.size(), 6);
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(pages[i].trimmed(), QStringLiteral("SAYFA %1 ĞÜŞİÖÇ").arg(i + 1));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        QVERIFY(info.waitForFinished(30000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput() + info.readAllStandardError());
        QVERIFY2(out.contains(QStringLiteral("Parça 1")) && !out.contains(QStringLiteral("Error")), qPrintable(out));

        QBuffer refused;
        refused.open(QIODevice::WriteOnly);
        QVERIFY(!PdfJoin::join({pieces[0], pieces[1].left(pieces[1].size() / 2)}, refused, &error));
        QVERIFY(error.contains(QStringLiteral("2")));
    }

    // A list screen filtered by two lawyers and sorted by client, downwards,
    // printed from its pop-up menu with the mouse; grouped by lawyer in the
    // second row.
    void printsWhatTheListShows_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::newRow("filtered and sorted") << false;
        QTest::newRow("grouped by lawyer") << true;
    }

    void printsWhatTheListShows()
    {
        REQUIRE_TESTDB();
        REQUIRE_PDFTOTEXT();
        QFETCH(bool, grouped);
        ListScreen list(context, printSpec());
        list.show();
        QVERIFY(rowsSettled(&list));
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        DataGrid *grid = list.grid();
        QCOMPARE(grid->rowCount(), kRows);
        grid->setColumnFilter(QStringLiteral("AVUKAT"), {lawyer(0), lawyer(1)});
        grid->setSort(QStringLiteral("MUVEKIL1"), Qt::DescendingOrder);
        if (grouped)
            grid->setGroupField(QStringLiteral("AVUKAT"));

        // What the list should print: numbers without the third lawyer,
        // highest client first (by lawyer first when grouped).
        QStringList expected;
        QMap<QString, QStringList> byLawyer;
        for (int i = kRows; i >= 1; --i)
            if (i % 3 != 2) {
                expected << buroNo(i);
                byLawyer[lawyer(i)] << buroNo(i);
            }
        if (grouped) {
            expected.clear();
            // Groups in the collation's order: AHMET before ŞULE.
            expected << byLawyer.value(lawyer(0)) << byLawyer.value(lawyer(1));
        }

        // Right click into the rows, then "Yazdır" in the menu that opens.
        const QString pdf = dir.filePath(QStringLiteral("liste%1.pdf").arg(grouped));
        dialogs.pdfFiles << pdf;
        QWidget *viewport = grid->view()->viewport();
        bool clicked = false;
        QTimer::singleShot(0, this, [&clicked] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *a : menu->actions())
                if (a->text() == QStringLiteral("Yazdır")) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    clicked = true;
                }
            if (!clicked)
                menu->close();
        });
        QTest::mouseClick(list.windowHandle(), Qt::RightButton, {}, viewport->mapTo(&list, QPoint(40, 30)));
        QTRY_VERIFY(clicked);
        QTRY_COMPARE(dialogs.printJobs.size(), 1);
        QCOMPARE(dialogs.printResults, QList<bool>{true});
        QCOMPARE(dialogs.printJobs.first().title, QStringLiteral("Dosya Listesi"));
        QCOMPARE(dialogs.printJobs.first().pageLayout.orientation(), QPageLayout::Portrait);

        const QStringList pages = printed(pdf);
        QVERIFY(pages.size() >= 4);
        QStringList numbers;
        QVector<int> perPage;
        for (int p = 0; p < pages.size(); ++p) {
            const QString &page = pages[p];
            for (const char *heading : {"Dosya Listesi", "02.03.2026", "Büro No", "Müvekil 1", "Avukat", "Karşı 1",
                                        "Kayıt sayısı: 200", "Sıralama: Müvekil 1 (azalan)",
                                        "Süzgeç: Avukat = AV. AHMET YILMAZ, AV. ŞULE DOĞAN"})
                QVERIFY2(page.contains(QString::fromUtf8(heading)), qPrintable(QStringLiteral("page %1 lacks %2")
                                                                                  .arg(p + 1).arg(heading)));
            const Footer f = footerOf(page);
            QCOMPARE(f.page, p + 1);
            QCOMPARE(f.of, pages.size());
            QVERIFY(f.columns.isEmpty());
            QVERIFY(!page.contains(lawyer(2)));
            numbers << numbersOn(page);
            perPage << int(numbersOn(page).size());
            if (grouped) {
                // A page that goes on with a group says so at its top.
                const bool startsGroup = page.contains(QStringLiteral("Avukat: AV. ŞULE DOĞAN (100)\n"))
                                         && numbersOn(page).first() == byLawyer.value(lawyer(1)).first();
                QVERIFY2(p == 0 || startsGroup || page.contains(QStringLiteral("(100) (devam)")),
                         qPrintable(page.left(600)));
            }
        }
        QCOMPARE(numbers, expected);
        // Every page but the last is full (with groups, a heading takes a line of it).
        for (int p = 1; p + 1 < perPage.size(); ++p)
            QVERIFY(qAbs(perPage[p] - perPage[0]) <= 1);
        QVERIFY(perPage.last() <= perPage.first() + 1);
    }

    // A list whose columns continue on further pages repeats the column
    // that tells the rows apart (the office number) where it is narrow
    // enough, else the first column.
    void repeatedColumns_data()
    {
        QTest::addColumn<QStringList>("fields");   // in order
        QTest::addColumn<QList<int>>("widths");    // pixels on screen
        QTest::addColumn<QVector<int>>("repeated");
        const QStringList wide{"KARSI1", "MUVEKIL1", "MUVEKIL1ADRES"};
        QTest::newRow("office number first")
            << (QStringList{"BURONO", "AVUKAT"} + wide) << QList<int>{80, 200, 400, 400, 400} << QVector<int>{0};
        QTest::newRow("office number third")
            << (QStringList{"AVUKAT", "MAHKEME", "BURONO"} + wide) << QList<int>{100, 300, 80, 400, 400, 400}
            << QVector<int>{2};
        QTest::newRow("office number too wide to repeat")
            << (QStringList{"AVUKAT", "BURONO"} + wide) << QList<int>{100, 400, 400, 400, 400} << QVector<int>{0};
        QTest::newRow("no narrow column tells the rows apart")
            << (QStringList{"AVUKAT", "MAHKEME", "DURUSMATARIHI"} + wide) << QList<int>{100, 100, 100, 400, 400, 400}
            << QVector<int>{0};
    }

    void repeatedColumns()
    {
        REQUIRE_TESTDB();
        QFETCH(QStringList, fields);
        QFETCH(QList<int>, widths);
        ListSpec spec = printSpec();
        spec.columns.clear();
        for (int i = 0; i < fields.size(); ++i)
            spec.columns.append({fields[i], fields[i], true, widths[i]});
        ListScreen list(context, spec);
        list.show();
        QVERIFY(rowsSettled(&list));
        QCOMPARE(list.grid()->rowCount(), kRows);
        const ReportTemplate t = GridPrint::listTemplate(*list.grid(), QStringLiteral("Liste"), kToday);
        QVERIFY(t.listWidth() > t.bodyWidth());
        QTEST(t.repeatColumns, "repeated");
    }

    // A list wider than a landscape page is narrowed to the page while its
    // text stays at least 6 pt; a wider one prints at full width in bands.
    void narrowedToThePage_data()
    {
        QTest::addColumn<QList<int>>("widths");   // pixels on screen
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("narrowed");
        QTest::newRow("fits a portrait page") << QList<int>{80, 200, 150, 160} << false << false;
        QTest::newRow("fits a landscape page") << QList<int>{80, 300, 300, 320} << true << false;
        QTest::newRow("narrowed to 7 pt") << QList<int>{80, 300, 300, 300, 220} << true << true;
        QTest::newRow("narrowed to just over 6 pt") << QList<int>{80, 300, 300, 300, 390} << true << true;
        QTest::newRow("would need 5.9 pt") << QList<int>{80, 300, 300, 300, 420} << true << false;
    }

    void narrowedToThePage()
    {
        REQUIRE_TESTDB();
        QFETCH(QList<int>, widths);
        QFETCH(bool, landscape);
        QFETCH(bool, narrowed);
        static const char *const fields[] = {"BURONO", "MUVEKIL1", "KARSI1", "MAHKEME", "MUVEKIL1ADRES"};
        ListSpec spec = printSpec();
        spec.columns.clear();
        for (int i = 0; i < widths.size(); ++i)
            spec.columns.append({QString::fromLatin1(fields[i]), QString::fromLatin1(fields[i]), true, widths[i]});
        ListScreen list(context, spec);
        list.show();
        QVERIFY(rowsSettled(&list));
        QCOMPARE(list.grid()->rowCount(), kRows);
        const ReportTemplate t = GridPrint::listTemplate(*list.grid(), QStringLiteral("Liste"), kToday);
        QCOMPARE(t.orientation == QPageLayout::Landscape, landscape);
        QCOMPARE(t.fontSize < GridPrint::kListPoints, narrowed);
        QVERIFY(t.fontSize >= GridPrint::kMinReadablePoints);
        // Narrowed or not, the columns keep the grid's proportions.
        for (int i = 1; i < widths.size(); ++i)
            QVERIFY(qAbs(t.listColumns[i].width / t.listColumns[0].width - double(widths[i]) / widths[0]) < 1e-6);
        const bool bands = !narrowed && t.listWidth() > t.bodyWidth() + 1e-6;
        QCOMPARE(t.repeatColumns.isEmpty(), !bands);
        if (narrowed)
            QVERIFY(qAbs(t.listWidth() - t.bodyWidth()) < 1e-6);
        const ReportTemplate full =
            GridPrint::listTemplate(*list.grid(), QStringLiteral("Liste"), kToday, GridPrint::Width::Full);
        QCOMPARE(full.fontSize, GridPrint::kListPoints);
        QCOMPARE(full.listWidth() > full.bodyWidth() + 1e-6, narrowed || bands);
    }

    // The case browser prints the columns its grid shows, in their order:
    // all 61 at first (too many to narrow readably: bands of columns), the
    // chosen few once the others are hidden, narrowed onto a landscape page.
    // The preview offers the other form, and its PDF button writes the form
    // on view into the file a note then names.
    void caseBrowserPrintsItsShownColumns()
    {
        REQUIRE_TESTDB();
        REQUIRE_PDFTOTEXT();
        Tfirmag browser(context);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QTRY_COMPARE(browser.grid()->rowCount(), kRows);
        DataGrid *grid = browser.grid();
        QCOMPARE(grid->visibleColumnsInOrder().size(), 61);
        const ReportTemplate all = GridPrint::listTemplate(*grid, QStringLiteral("Dosya Listesi"), kToday);
        QCOMPARE(all.listColumns.size(), 61);
        QCOMPARE(all.fontSize, GridPrint::kListPoints);
        QVERIFY(!all.repeatColumns.isEmpty());

        const QStringList shown{"MAHKEME", "BURONO", "MUVEKIL1", "KARSI1", "AVUKAT", "MUVEKIL1ADRES"};
        for (const GridColumn &c : grid->allColumnsInDefinitionOrder())
            grid->setColumnVisible(c.field, shown.contains(c.field));
        const QList<int> widths{300, 80, 250, 250, 150, 300};   // 1330 pixels: about 6.2 pt on landscape
        for (int i = 0; i < shown.size(); ++i) {
            grid->moveColumn(shown[i], i);
            grid->setColumnWidth(shown[i], widths[i]);
        }
        QStringList headings;
        for (const GridColumn &c : grid->visibleColumnsInOrder())
            headings << c.heading.simplified();
        QCOMPARE(headings.size(), shown.size());

        const QString fitted = dir.filePath(QStringLiteral("dosyalar-sigdirilmis.pdf"));
        dialogs.pdfFiles << fitted;
        QTest::keyClick(grid->view(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogs.printJobs.size(), 1);
        const PrintJob job = dialogs.printJobs.first();
        QCOMPARE(job.pageLayout.orientation(), QPageLayout::Landscape);
        QCOMPARE(job.other.name, QStringLiteral("Tam Genişlik"));
        QStringList pages = printed(fitted);
        QVERIFY(pages.size() >= 2);
        QStringList numbers;
        for (const QString &page : pages) {
            QVERIFY(footerOf(page).columns.isEmpty());   // every column on every page
            int at = -1;
            const QString text = page.simplified();
            for (const QString &h : headings) {          // in the grid's order
                const int next = text.indexOf(h, at + 1);
                QVERIFY2(next > at, qPrintable(h));
                at = next;
            }
            QVERIFY(!page.contains(QStringLiteral("Duruşma")));
            numbers << numbersOn(page);
        }
        QCOMPARE(numbers.size(), kRows);

        // The real preview of the same job: "Tam Genişlik", then the PDF button.
        QPrinter printer(QPrinter::HighResolution);
        const std::unique_ptr<QPrintPreviewDialog> preview(makePrintPreview(dialogs, job, &printer, nullptr));
        auto *toolbar = preview->findChild<QToolBar *>();
        QVERIFY(toolbar);
        auto *toggle = preview->findChild<QAction *>(QStringLiteral("digerBicim"));
        auto *pdf = preview->findChild<QAction *>(QStringLiteral("pdfKaydet"));
        auto *note = preview->findChild<QLabel *>(QStringLiteral("kayitNotu"));
        QVERIFY(toggle && pdf && note);
        QCOMPARE(toggle->text(), QStringLiteral("Tam Genişlik"));
        preview->resize(1600, 900);
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview.get()));
        QTest::mouseClick(toolbar->widgetForAction(toggle), Qt::LeftButton);
        QVERIFY(toggle->isChecked());
        const QString full = dir.filePath(QStringLiteral("dosyalar-tam.pdf"));
        dialogs.fileNames << full;
        QTest::mouseClick(toolbar->widgetForAction(pdf), Qt::LeftButton);
        QCOMPARE(dialogs.saveDialogs.last().defaultName, QStringLiteral("Dosya Listesi.pdf"));
        QCOMPARE(note->text(), QStringLiteral("PDF kaydedildi: ") + QDir::toNativeSeparators(full));
        pages = printed(full);
        QVERIFY(pages.size() > printed(fitted).size());
        QVERIFY(!footerOf(pages.first()).columns.isEmpty());   // in bands of columns
        QVERIFY(pageSizeOf(full).width() > pageSizeOf(full).height());
    }

    // A reminder list is wider than a page: landscape, every slice of rows
    // on as many pages as its columns need, left to right, the office
    // number on each; Ctrl+P prints it.
    void wideReminderListContinuesItsColumns()
    {
        REQUIRE_TESTDB();
        REQUIRE_PDFTOTEXT();
        auto *list = new ReminderList(context, ReminderKind::Hearing, 3);
        const std::unique_ptr<QWidget> owner(list);
        list->show();
        QVERIFY(QTest::qWaitForWindowActive(list));
        QTRY_COMPARE(list->grid()->rowCount(), kRows / 5);
        const int columns = int(list->grid()->visibleColumnsInOrder().size());
        list->grid()->setColumnVisible(QStringLiteral("KONUSU"), false);

        const QString pdf = dir.filePath(QStringLiteral("hatirlatma.pdf"));
        dialogs.pdfFiles << pdf;
        QTest::keyClick(list->grid()->view(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogs.printJobs.size(), 1);
        QVERIFY(dialogs.printJobs.first().title.contains(QStringLiteral("Hatırlatma günü: ")));
        const QSizeF size = pageSizeOf(pdf);
        QVERIFY2(size.width() > size.height(), "landscape");

        const QStringList pages = printed(pdf);
        QVERIFY(pages.size() >= 4);
        // Pages of one slice of rows carry the same office numbers; the
        // bands of columns follow each other without a gap or a repeat.
        QStringList all;
        QStringList slice;
        int nextColumn = 1;
        int bands = 0;
        int bandsPerSlice = -1;
        for (int p = 0; p < pages.size(); ++p) {
            const Footer f = footerOf(pages[p]);
            QCOMPARE(f.page, p + 1);
            QCOMPARE(f.of, pages.size());
            QVERIFY2(pages[p].contains(QStringLiteral("Büro No")), qPrintable(QString::number(p + 1)));
            static const QRegularExpression range(QStringLiteral("^(?:1, )?(\\d+)(?:–(\\d+))?$"));
            const QRegularExpressionMatch m = range.match(f.columns);
            QVERIFY2(m.hasMatch(), qPrintable(f.columns));
            const int first = m.captured(1).toInt();
            const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
            if (first == 1) {   // a new slice of rows
                if (p > 0) {
                    QCOMPARE(nextColumn, columns);   // the last slice reached the last column (one is hidden)
                    QCOMPARE(bands, bandsPerSlice < 0 ? bands : bandsPerSlice);
                    bandsPerSlice = bands;
                }
                nextColumn = 1;
                bands = 0;
                slice = numbersOn(pages[p]);
                all << slice;
            } else {
                QCOMPARE(numbersOn(pages[p]), slice);
            }
            QCOMPARE(first, nextColumn);
            nextColumn = last + 1;
            ++bands;
        }
        QCOMPARE(nextColumn, columns);
        QVERIFY(bands >= 2);
        QStringList expected;
        for (int i = 1; i <= kRows; ++i)
            if (remindedOf(i))
                expected << buroNo(i);
        QCOMPARE(all, expected);         // sorted by client, which follows the number here
    }

    void emptyListIsNotPrinted()
    {
        REQUIRE_TESTDB();
        ListScreen list(context, printSpec());
        list.show();
        QVERIFY(rowsSettled(&list));
        list.grid()->setColumnFilter(QStringLiteral("AVUKAT"), {QStringLiteral("YOK")});
        QAction *print = list.findChild<QAction *>(QStringLiteral("Yazdir"));
        QVERIFY(print);
        QCOMPARE(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        print->trigger();
        QVERIFY(dialogs.printJobs.isEmpty());
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Yazdırılacak kayıt yok.")});
    }
};

QTEST_MAIN(tst_ListPrint)
#include "tst_listprint.moc"
