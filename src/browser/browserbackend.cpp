/*
 * Owns the one process-wide backend: setCurrent() replaces and destroys the previous one,
 * current() lends a plain pointer.
 */
#include "browserbackend.h"

namespace {
std::unique_ptr<BrowserBackend> &instance()
{
    static std::unique_ptr<BrowserBackend> backend;
    return backend;
}
}

void browserFacility::setCurrent(std::unique_ptr<BrowserBackend> backend)
{
    instance() = std::move(backend);
}

BrowserBackend *browserFacility::current()
{
    return instance().get();
}
