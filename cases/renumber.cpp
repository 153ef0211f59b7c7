#include "cases/renumber.h"

#include "cases/muvekkil.h"
#include "data/archive/archive.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace ruvo::muvekkil {

namespace {

const QString kBuroNo = QStringLiteral("BURONO");
const QString kDosyalar = QStringLiteral("DOSYALAR");

QVariant bound(const Record &r, const QString &column)
{
    return r.boundValue(r.desc().indexOf(column));
}

bool sameValue(const Record &a, const Record &b, int i)
{
    const QVariant x = a.value(i), y = b.value(i);
    const bool xn = !x.isValid() || x.isNull(), yn = !y.isValid() || y.isNull();
    if (xn || yn)
        return xn == yn;
    return a.boundValue(i) == b.boundValue(i);
}

// "binary A <=> binary :W0 and B <=> :W1 ...": the row holding exactly
// these values, NULL matching NULL.
QString exactRow(const TableDesc &t)
{
    QStringList where;
    for (int i = 0; i < t.count(); ++i) {
        const ColumnDesc &c = t.columns()[i];
        const bool text = c.kind == ColumnKind::Text || c.kind == ColumnKind::Memo;
        where << (text ? QStringLiteral("binary %1 <=> binary :W%2") : QStringLiteral("%1 <=> :W%2"))
                     .arg(c.name).arg(i);
    }
    return where.join(QStringLiteral(" and "));
}

void bindExactRow(QSqlQuery &q, const Record &row)
{
    for (int i = 0; i < row.count(); ++i)
        q.bindValue(QStringLiteral(":W%1").arg(i), row.boundValue(i));
}

Status failed(const QSqlQuery &q)
{
    return Status::failure(q.lastError().text());
}

Result<bool> rowExists(const QSqlDatabase &db, const Record &row)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("select count(*) from muvekkil where ") + exactRow(row.desc())))
        return failed(q);
    bindExactRow(q, row);
    if (!q.exec() || !q.next())
        return failed(q);
    return q.value(0).toInt() > 0;
}

// One update of the changed columns (and a new DOSYALAR) of the exact row.
Status updateExactRow(const QSqlDatabase &db, const Record &original, const Record &stored,
                      const QStringList &columns)
{
    QStringList set;
    for (int i = 0; i < columns.size(); ++i)
        set << QStringLiteral("%1=:S%2").arg(columns[i]).arg(i);
    QSqlQuery q(db);
    const QString sql = QStringLiteral("update muvekkil set %1 where %2 limit 1")
                            .arg(set.join(QStringLiteral(", ")), exactRow(original.desc()));
    if (!q.prepare(sql))
        return failed(q);
    for (int i = 0; i < columns.size(); ++i)
        q.bindValue(QStringLiteral(":S%1").arg(i), bound(stored, columns[i]));
    bindExactRow(q, original);
    if (!q.exec())
        return failed(q);
    if (q.numRowsAffected() > 0)
        return {};
    // Nothing written: either the server found the new values equal to the
    // old ones, or the row no longer holds what was loaded.
    const Result<bool> still = rowExists(db, original);
    if (!still)
        return still.status();
    if (*still)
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
                       .arg(exactRow(original.desc()))))
        return failed(q);
    q.bindValue(QStringLiteral(":ABURONO"), muvekkil::buroNo(buroNo));
    bindExactRow(q, original);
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
    QStringList columns = changedColumns(original, stored);
    if (columns.isEmpty())
        return stored;
    auto plainUpdate = [&]() -> Result<Record> {
        if (Status s = updateExactRow(db, original, stored, columns); !s)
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
    if (!columns.contains(kDosyalar) && stored.text(kDosyalar) != original.text(kDosyalar))
        columns << kDosyalar;

    QVector<QPair<QString, QString>> moves;
    for (int i = 0; i < names.size(); ++i)
        moves.append({names[i], renamed[i]});
    DocumentMove move(oldFolder ? *oldFolder : QString(), *newFolder);
    if (Status s = move.run(moves); !s)
        return Status::failure(noRenumber(s.message()));
    if (Status s = updateExactRow(db, original, stored, columns); !s) {
        move.undo();
        return Status::failure(noRenumber(s.message()));
    }
    return stored;
}

} // namespace ruvo::muvekkil
