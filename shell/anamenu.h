#pragma once
#include "data/companies.h"
#include "data/context.h"
#include "data/status.h"
#include "shell/sirketbilgileri.h"

#include <QLabel>
#include <QMainWindow>
#include <QSqlDatabase>

namespace ruvo {

// The client's main window. Owns the program's one database connection
// `KORVEL` and the company and user lists that the login reads.
class Tanamenu : public QMainWindow {
    Q_OBJECT
public:
    Tanamenu(const Context &context, TSirketBilgileri &login, QWidget *parent = nullptr);

    const Context &context() const { return context_; }
    QSqlDatabase KORVEL() const { return context_.db(); }
    TSirketBilgileri &sirketBilgileri() { return login_; }

    // The login's lists `SIRKETT` and `kullaniciS`.
    Status openLoginLists();
    Status reloadUsers(const QString &sirkod);
    void closeLoginLists();
    const QList<CompanyRow> &SIRKETT() const { return companies_; }
    const QList<UserRow> &kullaniciS() const { return users_; }

    // Status-bar panels 1 to 4.
    void setStatusPanel(int panel, const QString &text);
    QString statusPanel(int panel) const;

    static QString initialTitle() { return QStringLiteral("Korvel Yazılım  Ruvo Vavad"); }

signals:
    void loginListsChanged();
    // The show step has reconnected (or failed to).
    void connected(bool ok);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showStep();

    Context context_;
    TSirketBilgileri &login_;
    QList<CompanyRow> companies_;
    QList<UserRow> users_;
    QLabel *panels_[4] = {};
    bool shownOnce_ = false;
};

} // namespace ruvo
