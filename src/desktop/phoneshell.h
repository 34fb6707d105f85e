#pragma once

// Phone shells, whose windows fill the screen and have no frame of the compositor's: there
// the app's own title bar is the window's only one, and Qt's decoration (a second title bar
// with buttons that do nothing there) is left out. Told by the session's desktop names, as
// the session sets them: Phosh's says "Phosh" (XDG_CURRENT_DESKTOP=Phosh:GNOME), Plasma
// Mobile's "KDE" with PLASMA_PLATFORM "phone". Elsewhere a compositor that asks its windows
// to draw their frame gets Qt's, the desktop's way to move and close the window.
//
// The shell has its own keyboard too: Qt's is not used there. Plasma Mobile's follows the
// text-input that every Qt here speaks; Phosh's is asked over D-Bus (ShellKeyboard).
namespace phoneShell {
enum class Shell { None, Phosh, PlasmaMobile };
Shell running();
// Before the application object, whose Wayland connection reads it.
void tellQt();
}
