#include "data/serversettings.h"
#include "data/jet4writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <vector>

// glib.h must come first: mdbtools.h opens extern "C" around its own include.
#include <glib.h>
#include <mdbtools.h>

namespace ruvo {
namespace {

const char kTable[] = "server";

// Table `server`: the one description its reader and writer share.
struct SettingsColumn {
    const char *name;
    int width;
    QString TServerSettings::*field;
};

const SettingsColumn kColumns[] = {
    {"databasename", 50, &TServerSettings::databasename},
    {"username", 50, &TServerSettings::username},
    {"password", 50, &TServerSettings::password},
    {"Host_IP", 50, &TServerSettings::Host_IP},
    {"serverport", 50, &TServerSettings::serverport},
    {"ARSIVYOLU", 200, &TServerSettings::ARSIVYOLU},
};

struct MdbCloser {
    void operator()(MdbHandle *h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};

// A Jet or ACE file starts with this text at offset 4; checking it first
// keeps libmdb away from files that are plainly something else.
bool looksLikeAccessFile(const QByteArray &head)
{
    return head.size() >= 0x15
           && (head.mid(4, 16) == QByteArray("Standard Jet DB\0", 16)
               || head.mid(4, 16) == QByteArray("Standard ACE DB\0", 16));
}

bool sameName(const char *utf8, const char *wanted)
{
    return QString::fromUtf8(utf8).compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

} // namespace

QString serverMdbPath(const QString &appDir)
{
    return appDir + QStringLiteral("/server.mdb");
}

Result<TServerSettings> ReadServerSettings(const QString &appDir)
{
    return ReadServerSettingsFile(serverMdbPath(appDir));
}

Result<TServerSettings> ReadServerSettingsFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return Status::failure(QStringLiteral("Ayar dosyası bulunamadı: %1").arg(shown));
    if (!info.isFile())
        return Status::failure(QStringLiteral("Ayar dosyası bir dosya değil: %1").arg(shown));
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Status::failure(QStringLiteral("Ayar dosyası okunamıyor: %1 (%2)")
                                       .arg(shown, file.errorString()));
        if (!looksLikeAccessFile(file.read(64)))
            return Status::failure(QStringLiteral("Ayar dosyası bir Access veritabanı değil ya da bozuk: %1")
                                       .arg(shown));
    }
    const Status notDatabase = Status::failure(
        QStringLiteral("Ayar dosyası bir Access veritabanı olarak okunamadı (dosya bozuk olabilir): %1").arg(shown));

    // mdb_open gives NULL for a file it cannot take, but a handle for some
    // damaged ones; reading the catalog is what proves the file usable.
    std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE))
        return notDatabase;

    MdbCatalogEntry *entry = nullptr;
    for (guint i = 0; i < mdb->catalog->len && !entry; ++i) {
        auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && sameName(e->object_name, kTable))
            entry = e;
    }
    if (!entry)
        return Status::failure(QStringLiteral("Ayar dosyasında '%1' tablosu yok: %2")
                                   .arg(QLatin1String(kTable), shown));

    std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()))
        return notDatabase;

    // Bind each declared column by name; libmdb numbers bound columns from 1
    // in the order of table->columns.
    constexpr int kColumnCount = int(std::size(kColumns));
    std::vector<std::vector<char>> buffers(kColumnCount, std::vector<char>(MDB_BIND_SIZE, '\0'));
    std::vector<int> lengths(kColumnCount, 0);
    QStringList missing;
    for (int c = 0; c < kColumnCount; ++c) {
        int found = -1;
        for (guint i = 0; i < table->columns->len && found < 0; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            if (sameName(col->name, kColumns[c].name))
                found = int(i);
        }
        if (found < 0)
            missing << QLatin1String(kColumns[c].name);
        else
            mdb_bind_column(table.get(), found + 1, buffers[c].data(), &lengths[c]);
    }
    if (missing.size() == 1)
        return Status::failure(QStringLiteral("Ayar dosyasının '%1' tablosunda '%2' sütunu yok: %3")
                                   .arg(QLatin1String(kTable), missing.first(), shown));
    if (!missing.isEmpty())
        return Status::failure(QStringLiteral("Ayar dosyasının '%1' tablosunda şu sütunlar yok: %2: %3")
                                   .arg(QLatin1String(kTable), missing.join(QStringLiteral(", ")), shown));

    mdb_rewind_table(table.get());
    if (!mdb_fetch_row(table.get()))
        return Status::failure(QStringLiteral("Ayar dosyasının '%1' tablosu boş: %2")
                                   .arg(QLatin1String(kTable), shown));

    TServerSettings settings;
    for (int c = 0; c < kColumnCount; ++c) {
        const int len = qBound(0, lengths[c], int(MDB_BIND_SIZE) - 1);
        settings.*(kColumns[c].field) = QString::fromUtf8(buffers[c].data(), len);
    }
    return settings;
}

Result<int> serverPort(const TServerSettings &settings)
{
    // Blanks around the digits are accepted: Access shows none of them, and
    // a user who typed " 3306" means 3306. Anything else (signs, letters,
    // hexadecimal, digits of other scripts) is refused.
    const QString text = settings.serverport;
    const QString digits = text.trimmed();
    bool allDigits = !digits.isEmpty();
    for (QChar c : digits)
        allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!allDigits)
        return Status::failure(QStringLiteral("Sunucu portu geçerli bir tam sayı değil: '%1'").arg(text));
    bool fits = false;
    const int port = digits.toInt(&fits);
    if (!fits || port < 1 || port > 65535)
        return Status::failure(QStringLiteral("Sunucu portu 1 ile 65535 arasında olmalı: '%1'").arg(text));
    return port;
}

Status writeServerMdb(const QString &path, const TServerSettings &settings)
{
    Jet4Table table;
    table.name = QLatin1String(kTable);
    QList<std::optional<QString>> row;
    for (const SettingsColumn &c : kColumns) {
        table.columns.append({QLatin1String(c.name), c.width});
        row.append(settings.*(c.field));
    }
    table.rows.append(row);
    return writeJet4(path, {table});
}

} // namespace ruvo
