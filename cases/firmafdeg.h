#pragma once
#include "data/context.h"
#include "data/lists/listquery.h"

#include <QWidget>
#include <memory>

class QMenu;
class QPushButton;

namespace ruvo {

class CaseGridWriter;
class DataGrid;
class ListLoader;
class RowStore;

// "Dosya  Takip -- Buro No Değiştir": every case file in an editable grid
// with the grid's filter bar and incremental search, where the office
// number and the other shown columns are overwritten in place. Contract,
// receipt and enforcement columns, ARAKARARTARIHI and DOSYALAR are neither
// shown nor edited.
//
// A row is written when it is left, on "Kaydet" (F2) and on closing; with
// nothing pending "Kaydet" does nothing. A file that gets a new number
// takes its scanned documents along, and giving it the number of another
// file is asked first (see CaseGridWriter, muvekkil::writeCorrection).
// Rows are not deleted here: a case file is deleted on its card, after the
// card's question. Opens maximised with a task-bar button of its own.
class Tfirmafdeg : public QWidget {
    Q_OBJECT
public:
    explicit Tfirmafdeg(const Context &context, QWidget *parent = nullptr);
    ~Tfirmafdeg() override;

    DataGrid *grid() const { return grid_; }
    CaseGridWriter *writer() const { return writer_; }
    QMenu *popupMenu() const { return menu_; }
    QPushButton *saveButton() const { return saveButton_; }
    QPushButton *exitButton() const { return exitButton_; }

    void setVisible(bool visible) override;

    // The rows are still being read (in a thread of their own): the busy
    // cursor shows; closing the screen (Esc, "Çıkış Esc") stops the read.
    bool isLoading() const;

public slots:
    // Reopens the query `firmat`. A small list is shown at once; a long one
    // comes in while the screen goes on. False (after the message) when the
    // server refused it.
    bool reload();
    void save();     // "Kaydet"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void tell(const QString &text);
    void loaded(const Status &status, RowStore &rows);

    Context context_;
    std::unique_ptr<ListQuery> firmat_;
    DataGrid *grid_;
    CaseGridWriter *writer_;
    QMenu *menu_;
    QPushButton *saveButton_;
    QPushButton *exitButton_;
    bool maximising_ = false;
    ListLoader *loader_;
    bool lastLoadOk_ = true;
};

} // namespace ruvo
