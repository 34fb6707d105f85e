#include "pagereach.h"

#include <QUrl>

#include <algorithm>

namespace {
// The app's own files (qrc:), the machine's (file:, and what a page kept through the old
// file system API) and the engine's view of a page's source. The engine refuses chrome:,
// devtools: and the like to a page by itself, and uses some of them for its own pages.
constexpr const char *closedSchemes[] = {"qrc", "file", "filesystem", "view-source"};
}

bool PageReach::reachable(const QUrl &address)
{
    const QString scheme = address.scheme();
    if (std::any_of(std::begin(closedSchemes), std::end(closedSchemes),
                    [&scheme](const char *closed) { return scheme == QLatin1String(closed); }))
        return false;
    // about:blank and about:srcdoc are the web's own empty frames; the rest are the engine's.
    if (scheme == QLatin1String("about"))
        return address.path() == QLatin1String("blank") || address.path() == QLatin1String("srcdoc");
    return true;
}

void PageReach::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!reachable(info.requestUrl()))
        info.block(true);
}
