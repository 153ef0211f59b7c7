#pragma once
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

// PDF files read back with poppler's pdftotext (Debian poppler-utils).
namespace PdfReadBack {

bool available();

// The text of every page, in page order; empty on failure (*error says why).
QStringList pages(const QString &path, QString *error);

struct Word {
    int page = 0;
    QRectF box;   // points from the page's top left corner
    QString text;
};
// Every word with its box.
QVector<Word> words(const QString &path, QString *error);

} // namespace PdfReadBack

#define REQUIRE_PDFTOTEXT() \
    do { if (!PdfReadBack::available()) QSKIP("pdftotext (poppler-utils) is not installed"); } while (0)
