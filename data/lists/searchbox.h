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
    // Typed and pasted letters turn upper case (Turkish rules); a locate
    // box whose column is upper case in the table description does so
    // anyway.
    bool upperCase = false;
};

// The plain one-line box of a list screen; reports Up and Down released in
// it when it has the arrow-key move.
//
// A box that turns letters upper case shows "YİLMAZ" for a typed "yilmaz";
// it remembers that no Turkish letter was typed, so that the search still
// finds YILMAZ (see LetterFold).
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    SearchBox(const SearchBoxSpec &spec, QWidget *parent = nullptr);
    const SearchBoxSpec &spec() const { return spec_; }

    // The text as the user typed it, before it was turned upper case.
    const QString &typedText() const { return typed_; }
    // A Turkish letter (ı İ ş Ş ğ Ğ ü Ü ö Ö ç Ç) was typed: the search keeps
    // the text's exact meaning.
    bool turkishTyped() const;

signals:
    void arrowReleased();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    void follow(const QString &text);

    SearchBoxSpec spec_;
    QString shown_;     // the text at the last change
    QString typed_;     // the same as typed, letter for letter
    QString pending_;   // what the key being handled types
};

} // namespace ruvo
