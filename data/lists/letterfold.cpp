#include "data/lists/letterfold.h"

#include <array>

namespace ruvo {

namespace {

bool isTurkishLetter(QChar c)
{
    switch (c.unicode()) {
    case 0x0131: case 0x0130:   // ı İ
    case 0x015F: case 0x015E:   // ş Ş
    case 0x011F: case 0x011E:   // ğ Ğ
    case 0x00FC: case 0x00DC:   // ü Ü
    case 0x00F6: case 0x00D6:   // ö Ö
    case 0x00E7: case 0x00C7:   // ç Ç
        return true;
    default:
        return false;
    }
}

QChar foldSlowly(QChar c)
{
    if (c.unicode() == 0x0131 || c.unicode() == 0x0130)   // ı İ
        return QLatin1Char('i');
    if (c.decompositionTag() == QChar::Canonical) {
        const QString parts = c.decomposition();
        if (!parts.isEmpty() && !parts.at(0).isSurrogate())
            c = parts.at(0);
    }
    return c.toLower();
}

// The Latin letters of Turkish and the other Western European languages,
// looked up; everything else folded when met.
constexpr int kTabled = 0x250;

const std::array<char16_t, kTabled> &table()
{
    static const std::array<char16_t, kTabled> t = [] {
        std::array<char16_t, kTabled> out{};
        for (int i = 0; i < kTabled; ++i)
            out[i] = foldSlowly(QChar(char16_t(i))).unicode();
        return out;
    }();
    return t;
}

} // namespace

const QString &LetterFold::collation()
{
    static const QString name = QStringLiteral("utf8mb4_general_ci");
    return name;
}

bool LetterFold::hasTurkishLetter(QStringView text)
{
    for (QChar c : text)
        if (isTurkishLetter(c))
            return true;
    return false;
}

QChar LetterFold::fold(QChar c)
{
    const char16_t u = c.unicode();
    if (u < kTabled)
        return QChar(table()[u]);
    return foldSlowly(c);
}

QString LetterFold::fold(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += fold(c);
    return out;
}

bool LetterFold::startsWith(QStringView text, QStringView foldedPrefix)
{
    if (text.size() < foldedPrefix.size())
        return false;
    const auto &t = table();
    for (qsizetype i = 0; i < foldedPrefix.size(); ++i) {
        const char16_t u = text[i].unicode();
        const QChar f = u < kTabled ? QChar(t[u]) : foldSlowly(text[i]);
        if (f != foldedPrefix[i])
            return false;
    }
    return true;
}

} // namespace ruvo
