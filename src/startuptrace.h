#pragma once

class QQmlApplicationEngine;

// Marks on the way to the first page, on stderr, with the time since the process started
// (the kernel's start time, so the dynamic loader counts too). On with
// QUORVEL_TRACE_STARTUP=1; off, a mark costs the test of one flag.
namespace startupTrace {
void mark(const char *what);
// The first frame of the engine's window, and the first navigation of the web view in it:
// started, the site's first answer, and the page's load event.
void watch(const QQmlApplicationEngine &engine);
}
