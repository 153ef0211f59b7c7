#pragma once
#include <QCursor>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <memory>

class QProgressDialog;
class QWidget;

namespace ruvo {

// How far a list export has come, and the user's way of stopping it. The
// export calls begin() once, advance() every few rows and end() when it
// stops for whatever reason.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void begin(qint64 rows, int columns) = 0;
    // `done` of the rows are written; false when the user stopped the export.
    virtual bool advance(qint64 done) = 0;
    virtual void end() = 0;
};

// The export as the user sees it: a busy cursor over the list's window
// from the start and, for a long export, a progress dialog with "Vazgeç"
// (Esc does the same) that keeps the window from taking other input. A
// big list (a million cells or more) shows the dialog at once, a shorter
// one only when it takes more than half a second.
class ExportProgressDialog : public ExportProgress {
public:
    static constexpr qint64 BigListCells = 1000000;
    static constexpr int ShowAfterMs = 500;

    // What the dialog says, and how long the work runs before it shows.
    struct Wording {
        QString label;
        QString title;
        int showAfterMs = ShowAfterMs;
    };
    static Wording exporting();   // "Liste dosyaya aktarılıyor…", after half a second
    static Wording printing();    // "Sayfalar hazırlanıyor…", after two seconds

    explicit ExportProgressDialog(QWidget *window, Wording wording = exporting());
    ~ExportProgressDialog() override;

    void begin(qint64 rows, int columns) override;
    bool advance(qint64 done) override;
    void end() override;

    QProgressDialog *dialog() const; // null until shown

private:
    void show();

    QPointer<QWidget> window_;
    Wording wording_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer clock_;
    qint64 rows_ = 0;
    qint64 showAt_ = 0;      // ms after begin
    qint64 lastEvents_ = 0;  // ms after begin
    bool cursorSet_ = false;
    bool hadCursor_ = false;   // the window's own cursor before, to be put back
    QCursor previousCursor_;
    bool cancelled_ = false;
};

} // namespace ruvo
