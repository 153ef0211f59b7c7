#pragma once
#include "data/context.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ruvo {

class DataSet;
class Status;
class DataSetGrid;
class TKaynak;

// "Kullanıcı Tanımı": the users of each company, on a user set of the
// screen's own (two screens never write into each other's rows). The code box finds the user of the chosen company or
// starts a new one (looked up once per confirmation of a code); "Kaydet"
// stores the current row, "Sil" deletes it. The password box shows only what
// is typed: a stored password is never shown, and a typed one replaces it.
class Tkullanicif : public QWidget {
    Q_OBJECT
public:
    Tkullanicif(const Context &context, TKaynak &kaynak, QWidget *parent = nullptr);
    ~Tkullanicif() override;

    QComboBox *company() const { return DBLookupComboBox1_; } // "Şirket Adı "
    QLineEdit *Edit1() const { return Edit1_; }                // "Kullanıcı Kodu"
    QLineEdit *nameBox() const { return adi_; }                // "Kullanıcı Adı"
    QLineEdit *passwordBox() const { return sifre_; }          // "Şifre"
    QCheckBox *showPassword() const { return goster_; }        // "Şifre Göster"
    QLineEdit *yetkiBox() const { return yetki_; }             // "Yetki"
    DataSetGrid *grid() const { return grid_; }
    DataSet *kullanici() const { return kullanici_; }
    QGroupBox *rightsPanel() const { return rights_; }
    QPushButton *saveButton() const { return saveButton_; }
    QPushButton *deleteButton() const { return deleteButton_; }
    QPushButton *exitButton() const { return exitButton_; }
    QLabel *note() const { return note_; }
    // How many times a code was looked up (once per confirmation).
    int lookups() const { return lookups_; }

public slots:
    void save();
    void remove();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildUi();
    void fillCompanies();
    void showCompany();
    QString chosenCompany() const;
    void confirmCode(bool byEnter);
    void startNew();
    void focus(QWidget *w);
    void tell(const QString &text);
    // A store or delete refused: tells why (nothing when the user answered
    // a question about another user's change).
    void refused(const Status &status);
    bool passwordMissing() const;

    Context context_;
    TKaynak &kaynak_;
    DataSet *kullanici_;
    QComboBox *DBLookupComboBox1_ = nullptr;
    QLineEdit *Edit1_ = nullptr;
    QLineEdit *adi_ = nullptr;
    QLineEdit *sifre_ = nullptr;
    QCheckBox *goster_ = nullptr;
    QLineEdit *yetki_ = nullptr;
    QGroupBox *rights_ = nullptr;
    DataSetGrid *grid_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QPushButton *deleteButton_ = nullptr;
    QPushButton *exitButton_ = nullptr;
    QMenu *menu_ = nullptr;
    QLabel *note_ = nullptr;
    QString confirmed_; // the code last looked up; cleared when the box is typed into
    bool confirming_ = false;
    bool shownOnce_ = false;
    int lookups_ = 0;
};

} // namespace ruvo
