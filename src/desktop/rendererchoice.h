#pragma once

#include <QByteArray>
#include <QString>

// The scene graph renderer for this machine. Where OpenGL would be a software rasteriser
// anyway (no GPU render node this user can open, or Mesa told to rasterise in software),
// Qt Quick's own software renderer draws sooner and the browser composites without a GPU
// process; elsewhere Qt's default stays. The reader's own choice always wins.
namespace rendererChoice {
enum class Renderer {
    QtDefault, // Qt's choice, which follows the reader's QT_QUICK_BACKEND and QSG_RHI_BACKEND
    Software,
};

// What the choice depends on; cheap to read, no GL context made.
struct Machine
{
    bool renderNode = false;
    QByteArray quickBackend;   // QT_QUICK_BACKEND
    QByteArray rhiBackend;     // QSG_RHI_BACKEND
    QByteArray alwaysSoftware; // LIBGL_ALWAYS_SOFTWARE
    QByteArray galliumDriver;  // GALLIUM_DRIVER
};

Renderer choose(const Machine &machine);
Machine thisMachine(const QString &deviceFolder = QStringLiteral("/dev/dri"));
// Before the first window.
void apply();
}
