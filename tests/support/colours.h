#pragma once

#include <QColor>

// Colours the tests look for on screen: the fixture pages' backgrounds (set in
// tests/fixtures) and the app's surface.
namespace colours {
inline const QColor startPage{"#cfe8ff"};
inline const QColor fullScreenPage{"#e0d0ff"};
inline const QColor downloadPage{"#e0d0f0"};
inline const QColor serverErrorPage{"#f0e0c0"};
inline const QColor keysPage{"#d0e0f0"};
inline const QColor surface{"#fef7ff"};
inline const QColor snackbar{"#322f35"};
inline const QColor progressTrack{"#eaddff"};
// The styled page's background and band, from its stylesheet and the one that imports
// (tests/fixtures/styled.html).
inline const QColor styledPage{"#f5dcc8"};
inline const QColor styledBand{"#1c5a8a"};
}
