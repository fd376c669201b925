#!/usr/bin/env python3
"""The browser build's smoke test, in headless Chromium against a server on 127.0.0.1.

    scripts/web-smoke-test.py build/web [PICTURE_DIR]
    scripts/web-smoke-test.py --measure build/web    frame rates at each pixel ratio, load times on 4G

A player's first minute, with real touches: the main menu draws (its picture is not blank);
"More coins", "WATCH", the ad's close button and "OK" earn the rewarded coins, which the page
copies into the browser's storage, and the settings window's music toggle switches the music off;
after a reload the menu shows the same balance and the music still off; a touch on
Play opens a race whose runner runs and a dragged finger steers; the sound starts with the first
touches; hiding the page pauses the race and copies the saved progress; Escape and Quit end the
game. It is a web app: the page links its manifest (name, icons, colours, portrait, standalone)
and its icon, its service worker takes control, and with the network gone (the server stopped and
the browser offline) a reload still reaches the menu and a race. Every info line goes to
console.log, none to console.error. On a 390x844 phone at 3x the game lowers its pixel ratio until
frames come in time, and held sideways it asks to be turned upright and pauses the race. Prints
the time to the first frame and the races' frame rates, and leaves the pictures in PICTURE_DIR
(default: a temporary folder).
"""
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import blank_reason, pixels  # noqa: E402
from web_server import serve  # noqa: E402
from webdriver import Browser, wait_for  # noqa: E402

PHONE = (390, 844, 3)  # CSS pixels wide and high, device pixels per CSS pixel: a 19.5:9 phone
DRAW_RATIOS = (3.0, 2.0, 1.5, 1.0)  # the ratios the game steps down to hold its frame rate
THEME = "#10141c"
# Chrome's own presets: bytes/s down and up, round trip ms.
NETWORKS = {"fast 4G": (9_000_000 / 8, 1_500_000 / 8, 165), "slow 4G": (1_600_000 / 8, 750_000 / 8, 563)}
# Before any of the page's script: what goes to the console is kept for the test to read.
CONSOLE_WATCH = """
window.__console = {log: [], error: []};
for (const kind of ['log', 'error']) {
  const original = console[kind].bind(console);
  console[kind] = (...parts) => { window.__console[kind].push(parts.join(' ')); original(...parts); };
}
"""
ESCAPE = "\ue00c"  # WebDriver's key code
AD_SECONDS = 5.0  # the local ad network's creative counts down this long before it can be closed


class Page:
    """The game's page, asked through its probe functions and touched where they point."""

    def __init__(self, browser, folder=None):
        self.browser = browser
        self.folder = folder  # the served folder, to hold what the page keeps against

    def ask(self, function, *arguments):
        kinds = ["string"] * len(arguments)
        return self.browser.run(
            "return (typeof Module !== 'undefined' && Module.calledRun)"
            f" ? Module.ccall('{function}', 'string', {kinds!r}, arguments[0]) : '';", list(arguments))

    def lines(self):
        return self.browser.run("return (typeof Module !== 'undefined' && Module.ledgeline) ? Module.ledgeline.lines : [];")

    def wait_for_line(self, prefix, seconds):
        return wait_for(lambda: next((line for line in self.lines() if prefix in line), None), seconds,
                        f"the line '{prefix}'")

    def touch_at(self, answer, what):
        if not answer:
            raise AssertionError(f"{what} is not on the screen")
        fx, fy = (float(part) for part in answer.split())
        width, height = self.browser.run("return [window.innerWidth, window.innerHeight];")
        self.browser.touch(fx * width, fy * height)

    def touch(self, name, seconds=10):
        wait_for(lambda: self.ask("ledgeline_element_center", name), seconds, f"the element {name}")
        self.touch_at(self.ask("ledgeline_element_center", name), name)

    def text(self, name):
        return self.ask("ledgeline_text", name)

    def copied(self):
        """Whether the page's last copy into the browser's storage has finished."""
        return self.browser.run("return Module.ledgeline.copies() > 0 && !Module.ledgeline.copying();")


def check_picture(path, what):
    reason = blank_reason(pixels(path))
    if reason:
        raise AssertionError(f"the {what} is blank: {reason}")


def frames_per_second(browser, seconds=4.0):
    counted = browser.run("""
        window.__frames = 0;
        const count = () => { window.__frames++; requestAnimationFrame(count); };
        requestAnimationFrame(count);
        return true;""")
    assert counted
    time.sleep(seconds)
    return browser.run("return window.__frames;") / seconds


def runner_x(page):
    return float(page.ask("ledgeline_position", "Player").split()[0])


def steer_both_ways(page):
    """A finger on the lower screen dragged right, then left: the floating joystick steers."""
    width, height = page.browser.run("return [window.innerWidth, window.innerHeight];")
    moves = []
    for towards in (0.85, 0.15):
        before = runner_x(page)
        page.browser.drag((0.5 * width, 0.75 * height), (towards * width, 0.75 * height))
        moves.append(runner_x(page) - before)
    if not (abs(moves[0]) > 0.5 and abs(moves[1]) > 0.5 and moves[0] * moves[1] < 0):
        raise AssertionError(f"dragging right and then left moved the runner sideways by {moves[0]:+.2f} and {moves[1]:+.2f}")
    print(f"web: a finger dragged right and left steered the runner {moves[0]:+.2f} and {moves[1]:+.2f} sideways")


def set_page_hidden(browser, hidden):
    # What the browser does when the player switches tabs or apps, told to the page's script.
    browser.run("""
        const hidden = arguments[0];
        Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
        Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
        return true;""", hidden)


def hide_and_come_back(page, browser):
    copies = browser.run("return Module.ledgeline.copies();")
    set_page_hidden(browser, True)
    wait_for(lambda: page.ask("ledgeline_element_center", "ResumeButton"), 5, "the pause menu after the page hid")
    wait_for(lambda: browser.run("return Module.ledgeline.copies();") > copies, 5,
             "the saved progress to be copied when the page hid")
    paused_at = page.ask("ledgeline_position", "Player")
    time.sleep(1.0)
    if page.ask("ledgeline_position", "Player") != paused_at:
        raise AssertionError("the race ran on while the page was hidden")
    set_page_hidden(browser, False)
    page.touch("ResumeButton")
    wait_for(lambda: page.ask("ledgeline_position", "Player") != paused_at, 5, "the race to resume")
    print("web: hiding the page paused the race and copied the saved progress; Resume went on")


def draw_ratio(page):
    return page.browser.run("return Module.ledgeline.drawRatio();")


def start_a_race(page):
    """Play from the main menu, then the waiting screen's start; returns the runner's first place."""
    menu = page.ask("ledgeline_scene")
    page.touch("PlayButton")
    wait_for(lambda: page.ask("ledgeline_scene") not in ("", menu), 20, "a race to open")
    page.touch("StartButton", 20)
    return wait_for(lambda: page.ask("ledgeline_position", "Player"), 20, "the runner")


def turn_the_phone(browser, sideways):
    width, height, ratio = PHONE
    if sideways:
        width, height = height, width
    browser.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio, mobile=True,
                screenOrientation={"type": "landscapePrimary" if sideways else "portraitPrimary",
                                   "angle": 90 if sideways else 0})


def sideways_pauses(page, pictures):
    """Held sideways, the phone shows the request to turn it upright and the race pauses under it."""
    browser = page.browser
    turn_the_phone(browser, True)
    shown = wait_for(lambda: browser.run("return getComputedStyle(document.getElementById('upright')).display;") == "flex",
                     5, "the request to turn the phone upright")
    assert shown
    wait_for(lambda: page.ask("ledgeline_element_center", "ResumeButton"), 5, "the pause menu under the request")
    browser.picture(f"{pictures}/web-phone-sideways.png")
    paused_at = page.ask("ledgeline_position", "Player")
    time.sleep(1.0)
    if page.ask("ledgeline_position", "Player") != paused_at:
        raise AssertionError("the race ran on while the phone was held sideways")
    turn_the_phone(browser, False)
    wait_for(lambda: browser.run("return getComputedStyle(document.getElementById('upright')).display;") == "none",
             5, "the request to go once the phone stands upright")
    page.touch("ResumeButton")
    wait_for(lambda: page.ask("ledgeline_position", "Player") != paused_at, 5, "the race to resume")
    print("web: held sideways the phone asks to be turned upright and the race pauses; upright, Resume goes on")


def on_a_phone(page, url, pictures):
    """A phone's screen, taller than 9:16 at three device pixels per CSS pixel: the game draws at a
    pixel ratio it can hold (the screen's at first, lower while frames come late), a finger's touch
    lands on the button under it, and held sideways it asks to be turned upright."""
    page.browser.open(url)
    page.wait_for_line("First frame after", 30)
    wait_for(lambda: page.ask("ledgeline_element_center", "CharactersButton"), 20, "the main menu on the phone")
    time.sleep(1.0)
    page.browser.picture(f"{pictures}/web-phone-menu.png")
    check_picture(f"{pictures}/web-phone-menu.png", "main menu on the phone")
    page.touch("CharactersButton")
    wait_for(lambda: page.ask("ledgeline_element_center", "BackButton"), 10, "the character window on the phone")
    time.sleep(1.0)
    page.browser.picture(f"{pictures}/web-phone-roster.png")
    page.touch("BackButton")
    wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 10, "the main menu again")
    time.sleep(1.0)  # the windows slide for a moment
    print(f"web: on a {PHONE[0]}x{PHONE[1]} phone at {PHONE[2]}x a touch opens the characters")

    start = start_a_race(page)
    time.sleep(8.0)  # the ratio steps down a second or so after each step's frames came late
    rate = frames_per_second(page.browser)
    # Read together: the ratio may step meanwhile.
    ratio, size = page.browser.run("const c = document.getElementById('canvas');"
                                   " return [Module.ledgeline.drawRatio(), [c.width, c.height]];")
    expected = [PHONE[0] * ratio, PHONE[1] * ratio]
    if ratio not in DRAW_RATIOS or any(abs(got - want) > 1 for got, want in zip(size, expected)):
        raise AssertionError(f"at a pixel ratio of {ratio} the game draws {size}, not {expected}")
    page.browser.picture(f"{pictures}/web-phone-race.png")
    check_picture(f"{pictures}/web-phone-race.png", "race on the phone")
    if page.ask("ledgeline_position", "Player") == start:
        raise AssertionError("the runner stands still on the phone")
    steps = [line.split("[info] ")[-1] for line in page.lines() if "Drawing at" in line]
    print(f"web: a race on the phone settles at {ratio}x ({size[0]}x{size[1]}): {rate:.1f} frames/s; "
          f"{'; '.join(steps) or 'no step down'}")
    sideways_pauses(page, pictures)

    page.browser.open(url)
    page.wait_for_line("First frame after", 30)
    wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 20, "the main menu after the race")
    time.sleep(1.0)
    copies = page.browser.run("return Module.ledgeline.copies();")
    page.browser.press_key(ESCAPE)
    page.touch("QuitYesButton")
    wait_for(lambda: page.browser.run("return !document.getElementById('again').hidden;"), 10, "the page to say the game ended")
    wait_for(lambda: page.browser.run("return Module.ledgeline.copies();") > copies and page.copied(), 10,
             "the saved progress to be copied after the game quit")
    print("web: Escape and Quit end the game; the page offers to play again and the saved progress is copied")


def check_web_app(page):
    """The page is an installable web app: its manifest as the browser reads it, its icons and its
    service worker, active and keeping every served file."""
    browser = page.browser
    manifest = browser.cdp("Page.getAppManifest")
    if manifest.get("errors"):
        raise AssertionError(f"the browser finds faults in the manifest: {manifest['errors']}")
    if not manifest.get("url", "").endswith("/manifest.webmanifest"):
        raise AssertionError(f"the page links no manifest: {manifest}")
    data = json.loads(manifest["data"])
    wanted = {"name": "Ledgeline", "display": "standalone", "orientation": "portrait", "theme_color": THEME,
              "background_color": THEME}
    wrong = {key: data.get(key) for key, value in wanted.items() if data.get(key) != value}
    if wrong or not data.get("short_name"):
        raise AssertionError(f"the manifest says {wrong or 'no short_name'}")
    icons = browser.run_async("""
        const done = arguments[arguments.length - 1];
        const sources = arguments[0].map((icon) => new URL(icon.src, arguments[1]).href);
        const favicon = document.querySelector('link[rel="icon"]');
        if (favicon) sources.push(favicon.href);
        Promise.all(sources.map((src) => new Promise((resolve) => {
          const image = new Image();
          image.onload = () => resolve(image.naturalWidth + 'x' + image.naturalHeight);
          image.onerror = () => resolve('unreadable ' + src);
          image.src = src;
        }))).then(done);""", data["icons"], manifest["url"])
    sizes = [icon["sizes"] for icon in data["icons"]]
    if icons[:len(sizes)] != sizes or set(sizes) != {"192x192", "512x512"} or len(icons) != len(sizes) + 1 \
            or icons[-1].startswith("unreadable"):
        raise AssertionError(f"the manifest's icons ({sizes}) and the favicon load as {icons}")
    kept = browser.run_async("""
        const done = arguments[arguments.length - 1];
        navigator.serviceWorker.ready
          .then(() => caches.keys())
          .then((names) => Promise.all(names.map((name) => caches.open(name).then((cache) => cache.keys())
            .then((requests) => name + ': ' + requests.map((r) => new URL(r.url).pathname.split('/').pop()).sort().join(' ')))))
          .then(done, (error) => done('failed: ' + error));""")
    served = sorted(name for name in os.listdir(page.folder) if not name.endswith((".gz", ".br"))
                    and name != "service-worker.js")
    if len(kept) != 1 or kept[0].split(": ")[1].split() != served:
        raise AssertionError(f"the service worker keeps {kept}, not one cache of {served}")
    print(f"web: the manifest reads as {data['name']} ({data['display']}, {data['orientation']}) with icons {sizes} "
          f"and a favicon; the service worker keeps {kept[0].split(':')[0]}")


def check_the_console(browser):
    logged = browser.run("return window.__console;")
    errors = [line for line in logged["error"] if "[info]" in line]
    if errors or not any("First frame after" in line for line in logged["log"]):
        raise AssertionError(f"info lines go to console.error ({errors[:3]}) or not to console.log")
    print("web: info lines go to console.log, none to console.error")


def play_offline(page, server):
    """The network gone (the server stopped, the browser offline): the service worker's files still
    bring the menu and a race."""
    browser = page.browser
    server.shutdown()
    server.server_close()
    browser.cdp("Network.enable")
    browser.cdp("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    browser.reload()
    page.wait_for_line("First frame after", 30)
    wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 20, "the main menu offline")
    start = start_a_race(page)
    wait_for(lambda: page.ask("ledgeline_position", "Player") != start, 10, "the runner to run offline")
    browser.cdp("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    print("web: offline (server stopped, browser offline) a reload still reaches the menu and a race")


def settings_without_vibration(url):
    """A browser without navigator.vibrate: the settings window offers no vibration switch."""
    with Browser() as browser:
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", source="delete Navigator.prototype.vibrate;")
        page = Page(browser)
        browser.open(url)
        page.wait_for_line("First frame after", 30)
        wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 20, "the main menu")
        open_settings(page)
        if page.ask("ledgeline_element_center", "VibrationToggle") or not page.ask("ledgeline_element_center", "MusicToggle"):
            raise AssertionError("a browser without vibration shows the vibration switch (or no music switch)")
        close_settings(page)
    print("web: where the browser cannot vibrate the settings show no vibration switch")


def kept_caches(browser):
    return browser.run_async("""
        const done = arguments[arguments.length - 1];
        caches.keys().then((names) => done(names.filter((name) => name.startsWith('ledgeline-')).sort()));""")


def a_new_build_replaces_the_old(folder):
    """A copy of the page is served, then a new build of it (another build hash in its page and its
    worker): the browser picks the new worker up, which keeps the new build's files and deletes
    the old build's cache."""
    with tempfile.TemporaryDirectory(prefix="ledgeline-builds-") as copy:
        served = os.path.join(copy, "web")
        shutil.copytree(folder, served)
        server = serve(served)
        url = f"http://127.0.0.1:{server.server_address[1]}/ledgeline.html"
        try:
            with Browser() as browser:
                page = Page(browser)
                browser.open(url)
                page.wait_for_line("First frame after", 30)
                browser.run_async("const done = arguments[arguments.length - 1]; navigator.serviceWorker.ready.then(() => done(1));")
                old = kept_caches(browser)
                if len(old) != 1:
                    raise AssertionError(f"the first build keeps the caches {old}")
                build = old[0][len("ledgeline-"):]
                new_build = "".join("0123456789abcdef"[(int(c, 16) + 1) % 16] for c in build)
                for name in ("ledgeline.html", "service-worker.js"):
                    path = os.path.join(served, name)
                    with open(path, encoding="utf-8") as text:
                        changed = text.read().replace(build, new_build)
                    with open(path, "w", encoding="utf-8") as text:
                        text.write(changed)
                    for twin in (".gz", ".br"):
                        if os.path.exists(path + twin):
                            os.remove(path + twin)  # the new build's text is served as it stands
                browser.reload()
                page.wait_for_line("First frame after", 30)
                wait_for(lambda: kept_caches(browser) == [f"ledgeline-{new_build}"], 30,
                         f"the new build's cache to replace {old}")
                if not browser.run("return document.querySelector('script[src*=\"ledgeline.js\"]').src.endsWith(arguments[0]);",
                                   f"v={new_build}"):
                    raise AssertionError("the reload after a new build did not load the new build's page")
        finally:
            server.shutdown()
            server.server_close()
    print("web: a new build served is picked up at the next load; its worker keeps the new files and deletes the old cache")


def measure(folder):
    """Race frame rates on the phone at each pixel ratio held fixed, and the time to the first frame
    on emulated 4G from an empty cache."""
    server = serve(folder)
    url = f"http://127.0.0.1:{server.server_address[1]}/ledgeline.html"
    for ratio in (1, 1.5, 2, 3):
        with Browser(*PHONE) as phone:
            page = Page(phone)
            phone.open(f"{url}?draw-ratio={ratio}")
            page.wait_for_line("First frame after", 60)
            wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 20, "the main menu")
            start_a_race(page)
            time.sleep(2.0)
            rate = frames_per_second(phone)
            size = phone.run("const c = document.getElementById('canvas'); return c.width + 'x' + c.height;")
            print(f"measure: {PHONE[0]}x{PHONE[1]} at {ratio}x ({size}): {rate:.1f} frames/s in a race")
    for name, (down, up, latency) in NETWORKS.items():
        with Browser(*PHONE) as phone:
            phone.cdp("Network.enable")
            phone.cdp("Network.emulateNetworkConditions", offline=False, latency=latency, downloadThroughput=down,
                      uploadThroughput=up)
            page = Page(phone)
            phone.open(url)
            first = page.wait_for_line("First frame after", 180)
            print(f"measure: {name} ({down * 8 / 1e6:.1f} Mbit/s, {latency} ms): first frame {first.split('after')[1].strip()}")
    server.shutdown()


def earn_rewarded_coins(page):
    before = int(page.text("CoinInfo") or "0")
    page.touch("MoreCoinsButton")
    page.touch("WatchAdButton")
    time.sleep(AD_SECONDS + 1.0)
    page.touch_at(page.ask("ledgeline_ad_close_center"), "the ad's close button")
    page.wait_for_line("User earned reward", 10)
    page.touch("ThankYouCloseButton")
    wait_for(lambda: int(page.text("CoinInfo") or "0") > before, 15, "the coin counter to count the reward")
    # The counter counts up for a moment; the balance is the number it settles on.
    settled = wait_for(lambda: _settled(page), 15, "the coin counter to settle")
    return before, settled


def open_settings(page):
    page.touch("SettingsButton")
    wait_for(lambda: page.text("State"), 10, "the settings window")
    time.sleep(0.5)  # the window grows in


def close_settings(page):
    page.touch("SettingsCloseButton")
    wait_for(lambda: not page.text("State"), 10, "the settings window to close")


def switch_the_music(page, word):
    """Flips the music toggle, the window's first, until it says `word`."""
    open_settings(page)
    if page.text("State") != word:
        page.touch("MusicToggle")
    wait_for(lambda: page.text("State") == word, 10, f"the music toggle to say {word}")
    close_settings(page)


def _settled(page):
    first = page.text("CoinInfo")
    time.sleep(0.5)
    return first if first and first == page.text("CoinInfo") else None


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--measure":
        measure(sys.argv[2])
        return
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    pictures = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else tempfile.mkdtemp(prefix="ledgeline-web-")
    os.makedirs(pictures, exist_ok=True)
    server = serve(folder)
    url = f"http://127.0.0.1:{server.server_address[1]}/ledgeline.html"
    with Browser() as browser:
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", source=CONSOLE_WATCH)
        page = Page(browser, folder)
        started = time.monotonic()
        browser.open(url)
        first = page.wait_for_line("First frame after", 30)
        print(f"web: first frame: {first.split('after')[1].strip()} after the page began to load "
              f"({time.monotonic() - started:.1f} s to here)")
        wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 20, "the main menu")
        time.sleep(1.0)
        browser.picture(f"{pictures}/web-menu.png")
        check_picture(f"{pictures}/web-menu.png", "main menu")
        check_web_app(page)

        before, balance = earn_rewarded_coins(page)
        print(f"web: a rewarded ad took the balance from {before} to {balance}")
        switch_the_music(page, "OFF")
        open_settings(page)
        if not page.ask("ledgeline_element_center", "VibrationToggle"):
            raise AssertionError("the browser can vibrate, yet the settings show no vibration switch")
        close_settings(page)
        wait_for(page.copied, 10, "the saved progress and the settings to reach the browser's storage")

        browser.reload()
        page.wait_for_line("First frame after", 30)
        wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 20, "the main menu after the reload")
        if not browser.run("return !!navigator.serviceWorker.controller;"):
            raise AssertionError("after a reload no service worker controls the page")
        after = page.text("CoinInfo")
        if after != balance:
            raise AssertionError(f"the menu showed {balance} coins before the reload and {after} after it")
        first_start = [line for line in page.lines() if "No settings file" in line]
        if first_start:
            raise AssertionError(f"the settings file did not outlive the reload: {first_start[0]}")
        open_settings(page)
        music = page.text("State")
        close_settings(page)
        if music != "OFF":
            raise AssertionError(f"the music was switched off before the reload and is {music} after it")
        switch_the_music(page, "ON")
        print(f"web: after the reload the service worker controls the page, the menu shows {after} coins "
              "and the music switch is still off")

        start = start_a_race(page)
        time.sleep(1.0)
        steer_both_ways(page)
        rate = frames_per_second(browser)
        later = page.ask("ledgeline_position", "Player")
        browser.picture(f"{pictures}/web-race.png")
        check_picture(f"{pictures}/web-race.png", "race")
        if abs(float(later.split()[2]) - float(start.split()[2])) < 5.0:
            raise AssertionError(f"the runner did not run: from {start} to {later}")
        print(f"web: the race '{page.ask('ledgeline_scene')}' runs: the runner went from {start} to {later}; "
              f"{rate:.1f} frames/s in headless Chromium (SwiftShader) at {draw_ratio(page)}x")
        audio = browser.run("return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none';")
        if audio != "running":
            raise AssertionError(f"the sound did not start with the first touches: the audio context is {audio}")
        print("web: the sound plays since the first touch (Web Audio running)")
        hide_and_come_back(page, browser)
        check_the_console(browser)
        play_offline(page, server)
    server = serve(folder)
    url = f"http://127.0.0.1:{server.server_address[1]}/ledgeline.html"
    with Browser(*PHONE) as phone:
        on_a_phone(Page(phone, folder), url, pictures)
    settings_without_vibration(url)
    a_new_build_replaces_the_old(folder)
    print(f"web: smoke test passed; pictures in {pictures}")


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, TimeoutError) as failure:
        sys.exit(f"web smoke test failed: {failure}")
