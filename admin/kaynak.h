#pragma once
#include "admin/dataset.h"
#include "data/companytables.h"
#include "data/serversettings.h"
#include "data/status.h"
#include "data/tabledesc.h"

#include <QObject>
#include <QSqlDatabase>
#include <optional>

namespace ruvo {

// A user code as the permission lists and the login need it: a whole
// number from 1 to 32767, written without leading zeros.
Status checkUserCode(const QString &code);
QString emptyPasswordMessage(); // "Kullanıcı şifresini giriniz!"

// How the clash question names a row: "001 kodlu şirket", "001 kodlu
// şirketin 2 kodlu kullanıcısı" (codes only: a password never shows).
QString companyName(const Record &row);
QString userName(const Record &row);

// The name of the operating-system account that runs the program: USER,
// else USERNAME, else asked of the system. The tool's changes are recorded
// under it.
QString operatingSystemUser();

// `QKullanici`: whether the company has a user with that code.
Result<bool> userExists(const QSqlDatabase &db, const QString &sirkod, const QString &kodu);
// The code of the company the server finds for a typed code (letter case
// and trailing blanks do not count), as it is stored; empty when none.
Result<QString> storedCompanyCode(const QSqlDatabase &db, const QString &typed);
// The users kept under a company code (as the server compares it), and
// deleting them all in one transaction, recorded in the change history.
Result<int> companyUserCount(const QSqlDatabase &db, const QString &sirkod);
Status deleteCompanyUsers(const QSqlDatabase &db, const QString &sirkod);

// The administration tool's data module: its one connection `ERP` and the
// two data sets that its screens share, the companies `SIRKETT` (in code
// order) and the users `kullanici` (in company and user code order).
// A user row is stored only with a valid code, a name and a password; a
// password is stored as its hash (a typed one, or a plain one left by an
// older version).
class TKaynak : public QObject {
    Q_OBJECT
public:
    static QString connectionName() { return QStringLiteral("ERP"); }

    explicit TKaynak(QObject *parent = nullptr);
    ~TKaynak() override;

    QSqlDatabase ERP() const;
    DataSet *SIRKETT() const { return SIRKETT_; }
    DataSet *kullanici() const { return kullanici_; }

    // Connects `ERP` with the settings and opens both data sets. On failure
    // the connection and the data sets are left closed.
    Status connectAndOpen(const TServerSettings &settings);
    bool isConnected() const;
    // The screens' questions about a row another user changed meanwhile go
    // through `dialogs` (the same for every screen).
    void askThrough(Dialogs *dialogs);
    // A user set of a screen's own, on `ERP`, closed, with the rules of
    // `kullanici`: each user screen and password screen keeps its own current
    // row, pending new row and typed changes, so that one screen never
    // writes into a row that another shows. Its questions go through
    // `dialogs`; leaving a user with typed changes asks first.
    DataSet *newUserSet(Dialogs *dialogs, QObject *parent) const;

private:
    DataSet *SIRKETT_;
    DataSet *kullanici_;
};

} // namespace ruvo
