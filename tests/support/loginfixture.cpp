#include "loginfixture.h"

#include "testdb.h"

ProgramFolder::ProgramFolder(const QString &name, const QString &connection)
{
    settings.databasename = name;
    settings.username = TestDb::user();
    settings.password = TestDb::password();
    settings.Host_IP = TestDb::host();
    settings.serverport = QString::number(TestDb::port());
    settings.ARSIVYOLU = dir.filePath("arsiv");
    context.dialogs = &dialogs;
    context.appDir = dir.path();
    context.connection = connection;
    write();
}

bool ProgramFolder::write()
{
    const ruvo::Status s = ruvo::writeServerMdb(ruvo::serverMdbPath(dir.path()), settings);
    if (!s)
        qWarning("writing server.mdb failed: %s", qPrintable(s.message()));
    return s.ok();
}
