#pragma once
#include "data/companies.h"
#include "data/context.h"
#include "data/status.h"
#include "shell/reminders.h"
#include "shell/sirketbilgileri.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSqlDatabase>
#include <functional>

class QAction;
class QPushButton;
class QTimer;
class QToolBox;

namespace ruvo {

// The client's main window. Owns the program's one database connection
// `KORVEL` and the company and user lists that the login reads, opens every
// screen, starts the date reminders and ends the program through "Kapat".
class Tanamenu : public QMainWindow {
    Q_OBJECT
public:
    Tanamenu(const Context &context, TSirketBilgileri &login, QWidget *parent = nullptr);
    ~Tanamenu() override;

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
    // The question of "Kapat" about the cards named in `cards`.
    static QString unsavedQuestion(const QStringList &cards);

    // A screen command: object names of its navigation button and menu item
    // (either may be empty), and what it opens. The factory is empty while
    // the screen does not exist; the command is then disabled.
    struct Command {
        QString button;
        QString menuItem;
        QString caption;
        std::function<QWidget *(const Context &)> create;
        bool ownTaskbarButton = false;
    };
    // Runs a command by the object name of its button or menu item; returns
    // the new window (nullptr for a command without a screen).
    QWidget *runCommand(const QString &objectName);
    // "Dosya Takip" with the case file of `buroNo` loaded; the card.
    QWidget *openCaseFile(const QString &buroNo);
    // Windows opened by commands and reminders that are still open.
    QList<QWidget *> openScreens() const;

    QPushButton *navigationButton(const QString &objectName) const;
    QAction *menuItem(const QString &objectName) const;
    QToolBox *navigationBar() const { return AdvNavBar1_; }
    QTimer *timer(const QString &objectName) const;
    bool closingAllowed() const { return closingAllowed_; }

public slots:
    // "Kapat": asks, and on Yes ends the program. Cards holding unsaved
    // changes are named first and the user chooses: save them all (a card
    // that cannot be saved keeps the program open, in front), drop them, or
    // go back.
    void kapat();
    void openCalculator();

signals:
    void loginListsChanged();
    // The show step has reconnected (or failed to).
    void connected(bool ok);
    // "Kapat" was answered Yes: the program ends now.
    void endProgram();
    // A reminder list was opened.
    void reminderShown(QWidget *window);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildBanner();
    void buildNavigation();
    void buildMenus();
    void showStep();
    void reminderTick(QTimer *timer, ReminderKind kind);
    void adopt(QWidget *window);
    // Asks about the open cards with unsaved changes; false when the
    // program stays.
    bool unsavedCardsSettled();

    Context context_;
    TSirketBilgileri &login_;
    QList<CompanyRow> companies_;
    QList<UserRow> users_;
    QLabel *panels_[4] = {};
    QToolBox *AdvNavBar1_ = nullptr;
    QList<Command> commands_;
    QList<QPointer<QWidget>> screens_;
    QTimer *Timer3_ = nullptr;
    QTimer *Timer1_ = nullptr;
    QTimer *Timer4_ = nullptr;
    bool shownOnce_ = false;
    bool closingAllowed_ = false;
};

} // namespace ruvo
