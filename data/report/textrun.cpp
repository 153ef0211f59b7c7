#include "data/report/textrun.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <cmath>

namespace ruvo {

namespace {

constexpr char16_t kLatinEnd = 0x300;
constexpr char16_t kEllipsis = 0x2026;

bool plainCharacter(char16_t c)
{
    if (QChar::isSurrogate(c))
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
        return false;
    default:
        break;
    }
    // Scripts that join or reorder their letters need shaping.
    return QChar::script(c) <= QChar::Script_Cyrillic;
}

} // namespace

TextRun::TextRun(const QFont &font, Output output, bool snap)
    : font_(font), raw_(QRawFont::fromFont(font)), output_(output), snap_(snap), latin_(kLatinEnd),
      latinKnown_(kLatinEnd, false)
{
    const QFontMetricsF fm(font_);
    ascent_ = fm.ascent();
    height_ = fm.height();
    ellipsis_ = lookUp(kEllipsis);
    space_ = lookUp(u' ').index;
}

double TextRun::baseline(double top, double boxHeight) const
{
    const double y = top + (boxHeight - height_) / 2 + ascent_;
    return snap_ ? std::round(y) : y;
}

TextRun::Glyph TextRun::lookUp(char16_t c) const
{
    Glyph g;
    // Line breaks and tabs stand as spaces on a one-line text.
    const char16_t shown = (c == u'\n' || c == u'\r' || c == u'\t') ? u' ' : c;
    if (!raw_.isValid() || !plainCharacter(shown))
        return g;
    const QChar ch(shown);
    const QList<quint32> indexes = raw_.glyphIndexesForString(QString(ch));
    if (indexes.size() != 1 || indexes.first() == 0)
        return g;
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
    if (advances.size() != 1)
        return g;
    g.index = indexes.first();
    g.advance = advances.first().x();
    g.usable = true;
    return g;
}

const TextRun::Glyph &TextRun::glyphOf(char16_t c)
{
    if (c < kLatinEnd) {
        if (!latinKnown_[c]) {
            latin_[c] = lookUp(c);
            latinKnown_[c] = true;
        }
        return latin_[c];
    }
    auto it = others_.find(c);
    if (it == others_.end())
        it = others_.insert(c, lookUp(c));
    return *it;
}

bool TextRun::measure(QStringView text, Glyphs &glyphs, double &total)
{
    glyphs.resize(text.size());
    total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const Glyph &g = c < kLatinEnd && latinKnown_[c] ? latin_[c] : glyphOf(c);
        if (!g.usable)
            return false;
        glyphs[i] = g;
        total += g.advance;
    }
    return true;
}

double TextRun::width(QStringView text)
{
    Glyphs glyphs;
    double total = 0;
    return measure(text, glyphs, total) ? total : -1;
}

bool TextRun::add(const QString &text, double left, double room, double baseline, Qt::Alignment align)
{
    Glyphs glyphs;
    double total = 0;
    if (!measure(text, glyphs, total))
        return false;
    qsizetype count = text.size();
    bool cut = false;
    if (total > room + 1e-6) {
        if (!ellipsis_.usable)
            return false;
        // As many characters as leave room for "…", without the spaces before it.
        const double available = room - ellipsis_.advance;
        if (available < 0)
            return true;
        count = 0;
        total = 0;
        while (count < text.size() && total + glyphs[count].advance <= available + 1e-6)
            total += glyphs[count++].advance;
        while (count > 0 && text[count - 1].isSpace())
            total -= glyphs[--count].advance;
        total += ellipsis_.advance;
        cut = true;
    }
    double x = left;
    if (align & Qt::AlignRight)
        x = left + room - total;
    else if (align & Qt::AlignHCenter)
        x = left + (room - total) / 2;
    if (output_ == Output::Texts) {
        texts_.append({QPointF(x, baseline), cut ? text.left(count) + QChar(kEllipsis) : text});
        return true;
    }
    auto place = [this, baseline](quint32 glyph, double at) {
        glyphs_.append(glyph);
        positions_.append(QPointF(snap_ ? std::round(at) : at, baseline));
    };
    for (qsizetype i = 0; i < count; ++i) {
        // A space takes its room but needs no glyph of its own.
        if (glyphs[i].index != space_)
            place(glyphs[i].index, x);
        x += glyphs[i].advance;
    }
    if (cut)
        place(ellipsis_.index, x);
    return true;
}

void TextRun::draw(QPainter &p)
{
    if (output_ == Output::GlyphRun) {
        if (!glyphs_.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(raw_);
            run.setGlyphIndexes(glyphs_);
            run.setPositions(positions_);
            p.drawGlyphRun(QPointF(0, 0), run);
        }
    } else {
        p.setFont(font_);
        for (const Placed &t : std::as_const(texts_))
            p.drawText(t.at, t.text);
    }
    glyphs_.clear();
    positions_.clear();
    texts_.clear();
}

} // namespace ruvo
