#include "data/export/exportprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

namespace ruvo {

namespace {
// How often the screen is brought up to date while rows are written.
constexpr qint64 EventsEveryMs = 50;
} // namespace

ExportProgressDialog::Wording ExportProgressDialog::exporting()
{
    return {QStringLiteral("Liste dosyaya aktarılıyor…"), QStringLiteral("Liste Aktarma"), ShowAfterMs};
}

ExportProgressDialog::Wording ExportProgressDialog::printing()
{
    return {QStringLiteral("Sayfalar hazırlanıyor…"), QStringLiteral("Yazdırma"), 2000};
}

ExportProgressDialog::ExportProgressDialog(QWidget *window, Wording wording)
    : window_(window ? window->window() : nullptr), wording_(std::move(wording))
{
}

ExportProgressDialog::~ExportProgressDialog() { end(); }

QProgressDialog *ExportProgressDialog::dialog() const { return dialog_.get(); }

void ExportProgressDialog::begin(qint64 rows, int columns)
{
    rows_ = rows;
    cancelled_ = false;
    showAt_ = rows * qMax(1, columns) >= BigListCells ? 0 : wording_.showAfterMs;
    lastEvents_ = 0;
    clock_.start();
    if (window_ && !cursorSet_) {
        hadCursor_ = window_->testAttribute(Qt::WA_SetCursor);
        previousCursor_ = window_->cursor();
        window_->setCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    if (showAt_ == 0)
        show();
}

void ExportProgressDialog::show()
{
    dialog_ = std::make_unique<QProgressDialog>(wording_.label,
                                                QStringLiteral("Vazgeç"), 0, int(qMin<qint64>(rows_, INT_MAX)),
                                                window_);
    dialog_->setObjectName(QStringLiteral("exportProgress"));
    dialog_->setWindowTitle(wording_.title);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setMinimumWidth(360);
    // Esc closes a dialog by rejecting it: here that means "Vazgeç".
    QObject::connect(dialog_.get(), &QDialog::rejected, dialog_.get(), &QProgressDialog::cancel);
    // The dialog's own arrow over "Vazgeç", the busy cursor over the list.
    dialog_->setCursor(Qt::ArrowCursor);
    dialog_->setValue(0);
    dialog_->show();
    QCoreApplication::processEvents();
}

bool ExportProgressDialog::advance(qint64 done)
{
    if (cancelled_)
        return false;
    // The last rows always look: a "Vazgeç" pressed meanwhile stops the file
    // being written.
    const qint64 now = clock_.elapsed();
    if (done < rows_ && now - lastEvents_ < EventsEveryMs)
        return true;
    lastEvents_ = now;
    if (!dialog_ && now >= showAt_)
        show();
    if (dialog_) {
        // A modal progress dialog takes the waiting events itself here:
        // "Vazgeç", Esc, repaints.
        dialog_->setValue(int(qMin<qint64>(done, dialog_->maximum())));
        cancelled_ = dialog_->wasCanceled();
    } else {
        // Not yet shown: repaints only; typing waits for the end.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !cancelled_;
}

void ExportProgressDialog::end()
{
    dialog_.reset();
    if (cursorSet_ && window_) {
        if (hadCursor_)
            window_->setCursor(previousCursor_);
        else
            window_->unsetCursor();
    }
    cursorSet_ = false;
}

} // namespace ruvo
