#pragma once

#include "browserbackend.h"

class WebEngineBackend : public BrowserBackend
{
public:
    // Qt WebEngine must be initialised before the application object exists.
    WebEngineBackend();
    std::unique_ptr<BrowserController> createController(QQmlEngine *engine) override;
};
