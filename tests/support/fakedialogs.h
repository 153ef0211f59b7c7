#pragma once
#include "data/dialogs.h"

#include <QQueue>
#include <QStringList>

// Records every message and answers questions and file dialogs from queues.
// An unexpected question is answered No (also one that offers Cancel); an
// unexpected file dialog is cancelled.
class FakeDialogs : public ruvo::Dialogs {
public:
    struct Question {
        QString title, text;
        ruvo::Answer defaultAnswer = ruvo::Answer::Yes;
        bool withCancel = false;
    };

    QStringList messages;          // texts of information boxes, in order
    QStringList messageTitles;
    QList<Question> questions;     // questions asked, in order
    QQueue<bool> answers;          // answers to the next Yes/No questions
    QQueue<ruvo::Answer> threeWayAnswers; // answers to the next Yes/No/Cancel questions
    QQueue<QString> fileNames;     // answers to the next file dialogs
    QList<ruvo::SaveDialogSpec> saveDialogs;
    QStringList openedDocuments;
    bool openDocumentResult = true;

    void information(QWidget *, const QString &text, const QString &title = QString()) override
    {
        messages << text;
        messageTitles << title;
    }
    bool question(QWidget *, const QString &title, const QString &text,
                  ruvo::Answer defaultAnswer = ruvo::Answer::Yes) override
    {
        questions << Question{title, text, defaultAnswer, false};
        return answers.isEmpty() ? false : answers.dequeue();
    }
    ruvo::Answer questionWithCancel(QWidget *, const QString &title, const QString &text) override
    {
        questions << Question{title, text, ruvo::Answer::Yes, true};
        return threeWayAnswers.isEmpty() ? ruvo::Answer::No : threeWayAnswers.dequeue();
    }
    QString saveFileName(QWidget *, const ruvo::SaveDialogSpec &spec) override
    {
        saveDialogs << spec;
        return fileNames.isEmpty() ? QString() : fileNames.dequeue();
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return fileNames.isEmpty() ? QString() : fileNames.dequeue();
    }
    bool openDocument(const QString &path) override
    {
        openedDocuments << path;
        return openDocumentResult;
    }
    void clear()
    {
        messages.clear(); messageTitles.clear(); questions.clear(); answers.clear(); threeWayAnswers.clear();
        fileNames.clear(); saveDialogs.clear(); openedDocuments.clear();
    }
};
