#include "pagereach.h"

#include "schemes.h"

#include <QUrl>

using links::hasScheme;

namespace {
// The app's own files (qrc:), the machine's (file:, and what a page kept through the old
// file system API) and the engine's view of a page's source. The engine refuses chrome:,
// devtools: and the like to a page by itself, and uses some of them for its own pages.
constexpr const char *closedSchemes[] = {"qrc", "file", "filesystem", "view-source"};

// Resources, not pages: a frame or an image may use them, the page may not become one.
constexpr const char *resourceSchemes[] = {"data", "blob", "javascript"};

bool isAbout(const QUrl &address, QLatin1String page)
{
    return address.scheme() == QLatin1String("about") && address.path() == page;
}
}

bool PageReach::reachable(const QUrl &address)
{
    // What Qt cannot read may be read otherwise by the engine: refused.
    if (!address.isValid() || hasScheme(address, closedSchemes))
        return false;
    // about:blank and about:srcdoc are the web's own empty frames; the rest are the engine's.
    if (address.scheme() == QLatin1String("about"))
        return isAbout(address, QLatin1String("blank")) || isAbout(address, QLatin1String("srcdoc"));
    return true;
}

bool PageReach::opensAsPage(const QUrl &address)
{
    // about:srcdoc is a frame's document, never a page's.
    return reachable(address) && !hasScheme(address, resourceSchemes) && !isAbout(address, QLatin1String("srcdoc"));
}

void PageReach::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!reachable(info.requestUrl()))
        info.block(true);
}
