#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtEndian>

// Little helpers for building BIFF8 records.
namespace ruvo::xls {

// Largest record body; longer data goes on in CONTINUE records.
constexpr int MaxRecordBody = 8224;

inline void add8(QByteArray &b, quint8 v) { b.append(char(v)); }
inline void add16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
inline void add32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
inline void addDouble(QByteArray &b, double v)
{
    quint64 bits;
    memcpy(&bits, &v, 8);
    char c[8];
    qToLittleEndian(bits, c);
    b.append(c, 8);
}

// True when every character fits into one byte (BIFF8 "compressed" form).
inline bool isCompressible(QStringView s)
{
    for (QChar c : s) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// The characters of `s` in compressed (Latin-1) or UTF-16LE form.
inline void addChars(QByteArray &b, const QString &s, bool compressed)
{
    if (compressed) {
        for (QChar c : s)
            b.append(char(c.unicode()));
    } else {
        for (QChar c : s)
            add16(b, c.unicode());
    }
}

// Unicode string with an 8-bit (sheet and font names) or 16-bit length.
inline void addUnicodeString(QByteArray &b, const QString &s, bool longLength)
{
    const bool compressed = isCompressible(s);
    if (longLength)
        add16(b, quint16(s.size()));
    else
        add8(b, quint8(s.size()));
    add8(b, compressed ? 0x00 : 0x01);
    addChars(b, s, compressed);
}

// Appends a whole record (header and body).
inline void addRecord(QByteArray &out, quint16 type, const QByteArray &body)
{
    add16(out, type);
    add16(out, quint16(body.size()));
    out.append(body);
}

} // namespace ruvo::xls
