#include "colours.h"
#include "fieldreport.h"
#include "fixtureserver.h"
#include "picture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <memory>

namespace {
// tests/fixtures/typing.html's field.
const QColor fieldColour{"#f08040"};

// A phone on Debian's own phone stack: the phone compositor phoc (headless, a screen at
// scale 2: 360×720 upright, 720×360 sideways), its keyboard squeekboard on a session bus of its
// own, a finger (the tapper's virtual pointer, which also gives phoc its seat), and the real
// executable in a phone shell's session.
class Phone
{
public:
    explicit Phone(QSize size)
        : m_size(size)
    {
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        // The keyboard comes up only where the reader has turned it on, as in Phosh's settings.
        m_configured = write(m_home.filePath("phoc.ini"), QStringLiteral("[output:HEADLESS-1]\nmode = %1x%2\nscale = 2\n")
                                                              .arg(2 * size.width()).arg(2 * size.height()).toLatin1())
                       && QDir().mkpath(m_home.filePath("config/glib-2.0/settings"))
                       && write(m_home.filePath("config/glib-2.0/settings/keyfile"),
                                "[org/gnome/desktop/a11y/applications]\nscreen-keyboard-enabled=true\n");

        m_bus.setProgram("dbus-daemon");
        m_bus.setArguments({"--session", "--nofork", "--print-address=1"});
        start(m_bus);
        m_bus.waitForReadyRead(10000);
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());

        m_compositor.setProgram("phoc");
        m_compositor.setArguments({"-C", m_home.filePath("phoc.ini")});
        start(m_compositor);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_runtime.filePath("wayland-0")), 20000);

        m_finger.setProgram(QStringLiteral(QUORVEL_TAPPER));
        m_finger.setArguments({QString::number(m_size.width()), QString::number(m_size.height())});
        start(m_finger);
        m_finger.waitForReadyRead(10000);
        m_seated = m_finger.readLine() == "ready\n";

        m_keyboard.setProgram("squeekboard");
        start(m_keyboard);
        QTRY_VERIFY_WITH_TIMEOUT(keyboardOnBus(), 20000);

        QProcessEnvironment app = environment();
        app.insert("QT_QPA_PLATFORM", "wayland");
        app.insert("XDG_CURRENT_DESKTOP", "Phosh:GNOME");
        app.insert("XDG_DATA_HOME", m_home.filePath("data"));
        app.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        m_app.setProcessEnvironment(app);
        m_app.setChildProcessModifier(endWithTheTest);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(QUORVEL_TEST_APP), {});
    }

    ~Phone()
    {
        for (QProcess *process : {&m_app, &m_keyboard, &m_finger, &m_compositor, &m_bus}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished();
        }
    }

    // Set up, and the finger has given phoc its seat.
    bool isSeated() const { return m_configured && m_seated; }
    QSize size() const { return m_size; }

    // A tap at a point of the screen, in its logical pixels.
    bool tap(QPoint at)
    {
        m_finger.write(QStringLiteral("tap %1 %2\n").arg(at.x()).arg(at.y()).toLatin1());
        return m_finger.waitForReadyRead(5000) && m_finger.readLine().startsWith("tapped");
    }

    // Keys from a keyboard on the phone's seat, as wtype names them.
    bool type(const QStringList &keys)
    {
        QProcess wtype;
        wtype.setProcessEnvironment(environment());
        wtype.start("wtype", keys);
        return wtype.waitForFinished(10000) && wtype.exitCode() == 0;
    }

    // The screen at its logical size.
    QImage screen()
    {
        QProcess grim;
        grim.setProcessEnvironment(environment());
        grim.start("grim", {"-"});
        grim.waitForFinished(10000);
        return QImage::fromData(grim.readAllStandardOutput()).scaled(m_size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    // What the keyboard itself says of whether it is up.
    bool keyboardVisible() const { return keyboardProperty("Visible").toBool(); }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
        environment.insert("WAYLAND_DISPLAY", "wayland-0");
        environment.insert("WLR_BACKENDS", "headless");
        environment.insert("WLR_RENDERER", "pixman");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
        environment.insert("HOME", m_home.path());
        environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        environment.insert("GSETTINGS_BACKEND", "keyfile");
        return environment;
    }

    // A test that crashes leaves no phone running.
    static void endWithTheTest() { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }

    void start(QProcess &process)
    {
        process.setProcessEnvironment(environment());
        process.setChildProcessModifier(endWithTheTest);
        if (&process != &m_bus && &process != &m_finger)
            process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(m_home.filePath(QFileInfo(process.program()).fileName() + ".log"));
        process.start();
        process.waitForStarted();
    }

    bool keyboardOnBus() const { return keyboardProperty("Visible").isValid(); }

    QVariant keyboardProperty(const QString &name) const
    {
        // Named by its address: a name that Qt knows already gives that connection again.
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_address);
        QDBusMessage get = QDBusMessage::createMethodCall("sm.puri.OSK0", "/sm/puri/OSK0",
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QStringLiteral("sm.puri.OSK0") << name;
        const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).value<QDBusVariant>().variant()
                                                          : QVariant();
    }

    const QSize m_size;
    QTemporaryDir m_home;
    QTemporaryDir m_runtime; // 0700, as a session's runtime folder
    QString m_address;
    QProcess m_bus, m_compositor, m_finger, m_keyboard, m_app;
    bool m_seated = false;
    bool m_configured = false;
};

// Where the field is on the screen, found by its colour along the screen's middle.
QRect fieldOnScreen(const QImage &screen)
{
    QRect field;
    const int x = screen.width() / 2;
    for (int y = 0; y < screen.height(); ++y)
        if (picture::near(screen.pixelColor(x, y), fieldColour))
            field |= QRect(x, y, 1, 1);
    return field;
}

// The tab bar's run of the app's surface, between the field's bottom and the screen's, at
// the screen's left edge, where no tab's icon or label lies: its height.
int surfaceBelow(const QImage &screen, int from)
{
    int run = 0, longest = 0;
    for (int y = from; y < screen.height(); ++y) {
        run = picture::near(screen.pixelColor(2, y), colours::surface, 4) ? run + 1 : 0;
        longest = qMax(longest, run);
    }
    return longest;
}
}

// The reader types in a page on a phone with Debian's phone shell: squeekboard rises for a
// field of the page and of the app, goes when the field loses the focus, and the window
// shrinks above it with the tabs on screen and the focused field in view.
class PhoneKeyboardTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    // The page's view once the window has its size: a first launch may first be shown at
    // another size, and its page reports each. Taken once no report has come for a second.
    int settledView() const
    {
        QElapsedTimer quiet, limit;
        quiet.start();
        limit.start();
        qsizetype seen = server->reports().size();
        while (quiet.elapsed() < 1000 && limit.elapsed() < 15000) {
            QTest::qWait(50);
            if (server->reports().size() != seen) {
                seen = server->reports().size();
                quiet.restart();
            }
        }
        return lastFieldReport(*server).view;
    }

private slots:
    void init()
    {
        QVERIFY(restartFixtureServer(server));
        server->setStartPage("typing");
    }

    void keyboardFollowsTheFocus_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("upright") << QSize(360, 720);
        QTest::newRow("sideways") << QSize(720, 360);
    }

    void keyboardFollowsTheFocus()
    {
        QFETCH(QSize, screen);
        Phone phone(screen);
        QVERIFY(phone.isSeated());
        QRect field;
        QTRY_VERIFY_WITH_TIMEOUT((field = fieldOnScreen(phone.screen())).isValid(), 30000);
        const int fullView = settledView();
        QVERIFY(!phone.keyboardVisible());

        QVERIFY(phone.tap(field.center()));
        QTRY_VERIFY_WITH_TIMEOUT(lastFieldReport(*server).focused, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(phone.keyboardVisible(), 10000);
        // The window gave the keyboard its room, and the field came back into view.
        QTRY_VERIFY2_WITH_TIMEOUT(lastFieldReport(*server).view < fullView, qPrintable(server->reports().join(' ')), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(lastFieldReport(*server).bottom <= lastFieldReport(*server).view, 10000);
        QImage shown;
        QTRY_VERIFY_WITH_TIMEOUT((field = fieldOnScreen(shown = phone.screen())).isValid(), 10000);
        QDir().mkpath(QUORVEL_SCREENSHOT_DIR);
        shown.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/phone-keyboard-%1.png").arg(QTest::currentDataTag()));
        QVERIFY2(surfaceBelow(shown, field.bottom() + 1) >= 48, "the tabs are not above the keyboard");
        QVERIFY(!picture::near(shown.pixelColor(2, shown.height() - 2), colours::surface, 4));

        // A tap on the page off the field takes the focus, and the keyboard goes.
        QVERIFY(phone.tap(QPoint(phone.size().width() / 2, field.top() / 2)));
        QTRY_VERIFY_WITH_TIMEOUT(!lastFieldReport(*server).focused, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!phone.keyboardVisible(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(lastFieldReport(*server).view, fullView, 10000);
    }

    // From Qt 6.7 the window's text-input raises the keyboard at the first tap, field or
    // not; the app puts it away again at once.
    void tapOffAFieldLeavesNoKeyboard()
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)
        QSKIP("Qt before 6.7 speaks no text-input to phoc: nothing raises the keyboard by itself");
#endif
        Phone phone(QSize(360, 720));
        QVERIFY(phone.isSeated());
        QRect field;
        QTRY_VERIFY_WITH_TIMEOUT((field = fieldOnScreen(phone.screen())).isValid(), 30000);
        const int fullView = settledView();
        QVERIFY(phone.tap(QPoint(phone.size().width() / 2, field.top() / 2)));
        // The page's view shrinks as the keyboard comes, then has its height back.
        const auto keyboardCame = [&] {
            const QStringList reports = server->reports();
            return std::any_of(reports.begin(), reports.end(), [&](const QString &report) {
                return QUrlQuery(report).queryItemValue("view").toInt() < fullView;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(keyboardCame(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(lastFieldReport(*server).view, fullView, 10000);
        QVERIFY(!phone.keyboardVisible());
        QVERIFY(!lastFieldReport(*server).focused);
    }

    // The app's own field, the find bar's, opened from a keyboard on the phone's seat.
    void keyboardRisesForTheAppsField()
    {
        Phone phone(QSize(360, 720));
        QVERIFY(phone.isSeated());
        QTRY_VERIFY_WITH_TIMEOUT(fieldOnScreen(phone.screen()).isValid(), 30000);
        QVERIFY(phone.type({"-M", "ctrl", "f", "-m", "ctrl"}));
        QTRY_VERIFY_WITH_TIMEOUT(phone.keyboardVisible(), 10000);
        QVERIFY(phone.type({"-k", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(!phone.keyboardVisible(), 10000);
    }
};

QTEST_GUILESS_MAIN(PhoneKeyboardTest)
#include "tst_phonekeyboard.moc"
