#include "externallinks.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchEvent>

#include <algorithm>

namespace {
// The schemes the browser shows itself (or refuses, see PageReach); any other is handed
// to another program.
constexpr const char *browserSchemes[] = {
    "http", "https", "ws", "wss", "data", "blob", "about", "javascript", "file", "filesystem", "qrc",
    "chrome", "chrome-error", "chrome-extension", "chrome-untrusted", "devtools", "view-source",
};

// Addresses a reader expects to open with a click, as on a phone.
constexpr const char *plainSchemes[] = {"mailto", "tel", "sms"};

// How long a click lets the page hand an address over: the engine's own user activation.
constexpr qint64 clickLifespanMs = 5000;

bool hasScheme(const QUrl &address, const auto &schemes)
{
    const QString scheme = address.scheme();
    return std::any_of(std::begin(schemes), std::end(schemes),
                       [&scheme](const char *known) { return scheme == QLatin1String(known); });
}
}

ExternalLinks::ExternalLinks(const QString &siteHost, QObject *parent) : QObject(parent), m_siteHost(siteHost)
{
    qApp->installEventFilter(this);
}

bool ExternalLinks::isExternal(const QUrl &address)
{
    return !address.scheme().isEmpty() && !hasScheme(address, browserSchemes);
}

bool ExternalLinks::isOtherSite(const QUrl &address) const
{
    if (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))
        return false;
    // QUrl gives the host lower-cased, without a trailing dot only when it had none.
    QString host = address.host();
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return !host.isEmpty() && host != m_siteHost && !host.endsWith(QLatin1Char('.') + m_siteHost);
}

bool ExternalLinks::eventFilter(QObject *watched, QEvent *event)
{
    // Only a click on the page itself counts: not one on the question, nor on the bars.
    if (!watched->isWindowType() || !m_browser || !m_browser->isVisible() || !m_asked.isEmpty())
        return false;
    QPointF at;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        at = static_cast<QMouseEvent *>(event)->scenePosition();
        break;
    case QEvent::TouchBegin: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        at = touch->points().constFirst().scenePosition();
        break;
    }
    case QEvent::KeyPress: {
        const auto *window = qobject_cast<QQuickWindow *>(watched);
        QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
        if (focused && (focused == m_browser || m_browser->isAncestorOf(focused)))
            m_clicked.start();
        return false;
    }
    default:
        return false;
    }
    if (m_browser->contains(m_browser->mapFromScene(at)))
        m_clicked.start();
    return false;
}

bool ExternalLinks::takeClick()
{
    const bool clicked = m_clicked.isValid() && m_clicked.elapsed() <= clickLifespanMs;
    m_clicked.invalidate();
    return clicked;
}

void ExternalLinks::request(const QUrl &address, Origin origin)
{
    // A new window carries the engine's own word that the reader asked for it; it uses the
    // click up all the same.
    const bool clicked = takeClick();
    if (origin == Origin::Redirect || (origin != Origin::NewWindow && !clicked))
        return;
    hand(address, origin);
}

void ExternalLinks::choose(const QUrl &address)
{
    hand(address, Origin::Page);
}

void ExternalLinks::hand(const QUrl &address, Origin origin)
{
    if (isOtherSite(address) || (origin != Origin::Frame && hasScheme(address, plainSchemes)))
        QDesktopServices::openUrl(address);
    else
        ask(address);
}

void ExternalLinks::ask(const QUrl &address)
{
    m_asked = address;
    emit askedChanged();
}

void ExternalLinks::open()
{
    const QUrl address = m_asked;
    dismiss();
    if (!address.isEmpty())
        QDesktopServices::openUrl(address);
}

void ExternalLinks::dismiss()
{
    if (m_asked.isEmpty())
        return;
    m_asked.clear();
    emit askedChanged();
}
