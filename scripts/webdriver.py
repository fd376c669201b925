"""A small WebDriver client for Debian's chromedriver, from Python's standard library only.

Enough for the browser build's tests: open a page in headless Chromium (WebGL 2 on SwiftShader),
run script in it, touch it with a finger, reload it and take its picture.
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class WebDriverError(RuntimeError):
    pass


class Browser:
    """Headless Chromium driven by chromedriver; one profile folder for the browser's life, so
    the page's storage outlives reloads."""

    def __init__(self, width=540, height=960, pixel_ratio=None):
        """A desktop window of width x height, or with `pixel_ratio` a phone's screen of that many
        CSS pixels at that many device pixels each, touch only."""
        self.profile = tempfile.mkdtemp(prefix="ledgeline-chromium-")
        self.port = free_port()
        self.driver = subprocess.Popen(
            ["chromedriver", f"--port={self.port}"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        self._wait_for_driver()
        arguments = [
            "--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            f"--window-size={width},{height}", f"--user-data-dir={self.profile}",
        ]
        options = {"binary": shutil.which("chromium") or "/usr/bin/chromium", "args": arguments}
        if pixel_ratio:
            options["mobileEmulation"] = {"deviceMetrics": {"width": width, "height": height,
                                                            "pixelRatio": pixel_ratio, "touch": True}}
        capabilities = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:chromeOptions": options}}}
        self.session = self._call("POST", "/session", capabilities)["sessionId"]

    def _wait_for_driver(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                urllib.request.urlopen(f"http://127.0.0.1:{self.port}/status", timeout=1).read()
                return
            except (urllib.error.URLError, ConnectionError, OSError):
                time.sleep(0.1)
        raise WebDriverError("chromedriver did not start")

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            raise WebDriverError(f"{method} {path}: {error.read().decode(errors='replace')[:400]}") from None

    def _session(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def open(self, url):
        self._session("POST", "/url", {"url": url})

    def reload(self):
        self._session("POST", "/refresh", {})

    def run(self, script, *arguments):
        """Runs `script` (a function body) in the page and returns what it returns."""
        return self._session("POST", "/execute/sync", {"script": script, "args": list(arguments)})

    def cdp(self, command, **parameters):
        """One Chrome DevTools Protocol command to the page's target, e.g. Network.emulateNetworkConditions."""
        return self._session("POST", "/goog/cdp/execute", {"cmd": command, "params": parameters})

    def run_async(self, script, *arguments):
        """Runs `script`, a function body that calls its last argument with its answer."""
        return self._session("POST", "/execute/async", {"script": script, "args": list(arguments)})

    def picture(self, path):
        png = base64.b64decode(self._session("GET", "/screenshot"))
        with open(path, "wb") as out:
            out.write(png)
        return png

    def touch(self, x, y, hold_ms=80):
        """One finger down and up at page point (x, y), in CSS pixels."""
        self._session("POST", "/actions", {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
            "actions": [
                {"type": "pointerMove", "duration": 0, "x": int(x), "y": int(y), "origin": "viewport"},
                {"type": "pointerDown", "button": 0},
                {"type": "pause", "duration": hold_ms},
                {"type": "pointerUp", "button": 0},
            ],
        }]})
        self._session("DELETE", "/actions")

    def drag(self, start, end, move_ms=200, hold_ms=800):
        """One finger down at `start`, slid to `end` over move_ms, held there, then lifted."""
        self._session("POST", "/actions", {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
            "actions": [
                {"type": "pointerMove", "duration": 0, "x": int(start[0]), "y": int(start[1]), "origin": "viewport"},
                {"type": "pointerDown", "button": 0},
                {"type": "pointerMove", "duration": move_ms, "x": int(end[0]), "y": int(end[1]), "origin": "viewport"},
                {"type": "pause", "duration": hold_ms},
                {"type": "pointerUp", "button": 0},
            ],
        }]})
        self._session("DELETE", "/actions")

    def press_key(self, key):
        """One key down and up; `key` is a character or a WebDriver key code such as "\ue00c" (Escape)."""
        self._session("POST", "/actions", {"actions": [{
            "type": "key", "id": "keyboard",
            "actions": [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}],
        }]})
        self._session("DELETE", "/actions")

    def close(self):
        try:
            self._session("DELETE", "")
        except (WebDriverError, OSError):
            pass
        self.driver.terminate()
        try:
            self.driver.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.driver.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def wait_for(condition, seconds, what):
    """Polls `condition` until it returns something true; raises with `what` after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"waited {seconds} s for {what}")
        time.sleep(0.1)


if __name__ == "__main__":
    print("webdriver.py is a library for scripts/web-smoke-test.py", file=os.sys.stderr)
