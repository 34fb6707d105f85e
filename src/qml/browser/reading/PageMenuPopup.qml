import QtQuick
import QtQuick.Controls.Material
import QtWebEngine
import Quorvel

// The page's menu, at the pointer (or at the focused element, for the Menu key), with the
// items PageMenu gives for what was clicked.
Menu {
    id: menu

    required property WebBrowser view
    property url linkUrl
    property var entries: []

    // Wide enough for the longest item; Material 3 menus are at most 280 wide.
    width: 260
    // Its name for screen readers, which hear it as a popup menu of menu items. Given to
    // the menu's item: the menu itself is no item to attach it to.
    Binding {
        target: menu.contentItem.parent
        property: "Accessible.name"
        value: qsTr("Бет мәзірі")
    }
    Material.theme: Material.Light
    Material.background: AppTheme.surfaceContainer
    Material.foreground: AppTheme.surfaceText

    // The style's size, the Material 3 look, the same under either renderer.
    background: RaisedSurface {
        implicitWidth: 200
        implicitHeight: menu.Material.menuItemHeight
        color: AppTheme.surfaceContainer
        radius: AppTheme.menuRadius
        elevation: AppTheme.menuElevation
    }

    function openFor(request) {
        linkUrl = request.linkUrl;
        entries = PageMenu.items(request.linkUrl.toString() !== "",
                                 request.mediaType === ContextMenuRequest.MediaTypeImage,
                                 request.selectedText !== "", request.isContentEditable,
                                 view.canGoBack, view.canGoForward);
        popup(view, request.position.x, request.position.y);
    }

    // Text selected by touch (a long press, or the handles moved): its actions and the
    // page's, under the selection and its handles, in place of the engine's strip.
    function openForTouchSelection(request) {
        const flags = request.touchSelectionCommandFlags;
        const canCut = (flags & TouchSelectionMenuRequest.Cut) !== 0;
        const canPaste = (flags & TouchSelectionMenuRequest.Paste) !== 0;
        linkUrl = "";
        entries = PageMenu.touchSelectionItems(canCut || canPaste, canCut, (flags & TouchSelectionMenuRequest.Copy) !== 0,
                                               canPaste, view.canGoBack, view.canGoForward);
        const bounds = request.selectionBounds;
        popup(view, bounds.x, bounds.y + bounds.height + AppTheme.touchHandleRoom);
    }

    function act(action) {
        switch (action) {
        case PageMenu.OpenLink: view.controller.openLink(menu.linkUrl); break;
        case PageMenu.CopyLink: view.triggerWebAction(WebEngineView.CopyLinkToClipboard); break;
        case PageMenu.SaveImage: view.triggerWebAction(WebEngineView.DownloadImageToDisk); break;
        case PageMenu.CopyImageLink: view.triggerWebAction(WebEngineView.CopyImageUrlToClipboard); break;
        case PageMenu.Copy: view.triggerWebAction(WebEngineView.Copy); break;
        case PageMenu.Cut: view.triggerWebAction(WebEngineView.Cut); break;
        case PageMenu.Paste: view.triggerWebAction(WebEngineView.Paste); break;
        case PageMenu.SelectAll: view.triggerWebAction(WebEngineView.SelectAll); break;
        case PageMenu.Back: view.goBack(); break;
        case PageMenu.Forward: view.goForward(); break;
        case PageMenu.Reload: view.reload(); break;
        case PageMenu.CopyPageAddress: PageMenu.copyText(view.url.toString()); break;
        case PageMenu.SaveAsPdf: view.printPdf(false); break;
        }
    }

    // The style's list, with its scroll indicator kept from screen readers: it is no
    // item of the menu.
    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: contentHeight + menu.topPadding + menu.bottomPadding > menu.height
        clip: true
        currentIndex: menu.currentIndex
        ScrollIndicator.vertical: ScrollIndicator { Accessible.ignored: true }
    }

    Repeater {
        model: menu.entries
        MenuItem {
            required property var modelData
            text: modelData.text
            enabled: modelData.enabled
            height: Math.max(implicitHeight, AppTheme.touchTarget)
            font.capitalization: Font.MixedCase
            Accessible.role: Accessible.MenuItem
            Accessible.name: text
            onTriggered: menu.act(modelData.action)
        }
    }
}
