#include "registers/sozlesme/sozlesmetable.h"

#include "registers/vekalet/vekaletnametable.h"

namespace ruvo::sozlesme {

namespace sql {
const char *const byBuroNo = "select * from  sozlesme\nwhere\nBURONO=:ABURONO";
const char *const pickingList = "select * from  sozlesme";
const char *const listing = "select * from  sozlesme ORDER BY ADISOYADI";
} // namespace sql

const TableDesc &table()
{
    static const TableDesc t = vekaletname::columnsOf(QStringLiteral("sozlesme"), QStringLiteral("Sözleşme No"));
    return t;
}

const KeyedTable &byBuroNo()
{
    static const KeyedTable k(table(), QStringLiteral("BURONO"), QStringLiteral("ABURONO"),
                              QString::fromLatin1(sql::byBuroNo));
    return k;
}

} // namespace ruvo::sozlesme
