#pragma once
#include "data/context.h"
#include "data/serversettings.h"

#include <QMainWindow>
#include <QPointer>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace ruvo {

class TKaynak;

// The administration tool's main window "Yönetim": connects the data module
// when first shown, opens the company, user, password and permission
// screens from its menu, shows a clock, offers the calculator on F12, and
// ends the program through its exit button (after a question), Esc or its
// close box. A double-click on its empty background connects again.
class Tkontrol : public QMainWindow {
    Q_OBJECT
public:
    Tkontrol(const Context &context, TKaynak &kaynak, QWidget *parent = nullptr);
    ~Tkontrol() override;

    static QString applicationTitle() { return QStringLiteral("Tavrin Yönetim"); }
    // The program's name and Turkish locale. No display name is set: the
    // windows carry their own captions ("Yönetim", "Dikkat", ...) with
    // nothing appended.
    static void setUpApplication();

    TKaynak &kaynak() const { return kaynak_; }
    // Runs a menu command by the object name of its entry; returns the new
    // window (nullptr when the command opens nothing).
    QWidget *runCommand(const QString &objectName);
    QList<QWidget *> openScreens() const;

    QAction *menuItem(const QString &objectName) const;
    QMenu *topMenu(const QString &objectName) const;
    QLabel *statusPanel(int panel) const; // 1 to 4
    QPushButton *exitButton() const { return exitButton_; }
    QPushButton *Button1() const { return Button1_; }
    QWidget *topPanel() const { return topPanel_; }
    QWidget *background() const { return background_; }
    QTimer *Timer1() const { return Timer1_; }
    QMenu *PopupMenu1() const { return PopupMenu1_; }

public slots:
    void askExit();      // the exit button
    void reconnect();    // double-click on the background
    void openCalculator();
    void tick();         // the clock

signals:
    // The program ends now.
    void endProgram();
    // A connection attempt (first show or double-click) has finished.
    void connected(bool ok);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopPanel();
    void buildMenus();
    void buildStatusBar();
    void firstShow();
    void connectWith(const TServerSettings &settings);

    Context context_;
    TKaynak &kaynak_;
    std::optional<TServerSettings> settings_; // read once, when first shown
    QWidget *topPanel_ = nullptr;
    QWidget *background_ = nullptr;
    QPushButton *exitButton_ = nullptr;
    QPushButton *Button1_ = nullptr;
    QLabel *panels_[4] = {};
    QTimer *Timer1_ = nullptr;
    QMenu *PopupMenu1_ = nullptr;
    QList<QPointer<QWidget>> screens_;
    bool shownOnce_ = false;
};

} // namespace ruvo
