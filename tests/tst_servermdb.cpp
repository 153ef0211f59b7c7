// The settings file server.mdb: our Jet 4 writer, the libmdb reader, the
// port conversion and the servermdb tool. No database server needed.

#include "data/jet4writer.h"
#include "data/serversettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace ruvo;
using Values = QList<std::optional<QString>>;

Q_DECLARE_METATYPE(ruvo::TServerSettings)
Q_DECLARE_METATYPE(ruvo::Jet4Table)

namespace {

const QStringList kColumnNames{QStringLiteral("databasename"), QStringLiteral("username"),
                               QStringLiteral("password"),     QStringLiteral("Host_IP"),
                               QStringLiteral("serverport"),   QStringLiteral("ARSIVYOLU")};

TServerSettings settings(const QString &db, const QString &user, const QString &pw, const QString &host,
                         const QString &port, const QString &archive)
{
    return {db, user, pw, host, port, archive};
}

TServerSettings case1()
{
    return settings(QStringLiteral("buro"), QStringLiteral("kadrion"), QStringLiteral("gizli şifre"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("3306"), QStringLiteral("D:\\BURO"));
}

// 200 characters, most of them outside ASCII.
QString turkishArchive()
{
    QString s = QStringLiteral("C:\\Büro Arşivi\\");
    const QString letters = QStringLiteral("ĞÜŞİÖÇğüşıöç");
    while (s.size() < 200)
        s += letters[s.size() % letters.size()];
    return s;
}

QStringList asList(const TServerSettings &s)
{
    return {s.databasename, s.username, s.password, s.Host_IP, s.serverport, s.ARSIVYOLU};
}

Values asRow(const TServerSettings &s)
{
    Values v;
    for (const QString &x : asList(s))
        v.append(x);
    return v;
}

// Table `server` with the standard columns and the given rows.
Jet4Table serverTable(const QList<Values> &rows)
{
    Jet4Table t{QStringLiteral("server"), {}, rows};
    for (const QString &c : kColumnNames)
        t.columns.append({c, c == QLatin1String("ARSIVYOLU") ? 200 : 50});
    return t;
}

QString findProgram(const QString &name) { return QStandardPaths::findExecutable(name); }

// Minimal CSV reading for mdb-export's output (fields quoted with ").
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field, field.clear();
        } else if (c == QLatin1Char('\n')) {
            row << field, field.clear();
            rows << row, row.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

} // namespace

class TestServerMdb : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void sampleFileLayout();
    void nullAndEmptyStoredApart();
    void manyRowsFirstUsed_data();
    void manyRowsFirstUsed();
    void namesMatchWithoutCase_data();
    void namesMatchWithoutCase();
    void readFailures_data();
    void readFailures();
    void pathFromExecutableFolder();
    void serverPortConversion_data();
    void serverPortConversion();
    void writerRefuses_data();
    void writerRefuses();
    void ownerOnlyAndAtomic();
    void mdbExportReadsBack_data();
    void mdbExportReadsBack();
    void toolWriteShowSet();
    void toolErrors_data();
    void toolErrors();
    void toolShowEscapesControlCharacters();
};

void TestServerMdb::roundTrip_data()
{
    QTest::addColumn<TServerSettings>("values");
    QTest::newRow("case 1") << case1();
    QTest::newRow("200-character Turkish archive")
        << settings(QStringLiteral("büro_ğüşiöç"), QStringLiteral("İSMAİL"), QStringLiteral("ŞİFRE ışık"),
                    QStringLiteral("sunucu.büro.local"), QStringLiteral("3306"), turkishArchive());
    QTest::newRow("empty strings") << settings({}, {}, {}, {}, {}, {});
    QTest::newRow("blanks kept, full widths")
        << settings(QStringLiteral(" buro "), QString(50, QLatin1Char('u')), QStringLiteral("  "),
                    QStringLiteral("\t10.0.0.1"), QStringLiteral(" 3306 "), QString(200, QChar(0x131)));
    QTest::newRow("quotes, commas, U+FEFF inside")
        << settings(QStringLiteral("a,b"), QStringLiteral("\"x\""), QStringLiteral("p\uFEFFw;'"),
                    QStringLiteral("::1"), QStringLiteral("1"), QStringLiteral("\\\\nas\\arşiv\\"));
}

void TestServerMdb::roundTrip()
{
    QFETCH(TServerSettings, values);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Status written = writeServerMdb(serverMdbPath(dir.path()), values);
    QVERIFY2(written.ok(), qPrintable(written.message()));
    const Result<TServerSettings> read = ReadServerSettings(dir.path());
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(asList(read.value()), asList(values));
}

// The one-row file matches the layout both readers were checked against.
void TestServerMdb::sampleFileLayout()
{
    const QByteArray sampleRow = QByteArray::fromHex(
        "06006200750072006f006b0061006400720069006f006e00670069007a006c00690020005f0169006600720065003100320037"
        "002e0030002e0030002e003100330033003000360044003a005c004200550052004f005600480040002e0018000a000200060"
        "03f");
    const Result<QByteArray> one = buildJet4({serverTable({asRow(case1())})});
    QVERIFY2(one.ok(), qPrintable(one.message()));
    QCOMPARE(one->size(), 6 * 4096);
    QCOMPARE(one->mid(0x04, 16), QByteArray("Standard Jet DB\0", 16));
    QCOMPARE(one->mid(5 * 4096 - sampleRow.size(), sampleRow.size()), sampleRow);  // data page 4 ends with it
    QCOMPARE(one->at(4 * 4096), char(0x01));

    const Result<QByteArray> empty = buildJet4({serverTable({})});
    QVERIFY2(empty.ok(), qPrintable(empty.message()));
    QCOMPARE(empty->size(), 5 * 4096);
}

// NULL and '' differ in the row's null mask (its last byte).
void TestServerMdb::nullAndEmptyStoredApart()
{
    Jet4Table t{QStringLiteral("t"), {{QStringLiteral("a"), 10}, {QStringLiteral("b"), 10}, {QStringLiteral("c"), 10}},
                {{std::nullopt, QString(""), QStringLiteral("x")}}};
    const Result<QByteArray> file = buildJet4({t});
    QVERIFY2(file.ok(), qPrintable(file.message()));
    QCOMPARE(quint8(file->at(5 * 4096 - 1)), quint8(0b110));

    // Through libmdb both read as empty text.
    QTemporaryDir dir;
    Jet4Table s = serverTable({{std::nullopt, QString(""), std::nullopt, QString(""), QStringLiteral("3306"),
                                std::nullopt}});
    QVERIFY(writeJet4(serverMdbPath(dir.path()), {s}).ok());
    const Result<TServerSettings> read = ReadServerSettings(dir.path());
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(asList(read.value()), QStringList({"", "", "", "", "3306", ""}));
}

void TestServerMdb::manyRowsFirstUsed_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("fillerRows");   // rows of a large table written before `server`
    QTest::newRow("2 rows") << 2 << 0;
    QTest::newRow("60 rows, several pages") << 60 << 0;
    QTest::newRow("3000 rows, pages past 511") << 3000 << 1400;
}

void TestServerMdb::manyRowsFirstUsed()
{
    QFETCH(int, rowCount);
    QFETCH(int, fillerRows);
    Jet4Table filler{QStringLiteral("dolgu"), {{QStringLiteral("metin"), 255}}, {}};
    for (int i = 0; i < fillerRows; ++i)
        filler.rows.append({QString(255, QChar(0x11F))});
    QList<Values> rows;
    for (int i = 0; i < rowCount; ++i) {
        TServerSettings s = case1();
        s.databasename = QStringLiteral("db%1").arg(i);
        s.ARSIVYOLU = turkishArchive();
        rows.append(asRow(s));
    }
    QTemporaryDir dir;
    const QString path = serverMdbPath(dir.path());
    const Status written = writeJet4(path, {filler, serverTable(rows)});
    QVERIFY2(written.ok(), qPrintable(written.message()));
    const Result<TServerSettings> read = ReadServerSettings(dir.path());
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(read->databasename, QStringLiteral("db0"));
    QCOMPARE(read->ARSIVYOLU, turkishArchive());

    // Every row is reachable, not just the first.
    const QString mdbExport = findProgram(QStringLiteral("mdb-export"));
    if (mdbExport.isEmpty())
        return;
    QProcess p;
    p.start(mdbExport, {path, QStringLiteral("server")});
    QVERIFY(p.waitForFinished(60000));
    const QList<QStringList> exported = parseCsv(QString::fromUtf8(p.readAllStandardOutput()));
    QCOMPARE(exported.size(), rowCount + 1);
    QCOMPARE(exported.last().first(), QStringLiteral("db%1").arg(rowCount - 1));
}

// Access matches table and column names without regard to case; column
// order and extra columns or tables do not matter.
void TestServerMdb::namesMatchWithoutCase_data()
{
    QTest::addColumn<QList<Jet4Table>>("tables");

    Jet4Table shuffled{QStringLiteral("SERVER"),
                       {{QStringLiteral("ArsivYolu"), 200}, {QStringLiteral("not"), 10},
                        {QStringLiteral("SERVERPORT"), 50}, {QStringLiteral("host_ip"), 50},
                        {QStringLiteral("Password"), 50}, {QStringLiteral("USERNAME"), 50},
                        {QStringLiteral("DatabaseName"), 50}},
                       {{QStringLiteral("D:\\BURO"), QStringLiteral("x"), QStringLiteral("3306"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("gizli şifre"), QStringLiteral("kadrion"),
                         QStringLiteral("buro")}}};
    QTest::newRow("upper-case table, shuffled columns") << QList<Jet4Table>{shuffled};

    Jet4Table other{QStringLiteral("Müvekkil Listesi"), {{QStringLiteral("Adı"), 40}}, {{QStringLiteral("Çağrı")}}};
    QTest::newRow("after another table") << QList<Jet4Table>{other, serverTable({asRow(case1())})};
}

void TestServerMdb::namesMatchWithoutCase()
{
    QFETCH(QList<Jet4Table>, tables);
    QTemporaryDir dir;
    const Status written = writeJet4(serverMdbPath(dir.path()), tables);
    QVERIFY2(written.ok(), qPrintable(written.message()));
    const Result<TServerSettings> read = ReadServerSettings(dir.path());
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(asList(read.value()), asList(case1()));
}

void TestServerMdb::readFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");   // part of the message, besides the file's path

    QTest::newRow("missing file") << "missing" << "Ayar dosyası bulunamadı: ";
    QTest::newRow("folder") << "folder" << "bir dosya değil";
    QTest::newRow("0-byte file") << "zero" << "bir Access veritabanı değil";
    QTest::newRow("text file") << "text" << "bir Access veritabanı değil";
    QTest::newRow("header page only") << "header" << "Access veritabanı olarak okunamadı";
    QTest::newRow("garbage after header") << "garbage" << "Access veritabanı olarak okunamadı";
    QTest::newRow("no table server") << "notable" << "'server' tablosu yok";
    QTest::newRow("table servers is not server") << "servers" << "'server' tablosu yok";
    QTest::newRow("missing column") << "nocolumn" << "'server' tablosunda 'ARSIVYOLU' sütunu yok";
    QTest::newRow("two missing columns") << "twocolumns" << "şu sütunlar yok: username, serverport";
    QTest::newRow("empty table") << "empty" << "'server' tablosu boş";
    QTest::newRow("unreadable") << "unreadable" << "Ayar dosyası okunamıyor: ";
}

void TestServerMdb::readFailures()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = serverMdbPath(dir.path());
    const QByteArray valid = buildJet4({serverTable({asRow(case1())})}).value();
    auto dropColumns = [](const QStringList &names) {
        Jet4Table t = serverTable({});
        QList<std::optional<QString>> row;
        for (int i = t.columns.size() - 1; i >= 0; --i)
            if (names.contains(t.columns[i].name))
                t.columns.removeAt(i);
        for (int i = 0; i < t.columns.size(); ++i)
            row.append(QStringLiteral("v"));
        t.rows.append(row);
        return t;
    };
    auto put = [&](const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };

    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("server.mdb")));
    } else if (kind == QLatin1String("zero")) {
        put({});
    } else if (kind == QLatin1String("text")) {
        put("[server]\nhost=127.0.0.1\nport=3306\n");
    } else if (kind == QLatin1String("header")) {
        put(valid.left(4096));
    } else if (kind == QLatin1String("garbage")) {
        QByteArray bytes = valid.left(4096);
        for (int i = 0; i < 5 * 4096; ++i)
            bytes.append(char((i * 7919 + 13) % 251));
        put(bytes);
    } else if (kind == QLatin1String("notable")) {
        Jet4Table t = serverTable({asRow(case1())});
        t.name = QStringLiteral("ayarlar");
        QVERIFY(writeJet4(path, {t}).ok());
    } else if (kind == QLatin1String("servers")) {
        Jet4Table t = serverTable({asRow(case1())});
        t.name = QStringLiteral("servers");
        QVERIFY(writeJet4(path, {t}).ok());
    } else if (kind == QLatin1String("nocolumn")) {
        QVERIFY(writeJet4(path, {dropColumns({QStringLiteral("ARSIVYOLU")})}).ok());
    } else if (kind == QLatin1String("twocolumns")) {
        QVERIFY(writeJet4(path, {dropColumns({QStringLiteral("username"), QStringLiteral("serverport")})}).ok());
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(writeJet4(path, {serverTable({})}).ok());
    } else if (kind == QLatin1String("unreadable")) {
#ifdef Q_OS_UNIX
        if (::geteuid() == 0)
            QSKIP("root reads every file");
#endif
        put(valid);
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }

    const Result<TServerSettings> read = ReadServerSettings(dir.path());
    QVERIFY(!read.ok());
    QVERIFY2(read.message().contains(expected), qPrintable(read.message()));
    QVERIFY2(read.message().contains(QDir::toNativeSeparators(path)), qPrintable(read.message()));
}

// The file is looked up in the folder given (the executable's), not in the
// current folder, even when the current folder has one of its own.
void TestServerMdb::pathFromExecutableFolder()
{
    QCOMPARE(serverMdbPath(QStringLiteral("/opt/ruvo/bin")), QStringLiteral("/opt/ruvo/bin/server.mdb"));

    QTemporaryDir appDir, elsewhere;
    TServerSettings other = case1();
    other.databasename = QStringLiteral("yanlis");
    QVERIFY(writeServerMdb(serverMdbPath(appDir.path()), case1()).ok());
    QVERIFY(writeServerMdb(serverMdbPath(elsewhere.path()), other).ok());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const Result<TServerSettings> read = ReadServerSettings(appDir.path());
    QDir::setCurrent(before);
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(read->databasename, QStringLiteral("buro"));
}

void TestServerMdb::serverPortConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");        // 0: refused
    QTest::addColumn<QString>("message");

    const QString notNumber = QStringLiteral("Sunucu portu geçerli bir tam sayı değil: '%1'");
    const QString range = QStringLiteral("Sunucu portu 1 ile 65535 arasında olmalı: '%1'");
    QTest::newRow("3306") << "3306" << 3306 << QString();
    QTest::newRow("leading zeros") << "03307" << 3307 << QString();
    QTest::newRow("blanks around") << " 3306\t" << 3306 << QString();
    QTest::newRow("65535") << "65535" << 65535 << QString();
    QTest::newRow("letter inside") << "33a6" << 0 << notNumber.arg("33a6");
    QTest::newRow("empty") << "" << 0 << notNumber.arg("");
    QTest::newRow("only blanks") << "   " << 0 << notNumber.arg("   ");
    QTest::newRow("blank inside") << "33 06" << 0 << notNumber.arg("33 06");
    QTest::newRow("sign") << "+3306" << 0 << notNumber.arg("+3306");
    QTest::newRow("negative") << "-1" << 0 << notNumber.arg("-1");
    QTest::newRow("decimal") << "3306.0" << 0 << notNumber.arg("3306.0");
    QTest::newRow("hexadecimal") << "0xCEA" << 0 << notNumber.arg("0xCEA");
    QTest::newRow("Arabic-Indic digits") << "٣٣٠٦" << 0 << notNumber.arg("٣٣٠٦");
    QTest::newRow("zero") << "0" << 0 << range.arg("0");
    QTest::newRow("too big") << "65536" << 0 << range.arg("65536");
    QTest::newRow("beyond int") << "99999999999999999999" << 0 << range.arg("99999999999999999999");
}

void TestServerMdb::serverPortConversion()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    QFETCH(QString, message);
    TServerSettings s = case1();
    s.serverport = text;
    const Result<int> converted = serverPort(s);
    QCOMPARE(converted.ok(), port != 0);
    if (port)
        QCOMPARE(converted.value(), port);
    else
        QCOMPARE(converted.message(), message);
}

void TestServerMdb::writerRefuses_data()
{
    QTest::addColumn<QList<Jet4Table>>("tables");
    QTest::addColumn<QString>("expected");

    auto withValue = [](int column, const QString &value) {
        Values row = asRow(case1());
        row[column] = value;
        return QList<Jet4Table>{serverTable({asRow(case1()), row})};
    };
    QTest::newRow("51 characters in 50") << withValue(2, QString(51, QLatin1Char('x')))
                                         << "'server' tablosu, 2. satır, 'password' sütunu: değer 51 karakter, "
                                            "sütun en çok 50 karakter alır.";
    QTest::newRow("201 characters in 200") << withValue(5, QString(201, QChar(0x15F))) << "en çok 200 karakter";
    QTest::newRow("outside the BMP") << withValue(0, QStringLiteral("büro😀")) << "temel Unicode düzlemi dışında";
    QTest::newRow("lone surrogate") << withValue(0, QString(QChar(0xD800))) << "temel Unicode düzlemi dışında";
    QTest::newRow("starts with U+FEFF") << withValue(1, QStringLiteral("\uFEFFkadrion")) << "U+FEFF";
    QTest::newRow("U+0000") << withValue(2, QString(QChar(0)) + QStringLiteral("x")) << "U+0000";

    Jet4Table shortRow = serverTable({{QStringLiteral("a")}});
    QTest::newRow("too few values") << QList<Jet4Table>{shortRow} << "1. satırında 1 değer var, 6 olmalı";
    Jet4Table wide = serverTable({});
    wide.columns[0].width = 256;
    QTest::newRow("width 256") << QList<Jet4Table>{wide} << "1 ile 255 arasında olmalı: 256";
    Jet4Table twice = serverTable({});
    twice.columns[1].name = QStringLiteral("DATABASENAME");
    QTest::newRow("column twice") << QList<Jet4Table>{twice} << "'DATABASENAME' sütunu iki kez var";
    QTest::newRow("table twice") << QList<Jet4Table>{serverTable({}), serverTable({})} << "'server' tablosu iki kez var";
    Jet4Table big{QStringLiteral("big"), {}, {}};
    Values bigRow;
    for (int i = 0; i < 8; ++i) {
        big.columns.append({QStringLiteral("c%1").arg(i), 255});
        bigRow.append(QString(255, QLatin1Char('x')));
    }
    big.rows.append(bigRow);
    QTest::newRow("row larger than a page") << QList<Jet4Table>{big} << "1. satırı bir sayfaya sığmıyor";
}

// A refused write leaves an existing file as it was.
void TestServerMdb::writerRefuses()
{
    QFETCH(QList<Jet4Table>, tables);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = serverMdbPath(dir.path());
    QVERIFY(writeServerMdb(path, case1()).ok());
    const Status written = writeJet4(path, tables);
    QVERIFY(!written.ok());
    QVERIFY2(written.message().contains(expected), qPrintable(written.message()));
    const Result<TServerSettings> read = ReadServerSettings(dir.path());
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(asList(read.value()), asList(case1()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"server.mdb"});
}

// The file holds a password: owner only, whatever the umask or the mode of
// the file it replaces; no temporary file is left behind.
void TestServerMdb::ownerOnlyAndAtomic()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#else
    QTemporaryDir dir;
    const QString path = serverMdbPath(dir.path());
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                            | QFileDevice::ReadOther));
    const mode_t oldMask = ::umask(0);
    const Status written = writeServerMdb(path, case1());
    ::umask(oldMask);
    QVERIFY2(written.ok(), qPrintable(written.message()));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0600);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"server.mdb"});

    const Status noFolder = writeServerMdb(dir.filePath(QStringLiteral("yok/server.mdb")), case1());
    QVERIFY(!noFolder.ok());
    QVERIFY2(noFolder.message().startsWith(QStringLiteral("Klasör bulunamadı: ")), qPrintable(noFolder.message()));
#endif
}

void TestServerMdb::mdbExportReadsBack_data()
{
    QTest::addColumn<TServerSettings>("values");
    QTest::addColumn<int>("rowCount");
    QTest::newRow("case 1") << case1() << 1;
    QTest::newRow("200-character Turkish archive")
        << settings(QStringLiteral("büro"), QStringLiteral("İSMAİL"), QStringLiteral("ışık"), QStringLiteral("h"),
                    QStringLiteral("3306"), turkishArchive())
        << 1;
    QTest::newRow("4200 rows") << case1() << 4200;
}

// Debian's mdb-export, an independent reader, sees the same values.
void TestServerMdb::mdbExportReadsBack()
{
    QFETCH(TServerSettings, values);
    QFETCH(int, rowCount);
    const QString mdbExport = findProgram(QStringLiteral("mdb-export"));
    if (mdbExport.isEmpty())
        QSKIP("mdb-export (mdbtools) is not installed");
    QTemporaryDir dir;
    const QString path = serverMdbPath(dir.path());
    QVERIFY(writeJet4(path, {serverTable(QList<Values>(rowCount, asRow(values)))}).ok());

    QProcess p;
    p.start(mdbExport, {path, QStringLiteral("server")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(p.readAllStandardOutput()));
    QCOMPARE(rows.size(), rowCount + 1);
    QCOMPARE(rows.first(), kColumnNames);
    QCOMPARE(rows.at(1), asList(values));
    QCOMPARE(rows.last(), asList(values));
}

void TestServerMdb::toolWriteShowSet()
{
    const QString tools = qEnvironmentVariable("RUVO_TOOLS_DIR");
    const QString tool = tools + QStringLiteral("/servermdb");
    if (tools.isEmpty() || !QFileInfo(tool).isExecutable())
        QSKIP("RUVO_TOOLS_DIR does not hold servermdb (run through ctest)");
    QTemporaryDir dir;
    const QString path = serverMdbPath(dir.path());
    auto run = [&](const QStringList &args, const QByteArray &input = {}) {
        QProcess p;
        p.start(tool, args);
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(30000))
            return qMakePair(-1, QString());
        return qMakePair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()));
    };

    QCOMPARE(run({"write", path, "--database", "buro", "--user", "kadrion", "--password", "gizli şifre", "--host",
                  "127.0.0.1", "--port", "3306", "--archive", "D:\\BURO"})
                 .first,
             0);
    QCOMPARE(asList(ReadServerSettingsFile(path).value()), asList(case1()));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QVERIFY(!(QFile::permissions(path) & others));
    QCOMPARE(run({"show", path}),
             qMakePair(0, QStringLiteral("databasename: buro\nusername: kadrion\npassword: ********\n"
                                         "Host_IP: 127.0.0.1\nserverport: 3306\nARSIVYOLU: D:\\BURO\n")));
    QVERIFY(run({"show", path, "--show-password"}).second.contains(QStringLiteral("\npassword: gizli şifre\n")));

    QCOMPARE(run({"set", path, "--port", "3307"}).first, 0);
    QCOMPARE(run({"set", path, "--password-stdin"}, "yeni şifre\n").first, 0);
    TServerSettings expected = case1();
    expected.serverport = QStringLiteral("3307");
    expected.password = QStringLiteral("yeni şifre");
    QCOMPARE(asList(ReadServerSettingsFile(path).value()), asList(expected));

#ifdef Q_OS_UNIX
    // The office's users read the file through its group (README); set
    // keeps the group and the mode. As root another group than root's own.
    const QByteArray file = QFile::encodeName(path);
    const gid_t group = ::geteuid() == 0 ? gid_t(1) : ::getegid();
    QCOMPARE(::chown(file.constData(), uid_t(-1), group), 0);
    QCOMPARE(::chmod(file.constData(), 0640), 0);
    struct stat before {};
    QCOMPARE(::stat(file.constData(), &before), 0);
    QCOMPARE(run({"set", path, "--host", "10.0.0.9"}).first, 0);
    struct stat after {};
    QCOMPARE(::stat(file.constData(), &after), 0);
    QCOMPARE(int(after.st_mode & 07777), 0640);
    QCOMPARE(after.st_gid, group);
    QCOMPARE(after.st_uid, before.st_uid);
    QVERIFY(after.st_ino != before.st_ino); // written anew, not in place
    QCOMPARE(ReadServerSettingsFile(path).value().Host_IP, QStringLiteral("10.0.0.9"));
#endif
}

void TestServerMdb::toolErrors_data()
{
    QTest::addColumn<QStringList>("args");   // FILE stands for an existing settings file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    QTest::newRow("no command") << QStringList{} << 2 << "Komut eksik";
    QTest::newRow("unknown command") << QStringList{"list", "FILE"} << 2 << "Bilinmeyen komut: list";
    QTest::newRow("unknown option") << QStringList{"show", "FILE", "--verbose"} << 2 << "verbose";
    QTest::newRow("write without --host")
        << QStringList{"write", "FILE", "--database", "d", "--user", "u", "--password", "p", "--port", "1",
                       "--archive", ""}
        << 2 << "--host eksik";
    QTest::newRow("bad port") << QStringList{"set", "FILE", "--port", "33a6"} << 2
                              << "Sunucu portu geçerli bir tam sayı değil: '33a6'";
    QTest::newRow("set without values") << QStringList{"set", "FILE"} << 2 << "Değiştirilecek bir değer verilmedi";
    QTest::newRow("value too long") << QStringList{"set", "FILE", "--host", QString(51, 'h')} << 1
                                    << "sütun en çok 50 karakter alır";
    QTest::newRow("show missing file") << QStringList{"show", "MISSING"} << 1 << "Ayar dosyası bulunamadı";
    QTest::newRow("terminal escape in a value") << QStringList{"set", "FILE", "--archive", "/srv/a\x1b]0;x\x07"} << 2
                                                << "--archive değerinde bir denetim karakteri var (/srv/a\\x1B]0;x\\x07)";
    QTest::newRow("control character in the password")
        << QStringList{"write", "FILE", "--database", "d", "--user", "u", "--password", "a\tb", "--host", "h",
                       "--port", "1", "--archive", "/srv"}
        << 2 << "--password değerinde bir denetim karakteri var (şifre gösterilmez)";
}

void TestServerMdb::toolErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    const QString tools = qEnvironmentVariable("RUVO_TOOLS_DIR");
    const QString tool = tools + QStringLiteral("/servermdb");
    if (tools.isEmpty() || !QFileInfo(tool).isExecutable())
        QSKIP("RUVO_TOOLS_DIR does not hold servermdb (run through ctest)");
    QTemporaryDir dir;
    const QString path = serverMdbPath(dir.path());
    QVERIFY(writeServerMdb(path, case1()).ok());
    args.replaceInStrings(QRegularExpression(QStringLiteral("^FILE$")), path);
    args.replaceInStrings(QRegularExpression(QStringLiteral("^MISSING$")), dir.filePath(QStringLiteral("yok.mdb")));

    QProcess p;
    p.start(tool, args);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), exitCode);
    const QString stderrText = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(stderrText.contains(error), qPrintable(stderrText));
    QCOMPARE(asList(ReadServerSettingsFile(path).value()), asList(case1()));   // untouched
}

// A crafted file cannot retitle or recolour the terminal: "show" writes its
// control characters as \xHH.
void TestServerMdb::toolShowEscapesControlCharacters()
{
    const QString tool = qEnvironmentVariable("RUVO_TOOLS_DIR") + QStringLiteral("/servermdb");
    if (!QFileInfo(tool).isExecutable())
        QSKIP("RUVO_TOOLS_DIR does not hold servermdb (run through ctest)");
    QTemporaryDir dir;
    const QString path = serverMdbPath(dir.path());
    TServerSettings crafted = case1();
    crafted.databasename = QStringLiteral("buro\x1b]0;sahte başlık\x07\x1b[31m");
    crafted.ARSIVYOLU = QStringLiteral("/srv\r\nHost_IP: 10.0.0.9");
    QVERIFY(writeServerMdb(path, crafted).ok());
    QProcess p;
    p.start(tool, {QStringLiteral("show"), path});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray out = p.readAllStandardOutput();
    QCOMPARE(QString::fromUtf8(out),
             QStringLiteral("databasename: buro\\x1B]0;sahte başlık\\x07\\x1B[31m\nusername: kadrion\npassword: ********\n"
                            "Host_IP: 127.0.0.1\nserverport: 3306\nARSIVYOLU: /srv\\x0D\\x0AHost_IP: 10.0.0.9\n"));
}

QTEST_GUILESS_MAIN(TestServerMdb)
#include "tst_servermdb.moc"
