/*
 * Builds an iCalendar text from the hearing, inspection and interim-decision entries and writes it
 * to a file. toICalendar writes the calendar header, then a VTIMEZONE for the zone over the span
 * of the timed entries, then one VEVENT per entry. Every property goes through Lines, which folds
 * long lines, and free text goes through text() for escaping. writeICalendar hands the bytes to
 * QSaveFile, so an existing file is replaced only when commit succeeds.
 */
#include "cases/takvim/icalendar.h"

#include <QHash>
#include <QSaveFile>
#include <QTimeZone>
#include <QUrl>

namespace ruvo::takvim {

namespace {

const char *const kZone = "Europe/Istanbul";
constexpr int kTimedMinutes = 60; // a hearing or inspection is shown an hour long

// Interim decisions, and any value the switch does not list, fall through to "arakarar".
const char *uidTag(Kind kind)
{
    switch (kind) {
    case Kind::Hearing: return "durusma";
    case Kind::Inspection: return "kesif";
    case Kind::InterimDecision: break;
    }
    return "arakarar";
}

// TEXT values: backslash, semicolon, comma and line breaks escaped.
QString text(QString value)
{
    // Line breaks are unified first, so that "\r\n" becomes one escaped "\n" and not two. The
    // backslash is escaped before ';' and ','. Otherwise the backslashes added for those would be
    // doubled.
    value.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char(';'), QLatin1String("\\;"))
        .replace(QLatin1Char(','), QLatin1String("\\,"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return value;
}

QString localStamp(const QDateTime &local) { return local.toString(QStringLiteral("yyyyMMdd'T'HHmmss")); }
QString utcStamp(const QDateTime &t) { return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")); }
QString dateValue(const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// Renders seconds east of UTC as ±hhmm. For example, 10800 gives m=180 and "+0300", and -12600
// gives "-0330".
QString offset(int seconds)
{
    const int m = qAbs(seconds) / 60;
    return QStringLiteral("%1%2%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(m / 60, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

// Content lines, folded after 75 octets without splitting a character.
class Lines {
public:
    void add(const QString &line)
    {
        const QByteArray utf8 = line.toUtf8();
        int start = 0;
        int limit = 75;
        // A 100-byte ASCII line gives 75 bytes, then CRLF and a blank, then the other 25 bytes. A
        // line of exactly 75 bytes stays unfolded.
        while (utf8.size() - start > limit) {
            int cut = start + limit;
            // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to
            // its lead byte and the whole character goes to the next line.
            while (cut > start && (uchar(utf8[cut]) & 0xC0) == 0x80) // inside a character
                --cut;
            out_ += utf8.mid(start, cut - start);
            out_ += "\r\n ";
            start = cut;
            limit = 74; // the leading blank counts
        }
        out_ += utf8.mid(start);
        out_ += "\r\n";
    }
    QByteArray take() { return std::move(out_); }

private:
    QByteArray out_;
};

// The zone's observances over the span of the entries: the one in force at
// the first entry and every change up to the last. Without zone data the
// zone is +03:00 all year, as it has been since 2016.
void timeZone(Lines &l, const QVector<Entry> &entries)
{
    l.add(QStringLiteral("BEGIN:VTIMEZONE"));
    l.add(QStringLiteral("TZID:") + QLatin1String(kZone));
    const QTimeZone tz(kZone);
    auto observance = [&](const QDateTime &at, int from, int to, bool daylight, const QString &name) {
        const QString kind = daylight ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
        l.add(QStringLiteral("BEGIN:") + kind);
        // An observance's DTSTART is in the local time before the change, which is the UTC instant
        // plus the old offset.
        l.add(QStringLiteral("DTSTART:") + localStamp(at.toUTC().addSecs(from)));
        l.add(QStringLiteral("TZOFFSETFROM:") + offset(from));
        l.add(QStringLiteral("TZOFFSETTO:") + offset(to));
        if (!name.isEmpty())
            l.add(QStringLiteral("TZNAME:") + text(name));
        l.add(QStringLiteral("END:") + kind);
    };
    // Only timed entries set the span, because all-day entries are written as plain DATE values
    // without a TZID.
    QDate first, last;
    for (const Entry &e : entries) {
        if (!e.time.isValid())
            continue;
        if (!first.isValid() || e.date < first)
            first = e.date;
        if (!last.isValid() || e.date > last)
            last = e.date;
    }
    bool written = false;
    if (tz.isValid() && first.isValid()) {
        // The window runs from a day before the first entry to two days after the last. This
        // covers every local time of those days.
        const QDateTime from = QDateTime(first, QTime(0, 0), Qt::UTC).addDays(-1);
        const QDateTime to = QDateTime(last, QTime(0, 0), Qt::UTC).addDays(2);
        QTimeZone::OffsetDataList changes = tz.transitions(from, to);
        // The transition before the window is the observance already in force at the first entry.
        const QTimeZone::OffsetData before = tz.previousTransition(from);
        if (before.atUtc.isValid())
            changes.prepend(before);
        for (const QTimeZone::OffsetData &c : changes) {
            // The offset one second before the change is the one it changes from.
            const int was = tz.offsetFromUtc(c.atUtc.addSecs(-1));
            observance(c.atUtc, was, c.offsetFromUtc, c.daylightTimeOffset != 0, c.abbreviation);
            written = true;
        }
        if (!written) {
            // When the zone is known but has no transitions, one observance with a constant offset
            // is written, starting at the 1970 epoch in local time.
            const QTimeZone::OffsetData now = tz.offsetData(from);
            observance(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-now.offsetFromUtc),
                       now.offsetFromUtc, now.offsetFromUtc, now.daylightTimeOffset != 0, now.abbreviation);
            written = true;
        }
    }
    // This covers an unknown zone or no timed entries at all.
    if (!written)
        observance(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-3 * 3600), 3 * 3600, 3 * 3600,
                   false, QStringLiteral("+03"));
    l.add(QStringLiteral("END:VTIMEZONE"));
}

QString description(const Entry &e)
{
    // The office number is always written. Each other field appears only when it is not blank.
    QStringList parts{QStringLiteral("Büro No: ") + e.buroNo};
    auto add = [&parts](const char *caption, const QString &value) {
        if (!value.trimmed().isEmpty())
            parts << QString::fromUtf8(caption) + value;
    };
    add("Esas No: ", e.esasNo);
    add("Karar No: ", e.kararNo);
    add("Müvekkil: ", e.client);
    add("Avukat: ", e.lawyer);
    add("Konu: ", e.subject);
    return parts.join(QLatin1Char('\n'));
}

} // namespace

QString uid(const Entry &entry)
{
    // The office number is percent-encoded, so an '@' or a blank in it cannot change the id's
    // shape. The same kind and office number give the same UID on every export.
    return QStringLiteral("%1-%2@ruvo-vavad")
        .arg(QLatin1String(uidTag(entry.kind)), QString::fromLatin1(QUrl::toPercentEncoding(entry.buroNo)));
}

QByteArray toICalendar(const QVector<Entry> &entries, const QDateTime &stamp)
{
    Lines l;
    l.add(QStringLiteral("BEGIN:VCALENDAR"));
    l.add(QStringLiteral("VERSION:2.0"));
    l.add(QStringLiteral("PRODID:-//Ruvo Vavad//Durusma Takvimi//TR"));
    l.add(QStringLiteral("CALSCALE:GREGORIAN"));
    l.add(QStringLiteral("METHOD:PUBLISH"));
    l.add(QStringLiteral("X-WR-CALNAME:Duruşma Takvimi"));
    l.add(QStringLiteral("X-WR-TIMEZONE:") + QLatin1String(kZone));
    timeZone(l, entries);

    const QString dtstamp = utcStamp(stamp);
    // Grows with every export, so that a later file is the newer revision.
    const qint64 sequence =
        qMax<qint64>(0, QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).secsTo(stamp.toUTC()));
    QHash<QString, int> seen;
    for (const Entry &e : entries) {
        QString id = uid(e);
        const int n = ++seen[id];
        // A repeated UID gets its count before the '@'. The second hearing of office number 12
        // becomes "durusma-12-2@ruvo-vavad".
        if (n > 1)
            id.replace(QLatin1Char('@'), QStringLiteral("-%1@").arg(n));
        l.add(QStringLiteral("BEGIN:VEVENT"));
        l.add(QStringLiteral("UID:") + text(id));
        l.add(QStringLiteral("DTSTAMP:") + dtstamp);
        l.add(QStringLiteral("LAST-MODIFIED:") + dtstamp);
        l.add(QStringLiteral("SEQUENCE:%1").arg(sequence));
        if (e.time.isValid()) {
            // Milliseconds are dropped. The stamp is local wall time, qualified by the TZID.
            const QDateTime start(e.date, QTime(e.time.hour(), e.time.minute(), e.time.second()));
            const QString tzid = QStringLiteral(";TZID=") + QLatin1String(kZone) + QLatin1Char(':');
            l.add(QStringLiteral("DTSTART") + tzid + localStamp(start));
            // A timed entry at 10:30 ends at 11:30.
            l.add(QStringLiteral("DTEND") + tzid + localStamp(start.addSecs(kTimedMinutes * 60)));
        } else {
            l.add(QStringLiteral("DTSTART;VALUE=DATE:") + dateValue(e.date));
            // DTEND is exclusive, so an all-day entry ends on the next day. TRANSPARENT keeps it
            // from marking the time as busy.
            l.add(QStringLiteral("DTEND;VALUE=DATE:") + dateValue(e.date.addDays(1)));
            l.add(QStringLiteral("TRANSP:TRANSPARENT"));
        }
        // When the client is blank, the summary names the office number instead.
        const QString who = e.client.trimmed().isEmpty() ? e.buroNo : e.client.trimmed();
        l.add(QStringLiteral("SUMMARY:") + text(QStringLiteral("%1: %2").arg(kindName(e.kind), who)));
        if (!e.court.trimmed().isEmpty())
            l.add(QStringLiteral("LOCATION:") + text(e.court.trimmed()));
        l.add(QStringLiteral("DESCRIPTION:") + text(description(e)));
        l.add(QStringLiteral("CATEGORIES:") + text(kindName(e.kind)));
        l.add(QStringLiteral("END:VEVENT"));
    }
    l.add(QStringLiteral("END:VCALENDAR"));
    return l.take();
}

Status writeICalendar(const QString &path, const QVector<Entry> &entries, const QDateTime &stamp)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open
    // or commit returns the file's error text.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Status::failure(f.errorString());
    f.write(toICalendar(entries, stamp));
    if (!f.commit())
        return Status::failure(f.errorString());
    return {};
}

} // namespace ruvo::takvim
