#include "pagereach.h"

#include <QUrl>

#include <algorithm>

namespace {
// The app's own files (qrc:), the machine's (file:, and what a page kept through the old
// file system API) and the engine's view of a page's source. The engine refuses chrome:,
// devtools: and the like to a page by itself, and uses some of them for its own pages.
constexpr const char *closedSchemes[] = {"qrc", "file", "filesystem", "view-source"};

// Resources, not pages: a frame or an image may use them, the page may not become one.
constexpr const char *resourceSchemes[] = {"data", "blob", "javascript"};

bool hasScheme(const QUrl &address, const auto &schemes)
{
    const QString scheme = address.scheme();
    return std::any_of(std::begin(schemes), std::end(schemes),
                       [&scheme](const char *known) { return scheme == QLatin1String(known); });
}
}

bool PageReach::reachable(const QUrl &address)
{
    if (hasScheme(address, closedSchemes))
        return false;
    // about:blank and about:srcdoc are the web's own empty frames; the rest are the engine's.
    if (address.scheme() == QLatin1String("about"))
        return address.path() == QLatin1String("blank") || address.path() == QLatin1String("srcdoc");
    return true;
}

bool PageReach::opensAsPage(const QUrl &address)
{
    return reachable(address) && !hasScheme(address, resourceSchemes);
}

void PageReach::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!reachable(info.requestUrl()))
        info.block(true);
}
