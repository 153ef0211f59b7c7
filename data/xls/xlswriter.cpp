#include "data/xls/xlswriter.h"

#include "data/xls/biff.h"
#include "data/xls/cfb.h"
#include "data/xls/sharedstrings.h"
#include "data/xls/spool.h"

#include <QDate>
#include <QDateTime>
#include <QSaveFile>
#include <QTime>
#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ruvo {

using namespace xls;

namespace {

// Record types.
constexpr quint16 RecBof = 0x0809;
constexpr quint16 RecEof = 0x000A;
constexpr quint16 RecCodepage = 0x0042;
constexpr quint16 RecWindow1 = 0x003D;
constexpr quint16 RecDateMode = 0x0022;
constexpr quint16 RecFont = 0x0031;
constexpr quint16 RecFormat = 0x041E;
constexpr quint16 RecXf = 0x00E0;
constexpr quint16 RecStyle = 0x0293;
constexpr quint16 RecBoundSheet = 0x0085;
constexpr quint16 RecColInfo = 0x007D;
constexpr quint16 RecDimensions = 0x0200;
constexpr quint16 RecWindow2 = 0x023E;
constexpr quint16 RecLabelSst = 0x00FD;
constexpr quint16 RecLabel = 0x0204;
constexpr quint16 RecNumber = 0x0203;
constexpr quint16 RecRk = 0x027E;

// Cell XF indices (0-14 are the style XFs every workbook has).
constexpr quint16 XfGeneral = 15;
constexpr quint16 XfDate = 16;
constexpr quint16 XfTime = 17;
constexpr quint16 XfDateTime = 18;
constexpr quint16 XfHeading = 19;

// Number formats of our own start at 164.
constexpr quint16 FmtDate = 164;
constexpr quint16 FmtTime = 165;
constexpr quint16 FmtDateTime = 166;

// Font 4 does not exist in BIFF: the fifth FONT record is font 5.
constexpr quint16 FontBold = 5;

QByteArray bofRecord(quint16 streamType)
{
    QByteArray body;
    add16(body, 0x0600);     // BIFF8
    add16(body, streamType); // 0x0005 globals, 0x0010 worksheet
    add16(body, 0x0DBB);     // build
    add16(body, 0x07CC);     // year
    add32(body, 0x00000041); // file history
    add32(body, 0x00000006); // lowest version that can read it
    QByteArray r;
    addRecord(r, RecBof, body);
    return r;
}

QByteArray fontRecord(bool bold)
{
    QByteArray body;
    add16(body, 200);            // 10 pt in twips
    add16(body, bold ? 0x0001 : 0); // bold (repeats the weight), no italic...
    add16(body, 0x7FFF);         // automatic colour
    add16(body, bold ? 700 : 400);
    add16(body, 0);              // no super/subscript
    add8(body, 0);               // no underline
    add8(body, 2);               // swiss family
    add8(body, 162);             // Turkish character set
    add8(body, 0);
    addUnicodeString(body, QStringLiteral("Arial"), false);
    QByteArray r;
    addRecord(r, RecFont, body);
    return r;
}

QByteArray formatRecord(quint16 index, const QString &format)
{
    QByteArray body;
    add16(body, index);
    addUnicodeString(body, format, true);
    QByteArray r;
    addRecord(r, RecFormat, body);
    return r;
}

// `used` marks the attributes a cell XF sets itself rather than taking
// from its style.
QByteArray xfRecord(quint16 font, quint16 format, bool style, quint8 used)
{
    QByteArray body;
    add16(body, font);
    add16(body, format);
    add16(body, style ? 0xFFF5 : 0x0001); // locked; style XF, or cell XF of style 0
    add8(body, 0x20);                     // bottom aligned
    add8(body, 0);
    add8(body, 0);
    add8(body, used);
    add32(body, 0);                       // no borders
    add32(body, 0);
    add16(body, 0x20C0);                  // default pattern colours
    QByteArray r;
    addRecord(r, RecXf, body);
    return r;
}

// The workbook globals up to the BOUNDSHEET records.
QByteArray globalsHead()
{
    QByteArray g = bofRecord(0x0005);
    QByteArray body;
    add16(body, 1200); // UTF-16
    addRecord(g, RecCodepage, body);

    body.clear();
    add16(body, 0);      // window position
    add16(body, 0);
    add16(body, 0x4000); // window size
    add16(body, 0x2000);
    add16(body, 0x0038); // scroll bars and sheet tabs shown
    add16(body, 0);      // active sheet
    add16(body, 0);      // first visible tab
    add16(body, 1);      // selected tabs
    add16(body, 0x0258); // tab bar width ratio
    addRecord(g, RecWindow1, body);

    body.clear();
    add16(body, 0); // 1900 date system
    addRecord(g, RecDateMode, body);

    for (int i = 0; i < 4; ++i)
        g += fontRecord(false);
    g += fontRecord(true);

    g += formatRecord(FmtDate, QStringLiteral("dd.mm.yyyy"));
    g += formatRecord(FmtTime, QStringLiteral("hh:mm"));
    g += formatRecord(FmtDateTime, QStringLiteral("dd.mm.yyyy hh:mm"));

    g += xfRecord(0, 0, true, 0x00);
    for (int i = 1; i < 15; ++i)
        g += xfRecord(i < 3 ? 1 : i < 5 ? 2 : 0, 0, true, 0xF4);
    g += xfRecord(0, 0, false, 0x00);              // 15: general
    g += xfRecord(0, FmtDate, false, 0x04);        // 16
    g += xfRecord(0, FmtTime, false, 0x04);        // 17
    g += xfRecord(0, FmtDateTime, false, 0x04);    // 18
    g += xfRecord(FontBold, 0, false, 0x08);       // 19: headings

    body.clear();
    add16(body, 0x8000); // built-in style "Normal" on XF 0
    add8(body, 0);
    add8(body, 0xFF);
    addRecord(g, RecStyle, body);
    return g;
}

QByteArray boundSheetRecord(const QString &name)
{
    QByteArray body;
    add32(body, 0); // stream position of the sheet's BOF, filled in later
    add8(body, 0);  // visible
    add8(body, 0);  // worksheet
    addUnicodeString(body, name, false);
    QByteArray r;
    addRecord(r, RecBoundSheet, body);
    return r;
}

// RK form of `v` when it holds `v` exactly.
bool toRk(double v, quint32 *rk)
{
    if (v == std::floor(v) && v >= -536870912.0 && v <= 536870911.0) {
        *rk = (quint32(qint32(v)) << 2) | 0x2;
        return true;
    }
    const double hundred = v * 100.0;
    if (hundred == std::floor(hundred) && hundred >= -536870912.0 && hundred <= 536870911.0
        && double(qint32(hundred)) / 100.0 == v) {
        *rk = (quint32(qint32(hundred)) << 2) | 0x3;
        return true;
    }
    quint64 bits;
    memcpy(&bits, &v, 8);
    if ((bits & 0x3FFFFFFFFull) == 0) {
        *rk = quint32(bits >> 32);
        return true;
    }
    memcpy(&bits, &hundred, 8);
    if ((bits & 0x3FFFFFFFFull) == 0 && hundred / 100.0 == v) {
        *rk = quint32(bits >> 32) | 0x1;
        return true;
    }
    return false;
}

// Serial day number of the 1900 date system, which counts the
// non-existent 29 February 1900: valid from 1 January 1900.
double dateSerial(const QDate &date)
{
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    static const QDate leapBug(1900, 3, 1);
    qint64 days = date.toJulianDay() - base;
    if (date < leapBug)
        --days;
    return double(days);
}

double timeFraction(const QTime &time) { return time.msecsSinceStartOfDay() / 86400000.0; }

const QDate FirstSerialDate(1900, 1, 1);

// Half of a surrogate pair without its other half becomes U+FFFD: UTF-16
// with an unpaired half is a file that readers refuse.
void mendSurrogates(char16_t *text, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (!QChar::isSurrogate(c))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1])) {
            ++i;
            continue;
        }
        text[i] = QChar::ReplacementCharacter;
    }
}

void mendSurrogates(QString &text)
{
    mendSurrogates(reinterpret_cast<char16_t *>(text.data()), text.size());
}

// Characters of a text cut to MaxTextLength, a surrogate pair kept whole.
int cutLength(const char16_t *text, qsizetype n)
{
    if (n <= XlsWriter::MaxTextLength)
        return int(n);
    int m = XlsWriter::MaxTextLength;
    if (QChar::isHighSurrogate(text[m - 1]))
        --m;
    return m;
}

// Decodes well-formed UTF-8 into `out` (room for text.size() units) and
// returns the number of UTF-16 units; -1 for anything else (a broken or
// overlong sequence, an encoded surrogate, a byte order mark), which the
// caller leaves to QString::fromUtf8.
qsizetype decodeUtf8(QByteArrayView text, char16_t *out)
{
    const auto *p = reinterpret_cast<const uchar *>(text.data());
    const uchar *const end = p + text.size();
    char16_t *const start = out;
    if (text.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return -1;
    while (p < end) {
        // Plain ASCII eight bytes at a time: most of a list is. A word with
        // a letter beyond ASCII still gives the plain bytes before it.
        while (end - p >= 8) {
            const quint64 high = qFromLittleEndian<quint64>(p) & 0x8080808080808080ull;
            const int plain = high ? qCountTrailingZeroBits(high) / 8 : 8;
            for (int i = 0; i < plain; ++i)
                out[i] = char16_t(p[i]);
            out += plain;
            p += plain;
            if (plain < 8)
                break;
        }
        if (p == end)
            break;
        const uint b = *p;
        if (b < 0x80) {
            *out++ = char16_t(b);
            ++p;
        } else if (b >= 0xC2 && b < 0xE0) {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80)
                return -1;
            *out++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (b >= 0xE0 && b < 0xF0) {
            if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
                return -1;
            const uint c = ((b & 0x0F) << 12) | (uint(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c < 0xE000))
                return -1;
            *out++ = char16_t(c);
            p += 3;
        } else if (b >= 0xF0 && b < 0xF5) {
            if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
                return -1;
            const uint c = ((b & 0x07) << 18) | (uint(p[1] & 0x3F) << 12) | (uint(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            if (c < 0x10000 || c > 0x10FFFF)
                return -1;
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
            p += 4;
        } else {
            return -1;
        }
    }
    return out - start;
}

} // namespace

// Characters appended at the end and forgotten all at once; grows like a
// vector without filling the room it adds.
class CharBuffer {
public:
    size_t size() const { return size_; }
    const char16_t *data() const { return data_.get(); }
    void clear() { size_ = 0; }
    // Room for `n` more characters at the end; added() then counts those written.
    char16_t *room(size_t n)
    {
        if (size_ + n > capacity_) {
            const size_t capacity = std::max(size_ + n, std::max<size_t>(capacity_ * 2, 4096));
            std::unique_ptr<char16_t[]> bigger(new char16_t[capacity]);
            if (size_ > 0)
                memcpy(bigger.get(), data_.get(), size_ * sizeof(char16_t));
            data_.swap(bigger);
            capacity_ = capacity;
        }
        return data_.get() + size_;
    }
    void added(size_t n) { size_ += n; }

private:
    std::unique_ptr<char16_t[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

struct XlsWriter::Private {
    struct Sheet {
        QString name;
        QVector<XlsColumn> columns;
        qint64 cellsBegin = 0;
        qint64 cellsEnd = -1; // -1 while the sheet takes rows
        int rows = 0;
        int lastRow = -1;     // with a cell
        int lastColumn = -1;
    };

    // A text cell of the row being put together: where its string index
    // goes in rowBytes, and where its characters lie in rowChars.
    struct PendingText {
        int at;
        int start;
        int length; // characters written (cut to MaxTextLength)
        quint32 tag;
        int column;
    };
    static constexpr int MaxCellRecord = 18;

    // How a column's texts are stored. A text that repeats (a court, a
    // lawyer) is kept once in the shared string table; but a list's names,
    // addresses and telephone numbers hardly repeat, and a table of every
    // one of them would hold the whole list in memory once more. So the
    // first texts of each column go into the table, and a column where most
    // of them were new writes its further texts into the cells themselves
    // (LABEL records, which every reader of the format takes).
    struct ColumnTexts {
        quint32 looked = 0;  // texts looked up in the table
        quint32 added = 0;   // of which were new
        bool inCells = false;
    };
    static constexpr quint32 TextTrial = 512;
    ColumnTexts columnTexts[MaxColumns];

    QVector<Sheet> sheets;
    Sheet *rowSheet = nullptr; // between beginRow and endRow
    int rowColumns = 0;
    SharedStrings strings;
    Spool cells;
    // The records of the current row. The string indices of its text cells
    // are looked up together when the row is written: their places in the
    // string table are fetched into the cache while the row is filled.
    std::vector<char> rowBytes = std::vector<char>(size_t(MaxColumns * MaxCellRecord));
    int rowUsed = 0;
    std::vector<PendingText> pending;
    // The characters of the row's texts, one after another, kept until the
    // row is written: no string of its own for each cell.
    CharBuffer rowChars;

    static void cellHead(char *p, quint16 type, quint16 length, quint16 row, quint16 col, quint16 xf)
    {
        qToLittleEndian(type, p);
        qToLittleEndian(length, p + 2);
        qToLittleEndian(row, p + 4);
        qToLittleEndian(col, p + 6);
        qToLittleEndian(xf, p + 8);
    }

    char *record(int size)
    {
        if (rowUsed + size > int(rowBytes.size())) {
            writeRow();
            if (size > int(rowBytes.size()))
                rowBytes.resize(size_t(size));
        }
        char *r = rowBytes.data() + rowUsed;
        rowUsed += size;
        return r;
    }

    void text(Sheet &s, int row, int col, QStringView value, quint16 xf)
    {
        if (value.isEmpty())
            return;
        const size_t start = rowChars.size();
        char16_t *chars = rowChars.room(size_t(value.size()));
        memcpy(chars, value.utf16(), size_t(value.size()) * sizeof(char16_t));
        mendSurrogates(chars, value.size());
        rowChars.added(size_t(value.size()));
        queue(s, row, col, start, xf);
    }

    void utf8(Sheet &s, int row, int col, QByteArrayView value, quint16 xf)
    {
        if (value.isEmpty())
            return;
        const size_t start = rowChars.size();
        // UTF-16 never needs more units than UTF-8 has bytes.
        const qsizetype n = decodeUtf8(value, rowChars.room(size_t(value.size())));
        if (n < 0) {
            text(s, row, col, QString::fromUtf8(value), xf);
            return;
        }
        rowChars.added(size_t(n));
        queue(s, row, col, start, xf);
    }

    // The text at `start` of rowChars (up to its end) as the cell's value.
    void queue(Sheet &s, int row, int col, size_t start, quint16 xf)
    {
        const char16_t *chars = rowChars.data() + start;
        const int length = cutLength(chars, qsizetype(rowChars.size() - start));
        const QStringView value(chars, length);
        if (columnTexts[col].inCells && label(row, col, value, xf)) {
            touch(s, row, col);
            return;
        }
        char *r = record(14);
        cellHead(r, RecLabelSst, 10, quint16(row), quint16(col), xf);
        const quint32 tag = strings.tag(value);
        strings.prefetch(tag);
        pending.push_back({int(r + 10 - rowBytes.data()), int(start), length, tag, col});
        touch(s, row, col);
    }

    // A LABEL record holding `value`; false when the text is too long for
    // one record (it then goes into the string table).
    bool label(int row, int col, QStringView value, quint16 xf)
    {
        const bool compressed = isCompressible(value);
        const int bytes = int(value.size()) * (compressed ? 1 : 2);
        const int body = 6 + 3 + bytes;
        if (body > MaxRecordBody)
            return false;
        char *r = record(4 + body);
        cellHead(r, RecLabel, quint16(body), quint16(row), quint16(col), xf);
        qToLittleEndian(quint16(value.size()), r + 10);
        r[12] = compressed ? 0x00 : 0x01;
        char *out = r + 13;
        const char16_t *chars = value.utf16();
        if (compressed) {
            for (qsizetype i = 0; i < value.size(); ++i)
                out[i] = char(chars[i]);
        } else {
            qToLittleEndian<quint16>(chars, value.size(), out);
        }
        return true;
    }

    // Forgets a row that was begun but not ended.
    void dropRow()
    {
        rowSheet = nullptr;
        pending.clear();
        rowChars.clear();
        rowUsed = 0;
    }

    // Looks up the row's strings and appends its records to the spool. The
    // row's characters stay: a long cell may call for this mid-row.
    void writeRow()
    {
        for (const PendingText &t : pending) {
            const quint32 known = strings.uniqueCount();
            const QStringView text(rowChars.data() + t.start, t.length);
            qToLittleEndian(strings.index(text, t.tag), rowBytes.data() + t.at);
            ColumnTexts &c = columnTexts[t.column];
            if (c.inCells || c.looked >= TextTrial)
                continue;
            ++c.looked;
            if (strings.uniqueCount() != known)
                ++c.added;
            c.inCells = c.looked == TextTrial && c.added > TextTrial / 2;
        }
        pending.clear();
        cells.append(rowBytes.data(), rowUsed);
        rowUsed = 0;
    }

    // Writes the finished row and forgets its characters.
    void endRow()
    {
        writeRow();
        rowChars.clear();
    }

    void number(Sheet &s, int row, int col, double value, quint16 xf)
    {
        if (!std::isfinite(value))
            return;
        quint32 rk;
        if (toRk(value, &rk)) {
            char *r = record(14);
            cellHead(r, RecRk, 10, quint16(row), quint16(col), xf);
            qToLittleEndian(rk, r + 10);
        } else {
            char *r = record(18);
            cellHead(r, RecNumber, 14, quint16(row), quint16(col), xf);
            quint64 bits;
            memcpy(&bits, &value, 8);
            qToLittleEndian(bits, r + 10);
        }
        touch(s, row, col);
    }

    static void touch(Sheet &s, int row, int col)
    {
        s.lastRow = row;
        if (col > s.lastColumn)
            s.lastColumn = col;
    }

    void value(Sheet &s, int row, int col, const QVariant &v)
    {
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return;
        case QMetaType::QString:
            text(s, row, col, QStringView(*static_cast<const QString *>(v.constData())), XfGeneral);
            return;
        case QMetaType::Bool:
            text(s, row, col, v.toBool() ? u"Evet" : u"Hayır", XfGeneral);
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Double:
        case QMetaType::Float:
            if (!v.isNull())
                number(s, row, col, v.toDouble(), XfGeneral);
            return;
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            if (!d.isValid())
                return;
            if (d < FirstSerialDate)
                text(s, row, col, d.toString(QStringLiteral("dd.MM.yyyy")), XfGeneral);
            else
                number(s, row, col, dateSerial(d), XfDate);
            return;
        }
        case QMetaType::QTime: {
            const QTime t = v.toTime();
            if (t.isValid())
                number(s, row, col, timeFraction(t), XfTime);
            return;
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid())
                return;
            if (dt.date() < FirstSerialDate)
                text(s, row, col, dt.toString(QStringLiteral("dd.MM.yyyy HH:mm")), XfGeneral);
            else
                number(s, row, col, dateSerial(dt.date()) + timeFraction(dt.time()), XfDateTime);
            return;
        }
        case QMetaType::QByteArray:
            utf8(s, row, col, *static_cast<const QByteArray *>(v.constData()), XfGeneral);
            return;
        default:
            if (!v.isNull() && v.canConvert<QString>())
                text(s, row, col, v.toString(), XfGeneral);
            return;
        }
    }

    // BOF, COLINFO and DIMENSIONS.
    static QByteArray sheetHead(const Sheet &s)
    {
        QByteArray r = bofRecord(0x0010);
        for (int c = 0; c < s.columns.size(); ++c) {
            double w = s.columns.at(c).width;
            if (!(w >= 0))
                w = 0;
            QByteArray body;
            add16(body, quint16(c));
            add16(body, quint16(c));
            add16(body, quint16(std::lround(qMin(w, MaxColumnWidth) * 256)));
            add16(body, XfGeneral);
            add16(body, 0);
            add16(body, 0);
            addRecord(r, RecColInfo, body);
        }
        QByteArray body;
        add32(body, 0);
        add32(body, quint32(s.lastRow + 1));
        add16(body, 0);
        add16(body, quint16(s.lastColumn + 1));
        add16(body, 0);
        addRecord(r, RecDimensions, body);
        return r;
    }

    // WINDOW2 and EOF.
    static QByteArray sheetTail(bool first)
    {
        QByteArray body;
        // Grid, headers, zeros, outline symbols; the first sheet is selected and shown.
        add16(body, first ? 0x06B6 : 0x00B6);
        add16(body, 0);    // top row
        add16(body, 0);    // left column
        add16(body, 0x40); // automatic grid colour
        add16(body, 0);
        add16(body, 0);    // zoom: default
        add16(body, 0);
        add32(body, 0);
        QByteArray r;
        addRecord(r, RecWindow2, body);
        addRecord(r, RecEof, QByteArray());
        return r;
    }

    bool nameTaken(const QString &name) const
    {
        for (const Sheet &s : sheets) {
            if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    QString uniqueName(const QString &requested) const
    {
        QString base = sanitizedSheetName(requested);
        if (base.isEmpty())
            base = QStringLiteral("Sayfa%1").arg(sheets.size() + 1);
        QString name = base;
        for (int n = 2; nameTaken(name); ++n) {
            const QString suffix = QStringLiteral(" (%1)").arg(n);
            name = base.left(MaxSheetNameLength - suffix.size()) + suffix;
        }
        return name;
    }

    Status spoolFailure() const
    {
        const QString reason = cells.failed() ? cells.errorString() : strings.errorString();
        return Status::failure(QStringLiteral("Geçici dosyaya yazılamadı (%1)").arg(reason));
    }
};

XlsWriter::XlsWriter() : d(std::make_unique<Private>()) {}
XlsWriter::~XlsWriter() = default;

QString XlsWriter::sanitizedSheetName(const QString &name)
{
    QString s = name;
    mendSurrogates(s);
    for (QChar &c : s) {
        if (c.unicode() < 0x20 || QStringView(u"[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    }
    while (s.startsWith(QLatin1Char('\'')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('\'')))
        s.chop(1);
    if (s.size() > MaxSheetNameLength) {
        int n = MaxSheetNameLength;
        if (s.at(n - 1).isHighSurrogate())
            --n;
        s.truncate(n);
    }
    return s;
}

Status XlsWriter::addSheet(const QString &name, const QVector<XlsColumn> &columns)
{
    if (columns.size() > MaxColumns) {
        return Status::failure(QStringLiteral("Bir sayfaya en fazla %1 sütun yazılabilir; %2 sütun verildi.")
                                   .arg(MaxColumns).arg(columns.size()));
    }
    d->dropRow();
    if (!d->sheets.isEmpty())
        d->sheets.last().cellsEnd = d->cells.size();
    Private::Sheet s;
    s.name = d->uniqueName(name);
    s.columns = columns;
    s.cellsBegin = d->cells.size();
    d->sheets.append(s);

    Private::Sheet &sheet = d->sheets.last();
    bool headings = false;
    for (const XlsColumn &c : columns)
        headings = headings || !c.heading.isEmpty();
    if (headings) {
        for (int c = 0; c < columns.size(); ++c)
            d->text(sheet, 0, c, columns.at(c).heading, XfHeading);
        d->endRow();
        sheet.rows = 1;
    }
    if (d->cells.failed() || d->strings.failed())
        return d->spoolFailure();
    return {};
}

Status XlsWriter::addRow(const QVariantList &values)
{
    Status s = beginRow(int(values.size()));
    if (!s)
        return s;
    for (int c = 0; c < values.size(); ++c)
        setValue(c, values.at(c));
    return endRow();
}

Status XlsWriter::beginRow(int columns)
{
    d->dropRow();
    if (d->sheets.isEmpty())
        return Status::failure(QStringLiteral("Satır yazılacak sayfa yok: önce bir sayfa eklenmeli."));
    Private::Sheet &s = d->sheets.last();
    if (s.rows >= MaxRows) {
        return Status::failure(QStringLiteral("\"%1\" sayfası dolu: bir sayfaya en fazla %2 satır yazılabilir.")
                                   .arg(s.name).arg(MaxRows));
    }
    if (columns > MaxColumns) {
        return Status::failure(QStringLiteral("Bir sayfaya en fazla %1 sütun yazılabilir; %2 sütun verildi.")
                                   .arg(MaxColumns).arg(columns));
    }
    d->rowSheet = &s;
    d->rowColumns = qMax(0, columns);
    return {};
}

void XlsWriter::setValue(int column, const QVariant &value)
{
    Q_ASSERT(d->rowSheet && column >= 0 && column < d->rowColumns);
    if (d->rowSheet && column >= 0 && column < d->rowColumns)
        d->value(*d->rowSheet, d->rowSheet->rows, column, value);
}

void XlsWriter::setText(int column, QStringView text)
{
    Q_ASSERT(d->rowSheet && column >= 0 && column < d->rowColumns);
    if (d->rowSheet && column >= 0 && column < d->rowColumns)
        d->text(*d->rowSheet, d->rowSheet->rows, column, text, XfGeneral);
}

void XlsWriter::setUtf8(int column, QByteArrayView text)
{
    Q_ASSERT(d->rowSheet && column >= 0 && column < d->rowColumns);
    if (d->rowSheet && column >= 0 && column < d->rowColumns)
        d->utf8(*d->rowSheet, d->rowSheet->rows, column, text, XfGeneral);
}

Status XlsWriter::endRow()
{
    Private::Sheet *s = d->rowSheet;
    d->rowSheet = nullptr;
    if (!s)
        return Status::failure(QStringLiteral("Satır başlatılmadan bitirildi."));
    d->endRow();
    ++s->rows;
    if (d->cells.failed() || d->strings.failed())
        return d->spoolFailure();
    return {};
}

int XlsWriter::sheetCount() const { return int(d->sheets.size()); }

QString XlsWriter::sheetName(int index) const
{
    return index >= 0 && index < d->sheets.size() ? d->sheets.at(index).name : QString();
}

int XlsWriter::rowCount() const { return d->sheets.isEmpty() ? 0 : d->sheets.last().rows; }

Status XlsWriter::save(const QString &path, const std::function<bool()> &keepGoing)
{
    const auto failure = [&path](const QString &reason) {
        return Status::failure(QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(path, reason));
    };
    if (d->sheets.isEmpty())
        return failure(QStringLiteral("kitapta sayfa yok"));
    d->dropRow();
    if (!d->cells.flush())
        return d->spoolFailure();

    // Lay out the stream: globals, shared strings, then the sheets.
    QByteArray globals = globalsHead();
    QVector<int> boundSheetAt;
    for (const Private::Sheet &s : d->sheets) {
        boundSheetAt.append(int(globals.size()) + 4);
        globals += boundSheetRecord(s.name);
    }
    const quint64 sstPosition = quint64(globals.size());
    const quint64 extSstSize = quint64(d->strings.extSst(0).size());
    const quint64 globalsSize = sstPosition + quint64(d->strings.byteSize()) + extSstSize + 4;

    QVector<QByteArray> heads, tails;
    QVector<qint64> cellsEnd;
    quint64 streamSize = globalsSize;
    for (int i = 0; i < d->sheets.size(); ++i) {
        const Private::Sheet &s = d->sheets.at(i);
        if (streamSize <= cfb::SingleStreamWriter::MaxStreamSize)
            qToLittleEndian(quint32(streamSize), globals.data() + boundSheetAt.at(i));
        heads.append(Private::sheetHead(s));
        tails.append(Private::sheetTail(i == 0));
        cellsEnd.append(s.cellsEnd >= 0 ? s.cellsEnd : d->cells.size());
        streamSize += quint64(heads.last().size()) + quint64(cellsEnd.last() - s.cellsBegin)
                      + quint64(tails.last().size());
    }
    if (streamSize > cfb::SingleStreamWriter::MaxStreamSize)
        return failure(QStringLiteral("çalışma kitabı .xls dosyası için çok büyük"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    cfb::SingleStreamWriter container(&file, QStringLiteral("Workbook"), streamSize);
    bool stopped = false;
    const auto goOn = [&] {
        stopped = stopped || (keepGoing && !keepGoing());
        return !stopped;
    };
    QString spoolError;
    bool ok = container.writeHeader() && file.write(globals) == globals.size();
    if (ok && !d->strings.write(&file)) {
        ok = false;
        spoolError = d->strings.errorString();
    }
    if (ok) {
        QByteArray end = d->strings.extSst(quint32(sstPosition));
        addRecord(end, RecEof, QByteArray());
        ok = file.write(end) == end.size();
    }
    for (int i = 0; ok && i < d->sheets.size(); ++i) {
        ok = file.write(heads.at(i)) == heads.at(i).size();
        if (ok && !d->cells.copyTo(&file, d->sheets.at(i).cellsBegin, cellsEnd.at(i), goOn)) {
            ok = false;
            spoolError = d->cells.errorString();
        }
        ok = ok && file.write(tails.at(i)) == tails.at(i).size();
    }
    ok = ok && container.finish();
    if (stopped) {
        file.cancelWriting();
        return Status::failure(QStringLiteral("Yazma durduruldu; dosya yazılmadı: %1").arg(path), Fault::Cancelled);
    }
    if (!ok) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : spoolError;
        file.cancelWriting();
        return failure(reason);
    }
    if (!file.commit())
        return failure(file.errorString());
    return {};
}

} // namespace ruvo
