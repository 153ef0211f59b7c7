#include "randomrun.h"

#include "testdb.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QSqlError>

namespace RandomRun {

namespace {
const char *const kYesNo[] = {"Evet", "Hayır", "Vazgeç"};
const char *const kClash[] = {"Üzerine Yaz", "Yeniden Yükle", "Vazgeç"};

QString answerName(int a)
{
    // Answers are stored as indices; both question kinds name them alike
    // in the printed list (0 = Evet / Üzerine Yaz, ...).
    return QString::number(a);
}
} // namespace

QString Action::toString() const
{
    QString s = QStringLiteral("%1 %2").arg(copy == 0 ? QStringLiteral("A") : QStringLiteral("B"), kind);
    if (!target.isEmpty() || !text.isEmpty())
        s += QLatin1Char(' ') + target;
    if (!text.isEmpty())
        s += QLatin1Char('=') + text;
    if (!answers.isEmpty()) {
        QStringList a;
        for (int x : answers)
            a << answerName(x);
        s += QStringLiteral(" ?") + a.join(QLatin1Char(','));
    }
    return s;
}

Action Action::parse(const QString &line)
{
    Action a;
    QString rest = line.trimmed();
    const int q = rest.lastIndexOf(QStringLiteral(" ?"));
    if (q >= 0) {
        for (const QString &x : rest.mid(q + 2).split(QLatin1Char(','), Qt::SkipEmptyParts))
            a.answers << x.toInt();
        rest = rest.left(q);
    }
    const QStringList parts = rest.split(QLatin1Char(' '));
    a.copy = parts.value(0) == QLatin1String("B") ? 1 : 0;
    a.kind = parts.value(1);
    const QString arg = parts.mid(2).join(QLatin1Char(' '));
    const int eq = arg.indexOf(QLatin1Char('='));
    a.target = eq < 0 ? arg : arg.left(eq);
    a.text = eq < 0 ? QString() : arg.mid(eq + 1);
    return a;
}

QString toString(const QList<Action> &actions)
{
    QStringList lines;
    for (const Action &a : actions)
        lines << a.toString();
    return lines.join(QLatin1Char('\n'));
}

QList<Action> parse(const QString &text)
{
    QList<Action> out;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[;\n]")), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty())
            out << Action::parse(line);
    return out;
}

QString Asked::toString() const
{
    const char *const *names = kind == Clash ? kClash : kYesNo;
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("%1 -> %2").arg(t.simplified(), QString::fromUtf8(names[std::clamp(answer, 0, 2)]));
}

Rows readRows(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QStringList &columns)
{
    Rows rows;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select %1, %2 from %3").arg(keyColumn, columns.join(','), table)))
        qWarning("%s", qPrintable(q.lastError().text()));
    while (q.next()) {
        QStringList values;
        for (int i = 1; i < q.record().count(); ++i)
            values << q.value(i).toString();
        rows[q.value(0).toString()] = values;
    }
    return rows;
}

bool storeRows(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QStringList &columns,
               const QStringList &rows)
{
    if (!TestDb::exec(db, QStringLiteral("delete from %1").arg(table)))
        return false;
    for (const QString &row : rows) {
        const int eq = int(row.indexOf('='));
        QVariantMap values{{keyColumn, row.left(eq)}};
        const QStringList v = row.mid(eq + 1).split('|');
        for (int i = 0; i < v.size(); ++i)
            if (!v[i].isEmpty())
                values[columns[i]] = v[i];
        if (!TestDb::insert(db, table, values))
            return false;
    }
    return true;
}

QString join(const QStringList &values) { return values.join(QLatin1Char('|')); }

QString describeRows(const Rows &rows)
{
    QStringList out;
    for (auto it = rows.begin(); it != rows.end(); ++it)
        out << it.key() + "=" + join(it.value());
    return out.join(QStringLiteral("; "));
}

QString letters(QRandomGenerator &random, int most)
{
    static const char *const pool[] = {"A", "B", "Ç", "Ğ", "İ", "Ö", "Ş", "Ü", "K", "M"};
    QString t;
    const int length = 1 + int(random.bounded(most));
    for (int i = 0; i < length; ++i)
        t += QString::fromUtf8(pool[random.bounded(10)]);
    return t;
}

bool dropAnswered(const QList<Asked> &asked)
{
    for (const Asked &q : asked)
        if ((q.kind == Asked::YesNoCancel && q.answer != Cancel) || (q.kind == Asked::YesNo && q.answer == Yes)
            || (q.kind == Asked::Clash && q.answer != Vazgec)
            // "… kaybolacak. Önce kaydedilsin mi?": Hayır lets the change go.
            || (q.kind == Asked::YesNo && q.text.contains(QStringLiteral("kaybolacak"))))
            return true;
    return false;
}

QList<quint32> freshSeeds(int fresh)
{
    QList<quint32> seeds;
    const QByteArray given = qgetenv("RUVO_RANDOM_SEED");
    if (!given.isEmpty()) {
        for (const QByteArray &s : given.split(','))
            seeds << s.trimmed().toUInt();
        return seeds;
    }
    QRandomGenerator clock(quint32(QDateTime::currentMSecsSinceEpoch()));
    for (int i = 0; i < fresh; ++i)
        seeds << clock.generate() % 1000000;
    return seeds;
}

} // namespace RandomRun
