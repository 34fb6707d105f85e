#include "externallinks.h"

#include "schemes.h"

#include <QDesktopServices>

using links::hasScheme;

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

// A host as DNS is asked for it: ASCII (an international name in its xn-- form), lower
// case, without the dot that may end it.
QString dnsName(const QUrl &address)
{
    QString host = address.host(QUrl::FullyEncoded);
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}
}

ExternalLinks::ExternalLinks(const QUrl &site, QObject *parent)
    : QObject(parent), m_siteHost(dnsName(site)), m_click(clickLifespanMs)
{
}

bool ExternalLinks::isExternal(const QUrl &address)
{
    return !address.scheme().isEmpty() && !hasScheme(address, browserSchemes);
}

bool ExternalLinks::isSitePage(const QUrl &address) const
{
    // Fails closed: the engine loads hosts that Qt cannot read (xn-- that is no punycode, a
    // '!'), and Qt then gives none. Without a host Qt reads, an address is never the site's.
    if (!links::isWeb(address) || !address.isValid())
        return false;
    const QString host = dnsName(address);
    return !host.isEmpty() && (host == m_siteHost || host.endsWith(QLatin1Char('.') + m_siteHost));
}

bool ExternalLinks::isOtherSite(const QUrl &address) const
{
    return links::isWeb(address) && !isSitePage(address);
}

void ExternalLinks::request(const QUrl &address, Origin origin)
{
    // A new window carries the engine's own word that the reader asked for it; it uses the
    // click up all the same.
    const bool clicked = m_click.take();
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
    // What Qt cannot read, or a page with no host, would reach the desktop as something
    // else than the reader was shown: nothing opens, and the page stays.
    if (!address.isValid() || (links::isWeb(address) && address.host().isEmpty()))
        return;
    if (isOtherSite(address) || (origin != Origin::Frame && hasScheme(address, plainSchemes)))
        QDesktopServices::openUrl(address);
    else
        ask(address);
}

void ExternalLinks::ask(const QUrl &address)
{
    m_click.setCounting(false);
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
    m_click.setCounting(true);
    m_asked.clear();
    emit askedChanged();
}
