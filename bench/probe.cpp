/*
 * Sets up what the benchmarks share in member order, home folders and browser backend before the
 * application object, then the server; start() makes the app and runs the event loop until its
 * page is in.
 */
#include "probe.h"

#include <QQuickItem>

#include <cstdio>

Probe::Home::Home()
{
    qputenv("XDG_DATA_HOME", folder.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", folder.filePath("cache").toUtf8());
    registerBrowserBackends();
}

Probe::Probe(int &argc, char **argv)
    : m_application(argc, argv)
    , m_server(QUORVEL_BENCH_PORT)
{
    rendererChoice::apply();
}

bool Probe::start(const QString &startPage)
{
    if (!m_server.isListening()) {
        fprintf(stderr, "port %d is taken\n", QUORVEL_BENCH_PORT);
        return false;
    }
    m_server.setStartPage(startPage);
    m_app = std::make_unique<AppRunner>();
    // The request count keeps a browser that has not begun to load from passing for one that has
    // finished.
    if (!QTest::qWaitFor([&] { return m_server.count("/amp") && !m_app->browser()->property("loading").toBool(); },
                         60000)) {
        fprintf(stderr, "the start page never loaded\n");
        return false;
    }
    return true;
}
