#pragma once

#include <QWebEngineUrlRequestInterceptor>

class QUrl;

// What a page may reach: the web, and nothing of the app's own files or the machine's.
// Sees every request of the reader's profile, subresources and redirects included; the
// view asks the same question of each navigation, so a blocked frame or page never starts.
class PageReach : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // Whether a page may navigate to, frame or load address. Schemes the browser does not
    // show itself (another program's) are decided by ExternalLinks.
    static bool reachable(const QUrl &address);
    // Whether the page itself (not a frame in it) may show address: reachable, and not an
    // address whose document has no origin of its own to show (data:, blob:, a script's), nor
    // a frame's own document (about:srcdoc).
    // The engine refuses a page's own navigation there, but not one the app starts.
    static bool opensAsPage(const QUrl &address);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};
