#pragma once

#include <QObject>

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread, so the app can
// end the way it ends when the reader leaves it. The handler itself only writes to a
// pipe; a second signal while the app is still ending ends it at once.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);

signals:
    void received(int signalNumber);
};
