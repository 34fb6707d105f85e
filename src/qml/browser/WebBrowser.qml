import QtQuick
import QtWebEngine
import Quorvel

// The Qt WebEngine browser behind WebEngineController. It answers every page event
// itself with a fixed answer, so the app never shows a dialog or picker of its own.
WebEngineView {
    id: view

    required property WebEngineController controller
    // Room at the top for a bar of the app's over the page.
    property real topInset: 0
    // Where the link under the pointer or the keyboard's focus leads; empty when none.
    property url hoveredLink
    // Where that link is drawn, in the view's pixels: under the pointer, or else with the
    // keyboard's focus; read in the app's own world.
    property rect hoveredLinkArea
    // A dead renderer comes back the next time the page is shown again, never by itself:
    // a page that kills its renderer every time must not loop.
    property bool rendererLost: false

    anchors.fill: parent
    anchors.topMargin: topInset

    profile: controller.profile
    settings.javascriptEnabled: controller.javaScriptEnabled
    settings.localStorageEnabled: true
    settings.javascriptCanOpenWindows: true
    settings.fullScreenSupportEnabled: true
    // Out of screen readers' reach while a page of the app's covers it: under that page
    // lies the engine's English error page. (Kept, not switched off: without it a failed
    // load leaves no entry in history, and back would skip a step.)
    Accessible.ignored: controller.offline.mode !== OfflineReading.Online
    // Nor in Tab's reach.
    enabled: controller.offline.mode === OfflineReading.Online

    // Set, not bound: the engine may forget it on another site, and it is given back.
    function applyZoom() {
        if (Math.abs(zoomFactor - controller.zoomFactor) > 0.001)
            zoomFactor = controller.zoomFactor;
    }
    Component.onCompleted: applyZoom()

    onCanGoBackChanged: controller.reportCanGoBack(canGoBack)

    PermissionAnswers { target: view }
    FocusedFieldInView { view: view }

    // Asks the reader before a link leaves for another program; loaded with the first question.
    Loader {
        active: view.controller.externalLinks.asked.toString() !== ""
        onActiveChanged: if (active) setSource("links/ExternalLinkQuestion.qml", {links: view.controller.externalLinks})
    }

    Connections {
        target: view.profile
        function onDownloadRequested(download) { view.controller.takeDownload(download); }
    }

    Connections {
        target: view.controller.offline
        // The document as the reader sees it, read in a world of the app's own; a page
        // that has moved on by then is not kept under the address it left.
        function onSaveRequested(script) {
            const address = view.url;
            view.runJavaScript(script, WebEngineScript.ApplicationWorld, document => {
                if (typeof document === "string" && view.url === address)
                    view.controller.offline.keep(address, document);
            });
        }
        // The failed entry is the current one: loading its address again replaces it.
        function onRetryRequested(address) { view.url = address; }
        function onStopRequested() { view.stop(); }
        // For a second the engine's own putting back of the entry's place is undone, until
        // the reader scrolls: it may come before the load has ended or after (Qt 6.8).
        function onPlaceRequested(at) {
            view.runJavaScript(`(() => {
                const place = () => scrollTo(${at.x}, ${at.y});
                let holding = true;
                const release = () => { holding = false; };
                for (const type of ['wheel', 'touchstart', 'keydown', 'mousedown'])
                    addEventListener(type, release, {once: true, capture: true, passive: true});
                addEventListener('scroll', () => { if (holding) place(); });
                setTimeout(release, 1000);
                place();
            })()`, WebEngineScript.ApplicationWorld);
        }
        // Asked in the app's own world, whose objects the page's scripts cannot reach.
        function onPaintCheckRequested(script) {
            view.runJavaScript(script, WebEngineScript.ApplicationWorld,
                               painted => view.controller.offline.reportPainted(painted === true));
        }
    }

    // The app's own menu, in Kazakh, in place of the engine's (and of its strip for text
    // selected by touch); loaded with its first use.
    function pageMenuPopup() {
        if (pageMenu.item === null)
            pageMenu.setSource("reading/PageMenuPopup.qml", {view: view});
        return pageMenu.item;
    }
    onContextMenuRequested: request => {
        request.accepted = true;
        pageMenuPopup().openFor(request);
    }
    onTouchSelectionMenuRequested: request => {
        request.accepted = true;
        pageMenuPopup().openForTouchSelection(request);
    }
    Loader { id: pageMenu }

    // The page shown as a PDF among the downloads: at the reader's request, or the page's
    // own print, which needs a reader's tap.
    function printPdf(askedByPage) {
        const path = controller.downloads.stagePdf(title, url, askedByPage);
        if (path !== "")
            printToPdf(path, controller.pdfPageSize, WebEngineView.Portrait);
    }
    onPrintRequested: printPdf(true)
    onPdfPrintingFinished: (filePath, success) => controller.downloads.pdfFinished(filePath, success)

    Connections {
        target: view.controller.finder
        function onFindRequested(text, backward) {
            view.findText(text, backward ? WebEngineView.FindBackward : 0);
        }
    }
    onFindTextFinished: result => controller.finder.report(result.activeMatch, result.numberOfMatches)

    onLinkHovered: hoveredUrl => {
        hoveredLink = hoveredUrl;
        // Until the page says where this one lies (a frame's link: never), no place.
        hoveredLinkArea = Qt.rect(0, 0, 0, 0);
        if (hoveredUrl.toString() === "")
            return;
        runJavaScript(`(() => {
            const links = [...document.querySelectorAll('a:hover, area:hover'), document.activeElement];
            const link = links.find(e => e && e.href === ${JSON.stringify(hoveredUrl.toString())});
            const area = link ? link.getBoundingClientRect() : null;
            return area ? [area.left, area.top, area.width, area.height] : null;
        })()`, WebEngineScript.ApplicationWorld, area => {
            // A list, not always an Array: Qt 6.8 hands a script's array over as a sequence.
            if (area && area.length === 4 && hoveredLink.toString() === hoveredUrl.toString())
                hoveredLinkArea = Qt.rect(area[0] * zoomFactor, area[1] * zoomFactor, area[2] * zoomFactor, area[3] * zoomFactor);
        });
    }

    // A page's console is the page's business; without a handler it would fill the app's log.
    onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => {}

    onJavaScriptDialogRequested: request => {
        request.accepted = true;
        switch (request.type) {
        case JavaScriptDialogRequest.DialogTypeConfirm:
            request.dialogReject();
            break;
        case JavaScriptDialogRequest.DialogTypePrompt:
            request.dialogAccept("");
            break;
        default: // alert acknowledged; leaving a page (beforeunload) always allowed
            request.dialogAccept();
        }
    }

    onFileDialogRequested: request => {
        request.accepted = true;
        request.dialogAccept([]);
    }

    onFullScreenRequested: request => {
        request.accept();
        controller.reportFullScreen(request.toggleOn);
    }

    // One browser only: a new window of the site that the user asked for loads here, so
    // back returns to its opener; the controller decides the rest by the view's own rule.
    onNewWindowRequested: request => {
        if (controller.admitsNewWindow(request.requestedUrl, request.userInitiated))
            url = request.requestedUrl;
    }

    onRenderProcessTerminated: (terminationStatus, exitCode) => {
        rendererLost = terminationStatus !== WebEngineView.NormalTerminationStatus;
    }
    // A page and its frames reach the web only; another program's address is the reader's
    // to decide (ExternalLinks), and never the engine's to open.
    onNavigationRequested: request => {
        if (!controller.admitsNavigation(request.url, request.isMainFrame,
                                         request.navigationType === WebEngineNavigationRequest.RedirectNavigation))
            request.reject();
    }
    onLoadingChanged: loadingInfo => {
        applyZoom();
        if (loadingInfo.status === WebEngineView.LoadStartedStatus) {
            rendererLost = false;
            controller.reportLoadStarted(loadingInfo.url);
        } else if (loadingInfo.status === WebEngineView.LoadSucceededStatus) {
            controller.reportLoadSucceeded(loadingInfo.url);
        } else if (loadingInfo.status === WebEngineView.LoadFailedStatus) {
            // Decided by the code, not the domain: the engine reports some net errors (an
            // empty response) in the HTTP domain too.
            controller.reportLoadFailed(loadingInfo.url, loadingInfo.errorCode);
        }
    }
    // The engine reports a tenth at once; more comes with the site's answer.
    onLoadProgressChanged: if (loadProgress > 10) controller.reportAnswerArrived()
    onParentChanged: {
        if (parent && rendererLost)
            reload();
    }

    Connections {
        target: view.controller
        function onLoadRequested(url) { view.url = url; }
        function onGoBackRequested() { view.goBack(); }
        function onGoForwardRequested() { view.goForward(); }
        function onReloadRequested() { view.reload(); }
        function onZoomFactorChanged() { view.applyZoom(); }
        function onFullScreenExitRequested() { view.fullScreenCancelled(); }
        function onPdfRequested() { view.printPdf(false); }
    }
}
