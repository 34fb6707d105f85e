#include "webenginebackend.h"

#include "webenginecontroller.h"

#include <QLoggingCategory>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

WebEngineBackend::WebEngineBackend()
{
    // The engine describes its GL set-up at every start; the app's log keeps failures only.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // Without this, the engine on Linux never gives screen readers the page, not even one
    // started later. With it, the page's tree is built only while Qt's accessibility is
    // active, that is while a screen reader runs: a desktop without one pays nothing.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    QtWebEngineQuick::initialize();
}

std::unique_ptr<BrowserController> WebEngineBackend::createController(QQmlEngine *engine)
{
    return std::make_unique<WebEngineController>(engine);
}
