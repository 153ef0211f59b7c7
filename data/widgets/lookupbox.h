#pragma once
#include <QComboBox>

namespace ruvo {

// A pick-only drop-down over a list of rows ("lookup list"): shows one text
// per row, may show nothing. Typed ASCII letters are searched as upper case,
// F3 clears the choice. `chosen` is emitted only when the user picks an entry
// from the open list, not while typing.
class LookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupBox(QWidget *parent = nullptr);

    bool showsNothing() const { return currentText().isEmpty(); }
    void clearChoice() { setCurrentIndex(-1); }

signals:
    void chosen(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool typing_ = false;
};

// Turns a-z into A-Z and leaves every other character as it is.
QString asciiUpper(const QString &text);

} // namespace ruvo
