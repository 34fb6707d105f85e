#include "apprunner.h"

#include "mainscreenstate.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuorvelPlugin)

AppRunner::AppRunner() : m_engine(std::make_unique<QQmlApplicationEngine>())
{
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Quorvel/QuorvelApp.qml")));
    if (!m_engine->rootObjects().isEmpty())
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (m_window)
        QTest::qWaitForWindowExposed(m_window);
}

AppRunner::~AppRunner()
{
    m_engine.reset();
    // Let the browser's teardown finish before the next app starts.
    QTest::qWait(50);
}

MainScreenState *AppRunner::state() const
{
    return m_window ? m_window->findChild<MainScreenState *>() : nullptr;
}

QPoint AppRunner::tabPoint(int index) const
{
    return QPoint(m_window->width() * (1 + 2 * index) / 4, m_window->height() - 28);
}

QPoint AppRunner::bodyCentre() const
{
    return QPoint(m_window->width() / 2, m_window->height() / 2);
}

void AppRunner::tapTab(int index)
{
    QTest::mouseClick(m_window, Qt::LeftButton, {}, tabPoint(index));
}

void AppRunner::pressBack()
{
    QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
}

QImage AppRunner::grab() const
{
    return m_window->grabWindow();
}
