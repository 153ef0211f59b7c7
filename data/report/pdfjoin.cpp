#include "data/report/pdfjoin.h"

#include <QIODevice>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace ruvo {

namespace PdfJoin {

namespace {

// One file's objects and the numbers that tie its pages together.
struct Part {
    QByteArray bytes;
    QByteArray header;               // "%PDF-1.4" and the binary comment
    QVector<QByteArray> objects;     // by number; empty: not in the file
    QByteArray trailer;              // "<< ... >>"
    int size = 0;                    // /Size: highest number + 1
    int root = 0, info = 0, pages = 0;
    QList<int> kids;
};

int referenceIn(const QByteArray &text, const char *key)
{
    const QRegularExpression re(QStringLiteral("%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool read(const QByteArray &bytes, Part &part, QString *error)
{
    part.bytes = bytes;
    const qsizetype start = bytes.lastIndexOf("startxref");
    if (start < 0) {
        *error = QStringLiteral("no startxref");
        return false;
    }
    bool ok = false;
    const qsizetype xref = bytes.mid(start + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref <= 0 || xref >= start || !bytes.mid(xref).startsWith("xref")) {
        *error = QStringLiteral("no cross-reference table");
        return false;
    }
    const qsizetype trailerAt = bytes.indexOf("trailer", xref);
    if (trailerAt < 0) {
        *error = QStringLiteral("no trailer");
        return false;
    }
    part.trailer = bytes.mid(trailerAt + 7, start - trailerAt - 7).trimmed();
    const QList<QByteArray> lines = bytes.mid(xref, trailerAt - xref).split('\n');
    // "xref", "0 N", then N entries; one subsection, as Qt writes it.
    const QList<QByteArray> section = lines.value(1).trimmed().split(' ');
    if (section.size() != 2 || section[0] != "0") {
        *error = QStringLiteral("unexpected cross-reference table");
        return false;
    }
    part.size = section[1].toInt();
    if (part.size < 2 || lines.size() < part.size + 2) {
        *error = QStringLiteral("short cross-reference table");
        return false;
    }
    struct Entry {
        qsizetype offset;
        int number;
    };
    QVector<Entry> entries;
    for (int n = 1; n < part.size; ++n) {
        const QByteArray &line = lines[n + 2];
        if (line.size() < 18 || line[17] != 'n')
            continue;
        const qsizetype offset = line.left(10).toLongLong();
        if (offset > 0 && offset < xref)
            entries << Entry{offset, n};
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.offset < b.offset; });
    if (entries.isEmpty()) {
        *error = QStringLiteral("no objects");
        return false;
    }
    part.header = bytes.left(entries.first().offset);
    part.objects.resize(part.size);
    for (int i = 0; i < entries.size(); ++i) {
        const qsizetype end = i + 1 < entries.size() ? entries[i + 1].offset : xref;
        QByteArray object = bytes.mid(entries[i].offset, end - entries[i].offset);
        if (!object.startsWith(QByteArray::number(entries[i].number) + " 0 obj")) {
            *error = QStringLiteral("object %1 is not where the table says").arg(entries[i].number);
            return false;
        }
        part.objects[entries[i].number] = object;
    }
    part.root = referenceIn(part.trailer, "/Root");
    part.info = referenceIn(part.trailer, "/Info");
    part.pages = referenceIn(part.objects.value(part.root), "/Pages");
    const QByteArray tree = part.objects.value(part.pages);
    const qsizetype open = tree.indexOf("/Kids");
    const qsizetype from = tree.indexOf('[', open);
    const qsizetype to = tree.indexOf(']', from);
    if (part.root <= 0 || part.pages <= 0 || open < 0 || from < 0 || to < 0) {
        *error = QStringLiteral("no page tree");
        return false;
    }
    static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+0\\s+R"));
    for (auto it = kid.globalMatch(QString::fromLatin1(tree.mid(from, to - from))); it.hasNext();) {
        const int page = it.next().captured(1).toInt();
        // A tree of trees is not what Qt writes.
        if (!part.objects.value(page).contains("/Type /Page\n")) {
            *error = QStringLiteral("nested page tree");
            return false;
        }
        part.kids << page;
    }
    return true;
}

// `object` (its dictionary part; a stream's data stays as it is) with
// every object number mapped by `map`.
QByteArray renumbered(const QByteArray &object, const std::function<int(int)> &map)
{
    static const QByteArray streamStart(">>\nstream\n");
    qsizetype split = object.indexOf(streamStart);
    split = split < 0 ? object.size() : split + streamStart.size();
    const QByteArray head = object.left(split);
    QByteArray out;
    out.reserve(object.size() + 16);
    // "N 0 obj" and every "N 0 R".
    static const QRegularExpression number(QStringLiteral("(?<![\\d.\\-])(\\d+)( 0 (?:obj|R)\\b)"));
    const QString text = QString::fromLatin1(head);
    qsizetype done = 0;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += head.mid(done, m.capturedStart(1) - done);
        out += QByteArray::number(map(m.captured(1).toInt()));
        done = m.capturedEnd(1);
    }
    out += head.mid(done);
    out += object.mid(split);
    return out;
}

} // namespace

bool join(const QList<QByteArray> &parts, QIODevice &out, QString *error)
{
    QString why;
    QVector<Part> read_(parts.size());
    for (int i = 0; i < parts.size(); ++i)
        if (!read(parts[i], read_[i], &why)) {
            *error = QStringLiteral("PDF parçası %1 birleştirilemedi: %2").arg(i + 1).arg(why);
            return false;
        }
    if (read_.isEmpty()) {
        *error = QStringLiteral("Birleştirilecek PDF yok");
        return false;
    }
    const Part &first = read_.first();
    QVector<QByteArray> objects;   // of the joined file, by number
    objects.resize(1);
    QList<int> kids;
    for (int i = 0; i < read_.size(); ++i) {
        const Part &part = read_[i];
        const int shift = int(objects.size()) - 1;
        // The later files' pages hang under the first file's page tree.
        auto map = [&](int n) { return i > 0 && n == part.pages ? first.pages : n + shift; };
        for (int n = 1; n < part.size; ++n) {
            const bool own = i == 0 || (n != part.root && n != part.info && n != part.pages);
            if (part.objects[n].isEmpty() || !own)   // the number stays taken
                objects << QByteArray::number(n + shift) + " 0 obj\nnull\nendobj\n";
            else
                objects << (i == 0 ? part.objects[n] : renumbered(part.objects[n], map));
        }
        for (int page : part.kids)
            kids << map(page);
    }
    QByteArray tree = QByteArray::number(first.pages) + " 0 obj\n<<\n/Type /Pages\n/Kids\n[\n";
    for (int page : kids)
        tree += QByteArray::number(page) + " 0 R\n";
    tree += "]\n/Count " + QByteArray::number(kids.size()) + "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n";
    objects[first.pages] = tree;

    qint64 at = 0;
    auto write = [&](const QByteArray &b) {
        if (out.write(b) != b.size())
            return false;
        at += b.size();
        return true;
    };
    bool ok = write(first.header);
    QVector<qint64> offsets(objects.size(), 0);
    for (int n = 1; ok && n < objects.size(); ++n) {
        offsets[n] = at;
        ok = write(objects[n]);
    }
    const qint64 xref = at;
    QByteArray table = "xref\n0 " + QByteArray::number(objects.size()) + "\n0000000000 65535 f \n";
    for (int n = 1; n < objects.size(); ++n)
        table += QByteArray::number(offsets[n]).rightJustified(10, '0') + " 00000 n \n";
    QByteArray trailer = first.trailer;
    static const QRegularExpression size(QStringLiteral("/Size\\s+\\d+"));
    trailer = QString::fromLatin1(trailer)
                  .replace(size, QStringLiteral("/Size %1").arg(objects.size()))
                  .toLatin1();
    ok = ok && write(table) && write("trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    if (!ok)
        *error = QStringLiteral("PDF yazılamadı: %1").arg(out.errorString());
    return ok;
}

} // namespace PdfJoin

} // namespace ruvo
