#pragma once
#include "data/context.h"
#include "data/singleinstance.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ruvo {

class DateBox;
class LookupBox;
class Tanamenu;

// The login window: the application's main window for the whole run.
// Closing it ends the program.
class Tgirisf : public QMainWindow {
    Q_OBJECT
public:
    explicit Tgirisf(const Context &context, QWidget *parent = nullptr);
    // The main window whose connection and lists the login uses; set before showing.
    void setAnamenu(Tanamenu *anamenu);
    ~Tgirisf() override;

    // Name of the machine-wide lock that keeps a second copy from running.
    static QString defaultLockName() { return QStringLiteral("ruvo-vavad-kadrion"); }
    void setLockName(const QString &name) { lockName_ = name; }

    // A second start in a session where the client already runs: asks the
    // running copy to bring its window to the front, where it says so. False
    // when no running copy answered; the login then goes on as usual.
    static bool showRunningCopy(const QString &lockName = defaultLockName());
    // The running copy's note over the window it brought forward.
    static QString runningCopyShownText()
    {
        return QStringLiteral("Ruvo Vavad bu oturumda zaten açık: yeniden başlatılınca yeni bir giriş penceresi "
                              "açılmaz, açık olan penceresi öne getirildi.");
    }

    // True when start-up could not finish (settings, connection, second copy).
    bool startupFailed() const { return startupFailed_; }

    DateBox *Tar = nullptr;
    LookupBox *firlist = nullptr;
    LookupBox *DBLookupComboBox1 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QPushButton *dxButton7 = nullptr; // "Giriş"
    QPushButton *BitBtn1 = nullptr;   // "Çıkış Esc"
    QLabel *statusPanels[3] = {};

signals:
    void closed();
    // The start-up step has finished (successfully or not).
    void started();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void startup();
    void fail(const QString &message);
    void fillLookups();
    void reloadUsers();
    void login(bool withChecks);
    int currentCompanyRow() const;
    int currentUserRow() const;
    bool dateMissing();
    void moveFocus(QWidget *widget);
    void message(const QString &text);
    QString comeForward();

    bool tarKey(QKeyEvent *e);
    bool firlistKey(QKeyEvent *e);
    bool userKey(QKeyEvent *e);

    Context context_;
    Tanamenu *anamenu_ = nullptr;
    QString lockName_ = defaultLockName();
    std::unique_ptr<SingleInstanceLock> lock_;
    QPointer<QWidget> lastActive_; // the window the user worked in last
    bool noteOpen_ = false;        // the note of a second start is shown
    bool shownOnce_ = false;
    bool startupFailed_ = false;
    bool movingFocus_ = false;
    int companyCursor_ = 0; // the company list's current row while the box shows nothing
    int userCursor_ = 0;    // likewise for the user list
    QString companyKey_;    // SIRKOD of the chosen company
    QString userKey_;       // KODU of the chosen user
};

} // namespace ruvo
