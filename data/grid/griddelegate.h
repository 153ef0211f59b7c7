#pragma once
#include <QHash>
#include <QStyledItemDelegate>
#include <functional>

namespace ruvo {

class GridModel;

// Editors of an editable grid: a date editor with a calendar for date
// columns (blank = empty date), a line edit for times and text, or the
// screen's own editor for a column. Text editors of upper-case columns
// turn typed letters upper case.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using EditorFactory = std::function<QWidget *(QWidget *parent)>;

    GridDelegate(GridModel *model, QObject *parent = nullptr);
    void setEditorFactory(int column, EditorFactory factory);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // A cell too narrow for its text shows the whole text as a tooltip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // Room above the letters for Turkish capitals (Ü, Ö, Ğ, Ş...).
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    // Typed text that the cell's column cannot take (an impossible date or
    // time, letters in a number); the cell keeps its value.
    void valueRefused(const QModelIndex &index, const QString &text) const;

private:
    GridModel *model_;
    QHash<int, EditorFactory> factories_;
};

} // namespace ruvo
