#!/usr/bin/env python3
"""The browser build's smoke test, in headless Chromium against a server on 127.0.0.1.

    scripts/web-smoke-test.py build/web [PICTURE_DIR]

A player's first minute, with real touches: the main menu draws (its picture is not blank);
"More coins", "WATCH", the ad's close button and "OK" earn the rewarded coins, which the page
copies into the browser's storage, and the settings window's music toggle switches the music off;
after a reload the menu shows the same balance and the music still off; a touch on
Play opens a race whose runner runs and a dragged finger steers; the sound starts with the first
touches; hiding the page pauses the race and copies the saved progress; Escape and Quit end the
game. Prints the time to the first frame and the race's frame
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

PHONE = (360, 740, 3)  # CSS pixels wide and high, device pixels per CSS pixel: a 19.5:9 phone
ESCAPE = "\ue00c"  # WebDriver's key code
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


def on_a_phone(page, url, pictures):
    """A phone's screen, taller than 9:16 at three device pixels per CSS pixel: the game draws at the
    screen's full resolution and a finger's touch lands on the button under it."""
    page.browser.open(url)
    page.wait_for_line("First frame after", 30)
    wait_for(lambda: page.ask("ledgeline_element_center", "CharactersButton"), 20, "the main menu on the phone")
    size = page.browser.run("const c = document.getElementById('canvas'); return [c.width, c.height];")
    expected = [PHONE[0] * PHONE[2], PHONE[1] * PHONE[2]]
    if size != expected:
        raise AssertionError(f"on a {PHONE[0]}x{PHONE[1]} phone at {PHONE[2]}x the game draws {size}, not {expected}")
    time.sleep(1.0)
    page.browser.picture(f"{pictures}/web-phone-menu.png")
    check_picture(f"{pictures}/web-phone-menu.png", "main menu on the phone")
    page.touch("CharactersButton")
    wait_for(lambda: page.ask("ledgeline_element_center", "BackButton"), 10, "the character window on the phone")
    time.sleep(1.0)
    page.browser.picture(f"{pictures}/web-phone-roster.png")
    print(f"web: on a {PHONE[0]}x{PHONE[1]} phone at {PHONE[2]}x the game draws {size[0]}x{size[1]} and a touch opens the characters")
    page.touch("BackButton")
    wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 10, "the main menu again")
    time.sleep(1.0)  # the windows slide for a moment
    copies = page.browser.run("return Module.ledgeline.copies();")
    page.browser.press_key(ESCAPE)
    page.touch("QuitYesButton")
    wait_for(lambda: page.browser.run("return !document.getElementById('again').hidden;"), 10, "the page to say the game ended")
    wait_for(lambda: page.browser.run("return Module.ledgeline.copies();") > copies and page.copied(), 10,
             "the saved progress to be copied after the game quit")
    print("web: Escape and Quit end the game; the page offers to play again and the saved progress is copied")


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
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    pictures = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else tempfile.mkdtemp(prefix="ledgeline-web-")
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
        switch_the_music(page, "OFF")
        wait_for(page.copied, 10, "the saved progress and the settings to reach the browser's storage")

        browser.reload()
        page.wait_for_line("First frame after", 30)
        wait_for(lambda: page.ask("ledgeline_element_center", "PlayButton"), 20, "the main menu after the reload")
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
        print(f"web: after the reload the menu shows {after} coins and the music switch is still off")

        menu = page.ask("ledgeline_scene")
        page.touch("PlayButton")
        wait_for(lambda: page.ask("ledgeline_scene") not in ("", menu), 20, "a race to open")
        page.touch("StartButton", 20)
        start = wait_for(lambda: page.ask("ledgeline_position", "Player"), 20, "the runner")
        time.sleep(1.0)
        steer_both_ways(page)
        rate = frames_per_second(browser)
        later = page.ask("ledgeline_position", "Player")
        browser.picture(f"{pictures}/web-race.png")
        check_picture(f"{pictures}/web-race.png", "race")
        if abs(float(later.split()[2]) - float(start.split()[2])) < 5.0:
            raise AssertionError(f"the runner did not run: from {start} to {later}")
        print(f"web: the race '{page.ask('ledgeline_scene')}' runs: the runner went from {start} to {later}; "
              f"{rate:.1f} frames/s in headless Chromium (SwiftShader)")
        audio = browser.run("return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none';")
        if audio != "running":
            raise AssertionError(f"the sound did not start with the first touches: the audio context is {audio}")
        print("web: the sound plays since the first touch (Web Audio running)")
        hide_and_come_back(page, browser)
    with Browser(*PHONE) as phone:
        on_a_phone(Page(phone), url, pictures)
    print(f"web: smoke test passed; pictures in {pictures}")


if __name__ == "__main__":
    try:
        main()
    except (AssertionError, TimeoutError) as failure:
        sys.exit(f"web smoke test failed: {failure}")
