#pragma once
#include <QLineEdit>

namespace ruvo {

// How a search box acts on its list.
enum class BoxKind {
    Locate,   // moves the current row to the first row whose column begins with the text
    Pattern,  // replaces the list's statement by a LIKE search on the column
};

// One search box of a list screen, described as data by the list.
struct SearchBoxSpec {
    QString name;       // object name, e.g. "Edit1"
    QString caption;    // shown above the box
    QString column;     // column of the list query
    BoxKind kind = BoxKind::Pattern;
    bool arrowMove = true; // Up/Down released in the box moves the cursor to the grid
    int width = 0;      // pixels; 0: share the row evenly
    // Typed letters turn upper case (Turkish rules); a locate box whose
    // column is upper case in the table description does so anyway.
    bool upperCase = false;
};

// The plain one-line box of a list screen; reports Up and Down released in
// it when it has the arrow-key move.
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    SearchBox(const SearchBoxSpec &spec, QWidget *parent = nullptr);
    const SearchBoxSpec &spec() const { return spec_; }

signals:
    void arrowReleased();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    SearchBoxSpec spec_;
};

} // namespace ruvo
