// servermdb: creates, shows and edits the settings file server.mdb.
//
//   servermdb write FILE --database D --user U (--password P | --password-stdin)
//                        --host H --port N --archive A
//   servermdb show FILE [--show-password]
//   servermdb set FILE [--database D] [--user U] [--password P | --password-stdin]
//                      [--host H] [--port N] [--archive A]
//
// write makes an owner-only file; set keeps the group and mode of the file
// it changes (and, run as root, its owner).
//
// Exit status: 0 done, 1 the file could not be read or written, 2 bad arguments.

#include "data/serversettings.h"

#include <QCommandLineParser>
#include <QFile>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using ruvo::TServerSettings;

namespace {

enum Exit { Done = 0, Failed = 1, Usage = 2 };

struct Field {
    const char *option;
    const char *column;
    QString TServerSettings::*member;
};

const Field kFields[] = {
    {"database", "databasename", &TServerSettings::databasename},
    {"user", "username", &TServerSettings::username},
    {"password", "password", &TServerSettings::password},
    {"host", "Host_IP", &TServerSettings::Host_IP},
    {"port", "serverport", &TServerSettings::serverport},
    {"archive", "ARSIVYOLU", &TServerSettings::ARSIVYOLU},
};

const char kUsage[] =
    "Kullanım:\n"
    "  servermdb write DOSYA --database D --user U (--password P | --password-stdin)\n"
    "                        --host H --port N --archive A\n"
    "  servermdb show DOSYA [--show-password]\n"
    "  servermdb set DOSYA [--database D] [--user U] [--password P | --password-stdin]\n"
    "                      [--host H] [--port N] [--archive A]\n"
    "\n"
    "write: yeni bir ayar dosyası yazar (yalnız sahibi okuyabilir).\n"
    "show:  altı değeri 'ad: değer' biçiminde yazar; şifre gizlenir.\n"
    "set:   verilen değerleri değiştirir, ötekileri ve dosyanın grubunu ve izinlerini korur.\n"
    "--password-stdin şifreyi standart girdinin ilk satırından okur.\n";

int usage(const QString &problem)
{
    QTextStream err(stderr);
    err << "servermdb: " << problem << "\n\n" << kUsage;
    return Usage;
}

int failed(const QString &message)
{
    QTextStream(stderr) << "servermdb: " << message << "\n";
    return Failed;
}

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

// Whether this process may give a file it creates the group `gid`: root,
// or a member of that group.
bool mayGiveGroup(gid_t gid)
{
    if (::geteuid() == 0 || ::getegid() == gid)
        return true;
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::max(n, 0));
    const int got = ::getgroups(int(groups.size()), groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(got, 0), gid) != groups.begin() + std::max(got, 0);
}

// A value as the terminal may show it: control characters (escape
// sequences could retitle or recolour the terminal) as \xHH.
QString printable(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (isControl(c))
            out += QStringLiteral("\\x") + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString readPasswordLine()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Takes the values given on the command line into `settings`; with
// `requireAll` every value must be given.
int applyOptions(const QCommandLineParser &parser, TServerSettings &settings, bool requireAll)
{
    const bool fromStdin = parser.isSet(QStringLiteral("password-stdin"));
    if (fromStdin && parser.isSet(QStringLiteral("password")))
        return usage(QStringLiteral("--password ile --password-stdin birlikte verilemez."));
    bool any = false;
    for (const Field &f : kFields) {
        const QString name = QLatin1String(f.option);
        if (name == QLatin1String("password") && fromStdin) {
            settings.*(f.member) = readPasswordLine();
            any = true;
        } else if (parser.isSet(name)) {
            if (parser.values(name).size() > 1)
                return usage(QStringLiteral("--%1 birden çok kez verilmiş.").arg(name));
            settings.*(f.member) = parser.value(name);
            any = true;
        } else if (requireAll) {
            return usage(QStringLiteral("--%1 eksik.").arg(name));
        }
    }
    if (!any)
        return usage(QStringLiteral("Değiştirilecek bir değer verilmedi."));
    for (const Field &f : kFields) {
        const QString &value = settings.*(f.member);
        if (std::any_of(value.begin(), value.end(), isControl))
            return usage(QStringLiteral("--%1 değerinde bir denetim karakteri var (%2); kabul edilmez.")
                             .arg(QLatin1String(f.option),
                                  f.member == &TServerSettings::password ? QStringLiteral("şifre gösterilmez")
                                                                         : printable(value)));
    }
    if (const auto port = ruvo::serverPort(settings); !port)
        return usage(port.message());
    return Done;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Field &f : kFields)
        parser.addOption({QLatin1String(f.option), QString(), QStringLiteral("value")});
    parser.addOption({QStringLiteral("password-stdin"), QString()});
    parser.addOption({QStringLiteral("show-password"), QString()});
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QString()});
    if (!parser.parse(app.arguments()))
        return usage(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << kUsage;
        return Done;
    }

    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return usage(args.isEmpty() ? QStringLiteral("Komut eksik.")
                                    : QStringLiteral("Komuttan sonra tek bir dosya adı verilmeli."));
    const QString command = args[0];
    const QString file = args[1];

    if (command == QLatin1String("show")) {
        for (const Field &f : kFields)
            if (parser.isSet(QLatin1String(f.option)))
                return usage(QStringLiteral("show komutu --%1 almaz.").arg(QLatin1String(f.option)));
        if (parser.isSet(QStringLiteral("password-stdin")))
            return usage(QStringLiteral("show komutu --password-stdin almaz."));
        const auto settings = ruvo::ReadServerSettingsFile(file);
        if (!settings)
            return failed(settings.message());
        const bool reveal = parser.isSet(QStringLiteral("show-password"));
        QTextStream out(stdout);
        for (const Field &f : kFields) {
            const bool secret = f.member == &TServerSettings::password && !reveal;
            out << f.column << ": " << (secret ? QStringLiteral("********") : printable(settings.value().*(f.member)))
                << "\n";
        }
        return Done;
    }

    if (command != QLatin1String("write") && command != QLatin1String("set"))
        return usage(QStringLiteral("Bilinmeyen komut: %1").arg(command));
    if (parser.isSet(QStringLiteral("show-password")))
        return usage(QStringLiteral("--show-password yalnız show komutuyla kullanılır."));

    TServerSettings settings;
    if (command == QLatin1String("set")) {
        const auto current = ruvo::ReadServerSettingsFile(file);
        if (!current)
            return failed(current.message());
        settings = current.value();
    }
    if (const int rc = applyOptions(parser, settings, command == QLatin1String("write")); rc != Done)
        return rc;
    // "set" changes values, not who may read the file: the office's users
    // read it through its group.
    struct stat before {};
    const bool keep = command == QLatin1String("set");
    if (keep) {
        if (::stat(QFile::encodeName(file).constData(), &before) != 0)
            return failed(QStringLiteral("%1: %2").arg(file, QString::fromLocal8Bit(std::strerror(errno))));
        if (!mayGiveGroup(before.st_gid))
            return failed(QStringLiteral("Dosyanın grubu (%1) sizin gruplarınızdan biri değil; yeni dosyaya "
                                         "verilemez. Dosya değiştirilmedi: root olarak ya da o grubun bir "
                                         "üyesi olarak çalıştırın.")
                              .arg(before.st_gid));
    }
    if (const ruvo::Status written = ruvo::writeServerMdb(file, settings); !written)
        return failed(written.message());
    if (keep) {
        const QByteArray path = QFile::encodeName(file);
        const uid_t owner = ::geteuid() == 0 ? before.st_uid : uid_t(-1);
        if (::chown(path.constData(), owner, before.st_gid) != 0 || ::chmod(path.constData(), before.st_mode & 07777) != 0)
            return failed(QStringLiteral("Dosya yazıldı, ama grubu ve izinleri korunamadı: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    return Done;
}
