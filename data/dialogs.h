#pragma once
#include <QPageLayout>
#include <QString>
#include <functional>
#include <utility>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace ruvo {

struct SaveDialogSpec {
    QString title;
    QString directory;
    QString defaultName;   // file name offered in the dialog
    QString filter;        // Qt filter text, e.g. "Excel (*.xls)"
    QString defaultSuffix; // without the dot
};

// One form of a printed document: its page and how its pages are painted.
struct PrintForm {
    QString name;                             // the preview's toggle that shows this form
    QPageLayout pageLayout;                   // page size and orientation, no printer margins
    std::function<bool(QPrinter &)> print;    // paints every page; false when that failed
};

// What a print preview shows: pages painted on the printer it is handed.
// `other`, where it can print, is another form of the same document (a
// wide list at its full width, say) that the preview offers as a toggle.
struct PrintJob {
    QString title;                            // the preview's caption and the document's name
    QPageLayout pageLayout;                   // page size and orientation, no printer margins
    std::function<bool(QPrinter &)> print;    // paints every page; false when that failed
    PrintForm other;
};

// The answer to a question; Cancel only where the question offers it.
enum class Answer { Yes, No, Cancel };

// What another user did to a row meanwhile (data/record.h).
enum class Clash;

// The answer to the question about a row that another user changed,
// deleted or created while this user had it open: write over what is
// stored now, bring the stored row onto the screen (dropping one's own
// changes), or go back to the screen with nothing written.
enum class ClashAnswer { Overwrite, Reload, Cancel };

// What the user was doing when the clash was found.
enum class ClashAction { Save, Delete };

// The one way screens talk to the user outside their own window: message
// boxes, question boxes, file dialogs and "open with the default
// application". Tests put a recording implementation in its place.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A plain information box with an OK button.
    virtual void information(QWidget *parent, const QString &text, const QString &title = QString()) = 0;
    // A Yes/No question box with a question icon; true for Yes.
    // `defaultAnswer` is the button that Enter presses.
    virtual bool question(QWidget *parent, const QString &title, const QString &text,
                          Answer defaultAnswer = Answer::Yes) = 0;
    // A question with "Evet", "Hayır" and "Vazgeç" ("Evet" the default);
    // Esc and the close box answer Cancel.
    virtual Answer questionWithCancel(QWidget *parent, const QString &title, const QString &text) = 0;
    // The clash question (clashQuestionText): "Üzerine Yaz" (for a delete
    // "Yine de Sil"), "Yeniden Yükle" and "Vazgeç", with "Vazgeç" the
    // default; Esc and the close box answer Cancel.
    virtual ClashAnswer clashQuestion(QWidget *parent, const QString &title, const QString &text,
                                      ClashAction action) = 0;
    // Empty when the user cancels.
    virtual QString saveFileName(QWidget *parent, const SaveDialogSpec &spec) = 0;
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &directory,
                                 const QString &filter) = 0;
    // Hands a file to the desktop's default application; false when none took it.
    virtual bool openDocument(const QString &path) = 0;
    // Qt's print preview of `job`, from which the user prints or saves a
    // PDF file; returns when it is closed.
    virtual void printPreview(QWidget *parent, const PrintJob &job) = 0;
};

// The real thing: Qt's message boxes and file dialogs, QDesktopServices.
class DesktopDialogs : public Dialogs {
public:
    // `title` captions information boxes that bring no title of their own.
    explicit DesktopDialogs(QString title) : title_(std::move(title)) {}
    void information(QWidget *parent, const QString &text, const QString &title = QString()) override;
    bool question(QWidget *parent, const QString &title, const QString &text,
                  Answer defaultAnswer = Answer::Yes) override;
    Answer questionWithCancel(QWidget *parent, const QString &title, const QString &text) override;
    ClashAnswer clashQuestion(QWidget *parent, const QString &title, const QString &text,
                              ClashAction action) override;
    QString saveFileName(QWidget *parent, const SaveDialogSpec &spec) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &directory,
                         const QString &filter) override;
    bool openDocument(const QString &path) override;
    void printPreview(QWidget *parent, const PrintJob &job) override;

private:
    QString title_;
};

// Qt's print preview of `job` on `printer` (which must outlive it), made
// but not shown: "PDF Olarak Kaydet" beside the printer button writes the
// form on view into a file that `dialogs` asks for and that a note in the
// tool bar then names ("PDF kaydedildi: …"); the job's other form is a
// checkable tool-bar button.
QPrintPreviewDialog *makePrintPreview(Dialogs &dialogs, const PrintJob &job, QPrinter *printer, QWidget *parent);

// A delete question that names what it deletes: the common question text,
// then e.g. "Silinecek kayıt: 2025-001 numaralı dosya".
QString deleteQuestionNaming(const QString &what);
// "2025-001 numaralı dosya"; just the key when there is no noun.
QString numberedRecord(const QString &key, const QString &noun);

// The clash question's text: what happened to `what` (e.g. "2025-001
// numaralı dosya") since the user opened it, the `details` of the fields
// that differ (ClashReport::details), and what each answer does.
// Clash::None gives an empty text.
QString clashQuestionText(Clash clash, const QString &what, ClashAction action,
                          const QString &details = QString());
// The note of a save that kept another user's change of other fields:
// `saved` (e.g. "2025-1 kaydedildi, 14:05"), then what the other user
// changed (ClashReport::mergeNote). Just `saved` when `merged` is empty.
QString mergedSaveNote(const QString &saved, const QString &merged);
// What a screen tells when the connection dropped while it wrote and the
// row read back afterwards showed whether the write was done (`written`),
// or could not be read (`known` false).
QString unknownOutcomeText(const QString &what, ClashAction action, bool known, bool written);

} // namespace ruvo
