#include "webenginebackend.h"

#include "webenginecontroller.h"

#include <QLoggingCategory>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

WebEngineBackend::WebEngineBackend()
{
    // The engine describes its GL set-up at every start; the app's log keeps failures only.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QtWebEngineQuick::initialize();
}

std::unique_ptr<BrowserController> WebEngineBackend::createController(QQmlEngine *engine)
{
    return std::make_unique<WebEngineController>(engine);
}
