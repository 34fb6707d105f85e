#pragma once

#include <QString>

// The system's lock (flock) on instance.lock in the data folder. The kernel drops it when
// its holder ends, however it ends: a lock file no living process holds is free, whatever
// it says and whoever made it. The file itself is never removed, so that no launch can
// remove a lock another has just taken.
class InstanceLock
{
public:
    enum class Result { Taken, HeldElsewhere, Unusable };

    explicit InstanceLock(const QString &dataFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    Result take();
    // What was in the way, for the log, when take() found the lock unusable; empty when
    // the folder itself cannot be made.
    QString error() const { return m_error; }

private:
    QString m_folder;
    QString m_error;
    int m_fd = -1;
};
