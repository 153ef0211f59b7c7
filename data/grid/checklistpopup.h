#pragma once
#include <QFrame>
#include <QStringList>
#include <QVector>

class QListWidget;
class QListWidgetItem;

namespace ruvo {

// A pop-up checklist under a header: the value filter of a column ("(Tümü)"
// first, then "(Boş)" and the values, applied with "Tamam") and the column
// chooser (every check applies at once).
class ChecklistPopup : public QFrame {
    Q_OBJECT
public:
    struct Item {
        QString text;
        QString key;
        bool checked = false;
    };
    enum Mode { Filter, Immediate };

    ChecklistPopup(Mode mode, const QVector<Item> &items, QWidget *parent = nullptr);
    void popup(const QPoint &globalTopRight);
    QListWidget *list() const { return list_; }

signals:
    void accepted(const QStringList &checkedKeys);   // Filter: "Tamam"
    void allChosen();                                // Filter: "(Tümü)"
    void toggled(const QString &key, bool checked);  // Immediate

private:
    void accept();
    void itemClicked(QListWidgetItem *item);

    Mode mode_;
    QListWidget *list_;
};

} // namespace ruvo
