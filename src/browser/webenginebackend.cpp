#include "webenginebackend.h"

#include "webenginecontroller.h"

#include <QtWebEngineQuick/qtwebenginequickglobal.h>

WebEngineBackend::WebEngineBackend()
{
    QtWebEngineQuick::initialize();
}

std::unique_ptr<BrowserController> WebEngineBackend::createController(QQmlEngine *engine)
{
    return std::make_unique<WebEngineController>(engine);
}
