#include "registers/kutuphane/kutuphanetable.h"

#include "data/changelog.h"
#include "data/dberror.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace ruvo::kutuphane {

namespace sql {
const char *const byKodu = "select * from kutuphane where KODU=:XKODU";
const char *const all = "select * from kutuphane";
const char *const maxKodu = "select max(KODU) from kutuphane";
const char *const list = "select * from  kutuphane ORDER BY KODU";
} // namespace sql

namespace {

// The server's code for a row that would repeat a unique key.
const QString kDuplicateKey = QStringLiteral("1062");
// Cards adding books at the same moment each lose a race at most once per
// book added by another; give up only when something else is wrong.
constexpr int kAttempts = 20;

} // namespace

const TableDesc &table()
{
    using C = ColumnDesc;
    const bool upper = true; // every text box of the card turns letters into upper case
    static const TableDesc t(QStringLiteral("kutuphane"),
                             {C::of("KODU", ColumnKind::Double, QString()),
                              C::text("SIRAKODU", 15, QStringLiteral("Sıra No"), upper),
                              C::text("BRANS", 50, QStringLiteral("Branş"), upper),
                              C::text("KITAPADI", 100, QStringLiteral("Kitap Adı"), upper),
                              C::text("YAZARI", 50, QStringLiteral("Yazarı"), upper),
                              C::text("YILI", 20, QStringLiteral("Yılı"), upper),
                              C::text("VARYOK", 10, QStringLiteral("Var/ Yok"), upper),
                              C::text("EMANETVERILEN", 100, QStringLiteral("Emanet Verilen"), upper)},
                             {QStringLiteral("KODU")});
    return t;
}

const KeyedTable &byKodu()
{
    static const KeyedTable k(table(), QStringLiteral("KODU"), QStringLiteral("XKODU"),
                              QString::fromLatin1(sql::byKodu));
    return k;
}

Result<double> nextKodu(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(sql::maxKodu)))
        return dbFailure(q);
    if (!q.next() || q.value(0).isNull())
        return 1.0;
    return std::trunc(q.value(0).toDouble()) + 1.0;
}

Status insertNew(const QSqlDatabase &db, Record &book)
{
    const QString kodu = QStringLiteral("KODU");
    if (book.isNull(kodu)) {
        const Result<double> next = nextKodu(db);
        if (!next)
            return next.status();
        book.setValue(kodu, *next);
    }
    book.cutToWidth();
    for (int attempt = 0;; ++attempt) {
        // The book and its line in the change history are stored together.
        Transaction t(db);
        if (Status s = t.begin(); !s)
            return s;
        QSqlQuery q(db);
        if (!q.prepare(table().insertSql()))
            return dbFailure(q);
        book.bindTo(q);
        if (q.exec()) {
            if (Status s = changelog::record(db, nullptr, &book); !s)
                return s;
            return t.commit();
        }
        if (q.lastError().nativeErrorCode() != kDuplicateKey || attempt + 1 >= kAttempts)
            return dbFailure(q);
        t.rollback();
        const Result<double> next = nextKodu(db);
        if (!next)
            return next.status();
        book.setValue(kodu, *next);
    }
}

} // namespace ruvo::kutuphane
