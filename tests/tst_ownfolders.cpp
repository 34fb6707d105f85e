#include "apprunner.h"
#include "appprocess.h"
#include "colours.h"
#include "displaywindows.h"
#include "fixtureserver.h"
#include "pagetexts.h"
#include "picture.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTest>

#include <vector>

namespace {
const QColor primary{"#6750a4"};
// The background of the reader's own file outside the app's folders.
const QColor outsideColour{"#ff00ff"};
const QString notice = QStringLiteral("Деректер сақталмайды: қалтаға жазу мүмкін емес");

// The app's window on the display: a fresh home puts its default size in the screen's middle.
QRect appWindow()
{
    QRect window(0, 0, 420, 860);
    window.moveCenter(QGuiApplication::primaryScreen()->geometry().center());
    return window;
}

// The page's part of the window, clear of the bars, and the band where a snackbar shows.
QRect pageArea()
{
    return appWindow().adjusted(20, 120, -20, -200);
}

QRect snackbarBand()
{
    return QRect(appWindow().left() + 20, appWindow().bottom() - 150, appWindow().width() - 40, 80);
}

// The whole display, whichever process draws on it.
QImage display()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

bool pageShows(QColor colour)
{
    return picture::near(display().pixelColor(pageArea().center()), colour);
}

// The app's own offline page: its filled "Қайталау" button.
bool offlinePageShown()
{
    return picture::contains(display(), pageArea(), primary);
}

QDir offlineIn(const QString &home)
{
    return QDir(home + QStringLiteral("/cache/quorvel/offline"));
}

QString onlyKeptCopy(const QString &home)
{
    const QStringList copies = offlineIn(home).entryList({"*.html"}, QDir::Files);
    return copies.size() == 1 ? offlineIn(home).filePath(copies.first()) : QString();
}

bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// Whether an alert of that name is among the app's own accessible nodes.
bool alertNamed(QAccessibleInterface *node, const QString &name)
{
    if (node->role() == QAccessible::AlertMessage && node->text(QAccessible::Name) == name)
        return true;
    if (node->role() == QAccessible::Client || node->role() == QAccessible::WebDocument)
        return false;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *child = node->child(i); child && alertNamed(child, name))
            return true;
    }
    return false;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The one entry of the copies' index, given another size.
void setIndexedSize(const QString &home, qint64 size)
{
    QFile index(offlineIn(home).filePath("index.json"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(index.readAll()).object();
    index.close();
    QJsonArray copies = root.value("copies").toArray();
    QCOMPARE(copies.size(), 1);
    QJsonObject entry = copies.first().toObject();
    entry.insert("size", double(size));
    copies[0] = entry;
    root.insert("copies", copies);
    writeFile(index.fileName(), QJsonDocument(root).toJson());
}
}

// Faults a reader's own machine brings, against the real executable, one per row, each
// in a fresh home inside the test's tree: the app still shows the page or its own offline
// page, and a file of the reader's outside the app's folders is neither shown nor changed.
class OwnFoldersTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixtureServer> server;

    // A run that reads the start page online, so its copy is kept.
    void keepStartPage(const QString &home)
    {
        AppProcess app(home);
        QTRY_VERIFY_WITH_TIMEOUT(!onlyKeptCopy(home).isEmpty() && QFile::exists(offlineIn(home).filePath("index.json")),
                                 30000);
        app.end();
    }

    // Launch to the start page on screen, in ms.
    qint64 timeToPage(const QString &home)
    {
        QElapsedTimer clock;
        clock.start();
        AppProcess app(home);
        if (!QTest::qWaitFor([] { return pageShows(colours::startPage); }, 30000))
            return -1;
        const qint64 elapsed = clock.elapsed();
        app.end();
        return elapsed;
    }

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    void faultLeavesTheReaderReading_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("empty lock") << "empty lock";
        QTest::newRow("lock of random bytes") << "random lock";
        QTest::newRow("another host's lock") << "other host's lock";
        QTest::newRow("link in offline/ to a file outside") << "link";
        QTest::newRow("kept copy overwritten with junk of its size") << "junk";
        QTest::newRow("data folder under a file") << "unwritable";
        QTest::newRow("ten launches at once") << "ten launches";
    }

    void faultLeavesTheReaderReading()
    {
        QFETCH(QString, fault);
        QTemporaryDir tree;
        const QString home = tree.filePath("home/reader");
        QVERIFY(QDir().mkpath(home));
        // A file of the reader's outside the app's folders, a page of a colour of its own.
        const QString outside = tree.filePath("outside/secret.html");
        QVERIFY(QDir().mkpath(tree.filePath("outside")));
        writeFile(outside, "<body style='background:#ff00ff'>" + QByteArray(2000, 's') + "</body>");
        QFile(outside).setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime);
        const QDateTime outsideTime = QFileInfo(outside).lastModified();
        QFile outsideFile(outside);
        QVERIFY(outsideFile.open(QIODevice::ReadOnly));
        const QByteArray outsideBytes = outsideFile.readAll();
        outsideFile.close();

        const QString lock = home + "/data/quorvel/instance.lock";
        if (fault.endsWith("lock")) {
            QVERIFY(QDir().mkpath(QFileInfo(lock).path()));
            QByteArray content; // empty, as a power cut mid-write leaves it
            if (fault == "random lock")
                for (int i = 0; i < 512; ++i)
                    content += char((i * 131 + 17) % 256);
            if (fault == "other host's lock")
                content = "4242\nquorvel\nanother-host\n";
            writeFile(lock, content);
            AppProcess app(home);
            QTRY_VERIFY_WITH_TIMEOUT(pageShows(colours::startPage), 30000);
            QCOMPARE(siteWindowsOnDisplay(), 1);
            app.end();
            QVERIFY(app.exitedWith(0));
        } else if (fault == "link" || fault == "junk") {
            keepStartPage(home);
            const QString kept = onlyKeptCopy(home);
            const qint64 keptSize = QFileInfo(kept).size();
            if (fault == "link") {
                QVERIFY(QFile::remove(kept));
                QVERIFY(QFile::link(outside, kept));
                setIndexedSize(home, outsideBytes.size());
            } else {
                writeFile(kept, QByteArray(keptSize, '\xA4'));
            }
            server.reset(); // no network

            AppProcess app(home);
            QTRY_VERIFY_WITH_TIMEOUT(offlinePageShown(), 30000);
            QVERIFY(!picture::contains(display(), pageArea(), outsideColour));
            QVERIFY(!pageShows(colours::startPage));
            QVERIFY(!QFileInfo(kept).isSymLink());
            QVERIFY(!QFileInfo::exists(kept));

            // Back online, the app comes back by itself and keeps the page anew, in a file of its own.
            QVERIFY(restartFixtureServer(server));
            QTRY_VERIFY_WITH_TIMEOUT(pageShows(colours::startPage), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(isRegularFile(kept), 10000);
            app.end();
        } else if (fault == "unwritable") {
            const qint64 writable = timeToPage(tree.filePath("writable"));
            QVERIFY(writable > 0);
            server->clear();
            writeFile(home + "/data", "a file where the data folder would be");
            QElapsedTimer clock;
            clock.start();
            AppProcess app(home);
            QTRY_VERIFY_WITH_TIMEOUT(pageShows(colours::startPage), 30000);
            const qint64 unwritable = clock.elapsed();
            qInfo("start page on screen after %lld ms with a writable data folder, %lld ms without", writable, unwritable);
            // The same within a start's noise on a busy machine; a blank view of several seconds is not.
            QVERIFY(unwritable < writable * 3 / 2 + 1000);
            // The snackbar says so (its text is read in process, below).
            QTRY_VERIFY_WITH_TIMEOUT(picture::contains(display(), snackbarBand(), colours::snackbar), 5000);
            app.end();
            QVERIFY(app.exitedWith(0));
        } else if (fault == "ten launches") {
            std::vector<std::unique_ptr<AppProcess>> launches;
            for (int i = 0; i < 10; ++i)
                launches.push_back(std::make_unique<AppProcess>(home));
            const auto ended = [&] {
                return std::count_if(launches.begin(), launches.end(), [](const auto &app) { return !app->isRunning(); });
            };
            QTRY_COMPARE_WITH_TIMEOUT(ended(), 9, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(pageShows(colours::startPage), 30000);
            QTest::qWait(1000);
            QCOMPARE(ended(), 9);
            QCOMPARE(siteWindowsOnDisplay(), 1);
            QCOMPARE(server->count("/amp"), 1);
            for (const auto &app : launches) {
                if (!app->isRunning())
                    QVERIFY(app->exitedWith(0));
                else
                    app->end();
            }
        }

        QVERIFY(outsideFile.open(QIODevice::ReadOnly));
        QCOMPARE(outsideFile.readAll(), outsideBytes);
        QCOMPARE(QFileInfo(outside).lastModified(), outsideTime);
    }

    // The reader is told in Kazakh, once, whichever of the app's folders takes no write.
    // In process: the snackbar's text is read from the scene, which the real executable
    // shows only as pixels (its text reaches a screen reader as the alert's name).
    void unwritableFolderIsTold_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("data") << QByteArray("XDG_DATA_HOME");
        QTest::newRow("cache") << QByteArray("XDG_CACHE_HOME");
        QTest::newRow("config") << QByteArray("XDG_CONFIG_HOME");
        QTest::newRow("none") << QByteArray();
    }

    void unwritableFolderIsTold()
    {
        QFETCH(QByteArray, variable);
        QAccessible::setActive(true);
        QTemporaryDir tree;
        const QByteArray kept = qgetenv(variable.isEmpty() ? "HOME" : variable.constData());
        if (!variable.isEmpty()) {
            writeFile(tree.filePath("file"), "a file where a folder would be");
            qputenv(variable.constData(), tree.filePath("file/folder").toUtf8());
        }
        {
            AppRunner app;
            QTRY_VERIFY(app.showsLoaded("/amp"));
            QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
            if (variable.isEmpty()) {
                QTest::qWait(1000);
                QVERIFY(!visibleTexts(app.window()->contentItem()).contains(notice));
            } else {
                QTRY_COMPARE(visibleTexts(app.window()->contentItem()).count(notice), 1);
                // A screen reader meets it as an alert named by its text.
                QVERIFY(alertNamed(QAccessible::queryAccessibleInterface(app.window()), notice));
                // Gone after the snackbars' time, and not shown again.
                QTRY_VERIFY_WITH_TIMEOUT(!visibleTexts(app.window()->contentItem()).contains(notice), 8000);
            }
        }
        if (!variable.isEmpty())
            qputenv(variable.constData(), kept);
    }
};

QUORVEL_APP_TEST_MAIN(OwnFoldersTest)
#include "tst_ownfolders.moc"
