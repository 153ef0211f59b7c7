#include "data/dialogs.h"

#include "data/record.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <memory>

namespace ruvo {

namespace {

// A message box is at least as wide as its title needs, so that the title
// bar shows it whole.
void fitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 140;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The folder a file dialog opens in: the one asked for, else the folder
// used last, else the user's documents.
QString lastFolder;

QString startFolder(const QString &asked)
{
    if (!asked.isEmpty())
        return asked;
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        return lastFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString remember(const QString &chosen)
{
    if (!chosen.isEmpty())
        lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace

QString numberedRecord(const QString &key, const QString &noun)
{
    return noun.isEmpty() ? key : QStringLiteral("%1 numaralı %2").arg(key, noun);
}

QString deleteQuestionNaming(const QString &what)
{
    QString text = QStringLiteral("Kaydı Silmek İstiyormusunuz  ? ");
    if (!what.isEmpty())
        text += QStringLiteral("\n\nSilinecek kayıt: %1").arg(what);
    return text;
}

QString clashQuestionText(Clash clash, const QString &what, ClashAction action, const QString &details)
{
    const QString subject = what.isEmpty() ? QStringLiteral("Bu kayıt") : what;
    QString happened;
    switch (clash) {
    case Clash::None:
        return QString();
    case Clash::Changed:
        happened = QStringLiteral("değiştirildi");
        break;
    case Clash::Deleted:
        happened = QStringLiteral("silindi");
        break;
    case Clash::Created:
        happened = QStringLiteral("kaydedildi");
        break;
    case Clash::Gone:
        happened = QStringLiteral("değiştirildi ya da silindi");
        break;
    }
    QString text = QStringLiteral("%1, siz açtıktan sonra başka bir kullanıcı tarafından %2.\n\n").arg(subject, happened);
    if (!details.isEmpty())
        text += details + QStringLiteral("\n\n");
    if (action == ClashAction::Delete) {
        text += QStringLiteral("Yine de Sil: kayıt, diğer kullanıcının değişikliğiyle birlikte silinir.\n"
                               "Yeniden Yükle: kaydın şimdiki hâli ekrana getirilir, hiçbir şey silinmez.\n"
                               "Vazgeç: ekrana dönülür, hiçbir şey silinmez.");
        return text;
    }
    if (clash == Clash::Deleted)
        text += QStringLiteral("Üzerine Yaz: ekrandaki bilgiler yeniden kaydedilir.\n"
                               "Yeniden Yükle: kart boşaltılır, sizin değişiklikleriniz bırakılır.\n");
    else if (clash == Clash::Gone)
        text += QStringLiteral("Üzerine Yaz: ekrandaki bilgiler yeni bir kayıt olarak kaydedilir.\n"
                               "Yeniden Yükle: kayıtlar yeniden okunur, sizin değişiklikleriniz bırakılır.\n");
    else
        text += QStringLiteral("Üzerine Yaz: ekrandaki bilgiler kaydedilir, diğer kullanıcının yazdıkları kaybolur.\n"
                               "Yeniden Yükle: kayıtlı bilgiler ekrana getirilir, sizin değişiklikleriniz bırakılır.\n");
    text += QStringLiteral("Vazgeç: ekrana dönülür, hiçbir şey kaydedilmez.");
    return text;
}

QString mergedSaveNote(const QString &saved, const QString &merged)
{
    if (merged.isEmpty())
        return saved;
    return QStringLiteral("%1. %2; bu değişiklik de korundu.").arg(saved, merged);
}

QString unknownOutcomeText(const QString &what, ClashAction action, bool known, bool written)
{
    const QString subject = what.isEmpty() ? QStringLiteral("kayıt") : what;
    const bool deleting = action == ClashAction::Delete;
    QString text = QStringLiteral("Veritabanı bağlantısı %1 %2 sırasında koptu.\n")
                       .arg(subject, deleting ? QStringLiteral("silinirken, silme") : QStringLiteral("kaydedilirken, kayıt"));
    if (!known)
        return text + QStringLiteral("İşlemin yapılıp yapılmadığı bilinmiyor ve kayıt yeniden okunamadı. "
                                     "Ekrandaki bilgileriniz duruyor; bağlantı düzelince yeniden deneyin.");
    if (written)
        return text + (deleting ? QStringLiteral("Kayıt yeniden okundu: silinmiş.")
                                : QStringLiteral("Kayıt yeniden okundu: bilgileriniz yazılmış. Ekrandaki bilgiler duruyor."));
    return text + (deleting ? QStringLiteral("Kayıt yeniden okundu: silinmemiş. Ekrandaki bilgiler duruyor.")
                            : QStringLiteral("Kayıt yeniden okundu: bilgileriniz yazılmamış. Ekrandaki bilgileriniz "
                                             "duruyor; yeniden kaydedebilirsiniz."));
}

void DesktopDialogs::information(QWidget *parent, const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? title_ : title,
                    text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    fitTitle(box);
    box.exec();
}

bool DesktopDialogs::question(QWidget *parent, const QString &title, const QString &text, Answer defaultAnswer)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Hayır"));
    box.setDefaultButton(defaultAnswer == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    fitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

Answer DesktopDialogs::questionWithCancel(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Hayır"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    fitTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

ClashAnswer DesktopDialogs::clashQuestion(QWidget *parent, const QString &title, const QString &text,
                                          ClashAction action)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    QPushButton *overwrite = box.addButton(
        action == ClashAction::Delete ? QStringLiteral("Yine de Sil") : QStringLiteral("Üzerine Yaz"),
        QMessageBox::ActionRole);
    // The buttons stand in the order the text explains them.
    QPushButton *reload = box.addButton(QStringLiteral("Yeniden Yükle"), QMessageBox::ActionRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Vazgeç"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    fitTitle(box);
    box.exec();
    if (box.clickedButton() == overwrite)
        return ClashAnswer::Overwrite;
    if (box.clickedButton() == reload)
        return ClashAnswer::Reload;
    return ClashAnswer::Cancel;
}

QString DesktopDialogs::saveFileName(QWidget *parent, const SaveDialogSpec &spec)
{
    QFileDialog dialog(parent, spec.title, startFolder(spec.directory), spec.filter);
    // Qt's own dialog, translated like the rest of the program.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(spec.defaultSuffix);
    if (!spec.defaultName.isEmpty())
        dialog.selectFile(spec.defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return remember(dialog.selectedFiles().first());
}

QString DesktopDialogs::openFileName(QWidget *parent, const QString &title, const QString &directory,
                                     const QString &filter)
{
    return remember(QFileDialog::getOpenFileName(parent, title, startFolder(directory), filter, nullptr,
                                                 QFileDialog::DontUseNativeDialog));
}

bool DesktopDialogs::openDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(path).absolutePath()));
}

void DesktopDialogs::printPreview(QWidget *parent, const PrintJob &job)
{
    QPrinter printer(QPrinter::HighResolution);
    const std::unique_ptr<QPrintPreviewDialog> dialog(makePrintPreview(*this, job, &printer, parent));
    dialog->exec();
}

QPrintPreviewDialog *makePrintPreview(Dialogs &dialogs, const PrintJob &job, QPrinter *printer, QWidget *parent)
{
    printer->setFullPage(true);
    printer->setPageLayout(job.pageLayout);
    printer->setDocName(job.title);
    auto *dialog = new QPrintPreviewDialog(printer, parent, Qt::Window);
    dialog->setWindowTitle(job.title);
    // The form on view: the job's own, or its other one. Painting stopped
    // with "Vazgeç" (or failed): no preview of some pages.
    auto shown = std::make_shared<PrintForm>(PrintForm{QString(), job.pageLayout, job.print});
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [shown, dialog](QPrinter *target) {
        if (shown->print && !shown->print(*target))
            QTimer::singleShot(0, dialog, &QDialog::reject);
    });
    QToolBar *bar = dialog->findChild<QToolBar *>();
    if (!bar)
        return dialog;
    bar->addSeparator();
    if (job.other.print) {
        QAction *toggle = bar->addAction(job.other.name);
        toggle->setObjectName(QStringLiteral("digerBicim"));
        toggle->setCheckable(true);
        QObject::connect(toggle, &QAction::toggled, dialog, [dialog, printer, shown, job](bool on) {
            *shown = on ? job.other : PrintForm{QString(), job.pageLayout, job.print};
            printer->setPageLayout(shown->pageLayout);
            if (auto *view = dialog->findChild<QPrintPreviewWidget *>())
                view->updatePreview();
        });
    }
    // Beside the printer button: straight into a PDF file.
    QAction *pdf = bar->addAction(QStringLiteral("PDF Olarak Kaydet"));
    pdf->setObjectName(QStringLiteral("pdfKaydet"));
    auto *note = new QLabel(bar);
    note->setObjectName(QStringLiteral("kayitNotu"));
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addWidget(note);
    QObject::connect(pdf, &QAction::triggered, dialog, [&dialogs, dialog, note, shown, title = job.title] {
        SaveDialogSpec spec;
        spec.title = QStringLiteral("PDF Olarak Kaydet");
        spec.defaultName = title + QStringLiteral(".pdf");
        spec.filter = QStringLiteral("PDF (*.pdf)");
        spec.defaultSuffix = QStringLiteral("pdf");
        const QString path = dialogs.saveFileName(dialog, spec);
        if (path.isEmpty())
            return;
        QPrinter pdfPrinter(QPrinter::HighResolution);
        pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
        pdfPrinter.setOutputFileName(path);
        pdfPrinter.setFullPage(true);
        pdfPrinter.setPageLayout(shown->pageLayout);
        pdfPrinter.setDocName(title);
        if (!shown->print || !shown->print(pdfPrinter)) {
            note->clear();
            dialogs.information(dialog, QStringLiteral("PDF dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(path)));
            return;
        }
        note->setText(QStringLiteral("PDF kaydedildi: %1").arg(QDir::toNativeSeparators(path)));
    });
    return dialog;
}

} // namespace ruvo
