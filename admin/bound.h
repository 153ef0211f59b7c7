#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <QList>
#include <QStringList>
#include <QVector>

class QAction;
class QLayout;
class QPushButton;
class QComboBox;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;

namespace ruvo {

class DataSet;

// Boxes that show a column of a data set's current row and write what is
// typed back into it. The box takes at most the column's width, counted in
// characters as the server counts it (an emoji is one).
void bindText(DataSet *set, const QString &column, QLineEdit *box);
// A drop-down whose text is the column's value (an editable one also takes
// typed text).
void bindChoice(DataSet *set, const QString &column, QComboBox *box);

// A password box: what is typed shows as "*".
void maskPassword(QLineEdit *box);

// A command of a screen's pop-up menu; its key works anywhere in the window.
QAction *addCommand(QWidget *window, QMenu *menu, const QString &text, const QKeySequence &key);

bool isEnterKey(const QKeyEvent *event);

// The layout the administration screens share: the boxes at the left, the
// buttons one under another at the right (named dxButton1, dxButton2, ...),
// the list below. Returns the buttons in order.
QList<QPushButton *> layOutScreen(QWidget *screen, QLayout *boxes, const QStringList &buttons, QWidget *list);
// The note line under the list (named "durum"), where a screen says what a
// save or a delete did, as the client's cards do.
QLabel *addNote(QWidget *screen);
// "001 kodlu şirket kaydedildi, 14:05"
QString savedNote(const QString &what);

struct GridColumn {
    const char *column;
    const char *caption;
};

// The rows a data set shows, read-only, one grid column per entry.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DataSetModel(DataSet *set, QVector<GridColumn> columns, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    DataSet *set_;
    QVector<GridColumn> columns_;
};

// The user list of the user and password screens.
const QVector<GridColumn> &userListColumns();

// A read-only list of a data set whose selected row is the set's current
// row: selecting a row moves the set, and the set moving selects its row.
class DataSetGrid : public QTableView {
    Q_OBJECT
public:
    DataSetGrid(DataSet *set, QVector<GridColumn> columns, QWidget *parent = nullptr);
    DataSet *dataSet() const { return set_; }

signals:
    // The data set refused to leave its current row (the message says why).
    void refused(const QString &message);
    // A row was clicked, or a key was released in the list.
    void picked();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void follow();
    void rowChosen(int row);

    DataSet *set_;
    bool following_ = false;
};

} // namespace ruvo
