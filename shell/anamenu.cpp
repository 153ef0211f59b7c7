#include "shell/anamenu.h"

#include "data/connection.h"
#include "data/dialogs.h"

#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>

namespace ruvo {

Tanamenu::Tanamenu(const Context &context, TSirketBilgileri &login, QWidget *parent)
    : QMainWindow(parent), context_(context), login_(login)
{
    setObjectName(QStringLiteral("anamenu"));
    setWindowTitle(initialTitle());
    createConnection(context_.connection);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panels_[i]->setMinimumWidth(i == 3 ? 300 : 150);
        statusBar()->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
    resize(1024, 700);
}

Status Tanamenu::openLoginLists()
{
    Result<QList<CompanyRow>> companies = loadCompanies(KORVEL());
    if (!companies)
        return companies.status();
    companies_ = companies.value();
    users_.clear(); // no company chosen yet
    emit loginListsChanged();
    return Status();
}

Status Tanamenu::reloadUsers(const QString &sirkod)
{
    users_.clear();
    Result<QList<UserRow>> users = loadUsers(KORVEL(), sirkod);
    if (users)
        users_ = users.value();
    emit loginListsChanged();
    return users.status();
}

void Tanamenu::closeLoginLists()
{
    companies_.clear();
    users_.clear();
    emit loginListsChanged();
}

void Tanamenu::setStatusPanel(int panel, const QString &text)
{
    if (panel >= 1 && panel <= 4)
        panels_[panel - 1]->setText(text);
}

QString Tanamenu::statusPanel(int panel) const
{
    return panel >= 1 && panel <= 4 ? panels_[panel - 1]->text() : QString();
}

void Tanamenu::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_ || event->spontaneous())
        return;
    shownOnce_ = true;
    // Runs once the window is on the screen, so a message has a parent to sit on.
    QTimer::singleShot(0, this, &Tanamenu::showStep);
}

void Tanamenu::showStep()
{
    QSqlDatabase db = KORVEL();
    const Status status = ConnectFromSettingsFile(db, context_.appDir);
    closeLoginLists(); // reconnecting closes the login's lists
    if (!status) {
        context_.dialogs->information(this, status.message());
        emit connected(false);
        return;
    }
    emit connected(true);
}

} // namespace ruvo
