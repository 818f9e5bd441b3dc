#!/usr/bin/python3
"""make web-test: the browser build, played by touch in Debian's Chromium.

Serves the web build on a local port, starts Chromium headless as a phone
(390x844 CSS pixels at 2x, touch) and drives it over the DevTools protocol:
the menu shows, Play opens Level1, taps drop crates until coins are counted,
the balance survives a reload, the game starts with the network off, and the
bot plays Endless with the CPU slowed down 4x. Prints the download sizes, the
start-up times and that frame rate beside their targets, and ends with
"web-test: N checks passed" or the name of the check that failed.

usage: web_test.py BUILD_WEB_DIR [NATIVE_BUILD_DIR]
(with the desktop build's folder it also rebuilds the site and checks that
nothing changed)
"""
import base64
import hashlib
import functools
import gzip
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import DevTools  # noqa: E402
import png  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import serve  # noqa: E402

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}
CANVAS = (540, 960)  # the game's canvas, in its own pixels
SIZE_TARGET_MB, SIZE_STRETCH_MB = 2.0, 1.5
FIRST_FRAME_TARGET_MS = 1000
FPS_NEEDED = 55  # "60 fps", less the odd late frame of a shared machine
SITE_FILES = ["index.html", "cratestack.js", "cratestack.wasm", "cratestack.data", "cratestack-late.js",
              "cratestack-late.data", "cratestack-music.js", "cratestack-music.data", "sw.js",
              "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png", "icon-maskable-512.png",
              "apple-touch-icon.png"]
# A phone on slow 4G: one shared 1.6 Mbit/s line, 150 ms before every response.
SLOW_4G = {"bits_per_second": 1.6e6, "wait_seconds": 0.15}
SLOW_MENU_TARGET_S, SLOW_PLAY_TARGET_S = 5.0, 6.0
FIRST_VISIT_BYTES_TARGET = 1.1  # times the site's compressed size


# A standard-layout pad for the Gamepad API: plugged in as the browser would
# (navigator.getGamepads and a gamepadconnected event); press(button, down)
# changes a button and its timestamp, unplug() takes it away.
PLUG_A_PAD = """(() => {
    const pad = { id: 'Test pad', index: 0, connected: true, timestamp: 1, mapping: 'standard',
                  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    let pads = [pad];
    Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => pads });
    const say = (type) => { const e = new Event(type); e.gamepad = pad; window.dispatchEvent(e); };
    window.testPad = {
        press(button, down) { pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 }; pad.timestamp += 1; },
        unplug() { pad.connected = false; pads = []; say('gamepaddisconnected'); },
    };
    say('gamepadconnected');
})()"""


# The page's IndexedDB copy of its save folder, as emscripten's IDBFS keeps
# it: one database named after the folder, one record per file.
SAVES_DB = """new Promise((ok, fail) => { const r = indexedDB.open('/libsdl/cratestack');
                r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); })"""
BREAK_THE_SAVE = f"""(async () => {{
    const db = await {SAVES_DB};
    const tx = db.transaction(['FILE_DATA'], 'readwrite');
    tx.objectStore('FILE_DATA').put({{ timestamp: new Date(), mode: 0o100666,
        contents: new TextEncoder().encode('these are not the saved coins you are looking for') }},
        '/libsdl/cratestack/settings.db');
    await new Promise((ok, fail) => {{ tx.oncomplete = ok; tx.onerror = () => fail(tx.error); }});
    db.close();
    return true; }})()"""
LIST_SAVES = f"""(async () => {{
    const db = await {SAVES_DB};
    const keys = await new Promise((ok, fail) => {{
        const r = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
        r.onsuccess = () => ok(r.result); r.onerror = () => fail(r.error); }});
    db.close();
    return keys.map((k) => k.split('/').pop()); }})()"""


class CheckFailed(Exception):
    pass


def start_chromium(profile):
    chromium = shutil.which("chromium") or "/usr/bin/chromium"
    flags = ["--headless=new", "--remote-debugging-port=0", f"--user-data-dir={profile}",
             # WebGL in software: there is no graphics card here.
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             # No autoplay flag: sound must wait for the first tap, as on a phone.
             "--no-first-run", "--no-default-browser-check",
             # A container's /dev/shm can be too small for Chromium's shared memory.
             "--disable-dev-shm-usage",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    process = subprocess.Popen([chromium, *flags, "about:blank"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        line = process.stderr.readline()
        match = re.search(r"DevTools listening on ws://[^:]+:(\d+)/", line)
        if match:
            threading.Thread(target=process.stderr.read, daemon=True).start()  # keep the pipe drained
            return process, int(match.group(1))
        if not line and process.poll() is not None:
            break
    process.kill()
    raise CheckFailed("Chromium did not start")


def page_session(port):
    """A session with the browser's one tab."""
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as reply:
        targets = json.load(reply)
    page = next(t for t in targets if t["type"] == "page")
    session = DevTools(page["webSocketDebuggerUrl"])
    session.target_id = page["id"]
    return session


class WebTest:
    def __init__(self, site, devtools):
        self.site = site
        self.dt = devtools
        self.passed = 0
        self.shots = os.path.join(site, "screenshots")
        os.makedirs(self.shots, exist_ok=True)

    # ------------------------------------------------------------ helpers

    def check(self, name, ok, detail=""):
        if not ok:
            raise CheckFailed(f"{name}{': ' + detail if detail else ''}")
        self.passed += 1
        print(f"  ok  {name}{'  (' + detail + ')' if detail else ''}", flush=True)

    def open(self, query="", seconds=30):
        """Navigates to the game and waits for its first frame; returns that frame's time in ms."""
        self.dt.call("Page.navigate", url=self.base + ("?" + query if query else ""))
        return self.wait_first_frame(seconds)

    def reload(self, seconds=30):
        self.dt.call("Page.reload", ignoreCache=False)
        return self.wait_first_frame(seconds)

    def wait_first_frame(self, seconds):
        time.sleep(0.2)  # let the old page go
        return self.dt.wait_for("typeof cratestackTab !== 'undefined' && cratestackTab.firstFrameMs >= 0 "
                                "&& cratestackTab.firstFrameMs", seconds, "the game's first frame")

    def report(self):
        text = self.dt.evaluate("Module.ccall('cratestack_report', 'string', [], [])")
        return json.loads(text)

    def wait_report(self, test, seconds, what):
        deadline = time.monotonic() + seconds
        report = {}
        while time.monotonic() < deadline:
            report = self.report()
            if test(report):
                return report
            time.sleep(0.1)
        raise CheckFailed(f"{what} (last report: {json.dumps(report)})")

    def canvas_rect(self):
        return self.dt.evaluate("(() => { const r = Module.canvas.getBoundingClientRect();"
                                " return [r.left, r.top, r.width, r.height]; })()")

    def tap_canvas(self, x, y):
        """A one-finger tap at a point of the game's canvas."""
        left, top, width, height = self.canvas_rect()
        point = {"x": left + x * width / CANVAS[0], "y": top + y * height / CANVAS[1], "id": 1}
        self.dt.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
        time.sleep(0.08)
        self.dt.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def two_finger_tap(self, x, y):
        """Two fingers down together at the same moment, and up together."""
        left, top, width, height = self.canvas_rect()
        px, py = left + x * width / CANVAS[0], top + y * height / CANVAS[1]
        points = [{"x": px, "y": py, "id": 1}, {"x": px + 60, "y": py + 40, "id": 2}]
        self.dt.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=points)
        time.sleep(0.08)
        self.dt.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def wait_aimed(self):
        """Waits for a frame after which the bot would tap (the held crate over the stack).

        The page asks the bot after every frame and notes the frame, so that a
        one-frame chance is not lost between two questions from here."""
        self.dt.evaluate("""if (!window.aimWatch) {
            window.aimWatch = { frame: -1, seen: -1 };
            const after = Module.postMainLoop;
            Module.postMainLoop = function() {
              after();
              if (Module.ccall('cratestack_bot_would_tap', 'number', [], [])) aimWatch.frame = cratestackTab.frames;
            };
          }
          aimWatch.seen = aimWatch.frame;""")
        self.dt.wait_for("aimWatch.frame > aimWatch.seen", 15, "a crate over the stack", poll=0.002)

    def gamepad(self):
        """A pad through the browser's Gamepad API (one the page makes up, as
        headless Chromium has none): its A presses the menu's first button,
        which starts a level, and unplugging it pauses that level."""
        dt = self.dt
        self.reload()
        dt.evaluate(PLUG_A_PAD)
        time.sleep(0.5)
        dt.evaluate("testPad.press(0, true)")
        time.sleep(0.3)
        dt.evaluate("testPad.press(0, false)")
        level = self.wait_report(lambda r: str(r.get("scene", "")).startswith("Level"), 10,
                                 "the pad's A on the menu starts a level")
        time.sleep(0.5)
        playing = dt.evaluate("Module.ccall('cratestack_paused', 'number', [], [])")
        dt.evaluate("testPad.unplug()")
        paused = dt.wait_for("Module.ccall('cratestack_paused', 'number', [], [])", 5,
                             "the level paused when the pad went")
        self.check("a gamepad through the Gamepad API: A starts a level, unplugging it pauses",
                   playing == 0 and paused == 1, f"{level.get('scene')} started, paused {playing} then {paused}")

    def tap_object(self, path):
        where = self.dt.evaluate(f"Module.ccall('cratestack_object_position', 'string', ['string'], [{json.dumps(path)}])")
        if not where:
            raise CheckFailed(f"no '{path}' on the screen (scene {self.report().get('scene')})")
        x, y = (float(v) for v in where.split(","))
        self.tap_canvas(x, y)

    def screenshot(self, name, scale=1.0):
        """Saves a PNG of the canvas; returns its bytes."""
        left, top, width, height = self.canvas_rect()
        shot = self.dt.call("Page.captureScreenshot", format="png",
                            clip={"x": left, "y": top, "width": width, "height": height, "scale": scale})
        data = base64.b64decode(shot["data"])
        if name:
            with open(os.path.join(self.shots, name), "wb") as out:
                out.write(data)
        return data

    def frames_per_second(self, seconds):
        start = self.dt.evaluate("[cratestackTab.frames, performance.now()]")
        time.sleep(seconds)
        end = self.dt.evaluate("[cratestackTab.frames, performance.now()]")
        return (end[0] - start[0]) * 1000.0 / (end[1] - start[1])

    def red_strip_shown(self, name=None):
        """Whether the game's "not being saved" strip is along the canvas's top edge."""
        time.sleep(0.3)  # a frame or two to draw it
        r, g, b = png.pixel(self.screenshot(name), 2, 4)
        return r > 110 and g < 70 and b < 70

    def copied(self):
        """Waits until no copy to IndexedDB is under way."""
        self.dt.wait_for("!cratestackSaves.copying", 10, "the copy to IndexedDB ending")

    # ------------------------------------------------------------ checks

    def export_code(self, balance):
        """Settings, Export: the code shown, and put on the (stubbed) clipboard."""
        dt = self.dt
        dt.evaluate("window.copied = ''; navigator.clipboard.writeText = function(t) { copied = t; return Promise.resolve(); }")
        self.tap_object("Canvas/SettingsButton")
        time.sleep(0.5)
        self.screenshot("settings.png")
        self.tap_object("Canvas/Settings/Export")
        time.sleep(0.5)
        self.screenshot("export-code.png")
        code = dt.evaluate("copied")
        self.tap_object("Canvas/SaveCode/Done")
        self.tap_object("Canvas/Settings/Done")
        self.check("Export gives a save code", code.startswith("CS1-") and len(code) < 200,
                   f"{len(code)} letters for a balance of {balance}: {code[:24]}...")
        return code

    def import_code(self, code, balance):
        """Settings, Import, with the code pasted (a stubbed prompt) into a
        fresh save: the confirmation, then the balance back."""
        dt = self.dt
        dt.evaluate(f"window.prompt = function() {{ return {json.dumps(code)}; }}")
        before = self.report().get("total_coins")
        self.tap_object("Canvas/SettingsButton")
        time.sleep(0.3)
        self.tap_object("Canvas/Settings/Import")
        time.sleep(0.5)
        self.screenshot("import-confirm.png")
        asked = self.report().get("total_coins")
        self.tap_object("Canvas/SaveCode/Yes")
        after = self.wait_report(lambda r: r.get("total_coins") == balance, 5, "the imported balance")
        self.copied()
        self.reload()
        kept = self.report().get("total_coins")
        self.check("an exported code imported into a fresh save brings the balance back",
                   before == 0 and asked == 0 and after.get("total_coins") == balance and kept == balance,
                   f"{before} coins before, {asked} while asked, {kept} after the import and a reload")

    def share_and_watch(self):
        """A crashed daily tower's Share where there is no share sheet: the
        text and a link that watches the code go to the (stubbed) clipboard.
        The menu's Watch, with that text pasted (a stubbed prompt), plays the run."""
        dt = self.dt
        self.open("args=" + urllib.parse.quote("--scene Daily --date 2026-12-25"))
        dt.evaluate("Object.defineProperty(navigator, 'share', { value: undefined, configurable: true });"
                    "window.copied = ''; navigator.clipboard.writeText = function(t) { copied = t; return Promise.resolve(); }")
        time.sleep(1.0)
        for _ in range(20):
            if self.report().get("result") != "running":
                break
            self.tap_canvas(CANVAS[0] / 2, CANVAS[1] / 2)
            time.sleep(0.6)
        self.wait_report(lambda r: r.get("result") == "gameover", 15, "the daily tower crashing")
        time.sleep(2.5)  # the last look at the tower, then the crash panel
        self.tap_object("Canvas/GameOver/Share")
        time.sleep(0.5)
        self.screenshot("share.png")
        shared = dt.evaluate("copied")
        self.check("Share puts the day's text and a link that watches its code on the clipboard",
                   shared.startswith("Crate Stack \u00b7 Daily 2026-12-25\nHeight ") and "?watch=CS2." in shared,
                   shared[:80].replace("\n", " / "))
        self.share_sheet(shared)
        # Watch again, then Save: the moment of the fall and a code that opens there.
        self.tap_object("Canvas/GameOver/WatchAgain")
        time.sleep(0.5)
        dt.evaluate("copied = ''")
        self.tap_object("Canvas/FallWatch/Save")
        time.sleep(0.5)
        fall = dt.evaluate("copied")
        self.check("Save on the look back copies the moment of the fall and its code",
                   "\nThe fall starts at " in fall and "\nCS2." in fall, fall[:60].replace("\n", " / "))
        self.open()
        dt.evaluate(f"window.prompt = function() {{ return {json.dumps(shared)}; }}")
        self.tap_object("Canvas/WatchButton")
        watched = self.wait_report(lambda r: r.get("scene") == "Daily", 10, "the pasted run playing")
        time.sleep(1.0)
        self.screenshot("watching.png")
        self.check("Watch plays a pasted share", watched.get("scene") == "Daily", f"scene {watched.get('scene')}")
        self.open()
        dt.evaluate(f"window.prompt = function() {{ return {json.dumps(fall)}; }}")
        self.tap_object("Canvas/WatchButton")
        line = dt.wait_for("(() => { const w = Module.ccall('cratestack_watching', 'string', [], []);"
                           " return w.startsWith('The saved fall') && w; })()", 30, "the saved fall shown")
        time.sleep(2.0)
        self.screenshot("watching-fall.png")
        self.check("Watch of a saved fall catches up unseen, ends as recorded and shows the fall",
                   line.endswith("|1"), line)
        self.open()

    def share_sheet(self, clipboard_text):
        """Share on the same crash panel, now with a (stubbed) share sheet: it
        gets the text and the link. A sheet the player cancels (AbortError)
        leaves the clipboard alone and shows no error; one that refuses
        (NotAllowedError) leaves the text and the link on the clipboard."""
        dt = self.dt
        text, link = clipboard_text.rsplit("\n", 1)
        dt.evaluate("window.sheet = { given: [], answer: 'shared' }; window.unhandled = [];"
                    "window.addEventListener('unhandledrejection', function(e) { unhandled.push(String(e.reason)); });"
                    "Object.defineProperty(navigator, 'share', { configurable: true, value: function(data) {"
                    "  sheet.given.push(data);"
                    "  return sheet.answer === 'shared' ? Promise.resolve()"
                    "       : Promise.reject(new DOMException('the sheet said no', sheet.answer)); } });")
        seen = {}
        for answer in ("shared", "AbortError", "NotAllowedError"):
            dt.evaluate(f"sheet.answer = {json.dumps(answer)}; copied = ''")
            self.tap_object("Canvas/Share/Done")
            time.sleep(0.4)
            self.tap_object("Canvas/GameOver/Share")
            time.sleep(0.5)
            if answer == "AbortError":
                self.screenshot("share-sheet-cancelled.png")
            seen[answer] = dt.evaluate("[sheet.given.length, sheet.given.length ? sheet.given[sheet.given.length - 1] : null,"
                                       " copied, unhandled.length]")
        # Each press makes the code of the run up to it: the same page and kind of link, a longer code.
        page = link[:link.index("?watch=CS2.") + len("?watch=CS2.")]
        given, data, _, _ = seen["shared"]
        self.check("Share hands the share sheet the day's text and a link that watches its code",
                   given == 1 and data.get("text") == text and data.get("url", "").startswith(page),
                   f"text {data.get('text', '')[:40]!r}, url ...{data.get('url', '')[-20:]}")
        given, _, copied, unhandled = seen["AbortError"]
        self.check("a share the player cancels leaves the clipboard alone and shows no error",
                   given == 2 and copied == "" and unhandled == 0 and not self.red_strip_shown(),
                   f"clipboard {copied[:30]!r}, {unhandled} unhandled rejections")
        given, data, copied, unhandled = seen["NotAllowedError"]
        self.check("a share sheet that refuses leaves the text and the link on the clipboard",
                   given == 3 and copied == data.get("text") + "\n" + data.get("url") and unhandled == 0,
                   f"clipboard {copied[:30]!r}")
        self.tap_object("Canvas/Share/Done")

    def landscape_hint(self):
        dt = self.dt
        dt.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=2, mobile=True,
                screenOrientation={"type": "landscapePrimary", "angle": 90})
        time.sleep(0.5)
        shown = dt.evaluate("getComputedStyle(document.getElementById('turn')).display")
        shot = dt.call("Page.captureScreenshot", format="png")
        with open(os.path.join(self.shots, "landscape.png"), "wb") as out:
            out.write(base64.b64decode(shot["data"]))
        dt.call("Emulation.setDeviceMetricsOverride", **PHONE)
        time.sleep(0.3)
        upright = dt.evaluate("getComputedStyle(document.getElementById('turn')).display")
        self.check("on its side the phone is asked to turn upright", shown == "flex" and upright == "none",
                   f"hint {shown} in landscape, {upright} upright")

    def install_on_an_iphone(self):
        """As Safari on an iPhone, which has no install prompt: the settings'
        install button shows Safari's steps; "Don't ask again" is remembered."""
        dt = self.dt
        dt.call("Emulation.setUserAgentOverride", userAgent="Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) "
                "AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1")
        self.reload()
        # Chromium offers its own prompt even under Safari's name; Safari never does.
        dt.evaluate("cratestackPage.installPrompt = null")
        offered = dt.evaluate("cratestackPage.canInstall()")
        self.tap_object("Canvas/SettingsButton")
        time.sleep(0.3)
        self.tap_object("Canvas/Settings/Install")
        time.sleep(0.3)
        steps = dt.evaluate("!document.getElementById('ios-install').hidden")
        shot = dt.call("Page.captureScreenshot", format="png")
        with open(os.path.join(self.shots, "install-ios.png"), "wb") as out:
            out.write(base64.b64decode(shot["data"]))
        dt.evaluate("document.getElementById('ios-install-no').click()")
        self.reload()
        later = dt.evaluate("cratestackPage.canInstall()")
        dt.evaluate("localStorage.removeItem(cratestackPage.dismissedKey)")
        dt.call("Emulation.setUserAgentOverride", userAgent="")
        self.check("an iPhone gets Safari's install steps, and a no is remembered", offered and steps and not later,
                   f"offered {offered}, steps shown {steps}, offered after 'Don't ask again' {later}")

    def rebuild_keeps_version(self):
        """A rebuild after a touch (a relink, nothing changed) is the same site:
        the same version and the same bytes, so returning players download
        nothing new."""
        def site():
            digests = {}
            for name in SITE_FILES:
                with open(os.path.join(self.site, name), "rb") as f:
                    digests[name] = hashlib.sha1(f.read()).hexdigest()
            return digests
        before = site()
        repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        os.utime(os.path.join(repo, "web", "tab.js"))  # linked into the game's script: a relink
        built = subprocess.run(["bash", os.path.join(repo, "web", "build.sh"), self.site, self.native, "4"],
                               cwd=repo, capture_output=True, text=True)
        if built.returncode != 0:
            raise CheckFailed("the rebuild failed: " + built.stderr[-500:])
        after = site()
        changed = [name for name in SITE_FILES if before[name] != after[name]]
        version = re.search(r"VERSION = '([0-9a-f]+)'", open(os.path.join(self.site, "sw.js")).read()).group(1)
        self.check("an unchanged rebuild keeps its version and its bytes", not changed,
                   f"version {version}; changed: {', '.join(changed) or 'nothing'}")

    def installable(self):
        """The manifest's PNG icons (192, 512, a maskable one) are there at
        their sizes, and Chromium finds nothing that stops an install."""
        dt = self.dt
        manifest = dt.call("Page.getAppManifest")
        icons = json.loads(manifest.get("data") or "{}").get("icons", [])
        wrong = []
        for icon in icons:
            if icon.get("type") != "image/png":
                continue
            with open(os.path.join(self.site, icon["src"]), "rb") as f:
                width, height = png.size(f.read())
            if icon["sizes"] != f"{width}x{height}":
                wrong.append(f"{icon['src']} is {width}x{height}, not {icon['sizes']}")
        pngs = {(i["sizes"], i.get("purpose", "any")) for i in icons if i.get("type") == "image/png"}
        needed = {("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")}
        errors = [e.get("errorId") for e in dt.call("Page.getInstallabilityErrors").get("installabilityErrors", [])]
        apple = dt.evaluate("(document.querySelector('link[rel=apple-touch-icon]') || {}).href || ''")
        self.check("the manifest's PNG icons and Chromium's installability verdict",
                   needed <= pngs and not wrong and not errors and apple.endswith(".png"),
                   f"icons {sorted(pngs)}; {'; '.join(wrong) or 'sizes as declared'}; "
                   f"installability errors: {', '.join(errors) or 'none'}; Apple touch icon {apple.rsplit('/', 1)[-1]}")

    def storage_failures(self):
        """Each way the browser's storage can fail, with what the player must
        see (the red strip, "saved":false) and keep (the balance, once the
        storage works again)."""
        dt = self.dt
        balance = self.report().get("total_coins")
        delete_db = ("new Promise((ok, fail) => { const r = indexedDB.deleteDatabase('/libsdl/cratestack');"
                     " r.onsuccess = () => ok(true); r.onerror = () => fail(r.error); r.onblocked = () => ok('blocked'); })")
        refuse_open = ("indexedDB.open = function() { throw new DOMException('refused for the test', 'InvalidStateError'); };")

        def cleared_while_open():
            # The site's data cleared while the game runs: its connection is
            # closed under it, and the next copy must open a new one and put
            # the whole folder back.
            deleted = dt.evaluate(delete_db, await_promise=True)
            dt.evaluate("cratestackSaves.copyToIndexedDb()")
            self.copied()
            return {"deleted": deleted, "failed": dt.evaluate("cratestackSaves.failures") - failures,
                    "copied back": sorted(dt.evaluate(LIST_SAVES, await_promise=True))}

        def aborted_copy():
            # The browser aborting the copy's transaction, as it does when
            # the site's quota is full (Chromium 156 headless ignores
            # Storage.overrideQuotaForOrigin here, so the abort is made in
            # the page): the copy must end, say so, and the next one run.
            dt.evaluate("window.realPut = IDBObjectStore.prototype.put;"
                        "IDBObjectStore.prototype.put = function() { const r = realPut.apply(this, arguments);"
                        " this.transaction.abort(); return r; };"
                        "FS.utime('/libsdl/cratestack/settings.db', Date.now(), Date.now());"
                        "cratestackSaves.copyToIndexedDb()")
            self.copied()
            seen = {"failed": dt.evaluate("cratestackSaves.failures") - failures,
                    "saved": self.report().get("saved"), "strip": self.red_strip_shown("storage-failed.png")}
            dt.evaluate("IDBObjectStore.prototype.put = realPut; cratestackSaves.copyToIndexedDb()")
            self.copied()
            seen["saved_after"] = self.report().get("saved")
            return seen

        def refused_at_open():
            script = dt.call("Page.addScriptToEvaluateOnNewDocument", source=refuse_open)["identifier"]
            self.reload()
            time.sleep(0.5)
            seen = {"saved": self.report().get("saved"), "strip": self.red_strip_shown("storage-refused.png"),
                    "balance_shown": self.report().get("total_coins")}
            dt.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
            return seen

        # name, what breaks it, what must be seen meanwhile
        cases = [
            ("IndexedDB cleared while the game runs", cleared_while_open,
             {"deleted": True, "failed": 0, "copied back": ["settings.db", "settings.lock"]}),
            ("a copy aborted by the browser", aborted_copy, {"failed": 1, "saved": False, "strip": True, "saved_after": True}),
            ("IndexedDB refusing to open", refused_at_open, {"saved": False, "strip": True}),
        ]
        for name, breaks, expected in cases:
            failures = dt.evaluate("cratestackSaves.failures")
            seen = breaks()
            self.reload()
            kept = self.report().get("total_coins")
            wrong = {k: seen.get(k) for k, v in expected.items() if seen.get(k) != v}
            self.check(f"storage failure: {name}: said, and the balance kept", not wrong and kept == balance,
                       f"{'; '.join(f'{k} {v}' for k, v in seen.items())}; {kept} of {balance} coins after a reload"
                       + (f"; expected {expected}" if wrong else ""))

    def set_up_tab(self):
        dt = self.dt
        dt.call("Page.enable")
        dt.call("Runtime.enable")
        dt.call("Network.enable")
        dt.call("Emulation.setDeviceMetricsOverride", **PHONE)
        dt.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        # The page has the focus, as the tab in front on a phone does (the game
        # pauses itself when it loses it).
        dt.call("Emulation.setFocusEmulationEnabled", enabled=True)

    def new_tab(self, url="about:blank"):
        """A session with a new tab (the game's own stays open)."""
        tab_id = self.dt.call("Target.createTarget", url=url)["targetId"]
        tab = DevTools(f"ws://127.0.0.1:{self.devtools_port}/devtools/page/{tab_id}")
        tab.target_id = tab_id
        return tab

    def close_tab_for(self, tab):
        """Closes the game's tab at once; the test goes on in `tab`."""
        self.dt.call("Target.closeTarget", targetId=self.dt.target_id)
        self.dt.close()
        self.dt = tab
        self.set_up_tab()

    def run(self, port):
        loading = os.path.join(self.shots, "loading.png")
        if os.path.exists(loading):
            os.remove(loading)
        widths, full_for = progress_while_loading(port, loading)
        between = [w for w in widths if 0 < w < 100]
        # Behind a compressing server a bar that divided decoded bytes by the
        # compressed length would be full long before the game starts.
        self.check("a progress bar fills while the game downloads, true behind a compressing server",
                   len(between) >= 2 and between == sorted(between) and full_for < 2.0,
                   f"{len(widths)} steps on a 2 Mbit/s line: {', '.join(map(str, widths[:8]))}"
                   f"{' ...' if len(widths) > 8 else ''} %; full {full_for:.1f} s before the first frame")

        self.base = f"http://127.0.0.1:{port}/index.html"
        self.set_up_tab()
        dt = self.dt
        self.open()

        time.sleep(1.0)
        sample = self.screenshot("menu.png")
        small = self.screenshot(None, scale=0.2)
        colours = png.distinct_colours(small, step=2)
        self.check("menu appears", self.report().get("scene") == "Mainmenu" and colours > 20,
                   f"{colours} colours on screen, {len(sample)} bytes of screenshot")

        # The canvas as wide as the phone, 9:16, centred, bars above and below;
        # nothing to scroll.
        shot = dt.call("Page.captureScreenshot", format="png")
        with open(os.path.join(self.shots, "page.png"), "wb") as out:
            out.write(base64.b64decode(shot["data"]))
        left, top, width, height = self.canvas_rect()
        page = dt.evaluate("[innerWidth, innerHeight, document.documentElement.scrollHeight,"
                           " document.documentElement.scrollWidth]")
        fits = (abs(width - page[0]) < 1 and abs(height - width * 16 / 9) < 1 and abs(left) < 1
                and abs(top - (page[1] - height) / 2) < 1 and page[2] <= page[1] and page[3] <= page[0])
        self.check("the canvas fills the phone's width, letterboxed, nothing scrolls", fits,
                   f"canvas {width:.0f}x{height:.0f} at ({left:.0f},{top:.0f}) in {page[0]}x{page[1]}")

        self.installable()

        # The menu needs only the first package: before the level art comes,
        # a tap on Play waits with a line, and the level opens once it is in;
        # the level needs no music to start, and its loop starts once the
        # music comes; nothing is reported missing on the way.
        shot = os.path.join(self.shots, "waiting-for-level.png")
        waiting, opened, without_music, missing = menu_before_level_art(self.site, shot)
        self.check("the menu plays before the level art comes; Play waits for it with a line",
                   waiting == ["Mainmenu", "Getting the level ready…"] and opened == ["Level1", ""] and not missing,
                   f"while held: {waiting}; once it came: {opened}; {'; '.join(missing[:2]) or 'nothing missing'}")
        self.check("Level1 opens before the music comes, and its music starts once it is in",
                   without_music == "missed", f"Level1's music before its file came: {without_music}")

        self.tap_object("Canvas/Shop")
        self.wait_report(lambda r: r.get("scene") == "Shop", 10, "Shop opens")
        time.sleep(1.0)
        self.screenshot("shop.png")
        self.open()

        # The phone's vibration motor, stubbed: the game's buzzes are noted.
        dt.evaluate("window.buzzes = []; navigator.vibrate = function(p) { buzzes.push(p); return true; }")

        # Without the autoplay flag, as on a phone: no sound before the first
        # tap, and the tap itself starts it.
        before_tap = dt.evaluate("cratestackSounds.context && cratestackSounds.context.state")
        self.tap_object("Canvas/Play")
        level = self.wait_report(lambda r: r.get("scene") == "Level1", 10, "Play opens Level1")
        self.check("Play opens Level1", level.get("scene") == "Level1", f"{level.get('crates')} crate held")
        after_tap = dt.wait_for("cratestackSounds.context.state === 'running' && 'running'", 5,
                                "sound running after the first tap")
        self.check("sound starts on the first tap, not before", before_tap == "suspended" and after_tap == "running",
                   f"{before_tap} before, {after_tap} after")

        time.sleep(1.0)
        # Taps like a player who watches the swing (when the bot would), until
        # a crate has landed and paid.
        before = self.report()
        report = before
        for _ in range(12):
            self.wait_aimed()
            self.tap_canvas(CANVAS[0] / 2, CANVAS[1] / 2)
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline:
                report = self.report()
                if report.get("coins", 0) > 0:
                    break
                time.sleep(0.1)
            if report.get("coins", 0) > 0 or report.get("result") != "running":
                break
        self.screenshot("level.png")
        balance = report.get("total_coins", 0)
        self.check("taps drop crates until coins are counted",
                   report.get("coins", 0) > 0 and balance > before.get("total_coins", 0),
                   f"{report.get('crates')} crates, {report.get('coins')} coins this level, balance {balance}")

        buzzes = dt.evaluate("buzzes")
        self.check("a landing buzzes the phone", bool(buzzes) and all(b in (15, 60) for b in buzzes),
                   f"navigator.vibrate called with {buzzes}")

        # With coins to lose, the browser is asked to keep the site's storage
        # for good (headless Chromium answers no; a phone may say yes).
        asked = dt.wait_for("cratestackSaves.persisted !== null && String(cratestackSaves.persisted)", 10,
                            "navigator.storage.persist() asked")
        self.check("the browser is asked to keep the saves, after the first coins", asked in ("true", "false"),
                   f"its answer: {asked}")

        # A second finger on the glass at the same time drops no second crate.
        if report.get("result") == "running":
            self.wait_report(lambda r: r.get("landed") == r.get("crates", 0) - 1, 10, "the dropped crate landing")
            self.wait_aimed()
            made = self.report().get("crates", 0)
            self.two_finger_tap(CANVAS[0] / 2, CANVAS[1] / 2)
            # The next crate appears once the dropped one is down.
            self.wait_report(lambda r: r.get("crates", 0) > made or r.get("result") != "running", 10,
                             "a crate dropped by two fingers")
            time.sleep(0.5)
            now = self.report().get("crates", 0)
            scale = dt.evaluate("visualViewport.scale")
            self.check("two fingers drop one crate and do not zoom", now == made + 1 and scale == 1,
                       f"{now - made} crates dropped, page scale {scale}")

        # Coins earned a second before the tab closes are kept: the tab is
        # closed without waiting for anything, and the game opened in a new one.
        balance = self.report().get("total_coins", 0)
        time.sleep(1.0)
        self.close_tab_for(self.new_tab())
        dt = self.dt
        self.open()
        kept = self.report().get("total_coins")
        self.check("coins earned a second before the tab closed are kept", kept == balance and balance > 0,
                   f"{kept} of {balance} coins")

        # A second tab waits, saying why, while the first plays; it starts,
        # with the same balance, once the first is closed.
        second = self.new_tab(self.base)
        time.sleep(3.0)
        status = second.evaluate("document.getElementById('status').textContent")
        frames = second.evaluate("typeof cratestackTab === 'undefined' ? 0 : cratestackTab.frames")
        self.close_tab_for(second)
        dt = self.dt
        self.wait_first_frame(20)
        kept = self.report().get("total_coins")
        self.check("a second tab waits for the first, then starts",
                   frames == 0 and "another tab" in status and kept == balance,
                   f"waited with '{status}', then {kept} coins")
        self.reload()
        kept = self.report().get("total_coins")
        self.check("balance kept after a reload", kept == balance, f"{kept} coins")

        # The window minimised, as when the player leaves for another app: no
        # frames and the save copied out; back again, the game goes on.
        copies = dt.evaluate("cratestackSaves.copies")
        window = dt.call("Browser.getWindowForTarget", targetId=dt.target_id)["windowId"]
        # An emulated focus would keep the page visible through it.
        dt.call("Emulation.setFocusEmulationEnabled", enabled=False)
        dt.call("Browser.setWindowBounds", windowId=window, bounds={"windowState": "minimized"})
        dt.wait_for("document.visibilityState === 'hidden'", 5, "the page hidden by minimising")
        time.sleep(0.3)
        hidden_start = dt.evaluate("cratestackTab.frames")
        time.sleep(0.7)
        hidden_end = dt.evaluate("cratestackTab.frames")
        copied = dt.wait_for(f"cratestackSaves.copies > {copies} && cratestackSaves.copies", 5, "a copy on hiding")
        dt.call("Browser.setWindowBounds", windowId=window, bounds={"windowState": "normal"})
        dt.wait_for("document.visibilityState === 'visible'", 5, "the page shown again")
        dt.call("Emulation.setFocusEmulationEnabled", enabled=True)
        time.sleep(0.5)
        shown = dt.evaluate("cratestackTab.frames")
        self.check("a minimised window pauses the game and saves", hidden_end == hidden_start and shown > hidden_end and copied,
                   f"{hidden_end - hidden_start} frames while hidden, {shown - hidden_end} after")

        code = self.export_code(balance)
        self.storage_failures()

        # No network at all: the server is gone and the page is offline.
        dt.wait_for("navigator.serviceWorker.controller !== null", 20, "the service worker in charge")
        self.server.shutdown()
        self.server.server_close()
        dt.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                uploadThroughput=-1)
        self.reload()
        offline = self.report()
        self.check("offline reload starts the game", offline.get("scene") == "Mainmenu" and offline.get("total_coins") == balance,
                   f"scene {offline.get('scene')}, balance {offline.get('total_coins')}")

        self.gamepad()

        # The bot in Endless (still offline: from the cache), first at full
        # speed and then with the CPU 4x slower. There is no graphics card
        # here: the first rate is what the software renderer allows at this
        # machine's present load, the yardstick of the second.
        self.open("args=" + urllib.parse.quote("--autoplay --scene Endless"))
        # The bot at work first: its first crate down (a few hundred frames
        # at a low frame rate).
        self.wait_report(lambda r: r.get("landed", 0) >= 1, 40, "the bot's first crate landing in Endless")
        self.fps_full_speed = self.frames_per_second(4.0)
        dt.call("Emulation.setCPUThrottlingRate", rate=4)
        time.sleep(0.5)
        start = self.report()
        self.fps = self.frames_per_second(8.0)
        end = self.report()
        dt.call("Emulation.setCPUThrottlingRate", rate=1)
        self.screenshot("endless.png")

        # A save that is not a database (here written straight into IndexedDB,
        # where the page keeps it) is moved aside, and the game starts afresh.
        # On the menu, which saves nothing, once its copies are done: no later
        # copy of the game's own can undo the damage.
        self.open()
        dt.wait_for("!cratestackSaves.copying && cratestackSaves.look() === cratestackSaves.lastSeen", 5,
                    "the save folder copied to IndexedDB")
        dt.evaluate(BREAK_THE_SAVE, await_promise=True)
        self.reload()
        fresh = self.report()
        dt.wait_for("!cratestackSaves.copying && cratestackSaves.look() === cratestackSaves.lastSeen", 5,
                    "the save folder copied to IndexedDB")
        saves = dt.evaluate(LIST_SAVES, await_promise=True)
        aside = [name for name in saves if name.startswith("settings.db.")]
        self.check("a broken save is moved aside and the game starts", fresh.get("scene") == "Mainmenu"
                   and fresh.get("total_coins") == 0 and bool(aside), f"kept as {', '.join(aside) or 'nothing'}; IndexedDB holds {', '.join(saves)}; balance {fresh.get('total_coins')}")
        self.import_code(code, balance)
        self.share_and_watch()
        self.landscape_hint()
        self.install_on_an_iphone()
        if self.native:
            self.rebuild_keeps_version()
        # The frame rate is a figure, as the start-up times are: on a shared
        # machine without a graphics card it says as much about the load as
        # about the game. Its yardstick, the same scene at full speed, is
        # printed beside it. The check is that the bot plays on.
        print(f"  Endless with the bot, CPU throttled 4x: {self.fps:.1f} fps (target 60: "
              f"{'within' if self.fps >= FPS_NEEDED else 'OVER'}); the same at full speed: "
              f"{self.fps_full_speed:.1f} fps, {self.fps / self.fps_full_speed:.2f}x of it kept", flush=True)
        self.check("bot plays Endless with the CPU throttled 4x",
                   end.get("scene") == "Endless" and end.get("frames", 0) > start.get("frames", 0)
                   and end.get("landed", 0) >= 1 and end.get("result") == "running",
                   f"{start.get('landed')} then {end.get('landed')} crates landed, {end.get('result')}")

        # A system that asks for less motion starts the game with reduced
        # motion (the fresh save above has no choice of the player's yet).
        motion = dt.evaluate("Module.ccall('cratestack_reduced_motion', 'number', [], [])")
        dt.call("Emulation.setEmulatedMedia", features=[{"name": "prefers-reduced-motion", "value": "reduce"}])
        self.reload()
        calm = dt.evaluate("Module.ccall('cratestack_reduced_motion', 'number', [], [])")
        dt.call("Emulation.setEmulatedMedia", features=[{"name": "prefers-reduced-motion", "value": ""}])
        self.check("prefers-reduced-motion starts the game with reduced motion", motion == 0 and calm == 1,
                   f"reduced motion {motion} without, {calm} with the system's wish")

        # Counted once the second package is in too (it comes after the first frame).
        dt.wait_for("cratestackPage.allFilesHere()", 30, "the second package after a reload")
        sounds = dt.evaluate("[cratestackSounds.decoded, cratestackSounds.leftOgg]")
        print(f"  sounds decoded by the browser: {sounds[0]}, left to SDL_mixer: {sounds[1]}", flush=True)
        # The game's own words for a file it could not read (a save the
        # storage checks kept from loading is no picture, sound or font).
        missing = [line for line in dt.console_lines()
                   if re.search(r"(picture|sound clip) .* not loaded|font .* not opened", line)]
        self.check("every picture, sound and font loads", not missing, "; ".join(missing[:3]))


FIRST_FRAME = ("typeof cratestackTab !== 'undefined' && cratestackTab.firstFrameMs >= 0 "
               "&& cratestackTab.firstFrameMs")


def first_visit(port, then):
    """A first visit (a new profile: nothing cached, no service worker) as a
    phone: calls then(devtools), which navigates, and returns what it returns."""
    profile = tempfile.mkdtemp(prefix="cratestack-web-test-")
    chromium, devtools_port = start_chromium(profile)
    try:
        dt = page_session(devtools_port)
        dt.call("Page.enable")
        dt.call("Network.enable")
        dt.call("Emulation.setDeviceMetricsOverride", **PHONE)
        dt.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        dt.call("Emulation.setFocusEmulationEnabled", enabled=True)
        result = then(dt)
        dt.close()
        return result
    finally:
        chromium.terminate()
        chromium.wait(10)
        shutil.rmtree(profile, ignore_errors=True)


def first_frame_ms(port):
    """Navigation to first frame, the CPU 4x slower: on a first visit, and on
    the visit after it, with the game from the service worker."""
    def timed(dt):
        dt.call("Emulation.setCPUThrottlingRate", rate=4)
        dt.call("Page.navigate", url=f"http://127.0.0.1:{port}/index.html")
        first = dt.wait_for(FIRST_FRAME, 30, "the game's first frame")
        dt.wait_for("navigator.serviceWorker.controller !== null", 30, "the service worker in charge")
        dt.call("Page.navigate", url=f"http://127.0.0.1:{port}/index.html?again")
        repeat = dt.wait_for(f"location.search === '?again' && navigator.serviceWorker.controller !== null && "
                             f"{FIRST_FRAME}", 30, "the game's first frame on a repeat visit")
        return first, repeat
    return first_visit(port, timed)


def progress_while_loading(port, shot_to=None):
    """The progress bar's widths (in %) seen while the game comes down a slow
    line (2 Mbit/s, 40 ms) from a compressing server, up to the first frame,
    and how long the bar sat full before it; a screenshot about half-way goes
    to shot_to."""
    def watched(dt):
        dt.call("Network.emulateNetworkConditions", offline=False, latency=40,
                downloadThroughput=2e6 / 8, uploadThroughput=1e6 / 8)
        dt.call("Page.navigate", url=f"http://127.0.0.1:{port}/index.html")
        widths = []
        full_since = None
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            state = dt.evaluate("[document.getElementById('fill') ? parseFloat(getComputedStyle("
                                "document.getElementById('fill')).width) / parseFloat(getComputedStyle("
                                "document.getElementById('bar')).width) * 100 : -1, " + FIRST_FRAME + "]")
            if state[1]:
                return widths, (time.monotonic() - full_since if full_since else 0.0)
            if state[0] is not None and state[0] >= 0 and (not widths or widths[-1] != round(state[0])):
                widths.append(round(state[0]))
                if widths[-1] >= 99 and full_since is None:
                    full_since = time.monotonic()
                if shot_to and 40 <= widths[-1] <= 60 and not os.path.exists(shot_to):
                    with open(shot_to, "wb") as out:
                        out.write(base64.b64decode(dt.call("Page.captureScreenshot", format="png")["data"]))
            time.sleep(0.05)
        raise TimeoutError("the first frame on a slow line: not within 60 s")
    return first_visit(port, watched)


def sw_files(site):
    """The files the service worker keeps (its FILES; './' is index.html)."""
    with open(os.path.join(site, "sw.js")) as f:
        listed = re.search(r"const FILES = \[(.*?)\];", f.read(), re.S).group(1)
    return sorted({"index.html" if n == "./" else n for n in re.findall(r"'([^']+)'", listed)})


def served_size(site, names):
    """Bytes the compressing server sends for these files (brotli where it has a copy)."""
    total = 0
    for name in names:
        path = os.path.join(site, name)
        total += os.path.getsize(path + ".br") if os.path.exists(path + ".br") else os.path.getsize(path)
    return total


LEVEL1_OPEN = "JSON.parse(Module.ccall('cratestack_report', 'string', [], [])).scene === 'Level1' && performance.now()"


def tap_play(dt):
    """A one-finger tap on the menu's Play; False (and no tap) when the screen
    has no Play, as once an earlier tap has left the menu."""
    play = dt.evaluate("Module.ccall('cratestack_object_position', 'string', ['string'], ['Canvas/Play'])")
    if not play:
        return False
    x, y = (float(v) for v in play.split(","))
    left, top, width, height = dt.evaluate("(() => { const r = Module.canvas.getBoundingClientRect();"
                                           " return [r.left, r.top, r.width, r.height]; })()")
    point = {"x": left + x * width / CANVAS[0], "y": top + y * height / CANVAS[1], "id": 1}
    dt.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
    time.sleep(0.08)
    dt.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    return True


MUSIC_STATE = "Module.ccall('cratestack_sound_state', 'string', ['string'], ['Sounds/Music'])"


def menu_before_level_art(site, shot_to):
    """A first visit with the later packages (the levels' art, then the
    music) held back at the server: what the game shows and says before the
    level art comes, after a tap on Play; whether Level1 then opens without
    the music, its loop waiting; and what it shows and plays once the music
    has come too. A screenshot of the waiting page goes to shot_to."""
    level_art, music = threading.Event(), threading.Event()
    server = serve.start(site, holds={"cratestack-late.data": level_art, "cratestack-music.data": music})

    def visit(dt):
        dt.call("Runtime.enable")
        dt.call("Page.navigate", url=f"http://127.0.0.1:{server.server_address[1]}/index.html")
        dt.wait_for(FIRST_FRAME, 30, "the menu's first frame, the level art held back")
        if not tap_play(dt):
            raise CheckFailed("no Play on the menu's first frame")
        time.sleep(1.5)
        state = ("[JSON.parse(Module.ccall('cratestack_report', 'string', [], [])).scene,"
                 " document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent]")
        waiting = dt.evaluate(state)
        with open(shot_to, "wb") as out:
            out.write(base64.b64decode(dt.call("Page.captureScreenshot", format="png")["data"]))
        level_art.set()
        dt.wait_for(LEVEL1_OPEN, 20, "Level1 once the level art has come, the music held back")
        # Its music is to start with the level, before its file is here: once
        # the level has started it, the state is "missed" (or, were the file
        # somehow here, "playing").
        without_music = dt.wait_for(f"(() => {{ const s = {MUSIC_STATE}; return (s === 'missed' || s === 'playing') && s; }})()",
                                    10, "Level1's music started")
        music.set()
        dt.wait_for(f"{MUSIC_STATE} === 'playing'", 20, "Level1's music once it has come")
        time.sleep(0.5)
        missing = [line for line in dt.console_lines()
                   if re.search(r"(picture|sound clip) .* not loaded|font .* not opened", line)]
        return waiting, dt.evaluate(state), without_music, missing
    try:
        return first_visit(server.server_address[1], visit)
    finally:
        level_art.set()
        music.set()
        server.shutdown()
        server.server_close()


def slow_first_visit(site):
    """A first visit on slow 4G at CPU x4: when the menu shows, when a tap on
    Play opens Level1 (seconds from navigation), and the bytes the server
    sent until the service worker had the game (cache included)."""
    server = serve.start(site, line=serve.Line(SLOW_4G["bits_per_second"], SLOW_4G["wait_seconds"]))
    port = server.server_address[1]

    def timed(dt):
        dt.call("Emulation.setCPUThrottlingRate", rate=4)
        dt.call("Page.navigate", url=f"http://127.0.0.1:{port}/index.html")
        menu_ms = dt.wait_for(FIRST_FRAME, 90, "the game's first frame on slow 4G")
        # A player taps Play as soon as it shows, and again until it answers;
        # once a tap has left the menu there is nothing more to tap, only to wait.
        play_ms = 0
        deadline = time.monotonic() + 30
        while not play_ms and time.monotonic() < deadline:
            tap_play(dt)
            try:
                play_ms = dt.wait_for(LEVEL1_OPEN, 0.5, "Level1")
            except TimeoutError:
                pass
        if not play_ms:
            raise CheckFailed("Level1 after taps on Play: not within 30 s")
        dt.wait_for("navigator.serviceWorker.controller !== null", 60, "the service worker in charge")
        return menu_ms / 1000, play_ms / 1000
    try:
        menu_s, play_s = first_visit(port, timed)
    finally:
        server.shutdown()
        server.server_close()
    return menu_s, play_s, server.handler.sent_bytes


def print_figures(site, first_frames_ms, slow):
    total_raw = total_gzip = 0
    print("web build sizes (gzip -9, as a compressing server sends them):")
    for name in SITE_FILES:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gzip += packed
        print(f"  {name:22} {len(data) / 1e6:6.3f} MB  gzip {packed / 1e6:6.3f} MB")
    mb = total_gzip / 1e6
    verdict = ("within the stretch target" if mb <= SIZE_STRETCH_MB else
               "within the target" if mb <= SIZE_TARGET_MB else "OVER the target")
    print(f"  {'total':22} {total_raw / 1e6:6.3f} MB  gzip {mb:6.3f} MB  "
          f"(target {SIZE_TARGET_MB} MB, stretch {SIZE_STRETCH_MB} MB: {verdict})")
    for visit, times in (("first visit", [t[0] for t in first_frames_ms]),
                         ("repeat visit, from the service worker", [t[1] for t in first_frames_ms])):
        median = sorted(times)[len(times) // 2]
        verdict = "within" if median <= FIRST_FRAME_TARGET_MS else "OVER"
        runs = ", ".join(f"{ms:.0f}" for ms in times)
        print(f"first frame after navigation, {visit}, CPU throttled 4x: {median:.0f} ms, the median of "
              f"{runs} (target {FIRST_FRAME_TARGET_MS} ms: {verdict})")
    menu_s, play_s, sent = slow
    served = served_size(site, sw_files(site))
    print(f"first visit on slow 4G (1.6 Mbit/s shared, 150 ms a response), CPU x4: menu at {menu_s:.1f} s "
          f"(target {SLOW_MENU_TARGET_S} s: {'within' if menu_s <= SLOW_MENU_TARGET_S else 'OVER'}), "
          f"Level1 after a tap on Play at {play_s:.1f} s (target {SLOW_PLAY_TARGET_S} s: "
          f"{'within' if play_s <= SLOW_PLAY_TARGET_S else 'OVER'}); {sent / 1e6:.3f} MB sent, "
          f"{sent / served:.2f}x the site as served ({served / 1e6:.3f} MB, brotli)")


def main():
    site = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    missing = [f for f in SITE_FILES if not os.path.exists(os.path.join(site, f))]
    if missing:
        print(f"web-test: FAILED: no web build in {site} (missing {', '.join(missing)}); run make web")
        return 1
    server = serve.start(site)
    # Start-up first, alone on a quiet server: three first visits, then one
    # on slow 4G.
    try:
        first_frames_ms = [first_frame_ms(server.server_address[1]) for _ in range(3)]  # (first, repeat)
        slow = slow_first_visit(site)
    except (CheckFailed, TimeoutError, RuntimeError) as failure:
        print(f"web-test: FAILED: the first visit: {failure}")
        return 1
    print_figures(site, first_frames_ms, slow)
    # The game downloaded once: the service worker keeps what the page fetched.
    ratio = slow[2] / served_size(site, sw_files(site))
    if ratio > FIRST_VISIT_BYTES_TARGET:
        print(f"web-test: FAILED: a first visit sent {ratio:.2f}x the site's size (at most {FIRST_VISIT_BYTES_TARGET}x)")
        return 1
    print(f"  ok  a first visit downloads the game once  ({ratio:.2f}x the site as served)", flush=True)
    profile = tempfile.mkdtemp(prefix="cratestack-web-test-")
    chromium, port = start_chromium(profile)
    test = WebTest(site, page_session(port))
    test.server = server
    test.native = sys.argv[2] if len(sys.argv) > 2 else None  # the desktop build, for a rebuild
    test.devtools_port = port
    try:
        test.run(server.server_address[1])
    except (CheckFailed, TimeoutError, RuntimeError) as failure:
        lines = test.dt.console_lines()[-15:]
        if lines:
            print("last lines of the page's console:\n  " + "\n  ".join(lines))
        print(f"web-test: FAILED: {failure} ({test.passed} checks passed before it)")
        return 1
    finally:
        test.dt.close()
        chromium.terminate()
        try:
            chromium.wait(10)
        except subprocess.TimeoutExpired:
            chromium.kill()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"screenshots in {test.shots}: loading.png, page.png (the whole phone screen), menu.png, shop.png, level.png, "
          "settings.png, export-code.png, import-confirm.png, storage-failed.png, storage-refused.png, landscape.png, "
          "install-ios.png, endless.png")
    print(f"web-test: {test.passed} checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
