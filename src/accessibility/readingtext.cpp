/*
 * Joins a page's non-empty lines into one text and notes, in the same pass, the offset where each
 * matched heading starts. The offsets therefore rise, which the binary searches for the next and
 * previous heading rely on.
 */
#include "readingtext.h"

#include <algorithm>

void ReadingText::setPage(const QStringList &lines, const QStringList &headings)
{
    QString text;
    QList<int> starts;
    qsizetype nextHeading = 0;
    for (const QString &raw : lines) {
        const QString line = raw.simplified();
        if (line.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        // A heading is the next line that reads as it does, in order.
        if (nextHeading < headings.size() && line == headings.at(nextHeading).simplified()) {
            // Taken after the line break is added, so it is the offset of the heading's first
            // character.
            starts.append(int(text.size()));
            ++nextHeading;
        }
        text += line;
    }
    m_headingStarts = starts;
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
}

int ReadingText::headingAfter(int position) const
{
    const auto found = std::upper_bound(m_headingStarts.cbegin(), m_headingStarts.cend(), position);
    return found == m_headingStarts.cend() ? -1 : *found;
}

int ReadingText::headingBefore(int position) const
{
    // A heading at the position itself does not count: with headings at 0 and 10, position 10
    // gives 0 and position 0 gives -1.
    const auto found = std::lower_bound(m_headingStarts.cbegin(), m_headingStarts.cend(), position);
    return found == m_headingStarts.cbegin() ? -1 : *(found - 1);
}

QString ReadingText::lineAt(int position) const
{
    if (position < 0 || position > m_text.size())
        return {};
    const qsizetype start = position == 0 ? 0 : m_text.lastIndexOf(QLatin1Char('\n'), position - 1) + 1;
    qsizetype end = m_text.indexOf(QLatin1Char('\n'), position);
    if (end < 0)
        end = m_text.size();
    return m_text.mid(start, end - start);
}
