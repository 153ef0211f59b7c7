#pragma once
#include "data/status.h"

#include <QSqlDatabase>
#include <QStringList>

// The value lists that the cards offer in their pick-only drop-downs, read
// from the one-column definition tables in the order the server returns
// their rows.
namespace ruvo::definitions {

// The lawyers of the office: `AVUKAT` of table `avukat`.
Result<QStringList> avukatlar(const QSqlDatabase &db);
// The file types: `TURU` of table `dosyaturu`.
Result<QStringList> dosyaTurleri(const QSqlDatabase &db);

} // namespace ruvo::definitions
