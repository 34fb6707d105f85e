/*
 * Keeps the find bar's state and turns its changes into search requests, whose answers come back
 * through report() as the result text. Searches go out only while the bar is open.
 */
#include "pagefinder.h"

void PageFinder::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    if (m_open)
        find(false);
}

void PageFinder::open()
{
    if (!m_open) {
        m_open = true;
        emit openChanged();
        if (!m_text.isEmpty())
            find(false);
    }
    emit focusRequested();
}

void PageFinder::close()
{
    if (!m_open)
        return;
    m_open = false;
    emit openChanged();
    setResult({});
    // Sent directly, since find() returns early once m_open is false.
    emit findRequested({}, false);
}

void PageFinder::find(bool backward)
{
    if (!m_open)
        return;
    // report() ignores answers to an empty text, so the old count is cleared here.
    if (m_text.isEmpty())
        setResult({});
    emit findRequested(m_text, backward);
}

void PageFinder::report(int activeMatch, int matchCount)
{
    if (!m_open || m_text.isEmpty())
        return;
    if (matchCount <= 0)
        setResult(tr("Табылмады"));
    else
        setResult(QStringLiteral("%1/%2").arg(activeMatch).arg(matchCount));
}

void PageFinder::setResult(const QString &result)
{
    if (result == m_result)
        return;
    m_result = result;
    emit resultChanged();
}
