#!/usr/bin/python3
"""What Orca, the desktop's screen reader, says of the real app, driven by real keys.

Starts, on a session bus of its own with the AT-SPI bus beside it: speech-dispatcher with
espeak-ng speaking into libao's null output, Orca with its debug log on a terminal (a
file opened on a terminal is line-buffered, so no line is lost when Orca is ended), then
the app against pages served here. Keys go to the app's window through the X server
(XTest, by xdotool), as a reader's keyboard sends them; what Orca speaks is read from its
log's "SPEECH OUTPUT:" lines.

    orca_reads.py APP PORT FIXTURE_DIR
"""
import ctypes
import http.server
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import harness  # noqa: E402

harness.on_private_bus()
Atspi = harness.atspi()
from gi.repository import GLib  # noqa: E402

app_path, port, fixtures = sys.argv[1], int(sys.argv[2]), sys.argv[3]
check = harness.Checks()
# Everything lives here, the reader's and the app's homes too.
scratch = tempfile.mkdtemp(prefix="orca-reads-")


# What the site answers: the start page, the others by name, or nothing at all while
# "closed"; what pages report (/report?...) is kept.
closed = False
start_page = "story"
reports = []


class Pages(harness.QuietHandler):
    def do_GET(self):
        if closed:
            self.close_connection = True
            return
        path = urllib.parse.urlsplit(self.path)
        if path.path == "/report":
            reports.append(path.query)
            self.answer(b"")
            return
        self.answer_fixture(fixtures, start_page if path.path == "/amp" else path.path.strip("/"))


class Speech:
    """Orca's debug log, read as it is written, and what it spoke."""

    def __init__(self, master):
        self.lines = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, args=(master,), daemon=True).start()

    def _read(self, master):
        pending = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *whole, pending = pending.split(b"\n")
            with self.lock:
                self.lines += [line.decode("utf-8", "replace").rstrip("\r") for line in whole]

    def mark(self):
        with self.lock:
            return len(self.lines)

    def log(self, since=0):
        with self.lock:
            return self.lines[since:]

    def spoken(self, since=0):
        """What Orca spoke: its speech, and the lines it handed to speech in say-all."""
        said = []
        for line in self.log(since):
            # A text ending in a new line goes on in the log's next line: its first line is kept.
            # What follows the text (its voice's settings) may go on in the next lines.
            found = (re.search(r"SPEECH OUTPUT: '(.*?)'?(?: ?\{.*)?$", line)
                     or re.search(r"SAY ALL: (?:\[.*?\]|<.*?>) '(.*?)'?( \(.*\))?$", line))
            if found:
                said.append(found.group(1))
        return said

    def voices(self, since=0):
        """The languages Orca asked its voices for since the mark (its speech generator's log)."""
        found = []
        for line in self.log(since):
            asked = re.search(r"voice requested .*?language='\s*([^' ]*)", line)
            if asked:
                found.append(asked.group(1))
        return found

    def voice_language(self, since, language):
        return language in self.voices(since)

    def wait_for(self, test, since, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if test(self.spoken(since)):
                return True
            time.sleep(0.2)
        return False


# The speech server's socket, which Orca is pointed at: not the desktop's own.
SPEECH_SOCKET = os.path.join(scratch, "speechd.sock")


def start_speech():
    folder = os.path.join(scratch, "speechd")
    os.makedirs(folder)
    with open(os.path.join(folder, "speechd.conf"), "w") as conf:
        conf.write('AudioOutputMethod "libao"\nDefaultModule espeak-ng\nAddModule "espeak-ng" "sd_espeak-ng" ""\n')
    # libao's null driver, from the home the speech server is given.
    with open(os.path.join(scratch, ".libao"), "w") as conf:
        conf.write("default_driver=null\n")
    env = dict(os.environ, HOME=scratch)
    return subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-C", folder, "-c", "unix_socket", "-S", SPEECH_SOCKET,
                             "-L", folder], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# Debian's Orca as its launcher starts it, less two things that reach outside this test: the
# launcher names its process "orca" and refuses to start beside another user's "orca".
ORCA = """
import builtins, runpy, sys
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")["main"].__globals__
launcher["setProcessName"] = lambda name: None
launcher["otherOrcas"] = lambda: []
sys.argv = ["orca"] + sys.argv[1:]
sys.exit(launcher["main"]())
"""


def start_orca():
    master, slave = pty.openpty()
    home = os.path.join(scratch, "orca-home")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config",
               XDG_CACHE_HOME=home + "/cache", XDG_RUNTIME_DIR=scratch, LANG="C.UTF-8",
               SPEECHD_ADDRESS="unix_socket:" + SPEECH_SOCKET)
    orca = subprocess.Popen(["/usr/bin/python3", "-c", ORCA, "--debug", "--debug-file", os.ttyname(slave)], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Held open here too: a terminal with no one at its other end reads as ended.
    return orca, Speech(master), slave


def start_app(kept_home=False):
    home = os.path.join(scratch, "app-home")
    if not kept_home:
        subprocess.run(["rm", "-rf", home])
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CACHE_HOME=home + "/cache",
               XDG_CONFIG_HOME=home + "/config")
    return subprocess.Popen([app_path], env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(scratch, "app.log"), "w"))


def app_window(app):
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(app.pid)],
                               capture_output=True, text=True, timeout=30)
    except subprocess.TimeoutExpired:
        return None
    windows = found.stdout.split()
    return windows[-1] if windows else None


X11 = ctypes.CDLL("libX11.so.6")
XTEST = ctypes.CDLL("libXtst.so.6")
X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XStringToKeysym.restype = ctypes.c_ulong
X11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X11.XFlush.argtypes = X11.XCloseDisplay.argtypes = [ctypes.c_void_p]
XTEST.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


def press_keypad(name):
    """A keypad key alone, by its key, as the keyboard sends it: xdotool may reach its keysym
    on another level of the key, with that level's modifiers (Debian testing's xdotool
    sends the keypad's plus with Alt, which Orca 51 hears as "left alt")."""
    display = X11.XOpenDisplay(None)
    code = X11.XKeysymToKeycode(display, X11.XStringToKeysym(name.encode()))
    # Held down a moment, as a finger holds a key.
    for down in (1, 0):
        XTEST.XTestFakeKeyEvent(display, code, down, 0)
        X11.XFlush(display)
        time.sleep(0.05)
    X11.XCloseDisplay(display)


def press(*keys):
    """Each key through the X server (XTest), as from the keyboard; "a+b" presses them together."""
    for key in keys:
        if key.startswith("KP_"):
            press_keypad(key)
        else:
            subprocess.run(["xdotool", "key", key], check=True)
        time.sleep(0.4)


def wait_until(test, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if test():
            return True
        time.sleep(0.2)
    return False


def reading_view(name):
    """The app's reading view of the page of that title, over AT-SPI; None if none."""
    def find(node, depth=0):
        if node is None or depth > 40:
            return None
        if node.get_role() == Atspi.Role.TEXT and node.get_name() == name:
            return node
        for i in range(node.get_child_count()):
            found = find(node.get_child_at_index(i), depth + 1)
            if found:
                return found
        return None
    try:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None:
                app.set_cache_mask(Atspi.Cache.NONE)
                view = find(app)
                if view:
                    return view
    except GLib.Error:
        pass
    return None


def reading_caret(name):
    """Where the caret is in the reading view of the page of that title; -1 if none."""
    view = reading_view(name)
    try:
        return Atspi.Text.get_caret_offset(view) if view else -1
    except GLib.Error:
        return -1


def say_all_ended(name, line):
    """Orca puts the caret where say-all ended, in the last line, once its speech is done: the
    reader takes it on from there. Whether it settled there."""
    def settled():
        before = reading_caret(name)
        time.sleep(1)
        return before >= reading_text(name).find(line) >= 0 and reading_caret(name) == before
    return wait_until(settled, seconds=120)


def reading_text(name):
    view = reading_view(name)
    try:
        # Called through the interface: newer bindings give the object's own get_text another form.
        return Atspi.Text.get_text(view, 0, Atspi.Text.get_character_count(view)) if view else ""
    except GLib.Error:
        return ""


def last_report(key):
    """What the pages last reported of a key; None if nothing."""
    values = [urllib.parse.parse_qs(report).get(key) for report in reports]
    return next((value[0] for value in reversed(values) if value), None)


def line_where_shown(name, text, box):
    """Whether the reading view tells a reader that its line starting with the text lies where
    the page shows the block: at the block's place in the page (x, y, width, height, in CSS
    pixels from the page's top left, the zoom at 1), less the page's scroll."""
    view = reading_view(name)
    start = reading_text(name).find(text)
    if view is None or start < 0:
        return False
    try:
        place = Atspi.Text.get_range_extents(view, start, start + len(text), Atspi.CoordType.SCREEN)
        origin = Atspi.Component.get_extents(view, Atspi.CoordType.SCREEN)
    except GLib.Error:
        return False
    x, y, width, height = box
    shown = (origin.x + x, origin.y + y - int(last_report("scrolled") or 0), width, height)
    return all(abs(a - b) <= 2 for a, b in zip((place.x, place.y, place.width, place.height), shown))


def heard(speech, since, *texts, seconds=20):
    """Whether each text was spoken since the mark, in this order."""
    def in_order(said):
        at = 0
        for text in texts:
            at = next((i + 1 for i in range(at, len(said)) if text in said[i]), -1)
            if at < 0:
                return False
        return True
    return speech.wait_for(in_order, since, seconds)


def started_app(speech, started, kept_home=False):
    """The app on a first start (or again, with its home kept), with its window focused as a
    window manager would."""
    app = start_app(kept_home)
    started.append(app)
    window = app_window(app)
    check(window is not None, "the app's window is shown")
    if window is not None:
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    return app


# The story page's heading, its paragraph and its last line.
HEADING = "Алматыда жаңа саябақ ашылды"
PARAGRAPH = "Саябақта үш мың ағаш отырғызылды."
LAST_LINE = "Суретті түсірген Айгүл Серікова."
CONTACT_LINKS = ["8 (7272) 12-34-56", "info@quorvel.kz", "8 701 123 45 67", "ads@quorvel.kz"]
# What only the engine's own page would bring: its document and its address.
ENGINE_PAGE = ["document web", "127.0.0.1"]


def read_the_story(speech, started):
    mark = speech.mark()
    app = started_app(speech, started)
    check(heard(speech, mark, "Саябақ read only text", seconds=60),
          f"the page's text has the keyboard once the page has loaded: {speech.spoken(mark)}")

    mark = speech.mark()
    press("KP_Add")
    check(heard(speech, mark, HEADING, PARAGRAPH, LAST_LINE),
          f"say-all speaks the heading, the paragraph and the last line, in order: {speech.spoken(mark)}")

    check(say_all_ended("Саябақ", LAST_LINE), "say-all leaves the caret in the last line")
    press("ctrl+Home")
    mark = speech.mark()
    press("h")
    check(heard(speech, mark, HEADING), f"H moves to the heading and speaks it: {speech.spoken(mark)}")
    mark = speech.mark()
    press("Down")
    check(heard(speech, mark, PARAGRAPH), f"Down speaks the line after the heading: {speech.spoken(mark)}")
    mark = speech.mark()
    press("shift+h")
    check(heard(speech, mark, HEADING), f"Shift+H moves back to the heading: {speech.spoken(mark)}")

    # Into the bottom bar, to the second tab, and Space takes it.
    mark = speech.mark()
    for _ in range(4):
        press("Tab")
        if heard(speech, mark, "Байланыс page tab", seconds=3):
            break
    check(heard(speech, mark, "Байланыс page tab", seconds=3), f"Tab reaches the second tab: {speech.spoken(mark)}")
    mark = speech.mark()
    press("space")
    check(heard(speech, mark, "Байланыс, таңдалған, 2 ішінен 2", seconds=5),
          f"the tab taken is heard as selected, with its place: {speech.spoken(mark)}")

    # The contact page's four addresses, by Tab: each heard once, as a link.
    for address in CONTACT_LINKS:
        mark = speech.mark()
        press("Tab")
        heard(speech, mark, address, seconds=5)
        time.sleep(1)  # what else Orca says of the line comes at once, or not at all
        said = [text for text in speech.spoken(mark) if text.strip() != "tab"]
        check(len(said) == 1 and said[0].startswith(address) and "link" in said[0],
              f"{address} is heard once, as a link: {said}")
    # Back by heading from the last address, and on by heading.
    for key, heading in [("shift+h", "Жарнама бөлімі:"), ("shift+h", "Байланыс телефоны:"), ("h", "Жарнама бөлімі:")]:
        mark = speech.mark()
        press(key)
        check(heard(speech, mark, heading + " heading", seconds=5), f"{key} reaches the heading {heading}: {speech.spoken(mark)}")
    harness.end(app)
    started.remove(app)


# The article (tests/fixtures/longread.html): its title, its h1, the lead with its first
# link, and the paragraph it adds 3 s after its load.
ARTICLE = "Жаңа кітапхана"
ARTICLE_HEADING = "Таразда жаңа кітапхана ашылды"
LEAD = "Қаланың орталығында"
LATER = "Кейін қосылған жаңалық"
# Its paragraph in Russian, and the line after it.
RUSSIAN = "Библиотека открыта"
CLOSING = "Кітапхана жұмыс күндері"


def read_the_article(speech, started):
    global start_page
    start_page = "longread"
    mark = speech.mark()
    app = started_app(speech, started)
    check(heard(speech, mark, ARTICLE + " read only text", seconds=60),
          f"the article's text has the keyboard once it has loaded: {speech.spoken(mark)}")
    check(wait_until(lambda: LATER in reading_text(ARTICLE)), "the paragraph the page adds after its load comes into the text")

    mark = speech.mark()
    scrolled = len(reports)
    press("KP_Add")
    check(heard(speech, mark, ARTICLE_HEADING + ", 1-деңгейлі тақырып", "оқырмандарға сілтеме", "Тізім, 3 элемент",
                "Сурет: Кітапхананың оқу залы", "Кесте, 3 жол, 2 баған", "Дәйексөз", LATER, seconds=120),
          f"say-all speaks the heading's level, a link, the list, the picture's alt text, the table, the quote, "
          f"and the paragraph added later, in order: {speech.spoken(mark)}")
    check(any(int(urllib.parse.parse_qs(report).get("scrolled", ["0"])[0]) > 0 for report in reports[scrolled:]),
          f"the page scrolls along with say-all: {reports[scrolled:]}")
    check(say_all_ended(ARTICLE, LATER), "say-all ends in the article's last line")

    # Each line lies where the page shows its block, as the page scrolls: the heading's line
    # above the view now, in its place once the page is back at its top.
    heading_box = [int(n) for n in (last_report("heading") or "0,0,0,0").split(",")]
    check(heading_box[3] > 0 and wait_until(lambda: line_where_shown(ARTICLE, ARTICLE_HEADING, heading_box), seconds=5),
          f"the heading's line is told where the scrolled page shows it: {heading_box}, scrolled {last_report('scrolled')}")

    # Each line in its language: the article's Kazakh, and a paragraph's own Russian.
    mark = speech.mark()
    press("ctrl+End", "Up", "Up")
    check(heard(speech, mark, RUSSIAN, seconds=5) and speech.voice_language(mark, "ru"),
          f"a paragraph of lang=\"ru\" is spoken in Russian: {speech.voices(mark)}")
    mark = speech.mark()
    press("Down")
    check(heard(speech, mark, CLOSING, seconds=5) and speech.voice_language(mark, "kk") and not speech.voice_language(mark, "ru"),
          f"the article's next line in its own Kazakh: {speech.voices(mark)}")

    press("ctrl+Home")
    mark = speech.mark()
    press("Down", "Down")
    check(heard(speech, mark, LEAD, seconds=5), f"Down reaches the lead: {speech.spoken(mark)}")
    check(wait_until(lambda: line_where_shown(ARTICLE, ARTICLE_HEADING, heading_box), seconds=5),
          f"the heading's line is told where the page shows it: {heading_box}, scrolled {last_report('scrolled')}")

    # Flat review, line by line: the lead alone, then, a line up, the heading alone. Orca 48
    # and later also review the engine's own nodes of the page, which the engine reports
    # higher than the page shows them (docs/screen-readers.md): one may come between.
    def alone(text, others):
        return lambda said: any(text in line and not any(other in line for other in others) for line in said)
    mark = speech.mark()
    press("KP_Up")
    check(speech.wait_for(alone(LEAD, [ARTICLE_HEADING, "1-жазба"]), mark, 5),
          f"flat review's current line is the lead's line alone: {speech.spoken(mark)}")
    mark = speech.mark()
    for _ in range(3):
        press("KP_Home")
        if speech.wait_for(lambda said: any(ARTICLE_HEADING in line for line in said), mark, 2):
            break
    check(speech.wait_for(alone(ARTICLE_HEADING, [LEAD]), mark, 1),
          f"flat review's lines before it reach the heading's line alone: {speech.spoken(mark)}")
    press("KP_Subtract")

    # Return on the lead's line follows its link; Alt+Left comes back, each heard by title.
    press("ctrl+Home")
    mark = speech.mark()
    press("Down", "Down")
    check(heard(speech, mark, LEAD, seconds=5), f"Down reaches the lead again: {speech.spoken(mark)}")
    mark = speech.mark()
    press("Return")
    check(heard(speech, mark, "second", seconds=20), f"Return follows the line's link, heard by the page's title: {speech.spoken(mark)}")
    mark = speech.mark()
    press("alt+Left")
    check(heard(speech, mark, ARTICLE, seconds=20), f"Alt+Left speaks the earlier page's title: {speech.spoken(mark)}")
    mark = speech.mark()
    press("Down")
    check(heard(speech, mark, ARTICLE_HEADING, seconds=5), f"then Down speaks a line of that page: {speech.spoken(mark)}")

    # To the contact tab and back, by Tab past the page's links: the keyboard comes back to
    # the page's text.
    for tab in ["Байланыс page tab", "Басты бет page tab"]:
        mark = speech.mark()
        for _ in range(20):
            press("Tab")
            if heard(speech, mark, tab, seconds=2):
                break
        check(heard(speech, mark, tab, seconds=1), f"Tab reaches {tab}: {speech.spoken(mark)}")
        if tab.startswith("Байланыс"):
            check(heard(speech, mark, "Басты мақалаға", seconds=1), f"the first link is heard by its name: {speech.spoken(mark)}")
        mark = speech.mark()
        press("space")
    check(heard(speech, mark, ARTICLE + " read only text", seconds=20),
          f"back on the first tab, the page's text has the keyboard: {speech.spoken(mark)}")
    mark = speech.mark()
    press("Down")
    check(speech.wait_for(lambda said: any(ARTICLE_HEADING in text or LEAD in text for text in said), mark, 5),
          f"after the contact tab and back, Down speaks a line of the page: {speech.spoken(mark)}")
    harness.end(app)
    started.remove(app)
    start_page = "story"


def kept_copy(speech, started):
    """The story kept on a first start, then read from its copy while the site answers nothing."""
    global closed
    mark = speech.mark()
    app = started_app(speech, started)
    heard(speech, mark, "Саябақ read only text", seconds=60)
    kept = os.path.join(scratch, "app-home", "cache", "quorvel", "offline")
    check(wait_until(lambda: os.path.isdir(kept) and len(os.listdir(kept)) > 0), "the story is kept")
    harness.end(app)
    started.remove(app)
    # The engine's own cache emptied: the page can come only from the app's kept copy.
    shutil.rmtree(os.path.join(scratch, "app-home", "cache", "quorvel", "QtWebEngine"), ignore_errors=True)
    closed = True
    mark = speech.mark()
    app = started_app(speech, started, kept_home=True)
    check(heard(speech, mark, "сақталған нұсқа", seconds=60), f"the kept copy's banner is heard: {speech.spoken(mark)}")
    # Say-all reads what Orca has as its focus: the copy's text, once Orca's log says so
    # (Orca 43 names its new focus; 48 and later name the focus event it takes up, 51 with
    # the object's address).
    focus = re.compile(r"locusOfFocus: \[text \| Саябақ\]|Dequeueing object:state-changed:focused for \[text: 'Саябақ'( \(0x[0-9a-f]+\))?\]")
    check(wait_until(lambda: any(focus.search(line) for line in speech.log(mark)), seconds=20),
          "Orca's focus is on the copy's text")
    # The copy's text may take the focus twice as the copy comes (Orca 48): a say-all begun in
    # between ends with the first, and the reader asks again.
    for _ in range(3):
        mark = speech.mark()
        press("KP_Add")
        if heard(speech, mark, HEADING, seconds=10):
            break
    check(heard(speech, mark, HEADING, LAST_LINE), f"say-all reads the kept copy: {speech.spoken(mark)}")
    harness.end(app)
    started.remove(app)
    closed = False


def offline_page(speech, started):
    global closed
    closed = True
    mark = speech.mark()
    app = started_app(speech, started)
    check(heard(speech, mark, "Интернет байланысы жоқ", seconds=60),
          f"the offline page's heading is heard when it appears: {speech.spoken(mark)}")
    check(heard(speech, mark, "Қайталау", seconds=10) and "button" in " ".join(speech.spoken(mark)),
          f"the keyboard is on the offline page's button: {speech.spoken(mark)}")
    mark = speech.mark()
    for _ in range(4):
        press("Tab")
    heard(speech, mark, "Қайталау", seconds=3)
    engine = [said for said in speech.spoken(mark) if any(word in said for word in ENGINE_PAGE)]
    check(not engine and heard(speech, mark, "page tab", "Қайталау", seconds=1),
          f"Tab goes round the offline page and the tabs, never into the engine's page: {speech.spoken(mark)}")
    closed = False
    mark = speech.mark()
    press("Return")
    check(heard(speech, mark, "Саябақ", seconds=30), f"the page's title is heard when it comes back: {speech.spoken(mark)}")
    time.sleep(1)
    mark = speech.mark()
    press("Down")
    check(heard(speech, mark, HEADING, seconds=5), f"after the retry, Down speaks a line of the page: {speech.spoken(mark)}")
    harness.end(app)
    started.remove(app)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Pages)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    launcher, ready = harness.start_atspi_bus()
    started = [launcher]
    speech = None
    try:
        check(ready, "the AT-SPI bus runs")
        started.append(start_speech())
        orca, speech, _ = start_orca()
        started.append(orca)
        # Orca's start: its modules and the speech server, slow on a loaded machine.
        check(speech.wait_for(lambda said: any("Screen reader on" in s for s in said), 0, 90), "Orca runs and speaks")
        if not check.failures:
            read_the_story(speech, started)
            read_the_article(speech, started)
            kept_copy(speech, started)
            offline_page(speech, started)
    finally:
        for process in reversed(started):
            harness.end(process)
        server.shutdown()
        if check.failures and speech:
            print("Orca's script, speech and say-all:\n  " + "\n  ".join(
                line for line in speech.log(0) if re.search(r"SCRIPT MANAGER: (Found|Setting active)|SPEECH OUTPUT|SAY ALL|Changing locusOfFocus|state-changed:focused for|caret-moved for|event_string=|FLAT REVIEW|visible line|Range [0-9]+-[0-9]+ in", line)))
        subprocess.run(["rm", "-rf", scratch])
    check.finish()


main()
