#pragma once

#include "apprunner.h"
#include "fixtureserver.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

// What every probe starts from: a private home, the application object with the machine's
// renderer (or the one the environment names), the benchmark's server, and the app as the
// tests build it, on the start page.
class Probe
{
public:
    Probe(int &argc, char **argv);

    // Starts the app on the fixture page served as the start page and waits until it has
    // loaded; false, having said why, if the server has no port or the page never loads.
    bool start(const QString &startPage = QStringLiteral("start"));

    FixtureServer &server() { return m_server; }
    AppRunner &app() { return *m_app; }

private:
    // A private home and the browser backend, both set before the application object exists.
    struct Home
    {
        Home();
        QTemporaryDir folder;
    };

    Home m_home;
    QGuiApplication m_application;
    FixtureServer m_server;
    std::unique_ptr<AppRunner> m_app;
};
