#pragma once
#include "data/status.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace ruvo {
class Dialogs;
}

// The scanned-document archive: a folder per record under a shared root,
//
//     root/ARSIV/<kind>/_<key part>/_<key part>_<source file name>
//
// and the record's attachment list (the stored names, kept in its DOSYALAR
// column joined by "/"). Attaching copies at once, removing deletes at once;
// the card writes the list into its row only when it saves.
//
// Nothing here shows a message: every failure comes back as a Status with the
// Turkish text the card shows through its dialog seam.
namespace ruvo::archive {

// Kind folders of the four cards that keep documents.
inline const QString kDosyalar = QStringLiteral("DOSYALAR"); // case card
inline const QString kVekalet = QStringLiteral("VEKALET");   // power of attorney
inline const QString kSozlesme = QStringLiteral("SOZLESME"); // fee contract
inline const QString kSenet = QStringLiteral("SENET");       // promissory note

// Messages the cards show.
namespace text {
inline const QString alreadyAttached =
    QStringLiteral("Belirtilen dosya zaten ekli. Lütfen başka bir dosya seçiniz!");
inline const QString selectToOpen = QStringLiteral("Lütfen Açmak İstediğiniz Dosyayı Seçiniz");
inline const QString selectToRemove = QStringLiteral("Silinecek Dosyayı Seçmediniz");
// Followed by the full path of the file.
inline const QString deleteFailed = QStringLiteral(
    "Dosya silme hatası.\r\nBelirtilen dosyanın kullanımda olmadığından emin olunuz!\r\n");
inline const QString removeDocumentsFirst = QStringLiteral("Lütfen Önce Taranmış Belgeleri Siliniz");
} // namespace text

// Where a record's documents live: the archive root (ARSIVYOLU of
// server.mdb, read by the card), the card's kind folder and the record's key
// as the key box shows it at the moment of the operation.
struct Place {
    QString root;
    QString kind;
    QString key;
};

// The attachment list as DOSYALAR holds it: names joined by "/", none
// before the first or after the last. Splitting gives an empty name for an
// empty piece between two separators or before a leading one, nothing for
// a trailing separator, and no names for an empty or null value. (The same
// rule as muvekkil::joinDosyalar/splitDosyalar, here for every card.)
QString joinNames(const QStringList &names);
QStringList splitNames(const QVariant &value);

// The root must be an absolute folder path of this computer. Empty, relative
// and (off Windows) drive-letter or backslash paths are refused with a
// message naming the root, so that nothing is ever created under "/ARSIV"
// or under the current folder.
Status checkRoot(const QString &root);

// Key rule. The key becomes part of a folder name and of every stored name,
// and stored names are joined by "/" in DOSYALAR. So the key is written
// there through keyPart(): "/", "\", "%" and control characters become
// "%" and two hex digits ("2026/1" -> "2026%2F1"), everything else stays as
// typed. The rule is reversible (keyOfPart) and two keys never share a
// part; the leading "_" keeps keys such as "." and ".." from naming the
// kind folder or its parent. Only an empty key and one holding half of a
// surrogate pair are refused.
Status checkKey(const QString &key);
QString keyPart(const QString &key);
QString keyOfPart(const QString &part);

// "_" + keyPart(key) + "_": how every stored name of the key begins.
QString namePrefix(const QString &key);
// namePrefix(key) + the file name of `sourcePath` (without its folder).
QString storedName(const QString &key, const QString &sourcePath);

// root/ARSIV/kind/_ + keyPart(key) after checking root and key; touches no file.
Result<QString> recordFolder(const Place &place);

// The record's folder, created when missing. Only its last level is
// created: root/ARSIV/kind must exist already. A failure names the folder
// and the reason.
Result<QString> prepareFolder(const Place &place);

// Copies `sourcePath` into the record's folder under its stored name and
// appends that name to `names`; returns the stored name. The copy is
// written under a temporary name in the folder and renamed when complete,
// replacing an unlisted file of the same name. Refused with
// text::alreadyAttached when the chosen file's own name or its stored name
// is listed already. On any failure the list and the stored name on disk
// are left as they were.
Result<QString> attach(const Place &place, QStringList &names, const QString &sourcePath);

// Full path of a listed document; fails with a message naming the path when
// no such file is in the record's folder.
Result<QString> documentPath(const Place &place, const QString &name);

// Hands the listed document to the desktop's default application.
Status open(const Place &place, const QString &name, Dialogs &dialogs);

// Deletes the document on line `index` and drops the line. A document that
// is already gone (or a line that cannot name a file, such as an empty one)
// only loses its line. When the deletion fails the line stays and the
// message is text::deleteFailed followed by the path.
Status remove(const Place &place, QStringList &names, int index);

// A record whose list holds any line must not be deleted
// (text::removeDocumentsFirst).
Status checkDeletable(const QStringList &names);

} // namespace ruvo::archive
