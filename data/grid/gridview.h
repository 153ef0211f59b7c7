#pragma once
#include <QElapsedTimer>
#include <QTreeView>

class QTimer;

namespace ruvo {

class GridModel;

// The tree view inside DataGrid: full-width group rows, incremental search
// by typing in the current column, Enter to choose, Left/Right to move
// between columns.
class GridView : public QTreeView {
    Q_OBJECT
public:
    explicit GridView(GridModel *model, QWidget *parent = nullptr);

    void setIncrementalSearch(bool on) { incremental_ = on; }
    bool incrementalSearch() const { return incremental_; }
    QString searchText() const { return search_; }
    void resetSearch();
    // Moves to the first row in view order whose text in the current column
    // starts with `text` (letter case ignored, Turkish rules); false and
    // no move when there is none.
    bool searchFor(const QString &text);
    int firstVisibleColumn() const;
    bool isEditing() const { return state() == EditingState; }

    static constexpr int SearchPauseMs = 1500;

signals:
    void searchTextChanged(const QString &text);
    void rowActivated(const QModelIndex &index);
    void currentIndexChanged(const QModelIndex &current, const QModelIndex &previous);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QRect groupBand(const QRect &row) const;
    bool moveColumn(int step);

    GridModel *model_;
    bool incremental_ = true;
    QString search_;
    int searchColumn_ = -1;
    QElapsedTimer lastKey_;
    QTimer *pause_;
};

} // namespace ruvo
