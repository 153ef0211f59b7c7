/*
 * Maps a record's documents onto disk and keeps its attachment list in step with them.
 * recordFolder() checks the root, kind and key and builds the folder path as text only, and
 * prepareFolder() creates the last level of that path. attach(), documentPath(), open() and
 * remove() each start from recordFolder(), so every operation checks its Place again. keyPart and
 * keyOfPart encode the key for use in names, and joinNames and splitNames convert the list to and
 * from the DOSYALAR value. The list passed by reference changes only when its operation succeeds.
 */
#include "data/archive/archive.h"

#include "data/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ruvo::archive {

namespace {

const QChar kSeparator = QLatin1Char('/');

bool isControl(QChar c)
{
    // Other_Control is the Unicode Cc category, for example tab, newline and DEL.
    return c.category() == QChar::Other_Control;
}

bool hasControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isControl);
}

bool hasSeparator(const QString &text)
{
    // Backslash is refused on every platform, not only where it is the separator, so the same
    // stored name works on Windows and elsewhere.
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

// A name that can stand for one file inside a folder.
bool isPlainName(const QString &name)
{
    // Rejects "." and ".." because, joined to a folder, they would name that folder or its parent
    // rather than a file in it.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !hasSeparator(name) && !hasControl(name);
}

// Text quoted in a message, control characters shown as "?".
QString shown(QString text)
{
    for (QChar &c : text)
        if (isControl(c))
            c = QLatin1Char('?');
    return text;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

Status notInArchive(const QString &path)
{
    return Status::failure(QStringLiteral("Belge arşivde bulunamadı:\n%1").arg(native(path)));
}

Status folderFailed(const QString &folder, const QString &reason)
{
    return Status::failure(QStringLiteral("Arşiv klasörü oluşturulamadı:\n%1\nNeden: %2")
                               .arg(native(folder), reason));
}

Status copyFailed(const QString &source, const QString &target, const QString &reason)
{
    return Status::failure(QStringLiteral("Belge arşive kopyalanamadı:\n%1\n→ %2\nNeden: %3")
                               .arg(native(source), native(target), reason));
}

// Writes the copy under a temporary name beside `target` and renames it
// only when every byte is written, so the stored name never stands for a
// half-copied file. An existing file of that name is replaced.
Status copyFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("Seçilen dosya okunamadı:\n%1\nNeden: %2")
                                   .arg(native(source), in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return copyFailed(source, target, out.errorString());
    // One 64 KiB buffer serves every read. It is left uninitialized because only the first n bytes
    // of each read are written.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        // On a read error, cancelWriting() discards the temporary file, so an existing target is
        // left untouched.
        if (n < 0) {
            out.cancelWriting();
            return copyFailed(source, target, in.errorString());
        }
        if (n == 0)
            break;
        // A short write counts as a failure. The error text is read before cancelling, so the
        // message describes the write.
        if (out.write(buffer.constData(), n) != n) {
            const QString reason = out.errorString();
            out.cancelWriting();
            return copyFailed(source, target, reason);
        }
    }
    // commit() is the step that renames the temporary file over the target; until it succeeds, the
    // target keeps its old content.
    if (!out.commit())
        return copyFailed(source, target, out.errorString());
    return {};
}

} // namespace

QString joinNames(const QStringList &names)
{
    return names.join(kSeparator);
}

QStringList splitNames(const QVariant &value)
{
    // An invalid value, a null value and an empty string all give no names. For "", split yields
    // one empty piece, which the trailing check drops. Example: "a//b/" splits to a, "", b, "" and
    // returns a, "", b.
    if (!value.isValid() || value.isNull())
        return {};
    QStringList names = value.toString().split(kSeparator);
    if (names.last().isEmpty())
        names.removeLast();
    return names;
}

Status checkRoot(const QString &root)
{
    // A root of only spaces counts as empty.
    if (root.trimmed().isEmpty())
        return Status::failure(QStringLiteral(
            "Arşiv klasörü tanımlı değil: server.mdb dosyasındaki ARSIVYOLU boş.\n"
            "Belgeler için ARSIVYOLU'na bu bilgisayardaki bir klasörün yolunu yazınız."));
#ifndef Q_OS_WIN
    // Checked before isAbsolutePath so that a Windows path gets its own message. A backslash is
    // refused even inside an otherwise absolute path such as "/srv\buro".
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(root).hasMatch() || root.contains(QLatin1Char('\\')))
        return Status::failure(QStringLiteral(
            "Arşiv klasörü bu bilgisayarda kullanılamaz: \"%1\" bir Windows yolu.\n"
            "server.mdb dosyasındaki ARSIVYOLU bu bilgisayardaki bir klasörü göstermelidir "
            "(örnek: /srv/buro).").arg(shown(root)));
#endif
    if (!QDir::isAbsolutePath(root))
        return Status::failure(QStringLiteral(
            "Arşiv klasörü tam bir yol değil: \"%1\".\n"
            "server.mdb dosyasındaki ARSIVYOLU kök klasörden başlayan bir yol olmalıdır "
            "(örnek: /srv/buro).").arg(shown(root)));
    return {};
}

Status checkKey(const QString &key)
{
    if (key.isEmpty())
        return Status::failure(QStringLiteral(
            "Kayıt numarası boş. Belge eklemek, açmak ya da silmek için önce kayıt numarasını giriniz."));
    // Walks the UTF-16 units. A high surrogate followed by a low one is one character, and both
    // units are skipped. Any other surrogate is refused: a lone low one, or a high one at the end
    // or before something that is not a low one.
    for (int i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < key.size() && key.at(i + 1).isLowSurrogate();
        if (pair) {
            ++i;
        } else if (c.isSurrogate()) {
            return Status::failure(QStringLiteral(
                "Bu kayıt numarası arşivde klasör adı olarak kullanılamaz: \"%1\"\n"
                "Numarada yarım kalmış bir karakter var.").arg(shown(key)));
        }
    }
    return {};
}

namespace {
bool escaped(QChar c)
{
    // '%' is escaped too, so that a literal percent in a key never looks like an escape to
    // keyOfPart.
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('%') || isControl(c);
}
} // namespace

QString keyPart(const QString &key)
{
    QString out;
    out.reserve(key.size());
    for (QChar c : key) {
        // Example: '/' is U+002F and becomes "%2F". toUpper() matters because keyOfPart decodes
        // only uppercase hex digits.
        if (escaped(c))   // "/", "\", "%" and the control characters are all below U+0100
            out += QLatin1Char('%') + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString keyOfPart(const QString &part)
{
    const auto hex = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    QString out;
    out.reserve(part.size());
    for (int i = 0; i < part.size(); ++i) {
        // i + 2 < size makes sure both digits exist. A '%' not followed by two uppercase hex
        // digits is copied as it is. Example: "2026%2F1" gives "2026/1".
        if (part.at(i) == QLatin1Char('%') && i + 2 < part.size()
            && hex(part.at(i + 1)) && hex(part.at(i + 2))) {
            out += QChar(part.mid(i + 1, 2).toUShort(nullptr, 16));
            i += 2;
        } else {
            out += part.at(i);
        }
    }
    return out;
}

QString namePrefix(const QString &key)
{
    return QLatin1Char('_') + keyPart(key) + QLatin1Char('_');
}

QString storedName(const QString &key, const QString &sourcePath)
{
    return namePrefix(key) + QFileInfo(sourcePath).fileName();
}

Result<QString> recordFolder(const Place &place)
{
    if (Status s = checkRoot(place.root); !s)
        return s;
    if (!isPlainName(place.kind))
        return Status::failure(QStringLiteral("Geçersiz arşiv türü: \"%1\"").arg(shown(place.kind)));
    if (Status s = checkKey(place.key); !s)
        return s;
    // cleanPath drops a trailing slash except on "/" itself, hence the explicit append. Example:
    // root "/srv/buro/", kind "VEKALET" and key "2026/1" give "/srv/buro/ARSIV/VEKALET/_2026%2F1".
    QString root = QDir::cleanPath(QDir::fromNativeSeparators(place.root));
    if (!root.endsWith(kSeparator))
        root += kSeparator;
    return root + QStringLiteral("ARSIV/") + place.kind + QStringLiteral("/_") + keyPart(place.key);
}

Result<QString> prepareFolder(const Place &place)
{
    Result<QString> folder = recordFolder(place);
    if (!folder)
        return folder;
    const QFileInfo info(*folder);
    if (info.isDir())
        return folder;
    // The symlink is tested separately because exists() follows the link; a dangling link reports
    // not existing yet still occupies the name.
    if (info.exists() || info.isSymLink())
        return folderFailed(*folder, QStringLiteral("bu adda klasör olmayan bir dosya var."));
    const QString parent = info.path();
    // Only the last level is created; a missing parent is reported instead.
    if (!QFileInfo(parent).isDir())
        return folderFailed(*folder, QStringLiteral("üst klasör yok: %1").arg(native(parent)));
    std::error_code error;
    // The path goes through the file-system encoding before std::filesystem, and the error_code
    // form reports failure without throwing. The isDir check afterwards catches a call that
    // reports no error but leaves no folder.
    std::filesystem::create_directory(std::filesystem::path(QFile::encodeName(*folder).toStdString()),
                                      error);
    if (error || !QFileInfo(*folder).isDir())
        return folderFailed(*folder, error ? QString::fromLocal8Bit(error.message().c_str())
                                           : QStringLiteral("bilinmeyen hata."));
    return folder;
}

Result<QString> attach(const Place &place, QStringList &names, const QString &sourcePath)
{
    // The path is only built here, so a duplicate, a missing source or a bad name is refused
    // before any folder is created; prepareFolder runs only after all of those checks.
    Result<QString> folder = recordFolder(place);
    if (!folder)
        return folder;
    const QFileInfo source(sourcePath);
    const QString own = source.fileName();
    const QString stored = storedName(place.key, sourcePath);
    // The chosen file is itself a listed copy, or its copy is listed
    // already: a second line for one file would lose the document when
    // either line is removed.
    if (names.contains(own) || names.contains(stored))
        return Status::failure(text::alreadyAttached);
    if (!source.isFile())
        return Status::failure(QStringLiteral("Seçilen dosya bulunamadı:\n%1").arg(native(sourcePath)));
    // fileName() has already removed the folders, so this mainly catches a backslash or a control
    // character in the name.
    if (!isPlainName(own))
        return Status::failure(QStringLiteral(
            "Bu dosya adı arşivde kullanılamaz: \"%1\"\n"
            "Adında \"\\\" ya da görünmeyen bir denetim karakteri var; dosyayı yeniden adlandırıp "
            "tekrar seçiniz.").arg(shown(own)));
    folder = prepareFolder(place);
    if (!folder)
        return folder;
    if (Status s = copyFile(sourcePath, *folder + kSeparator + stored); !s)
        return s;
    // The name is appended only after the copy is committed, so a failed copy leaves names
    // unchanged.
    names << stored;
    return stored;
}

Result<QString> documentPath(const Place &place, const QString &name)
{
    Result<QString> folder = recordFolder(place);
    if (!folder)
        return folder;
    const QString path = *folder + kSeparator + name;
    // A name with a separator, or "." or "..", is refused before it is used as a path. A folder or
    // a missing file gives the same notInArchive message.
    if (!isPlainName(name) || !QFileInfo(path).isFile())
        return notInArchive(path);
    return path;
}

Status open(const Place &place, const QString &name, Dialogs &dialogs)
{
    const Result<QString> path = documentPath(place, name);
    if (!path)
        return path.status();
    if (!dialogs.openDocument(*path))
        return Status::failure(QStringLiteral(
            "Belge açılamadı; bu dosya türünü açacak bir uygulama bulunamadı:\n%1").arg(native(*path)));
    return {};
}

Status remove(const Place &place, QStringList &names, int index)
{
    // An empty list succeeds with nothing done, before the index is checked, so the remove button
    // on an empty list shows no message.
    if (names.isEmpty())
        return {};
    if (index < 0 || index >= names.size())
        return Status::failure(text::selectToRemove);
    const Result<QString> folder = recordFolder(place);
    if (!folder)
        return folder.status();
    const QString &name = names.at(index);
    const QString path = *folder + kSeparator + name;
    // A line that cannot name a file of the folder (an empty piece of
    // DOSYALAR, "." or "..") has nothing to delete, like a file that is
    // already gone.
    const QFileInfo info(path);
    // A dangling symlink also counts as present and is deleted. A file that is already gone simply
    // lets its line be dropped.
    if (isPlainName(name) && (info.exists() || info.isSymLink()) && !QFile::remove(path))
        return Status::failure(text::deleteFailed + native(path));
    names.removeAt(index);
    return {};
}

Status checkDeletable(const QStringList &names)
{
    if (!names.isEmpty())
        return Status::failure(text::removeDocumentsFirst);
    return {};
}

} // namespace ruvo::archive
