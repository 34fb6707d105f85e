#!/usr/bin/python3
"""What a screen reader hears of the real app, read over AT-SPI.

Runs the app on a session bus of its own with the AT-SPI bus beside it, marks a screen
reader as running there the way a screen reader does (ScreenReaderEnabled on
org.a11y.Status, or IsEnabled where the bus launcher has no other, and a listener for
events) before the app starts, and reads the tree: the page's heading, text,
link and button, the tab list and its two tabs, the find bar and the page menu opened
from the keyboard, and the contact page's headings and links. (Qt's bridge reads that mark once, at start: a screen reader started later
reaches the app once it is started again.) Then, on a first start over each failure of a
bad network (closed without an answer, a redirect loop, a self-signed certificate, no
network), the app's own page, its title first, and no word of the engine's English page.
Last, the kept start page over a site that answers late: scrolled, and the live page
loaded under it, the alert that offers it, and its button.

    screen_reader.py APP PORT FIXTURE_DIR
"""
import http.server
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import harness  # noqa: E402

harness.on_private_bus()
Atspi = harness.atspi()
import pyatspi  # noqa: E402

app_path, port, fixtures = sys.argv[1], int(sys.argv[2]), sys.argv[3]
check = harness.Checks()


# How the site answers the start page: "pages", "closed" (no answer at all), "loop" (a
# redirect to itself), "tls" (a redirect to a server with a self-signed certificate) or
# "late" (the page after 5 s).
fault = "pages"
# The fixture page served as the start page.
start_page = "news"


class Pages(harness.QuietHandler):
    def do_GET(self):
        if fault == "closed":
            self.close_connection = True
            return
        if fault in ("loop", "tls") and self.path == "/amp":
            self.send_response(302)
            self.send_header("Location", "/amp" if fault == "loop" else f"https://127.0.0.1:{port + 1}/amp")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if fault == "late" and self.path == "/amp":
            time.sleep(5)
        self.answer_fixture(fixtures, start_page if self.path == "/amp" else self.path.strip("/"))


def set_screen_reader(on):
    check(harness.mark_screen_reader(on), "a screen reader is marked as running")
    # As a screen reader does: listen for focus changes.
    pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed:focused")


# X keycodes of Xvfb's keyboard, the same in its xfree86 and evdev keymaps (the Menu key's
# is not: Shift+F10 stands for it).
KEYCODES = {"Control_L": 37, "Shift_L": 50, "f": 41, "Escape": 9, "Tab": 23, "F10": 76}


def press(*keys):
    """Presses the keys together, as the reader's keyboard does."""
    for key in keys:
        pyatspi.Registry.generateKeyboardEvent(KEYCODES[key], None, pyatspi.KEY_PRESS)
    for key in reversed(keys):
        pyatspi.Registry.generateKeyboardEvent(KEYCODES[key], None, pyatspi.KEY_RELEASE)
    time.sleep(0.3)


def nodes(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        yield from nodes(child, depth + 1)


def app_window():
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.clear_cache()
    for app in desktop:
        if app is None:
            continue
        # Read afresh each time: no events are listened to here that would refresh a cache.
        app.set_cache_mask(Atspi.Cache.NONE)
        for window in app:
            if window is not None and window.name == "quorvel.kz" and window.getRoleName() == "frame":
                return window
    return None


def wait_for(find, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:
            found = None
        if found:
            return found
        time.sleep(0.25)
    return None


def described(window):
    window.clear_cache()
    return [(n.getRoleName(), n.name) for n in nodes(window)]


def has(window, roles, name):
    return any((role, name) in described(window) for role in roles.split("|"))


def shown(window, roles, name):
    """Whether a node of one of the roles, with that name, is on screen."""
    window.clear_cache()
    return any(n.getRoleName() in roles.split("|") and n.name == name and n.getState().contains(pyatspi.STATE_SHOWING)
               for n in nodes(window))


def start_app(home=None):
    """The app on a first start, in a home of its own, or again in the home given."""
    home = home or tempfile.mkdtemp()
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
               XDG_CONFIG_HOME=home + "/config")
    return subprocess.Popen([app_path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), home


def end_app(app, home, keep_home=False):
    harness.end(app)
    if not keep_home:
        subprocess.run(["rm", "-rf", home])


def selected_tabs(window):
    window.clear_cache()
    return [n.name for n in nodes(window) if n.getRoleName() == "page tab" and n.getState().contains(pyatspi.STATE_SELECTED)]


def everything_said(window):
    """Every name, description and text in the tree, as a screen reader can speak them."""
    window.clear_cache()
    said = []
    for node in nodes(window):
        said += [node.name or "", node.description or ""]
        try:
            said.append(node.queryText().getText(0, -1))
        except Exception:
            pass
    return [text for text in said if text]


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


# Words of the engine's own English error pages.
ENGINE_WORDS = ["This page isn't working", "This site can't be reached", "isn't working", "can't be reached",
                "ERR_", "NET::", "Reload", "Details", "Checking the proxy", "Checking the connection",
                "redirected you too many times", "Your connection is not private", "Try:", "Clear your cookies"]


def failure(kind, title):
    """A first start over a failure: the app's page, its title first, and nothing of the engine's."""
    app, home = start_app()
    try:
        window = wait_for(app_window)
        check(window is not None, f"{kind}: the window is in the tree")
        if window is None:
            return
        check(wait_for(lambda: has(window, "heading", title), 30) is not None, f"{kind}: the app's page, \"{title}\"")
        # Time for an engine page under it to be built, were there one.
        time.sleep(2)
        english = [text for text in everything_said(window) if any(word in text for word in ENGINE_WORDS)]
        check(not english, f"{kind}: no word of the engine's page: {english}")
        # What is read after the title bar: the page's title comes first.
        named = [(role, name) for role, name in described(window)
                 if name and role != "frame" and (role, name) != ("heading", "quorvel.kz")]
        check(named[:1] == [("heading", title)], f"{kind}: the page's title is read first: {named[:3]}")
        if check.failures:
            print("\n".join(f"  {role}: {name}" for role, name in described(window)))
    finally:
        end_app(app, home)


def run():
    set_screen_reader(True)
    app, home = start_app()
    try:
        window = wait_for(app_window)
        check(window is not None, "the window is in the tree, named quorvel.kz")
        if window is None:
            return
        for role, name in [("document web", "Жаңалықтар"), ("heading", "Күн жаңалықтары"),
                           ("label", "Алматыда жаңа саябақ ашылды."), ("link", "Толығырақ оқу"),
                           ("push button|button", "Жазылу"),
                           ("heading", "quorvel.kz"), ("page tab", "Басты бет"), ("page tab", "Байланыс")]:
            check(wait_for(lambda: has(window, role, name), 20) is not None, f"{role} \"{name}\"")
        if check.failures:
            print("\n".join(f"  {role}: {name}" for role, name in described(window)))
        tab_lists = [n for n in nodes(window) if n.getRoleName() == "page tab list"]
        check(len(tab_lists) == 1, "one tab list")
        if tab_lists:
            check(tab_lists[0].name == "Бөлімдер", f"the tab list is named: \"{tab_lists[0].name}\"")
            tabs = [(tab.getRoleName(), tab.name) for tab in tab_lists[0]]
            check(tabs == [("page tab", "Басты бет"), ("page tab", "Байланыс")], f"the tab list holds the two tabs: {tabs}")
            check(selected_tabs(window) == ["Басты бет"], f"the first tab alone is selected: {selected_tabs(window)}")

        # Where the engine puts the page's nodes, against where the browser is drawn (under the
        # 56 px title bar): for the record, as the engine places them itself.
        documents = [n for n in nodes(window) if n.getRoleName() == "document web"]
        if documents:
            print(f"note: the window at {extents(window)}, the page's document at {extents(documents[0])}", flush=True)

        # The reading tools, from the keyboard: the find bar, then the page menu.
        press("Control_L", "f")
        for role, name in [("tool bar", "Беттен іздеу"), ("entry|text", "Беттен іздеу"), ("push button|button", "Келесі"),
                           ("push button|button", "Жабу")]:
            check(wait_for(lambda: has(window, role, name), 10) is not None, f"find bar: {role} \"{name}\"")
        bars = [n for n in nodes(window) if n.getRoleName() == "tool bar" and n.name == "Беттен іздеу"]
        unnamed = [n.getRoleName() for n in nodes(bars[0]) if not n.name] if bars else ["no find bar"]
        check(not unnamed, f"every part of the find bar is named: {unnamed}")
        press("Escape")
        check(wait_for(lambda: not has(window, "tool bar", "Беттен іздеу"), 10) is not None, "Escape closes the find bar")
        press("Tab")  # to the page's link
        press("Shift_L", "F10")
        check(wait_for(lambda: has(window, "popup menu|menu", "Бет мәзірі"), 10) is not None, "the page menu")
        menus = [n for n in nodes(window) if n.getRoleName() in ("popup menu", "menu") and n.name == "Бет мәзірі"]
        items = [(n.getRoleName(), n.name) for n in nodes(menus[0])][1:] if menus else []
        expected = ["Сілтемені ашу", "Сілтемені көшіру", "Артқа", "Алға", "Қайта жүктеу", "Бет сілтемесін көшіру",
                    "PDF ретінде сақтау"]
        check(items == [("menu item", name) for name in expected], f"the page menu holds its items alone: {items}")
        press("Escape")
        if check.failures:
            print("\n".join(f"  {role}: {name}" for role, name in described(window)))

        # To the contact page, as a screen reader's user presses a tab.
        contact = next(n for n in nodes(window) if n.getRoleName() == "page tab" and n.name == "Байланыс")
        action = contact.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
        expected = [("heading", "Редакция мекенжайы:"), ("heading", "Байланыс телефоны:"), ("heading", "Жарнама бөлімі:"),
                    ("link", "8 (7272) 12-34-56"), ("link", "info@quorvel.kz"), ("link", "8 701 123 45 67"),
                    ("link", "ads@quorvel.kz")]
        for role, name in expected:
            check(wait_for(lambda: has(window, role, name), 10) is not None, f"contact page: {role} \"{name}\"")
        check(wait_for(lambda: selected_tabs(window) == ["Байланыс"], 10) is not None,
              f"the selection follows the tab taken: {selected_tabs(window)}")
        unknown = [(role, name) for role, name in described(window) if role == "unknown" and not name]
        check(not unknown, f"no unnamed node of unknown role: {unknown}")
        if check.failures:
            print("\n".join(f"  {role}: {name}" for role, name in described(window)))
    finally:
        end_app(app, home)


def serve_self_signed():
    """A TLS server on the next port whose certificate no one vouches for."""
    folder = tempfile.mkdtemp()
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                    "-keyout", folder + "/key.pem", "-out", folder + "/cert.pem"], check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(folder + "/cert.pem", folder + "/key.pem")
    subprocess.run(["rm", "-rf", folder])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port + 1), Pages)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def failures_of_a_bad_network(server):
    global fault
    for fault, kind, title in [("closed", "closed without an answer", "Интернет байланысы жоқ"),
                               ("loop", "redirect loop", "Бет ашылмады"),
                               ("tls", "self-signed certificate", "Қауіпсіз байланыс орнамады")]:
        failure(kind, title)
    # No network: nothing answers at all.
    server.shutdown()
    server.server_close()
    failure("no network", "Интернет байланысы жоқ")


def newer_version():
    """A late site under the kept start page: once the reader has scrolled the copy and the
    live page has loaded, an alert says so, with its button."""
    global fault, start_page
    fault, start_page = "pages", "slowhead"  # long enough to scroll
    app, home = start_app()
    window = wait_for(app_window)
    check(window is not None and wait_for(lambda: has(window, "heading", "Баяу сайттың жаңалықтары"), 20) is not None,
          "newer version: the start page read once")
    # Its copy is kept once it has loaded.
    time.sleep(1)
    end_app(app, home, keep_home=True)
    fault = "late"
    app, home = start_app(home)
    try:
        window = wait_for(app_window)
        banner = wait_for(lambda: [name for role, name in described(window) if name.startswith("Байланыс баяу")], 10)
        check(bool(banner), f"newer version: the kept copy under its banner: {banner}")
        # As a reader does: the copy's text seen, then the wheel.
        check(wait_for(lambda: shown(window, "heading", "Баяу сайттың жаңалықтары"), 10),
              "newer version: the copy's text on screen")
        x, y, width, height = extents(window)
        for _ in range(3):  # the wheel, down, over the copy
            pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, "b5c")
            time.sleep(0.1)
        check(not shown(window, "alert|notification", "Жаңа нұсқасы дайын"), "newer version: no alert before the page has loaded")
        check(wait_for(lambda: shown(window, "alert|notification", "Жаңа нұсқасы дайын"), 20),
              "newer version: the alert \"Жаңа нұсқасы дайын\"")
        check(shown(window, "push button|button", "Көрсету"), "newer version: its button \"Көрсету\"")
        if check.failures:
            print("\n".join(f"  {role}: {name}" for role, name in described(window)))
    finally:
        fault, start_page = "pages", "news"
        end_app(app, home)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Pages)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    tls = serve_self_signed()
    launcher, ready = harness.start_atspi_bus()
    try:
        check(ready, "the AT-SPI bus runs")
        if ready:
            run()
            newer_version()
            failures_of_a_bad_network(server)
    finally:
        launcher.terminate()
        server.shutdown()
        tls.shutdown()
    check.finish()


main()
