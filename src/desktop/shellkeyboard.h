#pragma once

#include <QObject>
#include <QVariantMap>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatforminputcontextplugin_p.h>

// Phosh's keyboard (squeekboard) rises for a client's field through the compositor's
// text-input v3, which Qt's Wayland client speaks only from Qt 6.7. Before that, Qt binds no
// text-input under phoc, and the keyboard would stay down. This input context asks the
// keyboard itself, over its D-Bus interface (sm.puri.OSK0), to show while the focused item
// takes text, as text-input v3 would have it: a field of the app's or of the page, by tap or
// by key. The keyboard then types through its virtual keyboard.
class ShellKeyboard : public QPlatformInputContext
{
    Q_OBJECT

public:
    ShellKeyboard();

    bool isValid() const override { return true; }
    void setFocusObject(QObject *object) override;
    void update(Qt::InputMethodQueries queries) override;
    void showInputPanel() override;
    void hideInputPanel() override;
    bool isInputPanelVisible() const override { return m_visible; }

private Q_SLOTS:
    void keyboardChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void followFocus();
    void ask(bool visible);

    bool m_takesText = false;
    bool m_visible = false;
};

class ShellKeyboardPlugin : public QPlatformInputContextPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "shellkeyboard.json")

public:
    QPlatformInputContext *create(const QString &key, const QStringList &parameters) override;
};
