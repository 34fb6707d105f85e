#pragma once

#include "browser/browserbackend.h"

#include <functional>

// Installs the browser backend this build carries. Runs before the application object.
void registerBrowserBackends();

// Makes a backend current. A failure is reported on one diagnostic line and start-up goes on.
void registerBrowserBackend(const char *name, const std::function<std::unique_ptr<BrowserBackend>()> &create);
