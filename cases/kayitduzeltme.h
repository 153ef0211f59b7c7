#pragma once
#include "data/lists/listscreen.h"

namespace ruvo {

class CaseGridWriter;

// The record correction list "Dosya Düzeltme": every case file in an
// editable grid, narrowed by four locate and four pattern boxes, sorted by
// the first client. A row's changes are written as one update of exactly
// that row when the row is left, when a pattern box is about to replace the
// rows, and when the screen closes; a row the database refuses stays in
// editing with every typed value. No rows are added or deleted here and
// DOSYALAR is never shown; a file that gets a new office number takes its
// scanned documents along (archive folder, stored names and DOSYALAR).
class Tkayitduzeltme : public ListScreen {
    Q_OBJECT
public:
    explicit Tkayitduzeltme(const Context &context, QWidget *parent = nullptr);

    static ListSpec listSpec();
    CaseGridWriter *writer() const { return writer_; }
    QAction *revertAction() const { return revert_; }

    void setVisible(bool visible) override;

public slots:
    // Closing writes what is pending; when a row cannot be written the user
    // chooses between staying and dropping the unwritten corrections.
    void done(int result) override;

private:
    Dialogs *dialogs_;
    CaseGridWriter *writer_;
    QAction *revert_;
    bool maximising_ = false;
};

} // namespace ruvo
