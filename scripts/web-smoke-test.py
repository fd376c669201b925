#!/usr/bin/env python3
"""The browser build's smoke test, in headless Chromium against a server on 127.0.0.1.

    scripts/web-smoke-test.py build/web [PICTURE_DIR]

A player's first minute, with real touches: the main menu draws (its picture is not blank);
"More coins", "WATCH", the ad's close button and "OK" earn the rewarded coins, which the page
copies into the browser's storage; after a reload the menu shows the same balance; a touch on
Play opens a race whose runner moves. Prints the time to the first frame and the race's frame
rate, and leaves the pictures in PICTURE_DIR (default: a temporary folder).
"""
import functools
import http.server
import os
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import blank_reason, pixels  # noqa: E402
from webdriver import Browser, wait_for  # noqa: E402

AD_SECONDS = 5.0  # the local ad network's creative counts down this long before it can be closed


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *_):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Page:
    """The game's page, asked through its probe functions and touched where they point."""

    def __init__(self, browser):
        self.browser = browser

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


def _settled(page):
    first = page.text("CoinInfo")
    time.sleep(0.5)
    return first if first and first == page.text("CoinInfo") else None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    pictures = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="ledgeline-web-")
    os.makedirs(pictures, exist_ok=True)
    server = serve(folder)
    url = f"http://127.0.0.1:{server.server_address[1]}/ledgeline.html"
    with Browser() as browser:
        page = Page(browser)
        started = time.monotonic()
        browser.open(url)
        first = page.wait_for_line("First frame after", 30)
        print(f"web: first frame: {first.split('after')[1].strip()} after the page began to load "
              f"({time.monotonic() - started:.1f} s to here)")
        wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 20, "the main menu")
        time.sleep(1.0)
        browser.picture(f"{pictures}/web-menu.png")
        check_picture(f"{pictures}/web-menu.png", "main menu")

        before, balance = earn_rewarded_coins(page)
        print(f"web: a rewarded ad took the balance from {before} to {balance}")
        wait_for(page.copied, 10, "the saved progress to reach the browser's storage")

        browser.reload()
        page.wait_for_line("First frame after", 30)
        wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 20, "the main menu after the reload")
        after = page.text("CoinInfo")
        if after != balance:
            raise AssertionError(f"the menu showed {balance} coins before the reload and {after} after it")
        print(f"web: after the reload the menu shows {after} coins")

        menu = page.ask("ledgeline_scene")
        page.touch("PlayButton")
        wait_for(lambda: page.ask("ledgeline_scene") not in ("", menu), 20, "a race to open")
        page.touch("StartButton", 20)
        start = wait_for(lambda: page.ask("ledgeline_position", "Player"), 20, "the runner")
        time.sleep(3.0)
        rate = frames_per_second(browser)
        later = page.ask("ledgeline_position", "Player")
        browser.picture(f"{pictures}/web-race.png")
        check_picture(f"{pictures}/web-race.png", "race")
        moved = [float(b) - float(a) for a, b in zip(start.split(), later.split())]
        if max(abs(d) for d in moved) < 1.0:
            raise AssertionError(f"the runner stood still: from {start} to {later}")
        print(f"web: the race '{page.ask('ledgeline_scene')}' runs: the runner went from {start} to {later}; "
              f"{rate:.1f} frames/s in headless Chromium (SwiftShader)")
    print(f"web: smoke test passed; pictures in {pictures}")


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, TimeoutError) as failure:
        sys.exit(f"web smoke test failed: {failure}")
