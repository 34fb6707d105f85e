import QtQuick
import QtQuick.Controls.Material
import Quorvel

// The root of each part drawn with the style's controls, which load with the part: the
// light Material look in the app's colours, whatever the desktop asks for.
Item {
    Material.theme: Material.Light
    Material.primary: AppTheme.legacyPrimary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.surface
    Material.foreground: AppTheme.surfaceText
}
