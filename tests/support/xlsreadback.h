#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTest>

// Workbooks read back with an independent reader: xlrd under Debian's
// /usr/bin/python3, through tests/xls_dump.py.
namespace XlsReadBack {

// xlrd cell types.
enum { Empty = 0, Text = 1, Number = 2, Date = 3 };

bool xlrdAvailable();

// The workbook as xlrd reads it (only `rows`, e.g. "0,5,65535", when given);
// sets *error when xlrd fails or reports anything (warnings, notes, a wrong
// EXTSST index).
QJsonObject readBack(const QString &path, QString *error, const QString &rows = QString());

inline QJsonObject sheet(const QJsonObject &book, int index)
{
    return book.value(QLatin1String("sheets")).toArray().at(index).toObject();
}

} // namespace XlsReadBack

#define REQUIRE_XLRD() \
    do { if (!XlsReadBack::xlrdAvailable()) QSKIP("/usr/bin/python3 cannot import xlrd"); } while (0)

#define READ_BACK(var, path, ...)                                          \
    QJsonObject var;                                                       \
    do {                                                                   \
        QString readError_;                                                \
        var = XlsReadBack::readBack((path), &readError_, ##__VA_ARGS__);   \
        QVERIFY2(readError_.isEmpty(), qPrintable(readError_));            \
    } while (0)
