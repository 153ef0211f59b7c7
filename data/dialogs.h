#pragma once
#include <QString>
#include <utility>

class QWidget;

namespace ruvo {

struct SaveDialogSpec {
    QString title;
    QString directory;
    QString defaultName;   // file name offered in the dialog
    QString filter;        // Qt filter text, e.g. "Excel (*.xls)"
    QString defaultSuffix; // without the dot
};

// The answer to a question; Cancel only where the question offers it.
enum class Answer { Yes, No, Cancel };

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
    // Empty when the user cancels.
    virtual QString saveFileName(QWidget *parent, const SaveDialogSpec &spec) = 0;
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &directory,
                                 const QString &filter) = 0;
    // Hands a file to the desktop's default application; false when none took it.
    virtual bool openDocument(const QString &path) = 0;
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
    QString saveFileName(QWidget *parent, const SaveDialogSpec &spec) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &directory,
                         const QString &filter) override;
    bool openDocument(const QString &path) override;

private:
    QString title_;
};

// A delete question that names what it deletes: the common question text,
// then e.g. "Silinecek kayıt: 2025-001 numaralı dosya".
QString deleteQuestionNaming(const QString &what);
// "2025-001 numaralı dosya"; just the key when there is no noun.
QString numberedRecord(const QString &key, const QString &noun);

} // namespace ruvo
