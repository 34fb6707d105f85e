#pragma once

#include <QUrl>

#include <algorithm>
#include <iterator>

namespace links {
// Whether address's scheme is one of schemes, a list of lower-case names.
inline bool hasScheme(const QUrl &address, const auto &schemes)
{
    const QString scheme = address.scheme();
    return std::any_of(std::begin(schemes), std::end(schemes),
                       [&scheme](const char *known) { return scheme == QLatin1String(known); });
}

// Whether address is a web page's: http or https.
inline bool isWeb(const QUrl &address)
{
    return address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http");
}
}
