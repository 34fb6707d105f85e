#include "apprunner.h"
#include "fixtureserver.h"
#include "keptdata.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QNetworkInformation>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString networkManager = QStringLiteral("org.freedesktop.NetworkManager");
// NetworkManager's NM_METERED_* values.
enum Metered : uint { Unknown = 0, Yes = 1, No = 2, GuessYes = 3, GuessNo = 4 };
}

// "Save-Data: on" on a metered network, against the real browser, with a NetworkManager of
// the test's own on a private system bus whose Metered value the test changes while the
// app runs.
class SaveDataTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir busFolder;
    // The engine keeps its own connection to the system bus until it shuts down, after
    // the test functions, with the application object: the bus and the manager end with
    // that object too.
    QProcess *bus = new QProcess(qApp);
    QProcess *fakeNetworkManager = new QProcess(qApp);
    QString busAddress;
    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<AppRunner> app;

    void setMetered(Metered value)
    {
        QDBusMessage set = QDBusMessage::createMethodCall(networkManager, QStringLiteral("/org/freedesktop/NetworkManager"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Set"));
        set << networkManager << QStringLiteral("Metered") << QVariant::fromValue(QDBusVariant(uint(value)));
        const QDBusMessage reply = QDBusConnection(QStringLiteral("test")).call(set);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }

    // The system backend's view of the network, which it learns from NetworkManager's signal.
    static bool appSeesMetered() { return QNetworkInformation::instance()->isMetered(); }

private slots:
    void initTestCase()
    {
        // The system bus, for this test alone; the app's backend finds it by this variable.
        busAddress = QStringLiteral("unix:path=") + busFolder.filePath(QStringLiteral("system_bus"));
        bus->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--address=") + busAddress});
        QVERIFY(bus->waitForStarted());
        QTRY_VERIFY(QFile::exists(busFolder.filePath(QStringLiteral("system_bus"))));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress.toUtf8());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
        fakeNetworkManager->setProcessEnvironment(environment);
        // Debian's Python, which has the mock.
        fakeNetworkManager->start(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                                  QStringLiteral("-t"), QStringLiteral(QUORVEL_FAKE_NETWORKMANAGER),
                                  QStringLiteral("-p"), QStringLiteral("{\"Metered\": 1}")});
        QVERIFY(fakeNetworkManager->waitForStarted());
        QDBusConnection testBus = QDBusConnection::connectToBus(busAddress, QStringLiteral("test"));
        QVERIFY(testBus.isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(testBus.interface()->isServiceRegistered(networkManager), 15000);

        QVERIFY(restartFixtureServer(server));
        // The profile kept in memory, as for a launch beside a running app.
        if (qEnvironmentVariableIsSet("QUORVEL_TEST_DATA_IN_MEMORY"))
            KeptData::keepNoData();
        app = std::make_unique<AppRunner>();
        QTRY_VERIFY(app->showsLoaded("/amp"));
        // The backend the app reads; loaded already, unless the app never asked.
        QVERIFY(QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Metered));
    }

    void cleanupTestCase()
    {
        app.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("test"));
    }

    // The start page, asked for before anything else, on the metered network the app
    // started on.
    void theFirstRequestAsksForLighterPages()
    {
        QCOMPARE(server->saveData(QStringLiteral("/amp")), QByteArray("on"));
    }

    // Every kind of request of a page, after the network changed under the running app.
    void followsTheNetwork_data()
    {
        QTest::addColumn<Metered>("metered");
        QTest::addColumn<bool>("lighter");
        QTest::newRow("metered") << Yes << true;
        QTest::newRow("not metered") << No << false;
        QTest::newRow("guess metered") << GuessYes << true;
        QTest::newRow("guess not metered") << GuessNo << false;
        QTest::newRow("unknown") << Unknown << false;
    }

    void followsTheNetwork()
    {
        QFETCH(Metered, metered);
        QFETCH(bool, lighter);
        // From the other state, so that the app has seen this row's change itself.
        setMetered(lighter ? No : Yes);
        QTRY_COMPARE(appSeesMetered(), !lighter);
        setMetered(metered);
        QTRY_COMPARE(appSeesMetered(), lighter);

        server->clear();
        app->load(QStringLiteral("/lighter"));
        QTRY_VERIFY(server->requests().contains(QStringLiteral("/report?fetched")));
        for (const QString &path : {QStringLiteral("/lighter"), QStringLiteral("/lighter.css"),
                                    QStringLiteral("/picture.png"), QStringLiteral("/report?fetched")}) {
            QVERIFY2(server->requests().contains(path), qPrintable(path));
            const QByteArray saveData = server->saveData(QUrl(path).path());
            QVERIFY2(saveData == (lighter ? QByteArray("on") : QByteArray()),
                     qPrintable(path + QStringLiteral(": Save-Data \"") + QString::fromLatin1(saveData) + '"'));
        }
    }
};

QUORVEL_APP_TEST_MAIN(SaveDataTest)

#include "tst_savedata.moc"
