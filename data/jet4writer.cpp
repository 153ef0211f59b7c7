#include "data/jet4writer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Layout of the files written here (all integers little-endian, 4096-byte
// pages, a row reference is (page << 8) | row):
//   page 0            header
//   page 1            usage maps: for every table (MSysObjects first) one
//                     row listing its data pages, one for free space
//   page 2            table definition of the catalog MSysObjects
//   per user table    its table definition, then its data pages
//   last page         the catalog's rows, one per user table
// Text is plain UCS-2LE, never compressed; no indexes, no memo data.

namespace ruvo {
namespace {

constexpr int kPage = 4096;
constexpr int kDataHeader = 14;       // data page header before the row offsets
constexpr int kMaxRow = 4060;         // largest row Access itself writes
constexpr int kMapBits = 64 * 8;      // pages one inline usage map covers
constexpr int kMaxName = 64;          // Access limit for table and column names
constexpr quint32 kTdefMagic = 1625;

enum ColType : quint8 { Integer = 0x03, Long = 0x04, Text = 0x0A, Ole = 0x0B };

struct ColDef {
    ColType type;
    QString name;
    bool fixed;
    int bytes;          // declared length in bytes
    int fixedOffset;    // in the fixed area (fixed columns)
    int varIndex;       // among the variable columns (variable columns)
};

using Row = QList<std::optional<QByteArray>>;

void put16(QByteArray &b, int at, quint32 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

void append16(QByteArray &b, quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }

void append32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray ucs2(const QString &s)
{
    QByteArray out;
    out.reserve(s.size() * 2);
    for (QChar c : s)
        append16(out, c.unicode());
    return out;
}

quint32 rowRef(int page, int row) { return (quint32(page) << 8) | quint32(row); }

// The header's bytes 0x18..0x97 are stored XORed with the RC4 keystream of
// this fixed key; every Jet 4 reader undoes it.
void rc4Mask(QByteArray &b, int from, int len)
{
    const std::array<quint8, 4> key{0xC7, 0xDA, 0x39, 0x6B};
    std::array<quint8, 256> s;
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % key.size()]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < len; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        b[from + n] = char(quint8(b[from + n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

QByteArray headerPage(const QDateTime &created)
{
    QByteArray p(kPage, '\0');
    put32(p, 0x00, 0x00000100);
    const char magic[] = "Standard Jet DB";
    std::memcpy(p.data() + 0x04, magic, sizeof magic);
    p[0x14] = 0x01;                                  // Jet 4
    put16(p, 0x3C, 0x04E4);                          // code page
    put32(p, 0x3E, 0);                               // page key: pages are not encoded
    const double days = QDate(1899, 12, 30).daysTo(created.date())
                        + created.time().msecsSinceStartOfDay() / 86400000.0;
    for (int i = 0; i < 10; ++i)                     // empty database password
        put32(p, 0x42 + 4 * i, quint32(qint64(days)));
    put32(p, 0x6E, 0x00000409);                      // sort order General
    quint64 bits;
    std::memcpy(&bits, &days, sizeof bits);
    put32(p, 0x72, quint32(bits));
    put32(p, 0x76, quint32(bits >> 32));
    rc4Mask(p, 0x18, 128);
    return p;
}

QByteArray encodeRow(const QList<ColDef> &cols, const Row &values)
{
    int fixedSize = 0, varCount = 0;
    for (const ColDef &c : cols) {
        if (c.fixed)
            fixedSize = qMax(fixedSize, c.fixedOffset + c.bytes);
        else
            ++varCount;
    }
    QByteArray row;
    append16(row, quint32(cols.size()));
    row.append(QByteArray(fixedSize, '\0'));
    QList<const ColDef *> vars(varCount, nullptr);
    QList<int> varValue(varCount, -1);
    for (int i = 0; i < cols.size(); ++i) {
        const ColDef &c = cols[i];
        if (c.fixed) {
            if (values[i])
                std::memcpy(row.data() + 2 + c.fixedOffset, values[i]->constData(),
                            size_t(qMin(c.bytes, int(values[i]->size()))));
        } else {
            vars[c.varIndex] = &c;
            varValue[c.varIndex] = i;
        }
    }
    QList<int> starts;
    for (int v = 0; v < varCount; ++v) {
        starts.append(row.size());
        if (const auto &val = values[varValue[v]])
            row.append(*val);
    }
    append16(row, quint32(row.size()));              // end of the variable data
    for (int v = varCount - 1; v >= 0; --v)
        append16(row, quint32(starts[v]));
    append16(row, quint32(varCount));
    QByteArray mask((cols.size() + 7) / 8, '\0');
    for (int i = 0; i < cols.size(); ++i)
        if (values[i])
            mask[i / 8] = char(quint8(mask[i / 8]) | (1u << (i % 8)));
    row.append(mask);
    return row;
}

// A data page owned by the table whose definition is on `tdefPage`. The
// rows are packed downward from the end of the page without gaps.
QByteArray dataPage(int tdefPage, const QList<QByteArray> &rows)
{
    QByteArray p(kPage, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    put32(p, 4, quint32(tdefPage));
    put16(p, 12, quint32(rows.size()));
    int end = kPage, used = kDataHeader;
    for (int i = 0; i < rows.size(); ++i) {
        const int start = end - int(rows[i].size());
        std::memcpy(p.data() + start, rows[i].constData(), size_t(rows[i].size()));
        put16(p, kDataHeader + 2 * i, quint32(start));
        used += int(rows[i].size()) + 2;
        end = start;
    }
    put16(p, 2, quint32(kPage - used));
    return p;
}

bool fitsOnPage(const QList<QByteArray> &rows)
{
    int used = kDataHeader;
    for (const QByteArray &r : rows)
        used += int(r.size()) + 2;
    return used <= kPage;
}

// One inline usage map row listing `pages` (consecutive, possibly none).
Result<QByteArray> usageMap(const QList<int> &pages)
{
    int first = 0;
    if (!pages.isEmpty() && pages.last() >= kMapBits)
        first = pages.first();
    QByteArray m(5 + kMapBits / 8, '\0');
    put32(m, 1, quint32(first));
    for (int page : pages) {
        const int bit = page - first;
        if (bit >= kMapBits)
            return Status::failure(QStringLiteral("Tablo çok büyük: bir tablo en çok %1 veri sayfası tutabilir.")
                                       .arg(kMapBits));
        m[5 + bit / 8] = char(quint8(m[5 + bit / 8]) | (1u << (bit % 8)));
    }
    return m;
}

Result<QByteArray> tdefPage(const QString &name, bool system, const QList<ColDef> &cols,
                            int rowCount, quint32 ownedMap, quint32 freeMap)
{
    QByteArray p(63, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    put32(p, 12, kTdefMagic);
    put32(p, 16, quint32(rowCount));
    p[24] = 0x01;
    p[40] = char(system ? 0x53 : 0x4E);
    int varCount = 0;
    for (const ColDef &c : cols)
        varCount += c.fixed ? 0 : 1;
    put16(p, 41, quint32(cols.size()));
    put16(p, 43, quint32(varCount));
    put16(p, 45, quint32(cols.size()));
    put32(p, 55, ownedMap);
    put32(p, 59, freeMap);
    for (int i = 0; i < cols.size(); ++i) {
        const ColDef &c = cols[i];
        QByteArray d(25, '\0');
        d[0] = char(c.type);
        put32(d, 1, kTdefMagic);
        put16(d, 5, quint32(i));
        put16(d, 7, quint32(c.fixed ? 0 : c.varIndex));
        put16(d, 9, quint32(i));
        if (c.type == Text) {
            put16(d, 11, 0x0409);
            d[16] = 0x01;
        }
        d[15] = char(c.fixed ? 0x03 : 0x02);
        put16(d, 21, quint32(c.fixed ? c.fixedOffset : 0));
        put16(d, 23, quint32(c.bytes));
        p.append(d);
    }
    for (const ColDef &c : cols) {
        const QByteArray n = ucs2(c.name);
        append16(p, quint32(n.size()));
        p.append(n);
    }
    p.append("\xFF\xFF", 2);
    if (p.size() > kPage)
        return Status::failure(QStringLiteral("'%1' tablosunun tanımı bir sayfaya sığmıyor (çok fazla sütun).")
                                   .arg(name));
    put16(p, 2, quint32(qMax(0, int(kPage - p.size() - 8))));
    put32(p, 8, quint32(p.size()));
    p.append(QByteArray(kPage - p.size(), '\0'));
    return p;
}

Status checkName(const QString &name, const QString &what)
{
    if (name.isEmpty())
        return Status::failure(QStringLiteral("%1 adı boş olamaz.").arg(what));
    if (name.size() > kMaxName)
        return Status::failure(QStringLiteral("%1 adı %2 karakterden uzun olamaz: '%3'")
                                   .arg(what).arg(kMaxName).arg(name));
    for (QChar c : name)
        if (c.isSurrogate() || c.unicode() == 0)
            return Status::failure(QStringLiteral("%1 adında yazılamayan bir karakter var: '%2'")
                                       .arg(what, name));
    return {};
}

Status checkValue(const QString &v, int width, const QString &where)
{
    if (v.size() > width)
        return Status::failure(QStringLiteral("%1: değer %2 karakter, sütun en çok %3 karakter alır.")
                                   .arg(where).arg(v.size()).arg(width));
    if (v.startsWith(QChar(0xFEFF)))
        return Status::failure(QStringLiteral("%1: değer U+FEFF karakteriyle başlayamaz.").arg(where));
    for (QChar c : v) {
        if (c.isSurrogate())
            return Status::failure(QStringLiteral("%1: değer temel Unicode düzlemi dışında bir karakter "
                                                  "içeriyor (örneğin bir emoji); bu karakter saklanamaz.")
                                       .arg(where));
        if (c.unicode() == 0)
            return Status::failure(QStringLiteral("%1: değer boş karakter (U+0000) içeriyor.").arg(where));
    }
    return {};
}

Status checkTable(const Jet4Table &t)
{
    if (Status s = checkName(t.name, QStringLiteral("Tablo")); !s)
        return s;
    if (t.columns.isEmpty())
        return Status::failure(QStringLiteral("'%1' tablosunda hiç sütun yok.").arg(t.name));
    if (t.columns.size() > 255)
        return Status::failure(QStringLiteral("'%1' tablosunda en çok 255 sütun olabilir.").arg(t.name));
    for (int i = 0; i < t.columns.size(); ++i) {
        const Jet4Column &c = t.columns[i];
        if (Status s = checkName(c.name, QStringLiteral("Sütun")); !s)
            return s;
        if (c.width < 1 || c.width > 255)
            return Status::failure(QStringLiteral("'%1' tablosunun '%2' sütununun genişliği 1 ile 255 "
                                                  "arasında olmalı: %3")
                                       .arg(t.name, c.name).arg(c.width));
        for (int j = 0; j < i; ++j)
            if (t.columns[j].name.compare(c.name, Qt::CaseInsensitive) == 0)
                return Status::failure(QStringLiteral("'%1' tablosunda '%2' sütunu iki kez var.")
                                           .arg(t.name, c.name));
    }
    for (int r = 0; r < t.rows.size(); ++r) {
        const auto &row = t.rows[r];
        if (row.size() != t.columns.size())
            return Status::failure(QStringLiteral("'%1' tablosunun %2. satırında %3 değer var, %4 olmalı.")
                                       .arg(t.name).arg(r + 1).arg(row.size()).arg(t.columns.size()));
        for (int c = 0; c < row.size(); ++c) {
            if (!row[c])
                continue;
            const QString where = QStringLiteral("'%1' tablosu, %2. satır, '%3' sütunu")
                                      .arg(t.name).arg(r + 1).arg(t.columns[c].name);
            if (Status s = checkValue(*row[c], t.columns[c].width, where); !s)
                return s;
        }
    }
    return {};
}

QList<ColDef> catalogColumns()
{
    return {
        {Long, QStringLiteral("Id"), true, 4, 0, 0},
        {Text, QStringLiteral("Name"), false, 510, 0, 0},
        {Integer, QStringLiteral("Type"), true, 2, 4, 0},
        {Long, QStringLiteral("Flags"), true, 4, 6, 0},
        {Ole, QStringLiteral("LvProp"), false, 0, 0, 1},
    };
}

Row catalogRow(int id, const QString &name, quint32 flags)
{
    QByteArray idBytes, typeBytes, flagBytes;
    append32(idBytes, quint32(id));
    append16(typeBytes, 1);                          // a table
    append32(flagBytes, flags);
    return {idBytes, ucs2(name), typeBytes, flagBytes, std::nullopt};
}

} // namespace

Result<QByteArray> buildJet4(const QList<Jet4Table> &tables, const QDateTime &created)
{
    // Page 1 holds two 69-byte map rows per table, the catalog's included.
    const int maxTables = (kPage - kDataHeader) / (2 * (5 + kMapBits / 8 + 2)) - 1;
    if (tables.size() > maxTables)
        return Status::failure(QStringLiteral("Çok fazla tablo: en çok %1 tablo yazılabilir.").arg(maxTables));
    for (int i = 0; i < tables.size(); ++i) {
        if (Status s = checkTable(tables[i]); !s)
            return s;
        const bool clash = tables[i].name.compare(QLatin1String("MSysObjects"), Qt::CaseInsensitive) == 0;
        for (int j = 0; j < i && !clash; ++j)
            if (tables[j].name.compare(tables[i].name, Qt::CaseInsensitive) == 0)
                return Status::failure(QStringLiteral("'%1' tablosu iki kez var.").arg(tables[i].name));
        if (clash)
            return Status::failure(QStringLiteral("'%1' adı ayrılmış bir tablo adıdır.").arg(tables[i].name));
    }

    // Encode every row and spread the rows over data pages.
    struct Planned {
        QList<ColDef> cols;
        int tdef = 0;
        QList<int> pages;
        QList<QList<QByteArray>> pageRows;
    };
    QList<Planned> plan;
    int nextPage = 3;
    for (const Jet4Table &t : tables) {
        Planned p;
        for (int i = 0; i < t.columns.size(); ++i)
            p.cols.append({Text, t.columns[i].name, false, 2 * t.columns[i].width, 0, i});
        p.tdef = nextPage++;
        QList<QByteArray> current;
        for (int r = 0; r < t.rows.size(); ++r) {
            Row values;
            for (const auto &v : t.rows[r])
                values.append(v ? std::optional<QByteArray>(ucs2(*v)) : std::nullopt);
            const QByteArray row = encodeRow(p.cols, values);
            if (row.size() > kMaxRow)
                return Status::failure(QStringLiteral("'%1' tablosunun %2. satırı bir sayfaya sığmıyor "
                                                      "(%3 bayt, en çok %4).")
                                           .arg(t.name).arg(r + 1).arg(row.size()).arg(kMaxRow));
            QList<QByteArray> tryRows = current;
            tryRows.append(row);
            if (!fitsOnPage(tryRows)) {
                p.pageRows.append(current);
                p.pages.append(nextPage++);
                tryRows = {row};
            }
            current = tryRows;
        }
        if (!current.isEmpty()) {
            p.pageRows.append(current);
            p.pages.append(nextPage++);
        }
        plan.append(p);
    }
    const int catalogPage = nextPage++;

    // The catalog: one row for itself (hidden as a system table), one per table.
    const QList<ColDef> catCols = catalogColumns();
    QList<QByteArray> catRows{encodeRow(catCols, catalogRow(2, QStringLiteral("MSysObjects"), 0x80000000u))};
    for (int i = 0; i < tables.size(); ++i)
        catRows.append(encodeRow(catCols, catalogRow(plan[i].tdef, tables[i].name, 0)));
    if (!fitsOnPage(catRows))
        return Status::failure(QStringLiteral("Tablo adları katalog sayfasına sığmıyor."));

    // Usage maps on page 1: owned pages, then free space, per table.
    QList<QByteArray> mapRows;
    auto addMaps = [&](const QList<int> &pages) -> Status {
        Result<QByteArray> owned = usageMap(pages);
        if (!owned)
            return owned.status();
        mapRows.append(owned.value());
        mapRows.append(usageMap({}).value());
        return {};
    };
    if (Status s = addMaps({catalogPage}); !s)
        return s;
    for (const Planned &p : plan)
        if (Status s = addMaps(p.pages); !s)
            return s;

    QByteArray file = headerPage(created);
    file.append(dataPage(0, mapRows));
    Result<QByteArray> catTdef = tdefPage(QStringLiteral("MSysObjects"), true, catCols, int(catRows.size()),
                                          rowRef(1, 0), rowRef(1, 1));
    if (!catTdef)
        return catTdef.status();
    file.append(catTdef.value());
    for (int i = 0; i < plan.size(); ++i) {
        const Planned &p = plan[i];
        Result<QByteArray> tdef = tdefPage(tables[i].name, false, p.cols, int(tables[i].rows.size()),
                                           rowRef(1, 2 * (i + 1)), rowRef(1, 2 * (i + 1) + 1));
        if (!tdef)
            return tdef.status();
        file.append(tdef.value());
        for (const QList<QByteArray> &rows : p.pageRows)
            file.append(dataPage(p.tdef, rows));
    }
    file.append(dataPage(2, catRows));
    Q_ASSERT(file.size() == qsizetype(nextPage) * kPage);
    return file;
}

Status writeJet4(const QString &path, const QList<Jet4Table> &tables)
{
    Result<QByteArray> bytes = buildJet4(tables);
    if (!bytes)
        return bytes.status();

    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return Status::failure(QStringLiteral("Klasör bulunamadı: %1").arg(QDir::toNativeSeparators(folder)));
    if (target.isDir())
        return Status::failure(QStringLiteral("Bu ad bir klasöre ait, dosya yazılamaz: %1")
                                   .arg(QDir::toNativeSeparators(path)));

    // QTemporaryFile creates its file readable and writable by the owner only.
    QTemporaryFile tmp(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    const auto fail = [&](const QString &why) {
        return Status::failure(QStringLiteral("Dosya yazılamadı: %1 (%2)")
                                   .arg(QDir::toNativeSeparators(path), why));
    };
    if (!tmp.open())
        return fail(tmp.errorString());
    tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (tmp.write(bytes.value()) != bytes.value().size() || !tmp.flush())
        return fail(tmp.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(tmp.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    tmp.close();
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    tmp.setAutoRemove(false);
    return {};
}

} // namespace ruvo
