#include "xlsreadback.h"

#include <QJsonDocument>
#include <QProcess>

namespace XlsReadBack {

static const QString Python = QStringLiteral("/usr/bin/python3");
static const QString DumpScript = QStringLiteral(RUVO_SOURCE_DIR "/tests/xls_dump.py");

bool xlrdAvailable()
{
    static const bool available = [] {
        QProcess p;
        p.start(Python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }();
    return available;
}

QJsonObject readBack(const QString &path, QString *error, const QString &rows)
{
    QStringList args{DumpScript, path};
    if (!rows.isEmpty())
        args << QStringLiteral("--rows") << rows;
    QProcess p;
    p.start(Python, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        *error = QStringLiteral("xls_dump.py failed: ") + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    const QJsonObject dump = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const QString log = dump.value(QLatin1String("log")).toString();
    const QJsonArray ext = dump.value(QLatin1String("extsst")).toArray();
    if (!log.isEmpty())
        *error = QStringLiteral("xlrd reported: ") + log;
    else if (!ext.isEmpty())
        *error = QStringLiteral("EXTSST: ") + ext.first().toString();
    return dump;
}

} // namespace XlsReadBack
