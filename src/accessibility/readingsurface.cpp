/*
 * Gives a screen reader a text with a caret. ReadingSurface holds the text, its line starts and
 * the caret; its accessible interface keeps no copy and reads them from the surface at each
 * question. Keys, the text setters and the reader's own requests change that state, and a change
 * is stored first, then signalled, then told to the reader if accessibility is active. That order
 * matters: a reader that asks back at once must find the new state. Line starts are rebuilt with
 * the text, since line moves, line places and language ranges rest on them.
 */
#include "readingsurface.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>

namespace {

// A leaf of the accessible tree: it has no children, and its contents go out through the text
// interface, not as a name or a value.
class ReadingSurfaceAccessible : public QAccessibleObject, public QAccessibleTextInterface
{
public:
    explicit ReadingSurfaceAccessible(ReadingSurface *surface) : QAccessibleObject(surface) {}

    // The cast holds because the factory below makes this interface for a ReadingSurface alone.
    ReadingSurface *surface() const { return static_cast<ReadingSurface *>(object()); }

    QWindow *window() const override { return surface()->window(); }
    QAccessibleInterface *parent() const override
    {
        // The nearest item above that a reader sees, else the window.
        for (QQuickItem *item = surface()->parentItem(); item; item = item->parentItem()) {
            if (QAccessibleInterface *found = QAccessible::queryAccessibleInterface(item))
                return found;
        }
        return QAccessible::queryAccessibleInterface(surface()->window());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? surface()->name() : QString(); }
    QAccessible::Role role() const override
    {
        return surface()->isHeading() ? QAccessible::Heading : QAccessible::EditableText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.focused = surface()->hasActiveFocus();
        // The flags go with the role: a heading is neither read-only nor multi-line, while running
        // text is an EditableText marked as both.
        state.readOnly = !surface()->isHeading();
        state.multiLine = !surface()->isHeading();
        state.invisible = !surface()->isVisible();
        return state;
    }
    QRect rect() const override { return onScreen(surface()->mapRectToScene(surface()->boundingRect())); }
    QRect onScreen(const QRectF &inScene) const
    {
        // Without a window there is no way from scene to screen, so the answer is an empty
        // rectangle.
        if (!surface()->window())
            return {};
        return QRect(surface()->window()->mapToGlobal(inScene.topLeft().toPoint()), inScene.size().toSize());
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed: the text interface is the second base, at another address than the
        // object itself, and a void pointer cannot be adjusted later.
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this) : nullptr;
    }

    // There is no selection, only a caret, so the range is empty and requests to select do
    // nothing.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return surface()->cursorPosition(); }
    void setCursorPosition(int position) override { surface()->setCursorPosition(position); }
    QString text(int start, int end) const override { return surface()->text().mid(start, end - start); }
    int characterCount() const override { return int(surface()->text().size()); }
    // A character lies where its line is shown.
    QRect characterRect(int offset) const override { return onScreen(surface()->linePlace(surface()->lineIndex(offset))); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    // A reader reading on asks for the text it reads to be shown (Orca 48 and later in
    // say-all), or reads it a sentence at a time (Orca 43's say-all). By line it also reads
    // to review what is on screen (flat review), which must not move the page under it.
    void scrollToSubstring(int start, int) override { emit surface()->readAt(start); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        if (boundary == QAccessible::SentenceBoundary)
            emit surface()->readAt(offset);
        return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    }
    // A language over its lines, each range as long as the language stays the same: a
    // reader speaks the text in its ranges, so every character is in one.
    QString attributes(int offset, int *start, int *end) const override
    {
        const ReadingSurface *item = surface();
        const int line = item->lineIndex(offset);
        const QString language = item->lineLanguage(line);
        int first = line, last = line;
        while (first > 0 && item->lineLanguage(first - 1) == language)
            --first;
        while (last + 1 < item->lineCount() && item->lineLanguage(last + 1) == language)
            ++last;
        *start = item->startOfLine(first);
        *end = last + 1 < item->lineCount() ? item->startOfLine(last + 1) : characterCount();
        return language.isEmpty() ? QString() : QStringLiteral("language:") + language;
    }
};

// Qt asks with the class names up an object's inheritance chain, so this exact match serves
// derived types as well. Null leaves the object to the other factories.
QAccessibleInterface *readingSurfaceFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(ReadingSurface::staticMetaObject.className()))
        return new ReadingSurfaceAccessible(static_cast<ReadingSurface *>(object));
    return nullptr;
}

} // namespace

// The static's initialiser runs once, so the first surface installs the factory for all later
// ones. The comma expression is there because installFactory returns nothing.
ReadingSurface::ReadingSurface(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Asked before Qt Quick's own, which is installed before any item is made.
    static const bool installed = (QAccessible::installFactory(readingSurfaceFactory), true);
    Q_UNUSED(installed);
    setActiveFocusOnTab(true);
}

void ReadingSurface::setText(const QString &text)
{
    if (m_text == text)
        return;
    const QString old = m_text;
    m_text = text;
    setLines();
    // A new text puts the caret at its start, before any signal goes out, so that no listener sees
    // an old caret in the new text.
    m_cursorPosition = 0;
    emit textChanged();
    emit cursorPositionChanged();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changed(this, 0, old, text);
        QAccessible::updateAccessibility(&changed);
    }
}

void ReadingSurface::replaceText(const QString &text, int position)
{
    position = qBound(0, position, int(text.size()));
    if (m_text == text) {
        setCursorPosition(position);
        return;
    }
    const QString old = m_text;
    // The change is told from the first character that differs to the end. From "abc\ndef" to
    // "abc\ndxy" the texts share 5 characters, so "ef" is told as removed and "xy" as inserted at
    // 5.
    qsizetype same = 0;
    while (same < old.size() && same < text.size() && old.at(same) == text.at(same))
        ++same;
    m_text = text;
    setLines();
    emit textChanged();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changed(this, int(same), old.mid(same), text.mid(same));
        QAccessible::updateAccessibility(&changed);
    }
    if (m_cursorPosition > text.size())
        m_cursorPosition = int(text.size());
    setCursorPosition(position);
}

void ReadingSurface::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// Keys, the reader and replaceText move the caret through here. Bounding it here lets callers pass
// here - 1 or here + 1 unchecked; the text's size is a valid place, after the last character. A
// move to the same place tells nobody.
void ReadingSurface::setCursorPosition(int position)
{
    position = qBound(0, position, int(m_text.size()));
    if (m_cursorPosition == position)
        return;
    m_cursorPosition = position;
    emit cursorPositionChanged();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, position);
        QAccessible::updateAccessibility(&moved);
    }
}

// Keeps one start for each line, the first always 0: "ab\ncd" gives {0, 3}, and so does "ab\n",
// whose last line is empty. An empty text still has one line. Must run whenever m_text changes.
void ReadingSurface::setLines()
{
    m_lineStarts = {0};
    for (qsizetype at = m_text.indexOf(QLatin1Char('\n')); at >= 0; at = m_text.indexOf(QLatin1Char('\n'), at + 1))
        m_lineStarts.append(int(at + 1));
}

int ReadingSurface::lineIndex(int position) const
{
    return int(std::upper_bound(m_lineStarts.cbegin() + 1, m_lineStarts.cend(), position) - m_lineStarts.cbegin()) - 1;
}

int ReadingSurface::lineStart(int position) const
{
    return m_lineStarts.at(lineIndex(position));
}

int ReadingSurface::lineEnd(int position) const
{
    const int next = lineIndex(position) + 1;
    // A line ends at its new line character, one before the next start; the last line ends with
    // the text.
    return next < m_lineStarts.size() ? m_lineStarts.at(next) - 1 : int(m_text.size());
}

QRectF ReadingSurface::linePlace(int line) const
{
    if (line < 0 || line >= m_linePlaces.size() || m_linePlaces.at(line).isEmpty())
        return mapRectToScene(boundingRect());
    const QRectF place = m_linePlaces.at(line);
    // A place at (10, 200) of 100 by 20, with scale 2 and offset (0, 300), lies at (20, 100) on
    // the surface and measures 200 by 40.
    return mapRectToScene(QRectF(place.topLeft() * m_placesScale - m_placesOffset, place.size() * m_placesScale));
}

void ReadingSurface::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int here = m_cursorPosition;
    switch (event->key()) {
    case Qt::Key_Left:
        setCursorPosition(here - 1);
        break;
    case Qt::Key_Right:
        setCursorPosition(here + 1);
        break;
    case Qt::Key_Up:
        // The character before a line's start is the new line of the line above, so its line start
        // is the target. In "ab\ncd" from 4: the start is 3, and position 2 leads to 0. The column
        // is not kept.
        if (const int start = lineStart(here); start > 0)
            setCursorPosition(lineStart(start - 1));
        break;
    case Qt::Key_Down:
        if (const int end = lineEnd(here); end < m_text.size())
            setCursorPosition(end + 1);
        break;
    case Qt::Key_Home:
        setCursorPosition(control ? 0 : lineStart(here));
        break;
    case Qt::Key_End:
        setCursorPosition(control ? int(m_text.size()) : lineEnd(here));
        break;
    default:
        // Other keys go to the base class and return before accept(), so that they can travel on
        // to a parent item. The handled ones are accepted even where the caret cannot move.
        QQuickItem::keyPressEvent(event);
        return;
    }
    event->accept();
}
