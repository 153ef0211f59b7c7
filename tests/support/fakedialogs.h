#pragma once
#include "data/dialogs.h"

#include <QPrinter>
#include <QQueue>
#include <QStringList>
#include <functional>

// Records every message and answers questions and file dialogs from queues.
// An unexpected question is answered No (also one that offers Cancel), an
// unexpected clash question Cancel; an unexpected file dialog is cancelled.
class FakeDialogs : public ruvo::Dialogs {
public:
    struct Question {
        QString title, text;
        ruvo::Answer defaultAnswer = ruvo::Answer::Yes;
        bool withCancel = false;
        bool clash = false;   // the clash question
        ruvo::ClashAction action = ruvo::ClashAction::Save;
    };

    QStringList messages;          // texts of information boxes, in order
    QStringList messageTitles;
    QList<Question> questions;     // questions asked, in order
    QQueue<bool> answers;          // answers to the next Yes/No questions
    QQueue<ruvo::Answer> threeWayAnswers; // answers to the next Yes/No/Cancel questions
    QQueue<ruvo::ClashAnswer> clashAnswers; // answers to the next clash questions (else Cancel)
    std::function<void()> whileClashAsked;  // runs while a clash question is open
    QQueue<QString> fileNames;     // answers to the next file dialogs
    QList<ruvo::SaveDialogSpec> saveDialogs;
    QStringList openedDocuments;
    bool openDocumentResult = true;
    QList<ruvo::PrintJob> printJobs;   // print previews asked for
    QQueue<QString> pdfFiles;          // each next preview prints into this PDF file; none: closed unprinted
    QList<bool> printResults;          // what each printing into a PDF file reported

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
    ruvo::ClashAnswer clashQuestion(QWidget *, const QString &title, const QString &text,
                                    ruvo::ClashAction action) override
    {
        questions << Question{title, text, ruvo::Answer::Yes, false, true, action};
        if (whileClashAsked)
            whileClashAsked();
        return clashAnswers.isEmpty() ? ruvo::ClashAnswer::Cancel : clashAnswers.dequeue();
    }
    // The clash questions asked, in order.
    QList<Question> clashQuestions() const
    {
        QList<Question> asked;
        for (const Question &q : questions)
            if (q.clash)
                asked << q;
        return asked;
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
    void printPreview(QWidget *, const ruvo::PrintJob &job) override
    {
        printJobs << job;
        if (pdfFiles.isEmpty() || !job.print)
            return;
        // The preview's "PDF Olarak Kaydet": the job on a PDF printer.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFiles.dequeue());
        printer.setFullPage(true);
        printer.setPageLayout(job.pageLayout);
        printer.setDocName(job.title);
        printResults << job.print(printer);
    }
    void clear()
    {
        messages.clear(); messageTitles.clear(); questions.clear(); answers.clear(); threeWayAnswers.clear();
        clashAnswers.clear(); whileClashAsked = nullptr; fileNames.clear(); saveDialogs.clear(); openedDocuments.clear();
        printJobs.clear(); pdfFiles.clear(); printResults.clear();
    }
};
