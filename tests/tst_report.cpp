// The report engine: template files, labels and lists rendered to PDF and
// read back with pdftotext, and the designer driven with the mouse.
#include "data/export/exportprogress.h"
#include "data/report/pagecanvas.h"
#include "data/report/reportdesigner.h"
#include "data/report/reportrenderer.h"
#include "registers/adres/adres.h"

#include "contacts.h"
#include "fakedialogs.h"
#include "pdfreadback.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ruvo;

Q_DECLARE_METATYPE(ruvo::ReportTemplate)

namespace {

const QString kTemplates = QStringLiteral(RUVO_SOURCE_DIR "/registers/adres/templates/");
constexpr double kPtPerMm = 72.0 / 25.4;

ReportTemplate shipped(const QString &file)
{
    const Result<ReportTemplate> t = ReportFile::load(kTemplates + file);
    if (!t)
        qWarning("%s", qPrintable(t.message()));
    return t.ok() ? t.value() : ReportTemplate();
}

ReportData contacts(int count) { return ReportData(adres::selectionFields(), sampleContacts(count)); }

// A template with everything the format holds set away from its defaults.
ReportTemplate edited()
{
    ReportTemplate t = shipped(QStringLiteral("carilistesi.prt"));
    t.pageSize = QPageSize::A5;
    t.orientation = QPageLayout::Landscape;
    t.fontFamily = QStringLiteral("DejaVu Serif");
    t.margins = QMarginsF(5, 6.5, 7, 8);
    t.columns = 2;
    t.rows = 3;
    t.labelSize = QSizeF(95, 40);
    t.horizontalGap = 2.5;
    t.verticalGap = 1;
    ReportField literal;
    literal.text = QStringLiteral("Sayın");
    literal.box = QRectF(1, 1.5, 20, 4);
    literal.fontSize = 7.5;
    literal.align = Qt::AlignRight;
    t.fields.prepend(literal);
    t.fields[2].align = Qt::AlignHCenter;
    return t;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void pdfPages_data();
    void pdfPages();
    void longTextStaysInItsLabel();
    void paintingReportsProgress_data();
    void paintingReportsProgress();
    void emptyReportWritesNothing();
    void listOfGridColumns();
    void designerMouse();
    void designerPanelAndUndo();
    void designerAsksBeforeOverwritingDamagedFile_data();
    void designerAsksBeforeOverwritingDamagedFile();
    void designerRefusesWhatTheLoaderRefuses_data();
    void designerRefusesWhatTheLoaderRefuses();
    void designsLiveInTheArchive();
    void labelLinesAsPrinted();
    void designerFitsTheScreen();
};

void TestReport::roundTrip_data()
{
    QTest::addColumn<ReportTemplate>("t");
    QTest::newRow("shipped labels") << shipped(QStringLiteral("carilistesi.prt"));
    QTest::newRow("shipped list") << shipped(QStringLiteral("adres.prt"));
    QTest::newRow("every setting changed") << edited();
    ReportTemplate list = shipped(QStringLiteral("adres.prt"));
    list.listColumns[1].align = Qt::AlignRight;
    list.pageNumbers = false;
    list.title = QStringLiteral("ŞUBAT \"ÖZEL\" LİSTE");
    QTest::newRow("edited list") << list;
}

void TestReport::roundTrip()
{
    QFETCH(ReportTemplate, t);
    QVERIFY(t.problem().isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("şablon.prt"));
    QVERIFY(ReportFile::save(path, t).ok());
    const Result<ReportTemplate> back = ReportFile::load(path);
    QVERIFY2(back.ok(), qPrintable(back.message()));
    QVERIFY(back.value() == t);
    QCOMPARE(ReportFile::toJson(back.value()), ReportFile::toJson(t));
}

void TestReport::refused_data()
{
    QTest::addColumn<QByteArray>("content");   // "-": no file
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray("-") << QStringLiteral("Rapor şablonu bulunamadı: ");
    QTest::newRow("not json") << QByteArray("[labels]\nwidth=70") << QStringLiteral("Rapor şablonu bozuk: ");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Rapor şablonu bozuk: ");
    QTest::newRow("unknown kind") << QByteArray(R"({"kind": "etiket"})") << QStringLiteral("Rapor şablonu bozuk: ");
    QTest::newRow("no label columns")
        << QByteArray(R"({"kind": "labels", "labels": {"columns": 0}})") << QStringLiteral("Rapor şablonu bozuk: ");
    QTest::newRow("width as text")
        << QByteArray(R"({"kind": "labels", "labels": {"width": "70"}})") << QStringLiteral("Rapor şablonu bozuk: ");
    QTest::newRow("margins wider than the page")
        << QByteArray(R"({"kind": "list", "page": {"margins": {"left": 150, "right": 150}}, "columns": [{"column": "A"}]})")
        << QStringLiteral("Rapor şablonu bozuk: ");
    QTest::newRow("list without columns") << QByteArray(R"({"kind": "list"})") << QStringLiteral("Rapor şablonu bozuk: ");
}

void TestReport::refused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("carilistesi.prt"));
    if (content != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const Result<ReportTemplate> t = ReportFile::load(path);
    QVERIFY(!t.ok());
    QVERIFY2(t.message().startsWith(message + path), qPrintable(t.message()));
}

void TestReport::pdfPages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("30 labels") << QStringLiteral("carilistesi.prt") << 30 << 2;
    QTest::newRow("24 labels, one full sheet") << QStringLiteral("carilistesi.prt") << 24 << 1;
    QTest::newRow("30 as a list") << QStringLiteral("adres.prt") << 30 << 1;
    QTest::newRow("100 as a list") << QStringLiteral("adres.prt") << 100 << 3;
}

// Every contact's name is on its own page and on no other; a list page
// carries the title, the headings and its number.
void TestReport::pdfPages()
{
    REQUIRE_PDFTOTEXT();
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(int, pages);
    const ReportRenderer r(shipped(file), contacts(rows));
    QCOMPARE(r.pageCount(), pages);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const Status s = r.writePdf(pdf);
    QVERIFY2(s.ok(), qPrintable(s.message()));
    QString error;
    const QStringList text = PdfReadBack::pages(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(text.size(), pages);
    const int per = r.rowsPerPage();
    const bool list = r.reportTemplate().kind == ReportTemplate::List;
    for (int row = 0; row < rows; ++row) {
        const QString name = r.data().text(row, QStringLiteral("ADISOYADI"));
        for (int page = 0; page < pages; ++page) {
            // Distinct names; "AYŞE YILMAZ" is not inside "AYŞE YILMAZ 12".
            const QRegularExpression exact(QRegularExpression::escape(name) + QStringLiteral("(?![ 0-9]*\\d)"));
            QCOMPARE(text[page].contains(exact), page == row / per);
        }
    }
    if (list) {
        for (int page = 0; page < pages; ++page) {
            QVERIFY(text[page].contains(QStringLiteral("ADRES ETİKET")));
            QVERIFY(text[page].contains(QStringLiteral("Adı Soyadı")));
            QVERIFY(text[page].contains(QStringLiteral("Sayfa %1 / %2").arg(page + 1).arg(pages)));
        }
    }
}

// Painting on a printer (the print preview's) tells a progress of every
// page; a progress that says stop ends the painting at that page.
void TestReport::paintingReportsProgress_data()
{
    QTest::addColumn<int>("stopAt");   // 0: never
    QTest::addColumn<int>("painted");
    QTest::newRow("every page") << 0 << 3;
    QTest::newRow("stopped after the second") << 2 << 2;
}

void TestReport::paintingReportsProgress()
{
    QFETCH(int, stopAt);
    QFETCH(int, painted);
    struct Recorder : ExportProgress {
        QList<qint64> seen;
        qint64 total = -1;
        int stopAt = 0;
        bool ended = false;
        void begin(qint64 rows, int) override { total = rows; }
        bool advance(qint64 done) override
        {
            seen << done;
            return stopAt == 0 || done < stopAt;
        }
        void end() override { ended = true; }
    } progress;
    progress.stopAt = stopAt;
    const ReportRenderer r(shipped(QStringLiteral("adres.prt")), contacts(100));
    QCOMPARE(r.pageCount(), 3);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    printer.setColorMode(QPrinter::GrayScale);   // painted page by page, as on a printer
    QCOMPARE(r.print(printer, &progress).ok(), stopAt == 0);
    QCOMPARE(progress.total, 3);
    QList<qint64> expected;
    for (int page = 1; page <= painted; ++page)
        expected << page;
    QCOMPARE(progress.seen, expected);
    QVERIFY(progress.ended);
    // The print preview's dialog waits two seconds before it shows.
    QCOMPARE(ExportProgressDialog::printing().showAfterMs, 2000);
}

// Long names and addresses wrap inside their box or are cut at its edge:
// no word is drawn outside the label it belongs to.
void TestReport::longTextStaysInItsLabel()
{
    REQUIRE_PDFTOTEXT();
    QVector<QStringList> rows = sampleContacts(24);
    for (int i = 0; i < rows.size(); i += 2) {
        rows[i][0] = QStringLiteral("ÖZKAN İNŞAAT TAAHHÜT GAYRİMENKUL TURİZM SANAYİ VE TİCARET LİMİTED ŞİRKETİ %1").arg(i);
        rows[i][1] = QStringLiteral("İKİTELLİOSBMAHALLESİESKOOPSANAYİSİTESİC2BLOKNO11") + QString(120, QChar(u'Ş'));
        rows[i][2] = QStringLiteral("KÜÇÜKÇEKMECE BÜYÜKÇEKMECE SİLİVRİ ÇATALCA BAŞAKŞEHİR ESENYURT");
    }
    const ReportTemplate t = shipped(QStringLiteral("carilistesi.prt"));
    const ReportRenderer r(t, ReportData(adres::selectionFields(), rows));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    QVERIFY(r.writePdf(pdf).ok());
    QString error;
    const QVector<PdfReadBack::Word> words = PdfReadBack::words(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(words.size() > 24 * 4);
    const QSizeF cell = t.labelSize * kPtPerMm;
    const QPointF origin = QPointF(t.margins.left(), t.margins.top()) * kPtPerMm;
    for (const PdfReadBack::Word &w : words) {
        const int c = int((w.box.center().x() - origin.x()) / cell.width());
        const int row = int((w.box.center().y() - origin.y()) / cell.height());
        const QRectF label(origin + QPointF(c * cell.width(), row * cell.height()), cell);
        QVERIFY2(label.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box),
                 qPrintable(QStringLiteral("\"%1\" leaves its label").arg(w.text)));
    }
}

void TestReport::emptyReportWritesNothing()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bos.pdf"));
    const ReportRenderer r(shipped(QStringLiteral("carilistesi.prt")), contacts(0));
    QCOMPARE(r.pageCount(), 0);
    const Status s = r.writePdf(pdf);
    QVERIFY(!s.ok());
    QVERIFY(!QFile::exists(pdf));
}

// A grid's visible columns become a list's columns, in their order.
void TestReport::listOfGridColumns()
{
    const ReportTemplate t = ReportTemplate::listOf(
        {{QStringLiteral("B"), QStringLiteral("Bir"), true, 96}, {QStringLiteral("A"), QStringLiteral("İki"), true, 192}},
        QStringLiteral("LİSTE"));
    QCOMPARE(t.kind, ReportTemplate::List);
    QCOMPARE(t.listColumns.size(), 2);
    QCOMPARE(t.listColumns[0].column, QStringLiteral("B"));
    QCOMPARE(t.listColumns[1].heading, QStringLiteral("İki"));
    QVERIFY(qAbs(t.listColumns[1].width - 50.8) < 0.01);
    QVERIFY(t.problem().isEmpty());
}

// Picking, moving and resizing a field with the mouse; each drag is one
// step of "Geri Al".
void TestReport::designerMouse()
{
    FakeDialogs dialogs;
    QTemporaryDir dir;
    const ReportTemplate t = shipped(QStringLiteral("carilistesi.prt"));
    auto *d = new ReportDesigner(&dialogs, dir.filePath(QStringLiteral("carilistesi.prt")), t, adres::sampleRows());
    QScopedPointer<ReportDesigner> guard(d);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    PageCanvas *canvas = d->canvas();
    const double k = canvas->scale();

    // A click inside the second label's address picks the address field.
    const QPointF inSecondLabel = canvas->itemRect(1).center() + QPointF(t.labelSize.width() * k, 0);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, inSecondLabel.toPoint());
    QCOMPARE(d->selected(), 1);

    // Drag it 2 mm left and 3 mm down.
    const QPoint from = canvas->itemRect(1).center().toPoint();
    const QPoint to = from + QPointF(-2 * k, 3 * k).toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    const QRectF moved = d->reportTemplate().fields[1].box;
    QCOMPARE(moved.topLeft(), t.fields[1].box.topLeft() + QPointF(-2, 3));
    QCOMPARE(moved.size(), t.fields[1].box.size());

    // Resize it by its corner: 20 mm narrower.
    const QPoint corner = canvas->handleRect(1).center().toPoint();
    const QPoint smaller = corner - QPointF(20 * k, 0).toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, corner);
    QMouseEvent drag(QEvent::MouseMove, smaller, canvas->mapToGlobal(smaller), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, smaller);
    QCOMPARE(d->reportTemplate().fields[1].box.width(), moved.width() - 20);

    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("GeriAl")), Qt::LeftButton);
    QCOMPARE(d->reportTemplate().fields[1].box, moved);
    QTest::keyClick(d, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d->reportTemplate(), t);
    QVERIFY(!d->canUndo());
}

// Adding and removing fields and changing the sheet in the side panel;
// "Kaydet" writes what is shown.
void TestReport::designerPanelAndUndo()
{
    FakeDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("carilistesi.prt"));
    const ReportTemplate t = shipped(QStringLiteral("carilistesi.prt"));
    QVERIFY(ReportFile::save(path, t).ok());
    QScopedPointer<ReportDesigner> d(new ReportDesigner(&dialogs, path, t, contacts(5)));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.data()));
    QVERIFY(!d->isModified());

    auto *newField = d->findChild<QComboBox *>(QStringLiteral("yeniAlan"));
    newField->setCurrentText(QStringLiteral("TELEFON1"));
    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Ekle")), Qt::LeftButton);
    QCOMPARE(d->reportTemplate().fields.size(), t.fields.size() + 1);
    QCOMPARE(d->reportTemplate().fields.last().column, QStringLiteral("TELEFON1"));
    QCOMPARE(d->selected(), int(t.fields.size()));

    auto *columns = d->findChild<QSpinBox *>(QStringLiteral("sutunSayisi"));
    columns->setValue(2);
    auto *width = d->findChild<QDoubleSpinBox *>(QStringLiteral("etiketGenislik"));
    width->setValue(99.5);
    auto *bold = d->findChild<QCheckBox *>(QStringLiteral("kalin"));
    bold->click();
    QCOMPARE(d->reportTemplate().columns, 2);
    QCOMPARE(d->reportTemplate().labelSize.width(), 99.5);
    QVERIFY(d->reportTemplate().fields.last().bold);

    d->select(0);
    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Cikar")), Qt::LeftButton);
    QCOMPARE(d->reportTemplate().fields.first().column, QStringLiteral("ADRES"));
    QVERIFY(d->isModified());

    QTest::keyClick(d.data(), Qt::Key_F2);
    const Result<ReportTemplate> back = ReportFile::load(path);
    QVERIFY(back.ok());
    QCOMPARE(back.value(), d->reportTemplate());
    QVERIFY(!d->isModified());
    QVERIFY(dialogs.questions.isEmpty());

    // Five steps back lead to the template as it was opened.
    for (int i = 0; i < 5; ++i)
        d->undo();
    QCOMPARE(d->reportTemplate(), t);
}

void TestReport::designerAsksBeforeOverwritingDamagedFile_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no keeps the file") << false;
    QTest::newRow("yes overwrites") << true;
}

void TestReport::designerAsksBeforeOverwritingDamagedFile()
{
    QFETCH(bool, answer);
    FakeDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("adres.prt"));
    const QByteArray damaged("{\"kind\": \"list\", \"columns\": [");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    QScopedPointer<ReportDesigner> d(
        new ReportDesigner(&dialogs, path, adres::defaultTemplate(QStringLiteral("adres.prt")), contacts(3)));
    QVERIFY(d->isModified());   // what is shown is not what the file holds
    dialogs.answers << answer;
    QCOMPARE(d->save(), answer);
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(dialogs.questions[0].text.contains(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    if (answer)
        QCOMPARE(ReportFile::load(path).value(), d->reportTemplate());
    else
        QCOMPARE(f.readAll(), damaged);
}

// A field or column below the smallest size the loader takes is not saved:
// the message names it and the file keeps what it held.
void TestReport::designerRefusesWhatTheLoaderRefuses_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("box");     // the side panel's spin box
    QTest::addColumn<double>("value");
    QTest::newRow("label field 0.3 mm wide") << QStringLiteral("carilistesi.prt") << QStringLiteral("alanGenislik") << 0.3;
    QTest::newRow("label field 0.4 mm high") << QStringLiteral("carilistesi.prt") << QStringLiteral("alanYukseklik") << 0.4;
    QTest::newRow("list column 0.5 mm wide") << QStringLiteral("adres.prt") << QStringLiteral("alanGenislik") << 0.5;
}

void TestReport::designerRefusesWhatTheLoaderRefuses()
{
    QFETCH(QString, file);
    QFETCH(QString, box);
    QFETCH(double, value);
    FakeDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    const ReportTemplate t = shipped(file);
    QVERIFY(ReportFile::save(path, t).ok());
    QScopedPointer<ReportDesigner> d(new ReportDesigner(&dialogs, path, t, contacts(3)));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.data()));
    d->select(0);
    const QString name = t.kind == ReportTemplate::Labels ? t.fields[0].column + QStringLiteral(" alanı")
                                                           : QStringLiteral("\"%1\" sütunu").arg(t.listColumns[0].heading);
    auto *spin = d->findChild<QDoubleSpinBox *>(box);
    QVERIFY(spin);
    spin->setValue(value);
    QVERIFY(d->isModified());
    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Kaydet")), Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages[0].startsWith(QStringLiteral("Şablon kaydedilemedi: ") + name), qPrintable(dialogs.messages[0]));
    QCOMPARE(ReportFile::load(path).value(), t);
    QVERIFY(d->isModified());
    // What was refused is what the loader would refuse.
    QVERIFY(!ReportFile::fromJson(ReportFile::toJson(d->reportTemplate()), path).ok());
}

// Designs are kept in ARSIV/SABLON under the archive root, made on the
// first save with the archive folder's permissions; until then, and
// without a usable root, the shipped template is the one in use.
void TestReport::designsLiveInTheArchive()
{
    QTemporaryDir app, root;
    const QString name = QStringLiteral("carilistesi.prt");
    const ReportFile::TemplatePlaces none = ReportFile::places(QString(), app.path());
    QVERIFY(none.designs.isEmpty());
    QVERIFY(none.why.contains(QStringLiteral("ARSIVYOLU")));
    QCOMPARE(none.current(name), app.filePath(name));

    // A root without its ARSIV folder (a share not mounted, say) gets no tree.
    const ReportFile::TemplatePlaces unmounted = ReportFile::places(root.path(), app.path());
    const QString design = root.filePath(QStringLiteral("ARSIV/SABLON/") + name);
    QCOMPARE(unmounted.designPath(name), design);
    const Status refused = ReportFile::save(design, shipped(name));
    QVERIFY(!refused.ok());
    QVERIFY2(refused.message().contains(root.filePath(QStringLiteral("ARSIV"))), qPrintable(refused.message()));
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("ARSIV"))));

    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("ARSIV")));
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(root.filePath(QStringLiteral("ARSIV")), shared));
    const ReportFile::TemplatePlaces places = ReportFile::places(root.path(), app.path());
    QCOMPARE(places.current(name), app.filePath(name));
    QVERIFY(ReportFile::save(design, edited()).ok());
    QCOMPARE(QFileInfo(root.filePath(QStringLiteral("ARSIV/SABLON"))).permissions() & shared, shared);
    QCOMPARE(places.current(name), design);
    QCOMPARE(ReportFile::load(places.current(name)).value(), edited());
}

namespace {

// The texts a painter hands over, in order.
class TextLog : public QPaintDevice {
public:
    QStringList texts;
    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmWidth: return 4000;
        case PdmHeight: return 6000;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QStringList *out) : out_(out) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { *out_ << item.text(); }
        Type type() const override { return User; }

    private:
        QStringList *out_;
    };
    mutable Engine engine_{&texts};
};

} // namespace

// A label shows on the designer's page (a few pixels per mm) the same lines
// as it prints (1200 dpi) and as a PDF of 300 dpi holds.
void TestReport::labelLinesAsPrinted()
{
    ReportTemplate t = shipped(QStringLiteral("carilistesi.prt"));
    for (ReportField &f : t.fields)
        f.wrap = true;
    const ReportRenderer r(t, contacts(24));
    auto linesAt = [&r](double scale) {
        TextLog log;
        QPainter p(&log);
        for (int row = 0; row < 24; ++row) {
            log.texts << QStringLiteral("#%1").arg(row);
            r.paintLabel(p, row, QPointF(0, 0), scale);
        }
        return log.texts;
    };
    const QStringList printed = linesAt(1200 / 25.4);
    QVERIFY(printed.size() > 48);
    for (double screen : {2.0, 3.0, 3.7, 300 / 25.4})
        QCOMPARE(linesAt(screen), printed);
}

// At 1366 × 768 the designer fits the screen's work area with its buttons
// in sight.
void TestReport::designerFitsTheScreen()
{
    FakeDialogs dialogs;
    QTemporaryDir dir;
    const ReportTemplate t = shipped(QStringLiteral("carilistesi.prt"));
    QScopedPointer<ReportDesigner> d(
        new ReportDesigner(&dialogs, dir.filePath(QStringLiteral("carilistesi.prt")), t, contacts(24)));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY(d->width() <= screen.width() && d->height() <= screen.height());
    d->resize(1366, 768 - 40);   // the work area under a title bar and a task bar
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.data()));
    QVERIFY(d->minimumSizeHint().height() <= 728);
    for (const char *name : {"GeriAl", "Kaydet", "Kapat"}) {
        auto *b = d->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY(b && b->isVisible());
        const QRect at(b->mapTo(d.data(), QPoint(0, 0)), b->size());
        QVERIFY2(d->rect().contains(at), name);
    }
    if (const QByteArray shots = qgetenv("RUVO_SHOTS"); !shots.isEmpty())
        d->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/tasarim-1366x768.png"));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
