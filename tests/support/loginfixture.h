#pragma once
#include "data/context.h"
#include "data/serversettings.h"
#include "fakedialogs.h"

#include <QTemporaryDir>

// A program folder with a server.mdb that points at a test database, and a
// context whose dialogs are recorded.
struct ProgramFolder {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    ruvo::Context context;

    // Writes server.mdb for database `name` on the private server.
    explicit ProgramFolder(const QString &name, const QString &connection = QStringLiteral("KORVEL"));
    ruvo::TServerSettings settings;
    bool write(); // (re)writes server.mdb from `settings`
};
