#pragma once

#include <QByteArray>

// The reader's home, under which Qt puts the app's folders and the engine its own files.
// Both take HOME as it is: unset, they write at the file system's root (/.local, /tmp/.pki);
// not UTF-8, Qt names another folder. Then the home is the one the system's user database
// gives the user the app runs as, and where it gives none the app does not start.
namespace readerHome {
// Makes HOME the reader's home before anything reads it; false, with why in one line, where
// none can be found.
bool settle(QByteArray *why);
}
