#pragma once

#include <memory>

class BrowserController;
class QQmlEngine;

// An implementation of the embedded browser facility.
class BrowserBackend
{
public:
    virtual ~BrowserBackend() = default;
    // The engine is where the browser's item lives; a backend may ignore it.
    virtual std::unique_ptr<BrowserController> createController(QQmlEngine *engine) = 0;
};

// The facility's current implementation, installed once at start-up.
namespace browserFacility {
void setCurrent(std::unique_ptr<BrowserBackend> backend);
BrowserBackend *current();
}
