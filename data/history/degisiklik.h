#pragma once
#include "data/changelog.h"
#include "data/lists/listscreen.h"

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;

namespace ruvo {

class DateBox;

// "Değişiklik Geçmişi": who changed what, newest first. Above the list a
// row of filters (first and last day, user, table, key) that narrow it
// together as they are typed; "Excel / Yaz" and "Excel Aktar" export what
// is shown. Opened from the main window it shows the last 30 days; from a
// card, everything recorded for the record on the card.
class Tdegisiklik : public ListScreen {
    Q_OBJECT
public:
    explicit Tdegisiklik(const Context &context, QWidget *parent = nullptr);
    Tdegisiklik(const Context &context, const changelog::Filter &filter, QWidget *parent = nullptr);

    // `tables` name tables, columns and values as the screens do.
    static ListSpec listSpec(const TableCatalog *tables = nullptr);
    static QString caption() { return QStringLiteral("Değişiklik Geçmişi"); }

    DateBox *fromBox() const { return from_; }
    DateBox *toBox() const { return to_; }
    QLineEdit *userBox() const { return user_; }
    QComboBox *tableBox() const { return table_; }
    QLineEdit *keyBox() const { return key_; }
    // What the boxes narrow the list to.
    changelog::Filter filter() const;

private:
    void buildFilters(const changelog::Filter &filter);
    void applyFilter();

    DateBox *from_ = nullptr;
    DateBox *to_ = nullptr;
    QLineEdit *user_ = nullptr;
    QComboBox *table_ = nullptr;
    QLineEdit *key_ = nullptr;
    const TableCatalog *tables_ = nullptr;
};

// Adds "Değişiklik Geçmişi" to a card's pop-up menu: the history of the
// row the card shows (`onScreen` gives it; its key columns name the row).
QAction *addHistoryItem(QMenu *menu, QWidget *card, const Context &context, std::function<Record()> onScreen);

} // namespace ruvo
