#include "rowstore.h"

#include "data/formats.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <limits>
#include <numeric>
#include <thread>

namespace ruvo {

namespace {

constexpr qint64 NullOrder = std::numeric_limits<qint64>::min();
constexpr int MySqlTimeType = 11;   // MYSQL_TYPE_TIME
constexpr size_t BlockRows = 64;     // rows sharing one start offset in row-order text
constexpr size_t ChunkBytes = 256 * 1024; // row-order text is kept in chunks of this size
// Values (not counting NULL and empty ones) looked at before deciding whether
// a text column repeats itself.
constexpr size_t DedupeTrial = 4096;

// Encodes `s` as UTF-8 into `out` (reused between calls); returns the length.
size_t toUtf8(std::vector<char> &out, const QString &s)
{
    const qsizetype n = s.size();
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    if (out.size() < size_t(n) * 3)
        out.resize(size_t(n) * 3 + 64);
    char *d = out.data();
    char *const start = d;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80) {
            *d++ = char(c);
        } else if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[++i] - 0xDC00);
            *d++ = char(0xF0 | (c >> 18));
            *d++ = char(0x80 | ((c >> 12) & 0x3F));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        } else {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        }
    }
    return size_t(d - start);
}

// Length prefix: 7 bits a byte, high bit = more follows.
void putLength(std::vector<char> &out, size_t len)
{
    do {
        const char b = char(len & 0x7F);
        len >>= 7;
        out.push_back(len ? char(b | 0x80) : b);
    } while (len);
}

QByteArrayView readString(const char *p)
{
    size_t len = 0;
    int shift = 0;
    quint8 b;
    do {
        b = quint8(*p++);
        len |= size_t(b & 0x7F) << shift;
        shift += 7;
    } while (b & 0x80);
    return QByteArrayView(p, qsizetype(len));
}

const QLocale &systemLocale()
{
    return formats::locale();
}

const QString &shortDateFormat()
{
    static const QString f = formats::date();
    return f;
}

QDate parseDate(const QString &text)
{
    const QString s = text.trimmed();
    QDate d = systemLocale().toDate(s, QLocale::ShortFormat);
    for (const char *f : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "dd/MM/yyyy"})
        if (!d.isValid())
            d = QDate::fromString(s, QLatin1String(f));
    return d;
}

QTime parseTime(const QString &text)
{
    const QString s = text.trimmed();
    QTime t;
    for (const char *f : {"hh:mm", "h:mm", "hh:mm:ss", "h:mm:ss", "hh.mm"})
        if (!t.isValid())
            t = QTime::fromString(s, QLatin1String(f));
    return t;
}

qint64 realOrder(double d)
{
    qint64 i;
    std::memcpy(&i, &d, sizeof i);
    return i < 0 ? (i ^ std::numeric_limits<qint64>::max()) : i;
}

} // namespace

quint32 RowStore::Packed::at(size_t i) const
{
    const quint8 *p = data.data() + i * width;
    switch (width) {
    case 1:
        return *p;
    case 2: {
        quint16 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    default: {
        quint32 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

namespace {
void putPacked(quint8 *p, quint8 width, quint32 v)
{
    if (width == 1) {
        *p = quint8(v);
    } else if (width == 2) {
        const quint16 w = quint16(v);
        std::memcpy(p, &w, sizeof w);
    } else {
        std::memcpy(p, &v, sizeof v);
    }
}
} // namespace

void RowStore::Packed::push(quint32 v, size_t expected)
{
    const quint8 need = v <= 0xFF ? 1 : v <= 0xFFFF ? 2 : 4;
    if (need > width)
        widen(need, expected);
    const size_t at = data.size();
    data.resize(at + width);
    putPacked(data.data() + at, width, v);
}

void RowStore::Packed::widen(quint8 to, size_t expected)
{
    const size_t n = size();
    std::vector<quint8> wider;
    wider.reserve(std::max(expected, n + 1) * to);
    wider.resize(n * to);
    for (size_t i = 0; i < n; ++i)
        putPacked(wider.data() + i * to, to, at(i));
    data.swap(wider);
    width = to;
}

void RowStore::Column::pushInt(qint64 v, size_t expected)
{
    if (!wideInts && (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())) {
        ints.reserve(std::max(expected, ints32.size() + 1));
        ints.assign(ints32.begin(), ints32.end());
        std::vector<qint32>().swap(ints32);
        wideInts = true;
    }
    if (wideInts)
        ints.push_back(v);
    else
        ints32.push_back(qint32(v));
}

void RowStore::clear()
{
    cols_.clear();
    index_.clear();
    rows_ = 0;
    expected_ = 0;
}

RowStore::Kind RowStore::kindOf(int t)
{
    switch (t) {
    case QMetaType::QString: case QMetaType::QChar:
        return Text;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool:
        return Integer;
    case QMetaType::Double: case QMetaType::Float:
        return Real;
    case QMetaType::QDate:
        return Date;
    case QMetaType::QTime:
        return Time;
    case QMetaType::QDateTime:
        return DateTime;
    default:
        return Other;
    }
}

void RowStore::addColumn(const QString &name, Kind kind)
{
    Column c;
    c.name = name;
    c.kind = kind;
    c.wideInts = kind == DateTime;   // milliseconds since 1970 need 64 bits
    if (kind == Text) {
        c.bytes.push_back(0);   // offset 0: the empty string, also behind NULLs
        c.dict.push_back(0);
    }
    index_.insert(name.toUpper(), int(cols_.size()));
    cols_.push_back(std::move(c));
}

void RowStore::append(Column &c, const QVariant &v)
{
    bool null = v.isNull();
    switch (c.kind) {
    case Text:
        if (null) {
            appendText(c, QByteArrayView());
        } else {
            thread_local std::vector<char> scratch;
            const size_t len = toUtf8(scratch, v.toString());
            appendText(c, QByteArrayView(scratch.data(), qsizetype(len)));
        }
        break;
    case Integer:
        c.pushInt(null ? 0 : v.toLongLong(), expected_);
        break;
    case Real:
        c.reals.push_back(null ? 0.0 : v.toDouble());
        break;
    case Date: {
        const QDate d = null ? QDate() : v.toDate();
        null = !d.isValid();
        c.pushInt(null ? 0 : d.toJulianDay(), expected_);
        break;
    }
    case Time: {
        const QTime t = null ? QTime() : v.toTime();
        null = !t.isValid();
        c.pushInt(null ? 0 : t.msecsSinceStartOfDay(), expected_);
        break;
    }
    case DateTime: {
        const QDateTime t = null ? QDateTime() : v.toDateTime();
        null = !t.isValid();
        c.pushInt(null ? 0 : t.toMSecsSinceEpoch(), expected_);
        break;
    }
    case Other:
        c.others.push_back(null ? QVariant() : v);
        break;
    }
    c.nulls.push_back(null);
}

void RowStore::appendText(Column &c, QByteArrayView text)
{
    const size_t row = c.nulls.size();
    if (!c.dedupe) {
        pushInOrder(c, row, text);
        return;
    }
    if (text.isEmpty()) {
        c.ids.push(0, expected_);
        return;
    }
    // A value seen before in this column is stored once. Columns that hardly
    // repeat (telephones, addresses) stop looking after a few thousand values.
    ++c.filled;
    if (c.probe.empty())
        c.probe.assign(1024, 0);
    size_t mask = c.probe.size() - 1;
    size_t i = qHash(text) & mask;
    while (c.probe[i]) {
        const quint32 id = c.probe[i];
        if (readString(c.bytes.data() + c.dict[id]) == text) {
            c.ids.push(id, expected_);
            return;
        }
        i = (i + 1) & mask;
    }
    const quint32 id = quint32(c.dict.size());
    c.dict.push_back(quint32(c.bytes.size()));
    putLength(c.bytes, size_t(text.size()));
    c.bytes.insert(c.bytes.end(), text.data(), text.data() + text.size());
    c.ids.push(id, expected_);
    c.probe[i] = id;
    const size_t distinct = c.dict.size() - 1;
    if (c.filled >= DedupeTrial && distinct > c.filled / 2) {
        stopDedupe(c, row + 1);
        return;
    }
    if (distinct * 2 > c.probe.size()) {
        std::vector<quint32> grown(c.probe.size() * 2, 0);
        mask = grown.size() - 1;
        for (quint32 at : c.probe) {
            if (!at)
                continue;
            size_t j = qHash(readString(c.bytes.data() + c.dict[at])) & mask;
            while (grown[j])
                j = (j + 1) & mask;
            grown[j] = at;
        }
        c.probe.swap(grown);
    }
}

void RowStore::pushInOrder(Column &c, size_t row, QByteArrayView text) const
{
    if (c.chunks.empty()) {
        c.chunks.emplace_back();
        c.chunks.back().reserve(ChunkBytes);
    }
    if (row % BlockRows == 0)
        c.blockStart.push_back((quint64(c.chunks.size() - 1) << 32) | c.chunks.back().size());
    std::vector<char> *chunk = &c.chunks.back();
    if (chunk->size() + size_t(text.size()) > chunk->capacity()) {
        // The block goes on in a new chunk, taking its rows so far along.
        const size_t begin = size_t(c.blockStart.back() & 0xFFFFFFFFu);
        std::vector<char> next;
        next.reserve(std::max(ChunkBytes, (chunk->size() - begin + size_t(text.size())) * 2));
        next.insert(next.end(), chunk->begin() + qsizetype(begin), chunk->end());
        chunk->resize(begin);
        c.chunks.push_back(std::move(next));
        chunk = &c.chunks.back();
        c.blockStart.back() = quint64(c.chunks.size() - 1) << 32;
    }
    chunk->insert(chunk->end(), text.data(), text.data() + text.size());
    c.ends.push(quint32(chunk->size() - (c.blockStart.back() & 0xFFFFFFFFu)), expected_);
}

// Rewrites the text of the first `rows` rows in row order and keeps it so.
void RowStore::stopDedupe(Column &c, size_t rows) const
{
    std::vector<char> dictBytes;
    dictBytes.swap(c.bytes);
    std::vector<quint32> dict;
    dict.swap(c.dict);
    Packed ids;
    std::swap(ids, c.ids);
    std::vector<quint32>().swap(c.probe);
    c.dedupe = false;

    c.ends.width = 2;
    c.ends.data.reserve(std::max(expected_, rows) * c.ends.width);
    c.blockStart.reserve(std::max(expected_, rows) / BlockRows + 1);
    for (size_t r = 0; r < rows; ++r)
        pushInOrder(c, r, readString(dictBytes.data() + dict[ids.at(r)]));
}

QByteArrayView RowStore::textAt(const Column &c, int row)
{
    if (c.dedupe)
        return readString(c.bytes.data() + c.dict[c.ids.at(size_t(row))]);
    const quint64 at = c.blockStart[size_t(row) / BlockRows];
    const char *base = c.chunks[size_t(at >> 32)].data() + (at & 0xFFFFFFFFu);
    const size_t begin = size_t(row) % BlockRows ? c.ends.at(size_t(row) - 1) : 0;
    const size_t end = c.ends.at(size_t(row));
    return QByteArrayView(base + begin, qsizetype(end - begin));
}

void RowStore::reserve(Column &c) const
{
    if (expected_ == 0)
        return;
    c.nulls.reserve(expected_);
    switch (c.kind) {
    case Text:
        c.ids.data.reserve(expected_);
        break;
    case Real:
        c.reals.reserve(expected_);
        break;
    case Other:
        c.others.reserve(expected_);
        break;
    default:
        if (c.wideInts)
            c.ints.reserve(expected_);
        else
            c.ints32.reserve(expected_);
    }
}

void RowStore::finish()
{
    for (Column &c : cols_) {
        std::vector<quint32>().swap(c.probe);
        c.bytes.shrink_to_fit();
        if (!c.chunks.empty())
            c.chunks.back().shrink_to_fit();   // the others are full
        c.dict.shrink_to_fit();
        c.ids.data.shrink_to_fit();
        c.ends.data.shrink_to_fit();
        c.blockStart.shrink_to_fit();
        c.ints32.shrink_to_fit();
        c.ints.shrink_to_fit();
    }
}

void RowStore::beginLoad(const QVector<QPair<QString, Kind>> &fields, const QStringList &extraFields,
                         qint64 expectedRows)
{
    clear();
    for (const auto &f : fields)
        addColumn(f.first, f.second);
    for (const QString &f : extraFields)
        if (fieldIndex(f) < 0)
            addColumn(f, Text);
    expected_ = size_t(qMax<qint64>(0, expectedRows));
    for (Column &c : cols_)
        reserve(c);
}

namespace {

template <class T>
bool parseNumber(const char *p, size_t n, T *out)
{
    const auto r = std::from_chars(p, p + n, *out);
    return r.ec == std::errc();
}

// "yyyy-MM-dd" (the server's own form); anything else, "0000-00-00" too, is no date.
QDate rawDate(const char *p, size_t n)
{
    int y = 0, m = 0, d = 0;
    if (n < 10 || p[4] != '-' || p[7] != '-' || !parseNumber(p, 4, &y) || !parseNumber(p + 5, 2, &m)
        || !parseNumber(p + 8, 2, &d))
        return QDate();
    return QDate(y, m, d);
}

// "hh:mm:ss" with optional fractions; durations beyond a day are no time of day.
QTime rawTime(const char *p, size_t n)
{
    int h = 0, m = 0, sec = 0;
    if (n < 8 || p[2] != ':' || p[5] != ':' || !parseNumber(p, 2, &h) || !parseNumber(p + 3, 2, &m)
        || !parseNumber(p + 6, 2, &sec))
        return QTime();
    int ms = 0;
    if (n > 9 && p[8] == '.') {
        int digits = 0;
        for (size_t i = 9; i < n && digits < 3; ++i, ++digits)
            ms = ms * 10 + (p[i] - '0');
        for (; digits < 3; ++digits)
            ms *= 10;
    }
    return QTime(h, m, sec, ms);
}

} // namespace

void RowStore::appendRaw(Column &c, const char *p, size_t n)
{
    bool null = p == nullptr;
    switch (c.kind) {
    case Text:
        appendText(c, null ? QByteArrayView() : QByteArrayView(p, qsizetype(n)));
        break;
    case Integer: {
        qint64 v = 0;
        if (!null && !parseNumber(p, n, &v)) {
            quint64 u = 0;
            v = parseNumber(p, n, &u) ? qint64(u) : 0;
        }
        c.pushInt(v, expected_);
        break;
    }
    case Real: {
        double v = 0;
        if (!null)
            parseNumber(p, n, &v);
        c.reals.push_back(v);
        break;
    }
    case Date: {
        const QDate d = null ? QDate() : rawDate(p, n);
        null = !d.isValid();
        c.pushInt(null ? 0 : d.toJulianDay(), expected_);
        break;
    }
    case Time: {
        const QTime t = null ? QTime() : rawTime(p, n);
        null = !t.isValid();
        c.pushInt(null ? 0 : t.msecsSinceStartOfDay(), expected_);
        break;
    }
    case DateTime: {
        QDateTime t;
        if (!null && n >= 19)
            t = QDateTime(rawDate(p, 10), rawTime(p + 11, n - 11));
        null = !t.isValid();
        c.pushInt(null ? 0 : t.toMSecsSinceEpoch(), expected_);
        break;
    }
    case Other:
        c.others.push_back(null ? QVariant() : QVariant(QByteArray(p, qsizetype(n))));
        break;
    }
    c.nulls.push_back(null);
}

void RowStore::load(RowSource &source, const QStringList &extraFields)
{
    const QVector<QPair<QString, Kind>> fields = source.fields();
    beginLoad(fields, extraFields, source.expectedRows());
    const int n = int(fields.size());
    const char *const *values = nullptr;
    const unsigned long *lengths = nullptr;
    while (source.next(&values, &lengths)) {
        for (int i = 0; i < n; ++i)
            appendRaw(cols_[size_t(i)], values[i], values[i] ? size_t(lengths[i]) : 0);
        for (int i = n; i < int(cols_.size()); ++i)
            append(cols_[size_t(i)], QVariant());
        ++rows_;
    }
    finish();
}

void RowStore::load(QSqlQuery &query, const QStringList &extraFields)
{
    clear();
    const QSqlRecord rec = query.record();
    const int n = rec.count();
    const bool mysql = query.driver() && query.driver()->dbmsType() == QSqlDriver::MySqlServer;
    for (int i = 0; i < n; ++i) {
        Kind k = kindOf(rec.field(i).metaType().id());
        // The MySQL driver hands TIME values over as text.
        if (mysql && k == Text && rec.field(i).typeID() == MySqlTimeType)
            k = Time;
        addColumn(rec.fieldName(i), k);
    }
    QStringList missing;
    for (const QString &f : extraFields)
        if (fieldIndex(f) < 0) {
            addColumn(f, Text);
            missing << f;
        }
    expected_ = size_t(qMax(0, query.size()));
    for (Column &c : cols_)
        reserve(c);
    if (!query.isActive() || !query.isSelect())
        return;
    bool onRow = query.at() >= 0 || query.next();
    while (onRow) {
        for (int i = 0; i < n; ++i)
            append(cols_[i], query.value(i));
        for (int i = n; i < int(cols_.size()); ++i)
            append(cols_[i], QVariant());
        ++rows_;
        onRow = query.next();
    }
    finish();
}

void RowStore::setRows(const QStringList &fields, const QVector<QVariantList> &rows)
{
    clear();
    for (int i = 0; i < fields.size(); ++i) {
        Kind k = Text;
        for (const QVariantList &r : rows)
            if (i < r.size() && !r[i].isNull()) {
                k = kindOf(r[i].userType());
                break;
            }
        addColumn(fields[i], k);
    }
    expected_ = size_t(rows.size());
    for (Column &c : cols_)
        reserve(c);
    for (const QVariantList &r : rows) {
        for (int i = 0; i < fields.size(); ++i)
            append(cols_[i], i < r.size() ? r[i] : QVariant());
        ++rows_;
    }
    finish();
}

int RowStore::appendRow()
{
    for (Column &c : cols_) {
        append(c, QVariant());
        c.order.clear();
    }
    return rows_++;
}

void RowStore::dropLastRow()
{
    if (rows_ == 0)
        return;
    const int row = --rows_;
    const size_t r = size_t(row);
    for (Column &c : cols_) {
        c.nulls.pop_back();
        c.edits.remove(row);
        c.order.clear();
        switch (c.kind) {
        case Text:
            if (c.dedupe) {
                c.ids.data.resize(c.ids.data.size() - c.ids.width);
            } else {
                const quint64 at = c.blockStart.back();
                c.chunks[size_t(at >> 32)].resize((at & 0xFFFFFFFFu) + (r % BlockRows ? c.ends.at(r - 1) : 0));
                c.ends.data.resize(c.ends.data.size() - c.ends.width);
                if (r % BlockRows == 0)
                    c.blockStart.pop_back();
            }
            break;
        case Real:
            c.reals.pop_back();
            break;
        case Other:
            c.others.pop_back();
            break;
        default:
            if (c.wideInts)
                c.ints.pop_back();
            else
                c.ints32.pop_back();
        }
    }
}

int RowStore::fieldIndex(const QString &name) const
{
    return index_.value(name.toUpper(), -1);
}

QVariant RowStore::stored(const Column &c, int row) const
{
    if (c.nulls[row])
        return QVariant();
    switch (c.kind) {
    case Text:
        return QString::fromUtf8(textAt(c, row));
    case Integer:
        return c.intAt(row);
    case Real:
        return c.reals[row];
    case Date:
        return QDate::fromJulianDay(c.intAt(row));
    case Time:
        return QTime::fromMSecsSinceStartOfDay(int(c.intAt(row)));
    case DateTime:
        return QDateTime::fromMSecsSinceEpoch(c.intAt(row));
    case Other:
        return c.others[row];
    }
    return QVariant();
}

bool RowStore::isNull(int row, int f) const
{
    const Column &c = cols_[f];
    if (!c.edits.isEmpty()) {
        auto it = c.edits.constFind(row);
        if (it != c.edits.constEnd())
            return it->isNull();
    }
    return c.nulls[row];
}

QVariant RowStore::value(int row, int f) const
{
    const Column &c = cols_[f];
    if (!c.edits.isEmpty()) {
        auto it = c.edits.constFind(row);
        if (it != c.edits.constEnd())
            return *it;
    }
    return stored(c, row);
}

QString RowStore::displayText(const QVariant &v, const QString &format)
{
    if (v.isNull())
        return QString();
    switch (v.userType()) {
    case QMetaType::QDate:
        return v.toDate().toString(shortDateFormat());
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm"));
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return t.date().toString(shortDateFormat()) + t.time().toString(QStringLiteral(" hh:mm"));
    }
    case QMetaType::Double: case QMetaType::Float:
        return formats::number(v.toDouble(), format);
    default:
        return v.toString();
    }
}

QString RowStore::keyText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.userType()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::Double: case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return v.toString();
    }
}

QString RowStore::text(int row, int f) const
{
    const Column &c = cols_[f];
    if (c.kind == Text && (c.edits.isEmpty() || !c.edits.contains(row)))
        return c.nulls[row] ? QString()
                            : QString::fromUtf8(textAt(c, row));
    return displayText(value(row, f), c.kind == Real ? formats_.value(c.name.toUpper()) : QString());
}

bool RowStore::storedText(int row, int f, QByteArrayView *text) const
{
    const Column &c = cols_[f];
    if (c.kind != Text || (!c.edits.isEmpty() && c.edits.contains(row)))
        return false;
    *text = c.nulls[row] ? QByteArrayView() : textAt(c, row);
    return true;
}

bool RowStore::storedInteger(int row, int f, qint64 *value) const
{
    const Column &c = cols_[f];
    if (c.kind == Text || c.kind == Real || c.kind == Other || c.nulls[row]
        || (!c.edits.isEmpty() && c.edits.contains(row)))
        return false;
    *value = c.intAt(row);
    return true;
}

void RowStore::setFormats(const QHash<QString, QString> &formats)
{
    formats_.clear();
    for (auto it = formats.cbegin(); it != formats.cend(); ++it)
        formats_.insert(it.key().toUpper(), it.value());
}

QString RowStore::key(int row, int f) const
{
    const Column &c = cols_[f];
    if (c.kind == Text)
        return text(row, f);
    return keyText(value(row, f));
}

const std::vector<qint64> &RowStore::orderKeys(int f) const
{
    const Column &c = cols_[f];
    if (int(c.order.size()) == rows_)
        return c.order;
    std::vector<qint64> &order = c.order;
    order.assign(size_t(rows_), NullOrder);
    if (c.kind == Text || c.kind == Other) {
        // Collate each distinct value once, then give every row its value's rank.
        std::deque<QByteArray> edited;
        QHash<QByteArray, int> ids;
        std::vector<QByteArray> distinct;
        std::vector<int> idOfRow(size_t(rows_), -1);
        ids.reserve(1024);
        for (int r = 0; r < rows_; ++r) {
            if (isNull(r, f))
                continue;
            QByteArray bytes;
            if (c.kind == Text && (c.edits.isEmpty() || !c.edits.contains(r))) {
                const QByteArrayView v = textAt(c, r);
                bytes = QByteArray::fromRawData(v.data(), v.size());
            } else {
                edited.push_back(keyText(value(r, f)).toUtf8());
                bytes = edited.back();
            }
            auto it = ids.constFind(bytes);
            if (it == ids.constEnd()) {
                it = ids.insert(bytes, int(distinct.size()));
                distinct.push_back(bytes);
            }
            idOfRow[size_t(r)] = *it;
        }
        // Collation keys are the costly part: with many distinct values
        // (names) the second half is made on another core meanwhile.
        const auto makeKeys = [&distinct](size_t from, size_t to, std::vector<QCollatorSortKey> &out) {
            QCollator coll{QLocale(QLocale::Turkish, QLocale::Turkey)};
            out.reserve(to - from);
            for (size_t i = from; i < to; ++i)
                out.push_back(coll.sortKey(QString::fromUtf8(distinct[i])));
        };
        std::vector<QCollatorSortKey> keys;
        if (distinct.size() >= 20000 && std::thread::hardware_concurrency() > 1) {
            const size_t half = distinct.size() / 2;
            std::vector<QCollatorSortKey> second;
            std::thread other([&] { makeKeys(half, distinct.size(), second); });
            makeKeys(0, half, keys);
            other.join();
            keys.insert(keys.end(), std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()));
        } else {
            makeKeys(0, distinct.size(), keys);
        }
        std::vector<int> byOrder(distinct.size());
        std::iota(byOrder.begin(), byOrder.end(), 0);
        std::sort(byOrder.begin(), byOrder.end(), [&](int a, int b) {
            const int cmp = keys[size_t(a)].compare(keys[size_t(b)]);
            return cmp != 0 ? cmp < 0 : distinct[size_t(a)] < distinct[size_t(b)];
        });
        std::vector<qint64> rank(distinct.size());
        qint64 next = 0;
        for (size_t i = 0; i < byOrder.size(); ++i) {
            if (i == 0 || keys[size_t(byOrder[i - 1])].compare(keys[size_t(byOrder[i])]) != 0)
                ++next;
            rank[size_t(byOrder[i])] = next;
        }
        for (int r = 0; r < rows_; ++r)
            if (idOfRow[size_t(r)] >= 0)
                order[size_t(r)] = rank[size_t(idOfRow[size_t(r)])];
        return order;
    }
    for (int r = 0; r < rows_; ++r) {
        if (isNull(r, f))
            continue;
        if (!c.edits.isEmpty() && c.edits.contains(r)) {
            const QVariant v = c.edits.value(r);
            switch (c.kind) {
            case Integer: order[size_t(r)] = v.toLongLong(); break;
            case Real: order[size_t(r)] = realOrder(v.toDouble()); break;
            case Date: order[size_t(r)] = v.toDate().toJulianDay(); break;
            case Time: order[size_t(r)] = v.toTime().msecsSinceStartOfDay(); break;
            default: order[size_t(r)] = v.toDateTime().toMSecsSinceEpoch(); break;
            }
        } else {
            order[size_t(r)] = c.kind == Real ? realOrder(c.reals[size_t(r)]) : c.intAt(r);
        }
    }
    return order;
}

bool RowStore::setValue(int row, int f, const QVariant &v)
{
    Column &c = cols_[f];
    QVariant out;
    const bool empty = v.isNull() || (v.userType() == QMetaType::QString && v.toString().trimmed().isEmpty());
    bool ok = true;
    if (c.kind == Text) {
        out = v.isNull() ? QVariant() : QVariant(v.toString());
    } else if (!empty) {
        const bool isText = v.userType() == QMetaType::QString;
        const QString s = v.toString().trimmed();
        switch (c.kind) {
        case Integer: {
            qlonglong n = isText ? systemLocale().toLongLong(s, &ok) : v.toLongLong(&ok);
            if (!ok && isText)
                n = s.toLongLong(&ok);
            out = n;
            break;
        }
        case Real: {
            double d = isText ? systemLocale().toDouble(s, &ok) : v.toDouble(&ok);
            if (!ok && isText)
                d = s.toDouble(&ok);
            out = d;
            break;
        }
        case Date: {
            const QDate d = isText ? parseDate(s) : v.toDate();
            ok = d.isValid();
            out = d;
            break;
        }
        case Time: {
            const QTime t = isText ? parseTime(s) : v.toTime();
            ok = t.isValid();
            out = t;
            break;
        }
        case DateTime: {
            QDateTime t = v.toDateTime();
            if (isText && !t.isValid())
                t = QDateTime::fromString(s, Qt::ISODate);
            ok = t.isValid();
            out = t;
            break;
        }
        default:
            out = v;
        }
    }
    if (!ok)
        return false;
    c.edits.insert(row, out);
    c.order.clear();
    return true;
}

qint64 RowStore::rawSize() const
{
    qint64 total = 0;
    for (const Column &c : cols_) {
        qint64 filled = 0;
        for (bool n : c.nulls)
            filled += n ? 0 : 1;
        switch (c.kind) {
        case Text:
            for (int r = 0; r < rows_; ++r)
                total += textAt(c, r).size();
            break;
        case Date: total += filled * 10; break;          // yyyy-mm-dd
        case Time: total += filled * 8; break;           // hh:mm:ss
        case DateTime: total += filled * 19; break;
        case Integer: case Real: total += filled * 8; break;
        case Other:
            for (const QVariant &v : c.others)
                total += v.toByteArray().size();
            break;
        }
    }
    return total;
}

} // namespace ruvo
