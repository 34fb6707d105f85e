#include "appdisplay.h"
#include "apprunner.h"
#include "appprocess.h"
#include "colours.h"
#include "displaywindows.h"
#include "fixtureserver.h"
#include "mountspace.h"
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
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <optional>
#include <vector>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// Entered before main, while the process has one thread: the tmpfs and read-only mounts
// of the rows are the test's own, seen by the apps it starts.
const bool mountsOwn = ownMountNamespace();

const QColor primary{"#6750a4"};
// The two versions of the page whose copy is replaced.
const QColor olderPage{"#c8e6c9"};
const QColor newerPage{"#ffe0b2"};
// The background of the reader's own file outside the app's folders.
const QColor outsideColour{"#ff00ff"};
const QString notice = QStringLiteral("Деректер сақталмайды: қалтаға жазу мүмкін емес");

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

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file of the reader's outside the app's folders, a page of a colour of its own, and
// whether it is as it was made.
struct ReaderFile
{
    explicit ReaderFile(const QString &at) : path(at)
    {
        QDir().mkpath(QFileInfo(path).path());
        bytes = "<body style='background:#ff00ff'>" + QByteArray(2000, 's') + "</body>";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    bool untouched() const { return contents(path) == bytes && QFileInfo(path).lastModified() == time; }

    QString path;
    QByteArray bytes;
    const QDateTime time{QDate(2020, 1, 1), QTime(12, 0)};
};

// The app's environment with its fsyncs under folder told in log and slowed by ms.
QProcessEnvironment slowSyncs(const QString &folder, const QString &log, int ms)
{
    QDir().mkpath(folder);
    QProcessEnvironment environment;
    environment.insert("LD_PRELOAD", QUORVEL_SLOW_FSYNC);
    environment.insert("QUORVEL_SLOW_FSYNC_UNDER", QFileInfo(folder).canonicalFilePath());
    environment.insert("QUORVEL_SLOW_FSYNC_MS", QString::number(ms));
    environment.insert("QUORVEL_SLOW_FSYNC_LOG", log);
    return environment;
}

// What each fsync the log tells was of: the folder, or a file being written, a copy (of
// copySize bytes) or the index (Qt's temporary files are unnamed until renamed).
QStringList syncedKinds(const QString &log, qint64 copySize)
{
    QStringList kinds;
    for (const QByteArray &line : contents(log).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2)
            continue;
        kinds << (QFileInfo(QString::fromLocal8Bit(fields[0])).fileName() == "offline" ? "folder"
                  : fields[1].toLongLong() == copySize                                  ? "copy"
                                                                                        : "index");
    }
    return kinds;
}

qint64 freeBytes(const QString &folder)
{
    struct statvfs space;
    return ::statvfs(QFile::encodeName(folder).constData(), &space) == 0 ? qint64(space.f_bavail) * qint64(space.f_frsize) : -1;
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

// Faults a reader's own machine brings, against the real executable, each in a fresh
// home inside the test's tree: the app still shows the page or its own offline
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
        std::unique_ptr<AppProcess> app;
        const qint64 ms = launchToPage(home, app);
        app->end();
        return ms;
    }

    // Launches the app in home, kept in app: the ms until the start page is on screen, or
    // -1 if it is not within 30 s.
    qint64 launchToPage(const QString &home, std::unique_ptr<AppProcess> &app)
    {
        QElapsedTimer clock;
        clock.start();
        app = std::make_unique<AppProcess>(home);
        return QTest::qWaitFor([] { return pageShows(colours::startPage); }, 30000) ? clock.elapsed() : -1;
    }

private slots:
    void init() { QVERIFY(restartFixtureServer(server)); }

    // A lock file no living process holds is free, whatever it says: the app takes it as
    // fast as a plain start (within 2 s of one) and leaves nothing of the reader's touched.
    void damagedLockIsTakenAtOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray random;
        for (int i = 0; i < 512; ++i)
            random += char((i * 131 + 17) % 256);
        QTest::newRow("empty, as a power cut mid-write leaves it") << QByteArray();
        QTest::newRow("random bytes") << random;
        QTest::newRow("another host's") << QByteArray("4242\nquorvel\nanother-host\n");
    }

    void damagedLockIsTakenAtOnce()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir tree;
        const qint64 plain = timeToPage(tree.filePath("plain"));
        QVERIFY(plain > 0);
        const QString home = tree.filePath("home/reader");
        const QString lock = home + "/data/quorvel/instance.lock";
        QVERIFY(QDir().mkpath(QFileInfo(lock).path()));
        writeFile(lock, content);
        std::unique_ptr<AppProcess> app;
        const qint64 ms = launchToPage(home, app);
        qInfo("the start page after %lld ms; %lld ms from a plain start", ms, plain);
        QVERIFY(ms > 0);
        QVERIFY(ms <= plain + 2000);
        QCOMPARE(siteWindowsOnDisplay(), 1);
        app->end();
        QVERIFY(app->exitedWith(0));
    }

    // A copy's place holding the reader's file, of the size the index names: the app shows
    // its own offline page, removes the name (never the file it is of), and, back online,
    // keeps the page anew in a file of its own.
    void readersFileAtACopysPlace_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("a link to it") << false;
        QTest::newRow("a hard link, a file of its own size") << true;
    }

    void readersFileAtACopysPlace()
    {
        QFETCH(bool, hardLink);
        QTemporaryDir tree;
        const QString home = tree.filePath("home/reader");
        const ReaderFile outside(tree.filePath("outside/secret.html"));
        keepStartPage(home);
        const QString kept = onlyKeptCopy(home);
        QVERIFY(QFile::remove(kept));
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(outside.path).constData(), QFile::encodeName(kept).constData()), 0);
        else
            QVERIFY(QFile::link(outside.path, kept));
        setIndexedSize(home, outside.bytes.size());
        server.reset(); // no network

        AppProcess app(home);
        QTRY_VERIFY_WITH_TIMEOUT(offlinePageShown(), 30000);
        QVERIFY(!picture::contains(display(), pageArea(), outsideColour));
        QVERIFY(!pageShows(colours::startPage));
        QTRY_VERIFY(!QFileInfo(kept).isSymLink() && !QFileInfo::exists(kept));

        QVERIFY(restartFixtureServer(server));
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(colours::startPage), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(isRegularFile(kept), 10000);
        app.end();
        QVERIFY(outside.untouched());
    }

    // The copy and the index made links to the reader's file while the app runs, past the
    // start's sweep: the next keep replaces each link by a file of the app's own, and
    // writes nothing through it.
    void linksPlantedWhileRunningAreReplaced()
    {
        QTemporaryDir tree;
        const QString home = tree.filePath("home/reader");
        const ReaderFile outside(tree.filePath("outside/secret.html"));
        // A page that loads itself once more, 3 s after its first load: the app keeps it
        // twice, under the same name, its bytes being the same.
        server->setStartPage("kept-twice");
        AppProcess app(home);
        const QString index = offlineIn(home).filePath("index.json");
        QTRY_VERIFY_WITH_TIMEOUT(!onlyKeptCopy(home).isEmpty() && isRegularFile(index), 30000);
        const QString kept = onlyKeptCopy(home);
        QCOMPARE(server->count("/amp"), 1);
        QVERIFY(QFile::remove(kept) && QFile::link(outside.path, kept));
        QVERIFY(QFile::remove(index) && QFile::link(outside.path, index));
        QTRY_COMPARE_WITH_TIMEOUT(server->count("/amp"), 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(isRegularFile(kept) && isRegularFile(index), 30000);
        QVERIFY(contents(index).contains(QFileInfo(kept).fileName().toLatin1()));
        app.end();
        QVERIFY(outside.untouched());
    }

    // Where the data folder would be, a link to the reader's file: the app starts as fast
    // as with a writable one (the same within a start's noise on a busy machine; a blank
    // view of several seconds is not), says so in its snackbar, and writes nothing
    // through the link.
    void dataFolderUnderALinkStillStarts()
    {
        QTemporaryDir tree;
        const QString home = tree.filePath("home/reader");
        QVERIFY(QDir().mkpath(home));
        const ReaderFile outside(tree.filePath("outside/secret.html"));
        const qint64 writable = timeToPage(tree.filePath("writable"));
        QVERIFY(writable > 0);
        server->clear();
        QVERIFY(QFile::link(outside.path, home + "/data"));
        std::unique_ptr<AppProcess> app;
        const qint64 unwritable = launchToPage(home, app);
        qInfo("start page on screen after %lld ms with a writable data folder, %lld ms without", writable, unwritable);
        QVERIFY(unwritable > 0);
        QVERIFY(unwritable < writable * 3 / 2 + 1000);
        // The snackbar says so (its text is read in process, below).
        QTRY_VERIFY_WITH_TIMEOUT(picture::contains(display(), snackbarBand(), colours::snackbar), 5000);
        app->end();
        QVERIFY(app->exitedWith(0));
        QVERIFY(outside.untouched());
    }

    // Ten launches at once in one home: one window, one load of the start page, and the
    // nine others hand over and end with 0.
    void tenLaunchesAtOnceOpenOneWindow()
    {
        QTemporaryDir tree;
        const QString home = tree.filePath("home/reader");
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

    // A copy is replaced in steps: the newer file beside the older, then the index, then
    // the older file goes. Killed within each step (its fsyncs slowed, so the kill lands
    // there), the next start without a network still shows one whole copy of the page,
    // the older or the newer, and keeps no other.
    void keptCopySurvivesAKill_data()
    {
        QTest::addColumn<int>("sync"); // the fsync of the keep the app is killed in
        QTest::addColumn<QString>("of");
        QTest::newRow("while the newer copy is synced") << 1 << "copy";
        QTest::newRow("after the newer copy's rename") << 2 << "folder";
        QTest::newRow("while the index is synced") << 3 << "index";
        QTest::newRow("after the index's rename") << 4 << "folder";
    }

    void keptCopySurvivesAKill()
    {
        QFETCH(int, sync);
        QFETCH(QString, of);
        QTemporaryDir tree;
        const QString home = tree.filePath("home/reader");
        server->setStartPage("kept-older");
        keepStartPage(home);
        // The newer page differs in a colour only: its copy has the older's size.
        const qint64 copySize = QFileInfo(onlyKeptCopy(home)).size();
        server->setStartPage("kept-newer");
        const QString log = tree.filePath("syncs.log");
        {
            AppProcess app(home, slowSyncs(offlineIn(home).path(), log, 3000));
            QTRY_COMPARE_WITH_TIMEOUT(syncedKinds(log, copySize).size(), sync, 30000);
            QCOMPARE(syncedKinds(log, copySize).last(), of);
            app.sendSignal(SIGKILL);
            QTRY_VERIFY(!app.isRunning());
        }
        server.reset(); // no network

        AppProcess app(home);
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(olderPage) || pageShows(newerPage), 30000);
        QVERIFY(!offlinePageShown());
        QTRY_VERIFY(!onlyKeptCopy(home).isEmpty());
        app.end();
    }

    // A nearly full disk where the newer copy fits and its index does not: the older copy
    // stays, as the index still names it.
    void keptCopySurvivesAFullDisk()
    {
        if (!mountsOwn)
            QSKIP("a tmpfs needs a private mount namespace of the test's own (root, with / a mount point)");
        QTemporaryDir tree;
        const QString home = tree.filePath("home/reader");
        const QString offline = offlineIn(home).path();
        QVERIFY(QDir().mkpath(offline));
        const OwnMount disk = OwnMount::tmpfs(offline, "1m");
        QVERIFY(disk.isMounted());
        server->setStartPage("kept-older");
        keepStartPage(home);
        const QString older = onlyKeptCopy(home);
        const qint64 copySize = QFileInfo(older).size();
        const QByteArray index = contents(offlineIn(home).filePath("index.json"));
        // Room for the newer copy, of the older's size (the pages differ in a colour only), and no more.
        struct statvfs space;
        QCOMPARE(::statvfs(QFile::encodeName(offline).constData(), &space), 0);
        const qint64 block = qint64(space.f_frsize);
        const qint64 copyRoom = (copySize + block - 1) / block * block;
        writeFile(QDir(offline).filePath("filler"), QByteArray(freeBytes(offline) - copyRoom, '\0'));
        QCOMPARE(freeBytes(offline), copyRoom);

        server->setStartPage("kept-newer");
        const QString log = tree.filePath("syncs.log");
        {
            AppProcess app(home, slowSyncs(offline, log, 0));
            // The newer copy written whole, and renamed into place: it fit.
            QTRY_COMPARE_WITH_TIMEOUT(syncedKinds(log, copySize), (QStringList{"copy", "folder"}), 30000);
            app.end(); // after the writes under way
            QVERIFY(app.exitedWith(0));
        }
        QCOMPARE(syncedKinds(log, copySize), (QStringList{"copy", "folder"}));
        QCOMPARE(contents(offlineIn(home).filePath("index.json")), index);

        server.reset();
        AppProcess app(home);
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(olderPage), 30000);
        QVERIFY(!offlinePageShown());
        QCOMPARE(onlyKeptCopy(home), older);
        app.end();
    }

    // The copies' writes and their fsyncs leave the GUI thread: with every fsync of theirs
    // slowed by 8 s, a page that goes on to the next 1 s after its load asks for it at once.
    void keptCopyWritesLeaveThePage()
    {
        QTemporaryDir tree;
        const QString home = tree.filePath("home/reader");
        const QString log = tree.filePath("syncs.log");
        server->setStartPage("kept-then-next");
        AppProcess app(home, slowSyncs(offlineIn(home).path(), log, 8000));
        QTRY_COMPARE_WITH_TIMEOUT(server->count("/second"), 1, 60000);
        // The first page's copy was under way when the next page was asked for.
        QVERIFY(!contents(log).isEmpty());
        const qint64 gap = server->sinceRequest("/amp") - server->sinceRequest("/second");
        qInfo("the next page asked for %lld ms after the first, each fsync of the copies taking 8000 ms", gap);
        // Held by a single slowed fsync, it would come 8 s late.
        QVERIFY(gap < 8000);
    }

    // The app's cache folder a link to a folder of the reader's (on another disk, say)
    // whose downloads/ and offline/ hold files and folders of the reader's: the app
    // keeps its files there, and a start and an end remove only its own.
    void foreignFilesStay()
    {
        QTemporaryDir tree;
        const QString home = tree.filePath("home/reader");
        const QDir elsewhere(tree.filePath("elsewhere"));
        const QStringList foreign{"downloads/notes.txt", "downloads/album/photo.jpg", "downloads/5.part",
                                  "offline/reading-list.txt", "offline/saved/page.html", "offline/index.json.bak"};
        for (const QString &file : foreign) {
            QVERIFY(QDir().mkpath(QFileInfo(elsewhere.filePath(file)).path()));
            writeFile(elsewhere.filePath(file), "the reader's " + file.toUtf8());
        }
        // What a killed run of the app's left there, which goes.
        const QStringList own{"downloads/quorvel-7.part", "offline/" + QString(32, 'a') + ".html",
                              "offline/index.json.AbC123.part"};
        for (const QString &file : own)
            writeFile(elsewhere.filePath(file), "half-written");
        QVERIFY(QDir().mkpath(home + "/cache"));
        QVERIFY(QFile::link(elsewhere.path(), home + "/cache/quorvel"));
        {
            AppProcess app(home);
            QTRY_VERIFY_WITH_TIMEOUT(pageShows(colours::startPage), 30000);
            // Its copy kept behind the link.
            QTRY_VERIFY_WITH_TIMEOUT(!onlyKeptCopy(home).isEmpty() && isRegularFile(offlineIn(home).filePath("index.json")),
                                     30000);
            for (const QString &file : own)
                QTRY_VERIFY(!QFileInfo::exists(elsewhere.filePath(file)));
            app.end();
            QVERIFY(app.exitedWith(0));
        }
        QVERIFY(QFileInfo(home + "/cache/quorvel").isSymLink());
        for (const QString &file : foreign)
            QCOMPARE(contents(elsewhere.filePath(file)), "the reader's " + file.toUtf8());
    }

    // The reader is told in Kazakh, once, for 6 s, whichever of the app's folders takes no
    // write: one that cannot be made, or one that is there and refuses writes (a read-only
    // mount: root, as the tests run, ignores permission bits). In process: the snackbar's
    // text is read from the scene, which the real executable shows only as pixels (its
    // text reaches a screen reader as the alert's name).
    void unwritableFolderIsTold_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<int>("location");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("data under a file") << QByteArray("XDG_DATA_HOME") << int(QStandardPaths::AppDataLocation) << false;
        QTest::newRow("cache under a file") << QByteArray("XDG_CACHE_HOME") << int(QStandardPaths::CacheLocation) << false;
        QTest::newRow("config under a file") << QByteArray("XDG_CONFIG_HOME") << int(QStandardPaths::AppConfigLocation) << false;
        QTest::newRow("data read-only") << QByteArray("XDG_DATA_HOME") << int(QStandardPaths::AppDataLocation) << true;
        QTest::newRow("cache read-only") << QByteArray("XDG_CACHE_HOME") << int(QStandardPaths::CacheLocation) << true;
        QTest::newRow("config read-only") << QByteArray("XDG_CONFIG_HOME") << int(QStandardPaths::AppConfigLocation) << true;
        QTest::newRow("none") << QByteArray() << 0 << false;
    }

    void unwritableFolderIsTold()
    {
        QFETCH(QByteArray, variable);
        QFETCH(int, location);
        QFETCH(bool, readOnly);
        if (readOnly && !mountsOwn)
            QSKIP("a read-only mount needs a private mount namespace of the test's own (root, with / a mount point)");
        QAccessible::setActive(true);
        QTemporaryDir tree;
        const QByteArray kept = qgetenv(variable.isEmpty() ? "HOME" : variable.constData());
        std::optional<OwnMount> mounted;
        if (readOnly) {
            // The app's folder there already, as a earlier run left it.
            qputenv(variable.constData(), tree.filePath("readonly").toUtf8());
            QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::StandardLocation(location))));
            mounted.emplace(OwnMount::readOnly(tree.filePath("readonly")));
            QVERIFY(mounted->isMounted());
        } else if (!variable.isEmpty()) {
            writeFile(tree.filePath("file"), "a file where a folder would be");
            qputenv(variable.constData(), tree.filePath("file/folder").toUtf8());
        }
        {
            const auto noticeShown = [](AppRunner &app) { return visibleTexts(app.window()->contentItem()).count(notice); };
            // The snackbar's time runs from its showing, within the runner's start.
            QElapsedTimer clock;
            clock.start();
            AppRunner app;
            // Its upper bound runs from when it was first seen: a busy machine's first frame
            // may come well after the scene's making.
            qint64 seen = -1;
            if (!variable.isEmpty()) {
                QTRY_COMPARE(noticeShown(app), 1);
                seen = clock.elapsed();
            }
            QTRY_VERIFY(app.showsLoaded("/amp"));
            QTRY_COMPARE(app.grab().pixelColor(app.bodyCentre()), colours::startPage);
            if (variable.isEmpty()) {
                QTest::qWait(1000);
                QCOMPARE(noticeShown(app), 0);
            } else {
                QCOMPARE(noticeShown(app), 1);
                // A screen reader meets it as an alert named by its text.
                QVERIFY(alertNamed(QAccessible::queryAccessibleInterface(app.window()), notice));
                // Gone after 6 s: not before, and not much after.
                QTRY_VERIFY_WITH_TIMEOUT(noticeShown(app) == 0, 6000 + 5000);
                const qint64 gone = clock.elapsed();
                qInfo("notice gone %lld ms after the start, first seen at %lld ms", gone, seen);
                QVERIFY(gone >= 6000 - 200);
                QVERIFY(gone <= seen + 6000 + 1000);
                // And not shown again, for as long again.
                QVERIFY(!QTest::qWaitFor([&] { return noticeShown(app) > 0; }, 6000 + 1000));
            }
        }
        if (!variable.isEmpty())
            qputenv(variable.constData(), kept);
    }
};

QUORVEL_APP_TEST_MAIN(OwnFoldersTest)
#include "tst_ownfolders.moc"
