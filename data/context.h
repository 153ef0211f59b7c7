#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace ruvo {

class Dialogs;
class TableCatalog;

// What every screen gets from the program that opens it: the dialog seam,
// the clock, the executable's folder and the name of the program's one
// database connection. Tests build their own.
struct Context {
    Dialogs *dialogs = nullptr;
    QString appDir;                      // folder of the executable, no trailing separator
    QString connection = QStringLiteral("KORVEL");
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // Opens the case card on one case file, by office number; empty where
    // no main window runs.
    std::function<void(const QString &buroNo)> openCaseFile;
    // The tables the program writes, by the names its screens call them:
    // the change history speaks of them so. Null: names as stored.
    const TableCatalog *tables = nullptr;

    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }
};

} // namespace ruvo
