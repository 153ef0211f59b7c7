#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

namespace ruvo {

// Joins PDF files written by Qt's PDF engine (QPdfWriter, a QPrinter
// printing to a file) into one document: the pages of the first file, then
// those of the second and so on, each page with its own resources (fonts,
// colour spaces), under the first file's catalogue and document
// information. Lets the pages of one long document be written side by side
// and saved as one file. Only files laid out as Qt writes them (one
// cross-reference table, no incremental updates, no object streams) are
// joined; anything else is refused with the reason.
namespace PdfJoin {

bool join(const QList<QByteArray> &parts, QIODevice &out, QString *error);

} // namespace PdfJoin

} // namespace ruvo
