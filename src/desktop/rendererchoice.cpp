/*
 * Picks Qt Quick's renderer from the environment and the GPU nodes found on the machine.
 * thisMachine() gathers the facts, choose() decides from them alone without touching the system,
 * and apply() changes the graphics API only when the answer is Software.
 */
#include "rendererchoice.h"

#include <QDir>
#include <QQuickWindow>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// As Mesa reads its boolean variables.
bool mesaTrue(const QByteArray &value)
{
    const QByteArray word = value.toLower();
    return word == "1" || word == "true" || word == "yes" || word == "y";
}

bool softwareRasteriser(const QByteArray &galliumDriver)
{
    return galliumDriver == "llvmpipe" || galliumDriver == "softpipe" || galliumDriver == "swr";
}
}

rendererChoice::Renderer rendererChoice::choose(const Machine &machine)
{
    // Comes first, so that a backend named in the environment holds even on a machine without a
    // render node.
    if (!machine.quickBackend.isEmpty() || !machine.rhiBackend.isEmpty())
        return Renderer::QtDefault;
    if (!machine.renderNode || mesaTrue(machine.alwaysSoftware) || softwareRasteriser(machine.galliumDriver))
        return Renderer::Software;
    return Renderer::QtDefault;
}

rendererChoice::Machine rendererChoice::thisMachine(const QString &deviceFolder)
{
    Machine machine;
    const QDir folder(deviceFolder);
    // A GPU's node is a character device; one the reader may not open is no GPU to Mesa either.
    const QStringList nodes = folder.entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files);
    // One usable node is enough. A missing folder lists nothing and leaves renderNode false, which
    // leads choose() to Software unless a backend is named.
    for (const QString &node : nodes) {
        const QByteArray path = QFile::encodeName(folder.filePath(node));
        struct stat status;
        if (::stat(path.constData(), &status) == 0 && S_ISCHR(status.st_mode) && ::access(path.constData(), R_OK | W_OK) == 0)
            machine.renderNode = true;
    }
    // qgetenv() gives an empty value for an unset variable, so unset and set to nothing count
    // alike in choose().
    machine.quickBackend = qgetenv("QT_QUICK_BACKEND");
    machine.rhiBackend = qgetenv("QSG_RHI_BACKEND");
    machine.alwaysSoftware = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    machine.galliumDriver = qgetenv("GALLIUM_DRIVER");
    return machine;
}

void rendererChoice::apply()
{
    if (choose(thisMachine()) == Renderer::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
