#include "registers/vekalet/vekaletname.h"

#include "registers/vekalet/vekaletlistesi.h"
#include "data/dialogs.h"
#include "registers/vekalet/vekaletnametable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

namespace ruvo {

CardSpec Tvekaletname::cardSpec()
{
    CardSpec s;
    s.name = QStringLiteral("vekaletname");
    s.caption = QStringLiteral("Vekaletname");
    s.table = vekaletname::byBuroNo();
    s.recordNoun = QStringLiteral("vekaletname");
    s.defaults = &vekaletname::newRecordDefaults;
    s.documents = EvrakKind::powerOfAttorney();
    s.deleteNeedsNoDocuments = true;
    s.pickingList = [](const Context &c, QWidget *parent) -> ListScreen * { return new Tvekaletlistesi(c, parent); };
    return s;
}

Tvekaletname::Tvekaletname(const Context &context, QWidget *parent)
    : Tvekaletname(context, cardSpec(), true, parent)
{
    offerCaseFile_ = true;
}

void Tvekaletname::loadedNew(const QString &key)
{
    if (!offerCaseFile_ || !context().dialogs)
        return;
    const auto client = vekaletname::clientOfCaseFile(context().db(), key);
    if (!client) {
        tell(client.message());
        return;
    }
    QStringList lines;
    for (const auto &[column, value] : client.value())
        if (record().text(column).isEmpty())
            lines << QStringLiteral("%1: %2").arg(spec().table.desc().column(column)->caption.trimmed(), value);
    if (lines.isEmpty())
        return;
    const QString text = QStringLiteral("%1 numaralı dosyanın müvekkil bilgileri bu vekaletnameye alınsın mı?\n\n%2")
                             .arg(key, lines.join(QLatin1Char('\n')));
    if (!context().dialogs->question(this, caseFileQuestionTitle(), text, Answer::Yes))
        return;
    for (const auto &[column, value] : client.value())
        fillEmpty(column, value);
}

Tvekaletname::Tvekaletname(const Context &context, CardSpec spec, bool contractBoxes, QWidget *parent)
    : CardBase(context, std::move(spec), parent)
{
    // In the order of the Tab and Enter keys.
    addText(QStringLiteral("TCNO"), QStringLiteral("DBEdit1"));
    addText(QStringLiteral("ADISOYADI"), QStringLiteral("DBEdit3"));
    addText(QStringLiteral("ADRES"), QStringLiteral("DBEdit5"));
    addText(QStringLiteral("SEMT"), QStringLiteral("DBEdit21"));
    addText(QStringLiteral("TELEFON"), QStringLiteral("DBEdit28"));
    addDate(QStringLiteral("TARIHI"), QStringLiteral("DBDateEdit1"));
    addText(QStringLiteral("VERGIDNO"), QStringLiteral("DBEdit7"));
    addText(QStringLiteral("NOTENO"), QStringLiteral("DBEdit6"));
    addText(QStringLiteral("YEVMIYENO"), QStringLiteral("DBEdit11"));
    if (contractBoxes) {
        addChoice(QStringLiteral("SOZVARYOK"), QStringLiteral("DBComboBox1"), vekaletname::varYokItems());
        addText(QStringLiteral("SOZLESMENO"), QStringLiteral("DBEdit4"));
    }
    addMemo(QStringLiteral("NOTLAR"), QStringLiteral("DBRichEdit1"));
    Evraklar *documents = addDocuments();

    // One panel: the boxes on the left, the documents on the right.
    auto *boxes = new QWidget(body());
    QGridLayout *g = newGrid(boxes);
    g->setContentsMargins(0, 0, 0, 0);
    place(g, 0, 0, QStringLiteral("BURONO")); // a short key, a box to match
    int row = 1;
    for (const char *column : {"TCNO", "ADISOYADI", "ADRES"})
        place(g, row++, 0, QLatin1String(column), 3);
    QVector<QPair<const char *, const char *>> pairs{
        {"SEMT", "TELEFON"}, {"TARIHI", "VERGIDNO"}, {"NOTENO", "YEVMIYENO"}};
    if (contractBoxes)
        pairs.append(qMakePair("SOZVARYOK", "SOZLESMENO"));
    for (const auto &pair : pairs) {
        place(g, row, 0, QLatin1String(pair.first));
        place(g, row++, 1, QLatin1String(pair.second));
    }
    // The notes hold 255 characters: a few lines are room enough.
    box(QStringLiteral("NOTLAR"))->setMaximumHeight(140);
    place(g, row, 0, QStringLiteral("NOTLAR"), 3);
    g->setRowStretch(row + 1, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto *layout = new QHBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(boxes, 3);
    layout->addWidget(documents, 2);
}

} // namespace ruvo
