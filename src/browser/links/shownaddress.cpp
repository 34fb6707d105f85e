#include "shownaddress.h"

#include <QFontMetricsF>

namespace {
// Characters that do not show as themselves: format characters (U+200B-200F, U+202A-202E,
// U+2066-2069, U+FEFF, ...), controls, the line and paragraph separators, and the blank
// letters and fillers that are none of these: the Hangul fillers and the blank braille
// pattern.
bool hidden(char32_t c)
{
    switch (c) {
    case 0x115F: // HANGUL CHOSEONG FILLER
    case 0x1160: // HANGUL JUNGSEONG FILLER
    case 0x3164: // HANGUL FILLER
    case 0xFFA0: // HALFWIDTH HANGUL FILLER
    case 0x2800: // BRAILLE PATTERN BLANK
        return true;
    default:
        break;
    }
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString escaped(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        // Not QString::fromUcs4(), which takes U+FEFF for a byte order mark and drops it.
        const QString character = QStringView(QChar::fromUcs4(c)).toString();
        shown += hidden(c) ? QString::fromLatin1(character.toUtf8().toPercentEncoding()) : character;
    }
    return shown;
}

// The address in full, escaped.
QString full(const QUrl &address)
{
    return escaped(address.toString());
}

// Where a cut at i would split a character in two, the cut moves before it.
qsizetype wholeCharacter(const QString &text, qsizetype i)
{
    return i > 0 && i < text.size() && text.at(i).isLowSurrogate() ? i - 1 : i;
}
}

QString ShownAddress::fitted(const QUrl &address, const QFont &font, qreal width, int lines)
{
    const QString shown = full(address);
    const QFontMetricsF metrics(font);
    // A line broken anywhere loses at most a character's room to the next.
    const qreal room = lines * width - (lines - 1) * metrics.maxWidth();
    if (metrics.horizontalAdvance(shown) <= room)
        return shown;
    // Everything up to the host's end (or the scheme's, for an address without one) stays.
    const QString head = escaped(address.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment));
    const qsizetype kept = shown.startsWith(head) ? head.size() : address.scheme().size() + 1;
    const QString rest = shown.mid(kept);
    const QString ellipsis(QChar(0x2026));
    auto shortened = [&](qsizetype n) {
        const qsizetype front = wholeCharacter(rest, (n + 1) / 2);
        const qsizetype back = wholeCharacter(rest, rest.size() - n / 2);
        return shown.left(kept) + rest.left(front) + ellipsis + rest.mid(back);
    };
    // The most of the rest that fits, half from its start and half from its end.
    qsizetype low = 0;
    qsizetype high = rest.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(shortened(middle)) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    return shortened(low);
}
