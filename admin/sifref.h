#pragma once
#include "data/context.h"
#include "data/record.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ruvo {

class DataSet;
class DataSetGrid;
class TKaynak;

// "Kullanıcı Şifre Değiştirme": replaces a user's password once the old one
// has been typed correctly, for the user whose company and code the screen
// shows. Works on a user set of its own, narrowed to the chosen company.
class Tsifref : public QWidget {
    Q_OBJECT
public:
    Tsifref(const Context &context, TKaynak &kaynak, QWidget *parent = nullptr);
    ~Tsifref() override;

    QComboBox *companies() const { return ComboBox1_; } // "Şirket Adı"
    QStringList companyCodes() const { return codes_; }  // "0", then each sirkod
    QLineEdit *Edit1() const { return Edit1_; }          // "Kullanıcı Kodu"
    QLineEdit *Edit2() const { return Edit2_; }          // "Kullanıcı Adı"
    QLineEdit *Edit3() const { return Edit3_; }          // "Eski Şifre"
    QLineEdit *Edit4() const { return Edit4_; }          // "Yeni Şifre"
    DataSetGrid *grid() const { return grid_; }
    DataSet *kullanici() const { return kullanici_; }
    QPushButton *saveButton() const { return saveButton_; }
    QPushButton *exitButton() const { return exitButton_; }

public slots:
    void save();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void fillCompanies();
    void applyFilter();
    void findUser();
    void checkOldPassword();
    void rowChanged();
    // The current row is the user of the chosen company and the typed code.
    bool showsCurrent() const;
    void focus(QWidget *w);
    void tell(const QString &text);

    Context context_;
    TKaynak &kaynak_;
    DataSet *kullanici_;
    QComboBox *ComboBox1_ = nullptr;
    QStringList codes_;
    QLineEdit *Edit1_ = nullptr;
    QLineEdit *Edit2_ = nullptr;
    QLineEdit *Edit3_ = nullptr;
    QLineEdit *Edit4_ = nullptr;
    DataSetGrid *grid_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QPushButton *exitButton_ = nullptr;
    Record confirmed_; // the user whose old password was confirmed, as read
    bool shownOnce_ = false;
    bool filtering_ = false;
};

} // namespace ruvo
