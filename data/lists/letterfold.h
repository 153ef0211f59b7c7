#pragma once
#include <QString>
#include <QStringView>

namespace ruvo {

// How a search compares letters. A text typed without Turkish letters
// (ı İ ş Ş ğ Ğ ü Ü ö Ö ç Ç) finds the Turkish spelling too: "yilmaz" finds
// YILMAZ, Yılmaz and yilmaz, "ozturk" ÖZTÜRK, "sule" ŞULE. A text that
// holds a Turkish letter keeps its exact meaning.
struct LetterFold {
    // The server's collation that compares so: ı, I, i and İ alike, ş as
    // s, ğ as g, ü as u, ö as o, ç as c, accents dropped, letter case
    // ignored.
    static const QString &collation();

    static bool hasTurkishLetter(QStringView text);
    // A character as that collation compares it: lower case, without its
    // accent, the i's as one.
    static QChar fold(QChar c);
    static QString fold(QStringView text);
    // `text` begins with `foldedPrefix` (a text already folded), letter by
    // letter folded.
    static bool startsWith(QStringView text, QStringView foldedPrefix);
};

} // namespace ruvo
