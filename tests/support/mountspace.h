#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

#include <sched.h>
#include <sys/mount.h>

// Mounts of the test's own: a mount namespace the test process enters before main (as
// root, as the tests run; elsewhere the rows that mount skip), with nothing propagated
// out of it. Call it from a static initialiser, while the process has one thread.
inline bool ownMountNamespace()
{
    static const bool own = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return own;
}

// A mount over a folder of the test's tree, undone (lazily) when it goes out of scope.
class OwnMount
{
public:
    // A tmpfs of that size (a mount option such as "1m").
    static OwnMount tmpfs(const QString &folder, const QByteArray &size)
    {
        const QByteArray path = folder.toLocal8Bit();
        return OwnMount(path, ownMountNamespace()
                                  && ::mount("tmpfs", path.constData(), "tmpfs", 0, ("size=" + size + ",mode=0755").constData()) == 0);
    }

    // The folder as it is, made read-only where it stands.
    static OwnMount readOnly(const QString &folder)
    {
        const QByteArray path = folder.toLocal8Bit();
        const bool bound = ownMountNamespace() && ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0;
        OwnMount mount(path, bound);
        mount.m_mounted = bound && ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        if (bound && !mount.m_mounted)
            ::umount2(path.constData(), MNT_DETACH);
        return mount;
    }

    OwnMount(OwnMount &&other) noexcept : m_path(other.m_path), m_mounted(std::exchange(other.m_mounted, false)) {}
    OwnMount(const OwnMount &) = delete;
    OwnMount &operator=(const OwnMount &) = delete;
    ~OwnMount()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }

    bool isMounted() const { return m_mounted; }

private:
    OwnMount(const QByteArray &path, bool mounted) : m_path(path), m_mounted(mounted) {}

    QByteArray m_path;
    bool m_mounted;
};
