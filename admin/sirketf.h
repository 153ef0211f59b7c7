#pragma once
#include "data/context.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ruvo {

class DataSet;
class Status;
class DataSetGrid;
class TKaynak;

// "Şirket Bilgileri Girişi": creates, changes and deletes companies. The
// code box finds a company by its code as the server compares it (letter
// case and trailing blanks do not count) or starts a new one; the other
// boxes edit the current row of the screen's own company set `Table1`; a
// new company is stored by "Kaydet" only.
class Tsirketf : public QWidget {
    Q_OBJECT
public:
    Tsirketf(const Context &context, TKaynak &kaynak, QWidget *parent = nullptr);
    ~Tsirketf() override;

    DataSet *Table1() const { return Table1_; }
    QLineEdit *Edit1() const { return Edit1_; }            // the code box
    QLineEdit *box(const QString &column) const;           // the bound box of a column
    QComboBox *erkenUyari() const { return erkenUyari_; }  // "Erken Uyarı Gün "
    DataSetGrid *grid() const { return grid_; }
    QPushButton *saveButton() const { return saveButton_; }
    QPushButton *deleteButton() const { return deleteButton_; }
    QPushButton *exitButton() const { return exitButton_; }
    QMenu *popupMenu() const { return menu_; }
    QLabel *note() const { return note_; }

    // The defaults of a new company.
    static void newRowDefaults(class Record &row);

public slots:
    void confirmCode(); // Enter in the code box, or leaving it
    void save();        // "Kaydet" (F2)
    void remove();      // "Sil " (F3)

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildUi();
    void startNew();
    // Looks a code typed over the shown one up; true when the current row is
    // the company the code box shows.
    bool showsCodeBox();
    void focus(QWidget *w);
    void tell(const QString &text);
    // A store or delete refused: tells why (nothing when the user answered
    // a question about another user's change).
    void refused(const Status &status);

    Context context_;
    DataSet *Table1_;
    QLineEdit *Edit1_ = nullptr;
    QLineEdit *hiddenCode_ = nullptr; // bound to SIRKOD
    QList<QLineEdit *> walk_;         // the Enter-key order, code box first
    QComboBox *erkenUyari_ = nullptr;
    DataSetGrid *grid_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QPushButton *deleteButton_ = nullptr;
    QPushButton *exitButton_ = nullptr;
    QMenu *menu_ = nullptr;
    QLabel *note_ = nullptr;
    QString confirmed_; // the code the code box last looked up
    bool confirming_ = false;
    bool shownOnce_ = false;
};

} // namespace ruvo
