/*
 * Creates the browser backend and hands it to the facility, turning an exception on the way into a
 * warning.
 */
#include "backendregistration.h"

#include "browser/webenginebackend.h"

#include <QtGlobal>

#include <exception>
#include <string>

namespace {
// The text of the exception being handled, whatever its kind.
std::string currentErrorText()
{
    try {
        // Rethrows the exception in flight to sort it by type; outside a catch block this would
        // end the program.
        throw;
    } catch (const std::exception &error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}
}

void registerBrowserBackend(const char *name, const std::function<std::unique_ptr<BrowserBackend>()> &create)
{
    try {
        // If create() throws, setCurrent() is not reached and the backend stays as it was.
        browserFacility::setCurrent(create());
    } catch (...) {
        qWarning("Error registering browser backend %s: %s. The app may not work as expected "
                 "until this backend is removed from the app's build.",
                 name, currentErrorText().c_str());
    }
}

void registerBrowserBackends()
{
    registerBrowserBackend("qtwebengine", [] { return std::make_unique<WebEngineBackend>(); });
}
