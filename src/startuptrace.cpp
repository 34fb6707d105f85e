/*
 * Prints timed marks to stderr on the way to the first page, counted from the process's own start.
 * mark subtracts that start from the boot clock; watch hooks the first root window's frame swap
 * and the web view below it, whose signals NavigationMarks turns into marks. watch looks at the
 * objects that exist when it is called, so the engine must have loaded its root by then.
 */
#include "startuptrace.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWebEngineLoadingInfo>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {
bool switchedOn()
{
    // Read once, so a later change of the environment has no effect; 0 or text that is no number
    // leaves tracing off.
    static const bool on = qEnvironmentVariableIntValue("QUORVEL_TRACE_STARTUP") > 0;
    return on;
}

double bootSeconds()
{
    // The boot clock also counts time spent suspended, as the kernel's start time does, so the two
    // can be subtracted.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The 22nd field of /proc/self/stat, in clock ticks since boot; the name before it is in
// parentheses and may hold spaces.
double processStartSeconds()
{
    char stat[1024] = {};
    FILE *file = std::fopen("/proc/self/stat", "r");
    // Without the kernel's figure, time counts from the first mark instead.
    if (!file)
        return bootSeconds();
    const size_t length = std::fread(stat, 1, sizeof stat - 1, file);
    std::fclose(file);
    stat[length] = '\0';
    // The name may hold a closing parenthesis itself, so the last one is taken; the scan then
    // begins at the 3rd field.
    const char *field = std::strrchr(stat, ')');
    unsigned long long ticks = 0;
    if (!field || std::sscanf(field + 1, "%*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu", &ticks) != 1)
        return bootSeconds();
    // With 100 ticks a second, 12345 ticks give 123.45 s after boot.
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// Searches depth first, an item before its children; null when no view is found. The class is
// matched by name, so its header is not needed.
QQuickItem *findWebView(QQuickItem *item)
{
    if (item->inherits("QQuickWebEngineView"))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *view = findWebView(child))
            return view;
    }
    return nullptr;
}

// Marks each step of the first navigation once.
class NavigationMarks : public QObject
{
    Q_OBJECT

public:
    explicit NavigationMarks(QQuickItem *view) : QObject(view), m_view(view)
    {
        // The view is known here just as a QQuickItem, so its signals are connected by name.
        connect(view, SIGNAL(loadingChanged(QWebEngineLoadingInfo)), this, SLOT(loadingChanged(QWebEngineLoadingInfo)));
        connect(view, SIGNAL(loadProgressChanged()), this, SLOT(progressChanged()));
    }

private slots:
    void loadingChanged(const QWebEngineLoadingInfo &info)
    {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            once(m_started, "navigation started");
        else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            once(m_loaded, "page's load event");
    }
    // The engine reports a tenth at the start; more once the site's answer has come in.
    void progressChanged()
    {
        if (m_view->property("loadProgress").toInt() > 10)
            once(m_answered, "first answer of the site");
    }

private:
    static void once(bool &done, const char *what)
    {
        if (!done)
            startupTrace::mark(what);
        done = true;
    }

    QQuickItem *m_view;
    bool m_started = false;
    bool m_answered = false;
    bool m_loaded = false;
};
}

void startupTrace::mark(const char *what)
{
    if (!switchedOn())
        return;
    // Set at the first mark and thread-safe, which matters because the frame mark can come from
    // the render thread.
    static const double start = processStartSeconds();
    std::fprintf(stderr, "startup %8.1f ms %s\n", (bootSeconds() - start) * 1000, what);
}

void startupTrace::watch(const QQmlApplicationEngine &engine)
{
    if (!switchedOn() || engine.rootObjects().isEmpty())
        return;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return;
    // Swapped on the render thread, where there is one.
    auto framed = std::make_shared<std::atomic_bool>(false);
    // The direct connection runs this on the emitting thread, hence the atomic flag; exchange
    // returns the old value, so one frame gets the mark.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [framed] {
        if (!framed->exchange(true))
            mark("first frame");
    }, Qt::DirectConnection);
    if (QQuickItem *view = findWebView(window->contentItem()))
        new NavigationMarks(view);
}

#include "startuptrace.moc"
