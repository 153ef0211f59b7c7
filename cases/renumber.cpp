#include "cases/renumber.h"

#include "cases/muvekkil.h"
#include "data/archive/archive.h"
#include "data/dberror.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace ruvo::muvekkil {

namespace {

const QString kBuroNo = QStringLiteral("BURONO");
const QString kDosyalar = QStringLiteral("DOSYALAR");

bool sameValue(const Record &a, const Record &b, int i)
{
    const QVariant x = a.value(i), y = b.value(i);
    const bool xn = !x.isValid() || x.isNull(), yn = !y.isValid() || y.isNull();
    if (xn || yn)
        return xn == yn;
    return a.boundValue(i) == b.boundValue(i);
}

Status failed(const QSqlQuery &q)
{
    return dbFailure(q);
}

// One update of the changed columns (and a new DOSYALAR) of the exact row.
Status updateExactRow(const QSqlDatabase &db, const Record &original, const Record &stored)
{
    const Result<bool> updated = ExactRow::update(db, original, stored);
    if (!updated)
        return updated.status();
    if (*updated)
        return {};
    return Status::failure(QStringLiteral(
        "Bu dosya siz düzeltirken başka bir yerden değiştirilmiş ya da silinmiş; "
        "düzeltmeniz yazılmadı.\nListeyi kapatıp yeniden açınız."));
}

// Moves the documents one case file lists from the old number's folder to
// the new number's, "_OLD_x" renamed "_NEW_x", and can put them back. Other
// files of the old folder (another file's under the same number, unlisted
// ones) stay where they are.
class DocumentMove {
public:
    DocumentMove(QString oldFolder, QString newFolder)
        : oldFolder_(std::move(oldFolder)), newFolder_(std::move(newFolder))
    {
    }

    // `names`: each listed name with its name under the new number.
    Status run(const QVector<QPair<QString, QString>> &names)
    {
        QVector<QPair<QString, QString>> moves;
        QStringList seen;
        for (const auto &n : names) {
            if (n.first.isEmpty() || seen.contains(n.first) || oldFolder_.isEmpty())
                continue;
            seen << n.first;
            const QFileInfo from(QDir(oldFolder_).filePath(n.first));
            if (!from.exists() && !from.isSymLink())
                continue;   // already gone: only the list changes
            const QFileInfo to(QDir(newFolder_).filePath(n.second));
            if (to.exists() || to.isSymLink())
                return Status::failure(QStringLiteral(
                    "Yeni numaranın arşiv klasöründe bu adda bir belge zaten var:\n%1\n"
                    "İki dosyanın belgeleri karışmasın diye Buro No değiştirilmedi.")
                                           .arg(QDir::toNativeSeparators(to.filePath())));
            moves.append({from.filePath(), to.filePath()});
        }
        if (moves.isEmpty())
            return {};
        const QFileInfo target(newFolder_);
        if (!target.isDir()) {
            if (target.exists() || target.isSymLink() || !QDir().mkdir(newFolder_))
                return Status::failure(QStringLiteral("Yeni numaranın arşiv klasörü oluşturulamadı:\n%1")
                                           .arg(QDir::toNativeSeparators(newFolder_)));
            createdFolder_ = true;
        }
        for (const auto &m : moves) {
            if (!QFile::rename(m.first, m.second)) {
                undo();
                return Status::failure(QStringLiteral("Belge yeni numaranın klasörüne taşınamadı:\n%1\n→ %2")
                                           .arg(QDir::toNativeSeparators(m.first), QDir::toNativeSeparators(m.second)));
            }
            moved_.append(m);
        }
        return {};
    }

    // Puts back what run() moved, last step first.
    void undo()
    {
        for (auto it = moved_.crbegin(); it != moved_.crend(); ++it)
            QFile::rename(it->second, it->first);
        moved_.clear();
        if (createdFolder_)
            QDir().rmdir(newFolder_);
        createdFolder_ = false;
    }

private:
    QString oldFolder_, newFolder_;
    QVector<QPair<QString, QString>> moved_;
    bool createdFolder_ = false;
};

QString noRenumber(const QString &why)
{
    return why + QStringLiteral("\nBuro No değiştirilmedi; belgeler eski numarada duruyor.");
}

} // namespace

QStringList changedColumns(const Record &original, const Record &changed)
{
    QStringList out;
    for (int i = 0; i < original.count() && i < changed.count(); ++i)
        if (!sameValue(original, changed, i))
            out << original.desc().columns()[i].name;
    return out;
}

Result<int> otherFilesWithBuroNo(const QSqlDatabase &db, const Record &original, const QString &buroNo)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("select count(*) from muvekkil where BURONO=:ABURONO and not (%1)")
                       .arg(ExactRow::where(original.desc()))))
        return failed(q);
    q.bindValue(QStringLiteral(":ABURONO"), muvekkil::buroNo(buroNo));
    ExactRow::bindWhere(q, original);
    if (!q.exec() || !q.next())
        return failed(q);
    return q.value(0).toInt();
}

QStringList renamedDocuments(const QStringList &names, const QString &oldNo, const QString &newNo)
{
    const QString oldPrefix = archive::namePrefix(oldNo), newPrefix = archive::namePrefix(newNo);
    QStringList out;
    for (const QString &n : names)
        out << (n.startsWith(oldPrefix) ? newPrefix + n.mid(oldPrefix.size()) : n);
    return out;
}

Result<Record> writeCorrection(const QSqlDatabase &db, const Record &original, const Record &changed,
                               const ArchiveRootSource &archiveRoot)
{
    Record stored = changed;
    stored.setValue(kDosyalar, original.value(kDosyalar));
    const QStringList columns = changedColumns(original, stored);
    if (columns.isEmpty())
        return stored;
    auto plainUpdate = [&]() -> Result<Record> {
        if (Status s = updateExactRow(db, original, stored); !s)
            return s;
        return stored;
    };
    if (!columns.contains(kBuroNo))
        return plainUpdate();

    const QString oldNo = original.text(kBuroNo);
    const QString newNo = changed.text(kBuroNo);
    const QStringList names = archive::splitNames(original.value(kDosyalar));
    bool hasNames = false;
    for (const QString &n : names)
        hasNames = hasNames || !n.isEmpty();
    // Only the documents this file lists follow it; a file that lists none
    // is renumbered like any other change.
    if (!hasNames)
        return plainUpdate();

    const Result<QString> root = archiveRoot ? archiveRoot() : Result<QString>(QString());
    if (!root)
        return Status::failure(noRenumber(
            QStringLiteral("Dosyanın belgeleri yeni numaraya taşınamıyor: arşiv klasörü okunamadı.\n")
            + root.message()));
    if (Status s = archive::checkKey(newNo); !s)
        return Status::failure(noRenumber(s.message()));
    const Result<QString> newFolder = archive::recordFolder({*root, archive::kDosyalar, newNo});
    if (!newFolder)
        return Status::failure(noRenumber(newFolder.message()));
    const Result<QString> oldFolder = archive::recordFolder({*root, archive::kDosyalar, oldNo});

    const QStringList renamed = renamedDocuments(names, oldNo, newNo);
    stored.setValue(kDosyalar, archive::joinNames(renamed));

    QVector<QPair<QString, QString>> moves;
    for (int i = 0; i < names.size(); ++i)
        moves.append({names[i], renamed[i]});
    DocumentMove move(oldFolder ? *oldFolder : QString(), *newFolder);
    if (Status s = move.run(moves); !s)
        return Status::failure(noRenumber(s.message()));
    if (Status s = updateExactRow(db, original, stored); !s) {
        move.undo();
        return Status::failure(noRenumber(s.message()));
    }
    return stored;
}

} // namespace ruvo::muvekkil
