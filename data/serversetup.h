#pragma once
#include "data/status.h"

#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

// The tables of the office database, as db/schema.sql creates them.
QStringList schemaTables();

// Checks, right after connecting, that the server and the database are set
// up the way both programs need them: table names resolved without regard
// to case (lower_case_table_names = 1), the database and its tables in a
// Turkish collation, and every table of the schema present with the
// columns that upgrade.sql adds. A failure names
// what is wrong and how to put it right, so that the user learns it at
// connect time instead of from a failing screen later.
Status CheckServerSetup(const QSqlDatabase &db);

} // namespace ruvo
