#pragma once
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QStringView>
#include <QVarLengthArray>
#include <QVector>

class QPainter;

namespace ruvo {

// One-line texts of one font gathered into a single glyph run, so that a
// page of a list reaches the printer as one text item per font rather than
// one per cell. Every character maps straight to its glyph and advance in
// the font, looked up once per character and kept: that is how the texts
// of the lists print (Turkish and other Latin letters, digits,
// punctuation). A text with anything that needs real shaping (combining
// marks, other scripts, a character the font lacks) is refused and left to
// the painter's text layout. Spaces take their room but print no glyph
// (readers of the file find the words by the gaps), which keeps a long
// list's file shorter.
class TextRun {
public:
    // How the texts reach the painter: as one glyph run (for a PDF file or
    // printer), or text by text (for the print preview, which records
    // texts and would turn glyphs into outlines).
    enum class Output { GlyphRun, Texts };

    // `font` sized in device pixels. `snap` puts every glyph on a whole
    // device pixel: on a printer of 600 dpi or more that is invisible and
    // makes the printed file shorter.
    TextRun(const QFont &font, Output output, bool snap);

    const QFont &font() const { return font_; }
    double ascent() const { return ascent_; }
    double height() const { return height_; }
    // Where a line of this font stands in a box `top`..`top + boxHeight`:
    // its baseline, the line centred.
    double baseline(double top, double boxHeight) const;

    // The width of `text` on one line; -1 when it needs the painter's layout.
    double width(QStringView text);
    // Adds `text` on one line within `left`..`left + room` at `baseline`,
    // at the left, right or centre by `align`; a text wider than `room` is
    // cut and ends in "…" (nothing at all when not even "…" fits). False,
    // and nothing added, when the text needs the painter's layout.
    bool add(const QString &text, double left, double room, double baseline, Qt::Alignment align);

    bool isEmpty() const { return glyphs_.isEmpty() && texts_.isEmpty(); }
    // Draws what was added and starts empty again.
    void draw(QPainter &p);

private:
    struct Glyph {
        quint32 index = 0;
        double advance = 0;
        bool usable = false;
    };
    Glyph lookUp(char16_t c) const;
    const Glyph &glyphOf(char16_t c);
    using Glyphs = QVarLengthArray<Glyph, 64>;
    // The glyphs of `text` and their total advance; false when a character is not usable.
    bool measure(QStringView text, Glyphs &glyphs, double &total);

    QFont font_;
    QRawFont raw_;
    Output output_ = Output::GlyphRun;
    bool snap_ = false;
    double ascent_ = 0;
    double height_ = 0;
    QVector<Glyph> latin_;               // U+0000..U+02FF, by character
    QVector<bool> latinKnown_;
    QHash<char16_t, Glyph> others_;
    Glyph ellipsis_;
    quint32 space_ = 0;
    QVector<quint32> glyphs_;
    QVector<QPointF> positions_;
    struct Placed {
        QPointF at;       // the baseline's left end
        QString text;     // as shown, "…" included
    };
    QVector<Placed> texts_;
};

} // namespace ruvo
