/*
 * Turns a page's blocks into one plain text, a line for each block that has something to say, and
 * answers where things are in it. setPage builds the text and, in the same pass, the starts of
 * lines, headings, links and lists, which are offsets into that text. The queries only read these
 * lists and count on their ascending order. After a page change, keptPosition carries a caret from
 * the old text over to the current one, so it belongs after setPage.
 */
#include "readingtext.h"

#include <QFile>

#include <algorithm>

namespace {
// The first start after (or the last before) a position among starts in order, of the items
// a filter keeps; -1 if none.
template<typename List, typename Start, typename Keep>
int after(const List &list, int position, Start start, Keep keep)
{
    // Strictly greater, so that a caret standing on a heading goes on to the next one. With starts
    // 0, 10 and 25, from 10 this gives 25 and the function below gives 0.
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const auto &item) { return start(item) > position && keep(item); });
    return found == list.cend() ? -1 : start(*found);
}

template<typename List, typename Start, typename Keep>
int before(const List &list, int position, Start start, Keep keep)
{
    // Walks from the end, so the first match is the nearest one before the position.
    const auto found = std::find_if(list.crbegin(), list.crend(), [&](const auto &item) { return start(item) < position && keep(item); });
    return found == list.crend() ? -1 : start(*found);
}

constexpr auto any = [](const auto &) { return true; };
constexpr auto startOf = [](const auto &item) { return item.start; };
constexpr auto itself = [](int start) { return start; };

// Headings of that level; of any, for level 0.
auto ofLevel(int level)
{
    // The level is captured by value because the filter outlives this call.
    return [level](const auto &heading) { return level == 0 || heading.level == level; };
}
}

QString ReadingText::script()
{
    // Read once: the view asks for it at each look for a page's changes.
    static const QString text = [] {
        QFile file(QStringLiteral(":/quorvel/readingblocks.js"));
        // If the resource cannot be opened, the script is empty and stays so for the whole run.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return text;
}

// These kinds are announced in words alone and return before the links are looked at. Any kind not
// named here is taken as running text.
QString ReadingText::lineFor(const QVariantMap &block, QList<Link> *links) const
{
    const QString kind = block.value(QStringLiteral("kind")).toString();
    const QString text = block.value(QStringLiteral("text")).toString();
    if (kind == QLatin1String("image"))
        return tr("Сурет: %1").arg(text);
    if (kind == QLatin1String("list"))
        return tr("Тізім, %1 элемент").arg(block.value(QStringLiteral("count")).toInt());
    if (kind == QLatin1String("table"))
        return tr("Кесте, %1 жол, %2 баған").arg(block.value(QStringLiteral("rows")).toInt()).arg(block.value(QStringLiteral("columns")).toInt());
    if (kind == QLatin1String("quote"))
        return tr("Дәйексөз");

    // Each link's text followed by the word that says it is one; the ranges in this line.
    const QString linkWord = QLatin1Char(' ') + tr("сілтеме");
    QString line;
    int from = 0;
    for (const QVariant &item : block.value(QStringLiteral("links")).toList()) {
        const QVariantMap link = item.toMap();
        // Bounding the start by the end of the link before keeps the ranges in order and apart; a
        // link left empty by that is dropped. For "See the map now" with a link at 8 to 11, the
        // word for a link (8 characters with its space) follows "map", so the range in the line is
        // 8 to 19.
        const int start = qBound(from, link.value(QStringLiteral("start")).toInt(), int(text.size()));
        const int end = qBound(start, link.value(QStringLiteral("end")).toInt(), int(text.size()));
        if (end == start)
            continue;
        line += text.mid(from, start - from);
        const int startInLine = int(line.size());
        line += text.mid(start, end - start) + linkWord;
        links->append({startInLine, int(line.size()), QUrl(link.value(QStringLiteral("href")).toString())});
        from = end;
    }
    line += text.mid(from);
    // Added at the end, so the link ranges found above stay right.
    if (kind == QLatin1String("heading"))
        line += QStringLiteral(", ") + tr("%1-деңгейлі тақырып").arg(block.value(QStringLiteral("level")).toInt());
    return line;
}

void ReadingText::setPage(const QVariantList &blocks)
{
    QString text;
    QList<Line> lines;
    QList<Heading> headings;
    QList<Link> links;
    QList<int> lists;
    QList<QRectF> places;
    QStringList languages;
    for (int index = 0; index < blocks.size(); ++index) {
        const QVariantMap block = blocks.at(index).toMap();
        QList<Link> inLine;
        // simplified() turns new lines inside a block into spaces, which keeps a block to one
        // line. A block left empty gets no line at all, so line and block numbers can differ: "A",
        // a blank one and "B" give the text "A\nB" with lines {0, 0} and {2, 2}.
        const QString line = lineFor(block, &inLine).simplified();
        if (line.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        const int start = int(text.size());
        lines.append({start, index});
        const QVariantList place = block.value(QStringLiteral("place")).toList();
        // A block without a full place still adds an empty rectangle, so that places and languages
        // keep one entry for each line.
        places.append(place.size() == 4 ? QRectF(place.at(0).toReal(), place.at(1).toReal(), place.at(2).toReal(), place.at(3).toReal())
                                        : QRectF());
        languages.append(block.value(QStringLiteral("lang")).toString());
        const QString kind = block.value(QStringLiteral("kind")).toString();
        if (kind == QLatin1String("heading"))
            headings.append({start, block.value(QStringLiteral("level")).toInt()});
        else if (kind == QLatin1String("list"))
            lists.append(start);
        // Simplifying a line that came in simple moves nothing.
        for (const Link &link : inLine)
            links.append({start + link.start, start + link.end, link.address});
        text += line;
    }
    // The lists are replaced together before either signal, so that a listener asking back finds
    // them in step with each other.
    m_lines = lines;
    m_headings = headings;
    m_links = links;
    m_lists = lists;
    m_places = places;
    m_languages = languages;
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
    // Told even when the text is the same, as places or languages may have changed alone.
    emit linesChanged();
}

int ReadingText::headingAfter(int position, int level) const
{
    return after(m_headings, position, startOf, ofLevel(level));
}

int ReadingText::headingBefore(int position, int level) const
{
    return before(m_headings, position, startOf, ofLevel(level));
}

int ReadingText::linkAfter(int position) const
{
    return after(m_links, position, startOf, any);
}

int ReadingText::linkBefore(int position) const
{
    return before(m_links, position, startOf, any);
}

int ReadingText::listAfter(int position) const
{
    return after(m_lists, position, itself, any);
}

int ReadingText::listBefore(int position) const
{
    return before(m_lists, position, itself, any);
}

int ReadingText::lineIndexAt(int position) const
{
    // Finds the first line that starts after the position and steps back one. A new line character
    // belongs to the line it ends, and a position past the text gives the last line; -1 means no
    // lines or a negative position.
    const auto found = std::upper_bound(m_lines.cbegin(), m_lines.cend(), position,
                                        [](int at, const Line &line) { return at < line.start; });
    return found == m_lines.cbegin() ? -1 : int(found - m_lines.cbegin()) - 1;
}

QUrl ReadingText::linkAt(int position) const
{
    const int index = lineIndexAt(position);
    if (index < 0)
        return {};
    const int lineStart = m_lines.at(index).start;
    const int lineEnd = endOfLine(index);
    // Links are in order, so one pass is enough. With links at 4 to 10 and 20 to 30 in a line,
    // position 5 gives the first, 12 the second as the next one on, and 35 falls back to the
    // first.
    const Link *first = nullptr;
    for (const Link &link : m_links) {
        if (link.start < lineStart || link.start > lineEnd)
            continue;
        if (position >= link.start && position < link.end)
            return link.address;
        if (link.start >= position)
            return link.address;
        if (!first)
            first = &link;
    }
    return first ? first->address : QUrl();
}

QString ReadingText::linkTextAt(int position) const
{
    // Only an exact start matches, such as linkAfter and linkBefore return.
    for (const Link &link : m_links)
        if (link.start == position)
            return m_text.mid(link.start, link.end - link.start);
    return {};
}

int ReadingText::endOfLine(int index) const
{
    return index + 1 < m_lines.size() ? m_lines.at(index + 1).start - 1 : int(m_text.size());
}

QString ReadingText::lineAt(int position) const
{
    // Past the text there is no line here, unlike in blockAt, which then answers with the last
    // line's block.
    const int index = position > m_text.size() ? -1 : lineIndexAt(position);
    return index < 0 ? QString() : m_text.mid(m_lines.at(index).start, endOfLine(index) - m_lines.at(index).start);
}

int ReadingText::blockAt(int position) const
{
    const int index = lineIndexAt(position);
    return index < 0 ? -1 : m_lines.at(index).block;
}

int ReadingText::keptPosition(const QString &before, int position) const
{
    // The length is checked first: a text shorter than the position cannot hold the same
    // beginning.
    if (position <= m_text.size() && QStringView(m_text).left(position) == QStringView(before).left(position))
        return position;
    if (m_lines.isEmpty())
        return 0;
    // Else the same line, where it is now (the nearest of its kind to its old place), else
    // the line of its old number; at the same place in it.
    const qsizetype start = position <= 0 ? 0 : before.lastIndexOf(QLatin1Char('\n'), position - 1) + 1;
    // Position 0 has its own case above because lastIndexOf takes -1 as the last character and
    // would search the whole text.
    qsizetype end = before.indexOf(QLatin1Char('\n'), position);
    if (end < 0)
        end = before.size();
    const QStringView line = QStringView(before).mid(start, end - start);
    const int number = int(QStringView(before).left(start).count(QLatin1Char('\n')));
    int found = -1;
    for (int index = 0; index < m_lines.size(); ++index) {
        if (lineAt(m_lines.at(index).start) == line && (found < 0 || qAbs(index - number) < qAbs(found - number)))
            found = index;
    }
    if (found >= 0)
        return m_lines.at(found).start + int(position - start);
    // The line itself is gone, so a place within it means nothing; the number is cut to the last
    // line there is.
    return m_lines.at(qMin(number, int(m_lines.size()) - 1)).start;
}
