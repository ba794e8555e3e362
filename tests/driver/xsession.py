"""An X session for driving a real program as a person would.

An Xvfb server of its own, keys and clicks through xdotool, windows seen as the server maps
them and bells heard as it rings them (both through the x11_probe helper), the clipboard through
xclip, and the screen through ImageMagick's import. Nothing here knows the program it drives.

Run as a script, it gives a command an X server of its own for as long as the command runs:

    xsession.py [--screen WxHxD] -- COMMAND [ARGUMENT]...
"""

import argparse
import os
import random
import shutil
import select
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path


class Failure(Exception):
    """Something the program was expected to do did not happen."""


def log(message):
    print(message, flush=True)


def spawn(command, output=None, stdin=subprocess.DEVNULL, **options):
    """A process of its own, in a session of its own, so that stopping it stops its children."""
    return subprocess.Popen(command, stdin=stdin, stdout=output or subprocess.DEVNULL,
                            stderr=subprocess.STDOUT, start_new_session=True, **options)


def stop(process, seconds=5):
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(seconds)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


class XServer:
    """An Xvfb server on a free display far from the usual ones. It never resets (-noreset), so
    that the last client leaving does not take the clipboard or the windows' state with it."""

    def __init__(self, work, screen="1920x1200x24"):
        self.work = Path(work)
        self.screen = screen
        self.process = None
        self.display = None

    def start(self, seconds=30):
        log_file = self.work / "xvfb.log"
        for _ in range(20):
            number = random.randint(100, 999)
            if Path(f"/tmp/.X{number}-lock").exists() or Path(f"/tmp/.X11-unix/X{number}").exists():
                continue
            read_end, write_end = os.pipe()
            with open(log_file, "w") as output:
                # Xvfb writes the display's number on the pipe once it accepts clients.
                self.process = subprocess.Popen(
                    ["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0",
                     self.screen, "-noreset", "-nolisten", "tcp"],
                    stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                    pass_fds=(write_end,), start_new_session=True)
            os.close(write_end)
            with os.fdopen(read_end) as announced:
                ready, _, _ = select.select([announced], [], [], seconds)
                reported = announced.readline().strip() if ready else ""
            if reported == str(number):
                self.display = f":{number}"
                os.environ["DISPLAY"] = self.display
                return self.display
            stop(self.process)
            self.process = None
        raise Failure(f"no free display for Xvfb: {log_file.read_text(errors='replace')}")

    def stop(self):
        stop(self.process)
        self.process = None

    def alive(self):
        return self.process is not None and self.process.poll() is None


@dataclass
class MappedWindow:
    id: str
    width: int
    height: int
    managed: bool  # false for menus and tooltips, which no window manager would frame
    name: str


class XSession:
    """The server, the probe watching it, and what a person can do and see on it."""

    def __init__(self, work, probe, patience, screen="1920x1200x24"):
        self.work = Path(work)
        self.probe = str(probe)
        self.patience = patience
        self.server = XServer(self.work, screen)
        self.events = self.work / "events"
        self.processes = []
        # Called while waiting: raises when the program has ended although it must not.
        self.still_running = lambda description: None
        self.marks = 0
        self.bells_line = 0

    # ---- the server and the watcher --------------------------------------------------------

    def start(self):
        display = self.server.start()
        log(f"Xvfb {display}")
        self.events.write_text("")
        self.processes.append(spawn([self.probe, "watch"], output=open(self.events, "w")))
        self.wait_until("the X event watcher", lambda: "ready" in self.event_lines())

    def stop(self):
        for process in reversed(self.processes):
            stop(process)
        self.processes.clear()
        self.server.stop()

    # ---- waiting ---------------------------------------------------------------------------

    def wait_until(self, description, condition, seconds=None):
        """Tries the condition every 50 ms until it holds, and returns what it returned."""
        seconds = seconds or self.patience
        deadline = time.monotonic() + seconds
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                raise Failure(f"timed out after {seconds}s waiting for: {description}")
            self.still_running(description)
            time.sleep(0.05)

    # ---- windows ---------------------------------------------------------------------------

    def event_lines(self):
        return self.events.read_text(errors="replace").splitlines()

    def event_count(self):
        return len(self.event_lines())

    def mapped_windows(self, since=0):
        """Top-level windows mapped after the given number of event lines, in order."""
        windows = []
        for line in self.event_lines()[since:]:
            parts = line.split(" ", 4)
            if parts[0] == "map" and len(parts) >= 4:
                width, height = (int(n) for n in parts[2].split("x"))
                windows.append(MappedWindow(parts[1], width, height, parts[3] == "managed",
                                            parts[4] if len(parts) > 4 else ""))
        return windows

    def windows_named(self, name, since=0):
        """Windows a person sees (not menus) with that title, mapped after the given line."""
        return [w.id for w in self.mapped_windows(since) if w.managed and w.name == name]

    def menu_opened(self, since):
        return any(not w.managed for w in self.mapped_windows(since))

    def window_info(self, window):
        result = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True)
        return result.stdout if result.returncode == 0 else ""

    def is_viewable(self, window):
        return "Map State: IsViewable" in self.window_info(window)

    def is_gone(self, window):
        return not self.is_viewable(window)

    def geometry(self, window):
        """x, y, width and height of a window on the screen."""
        values = {}
        for line in self.window_info(window).splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        try:
            return tuple(int(values[key]) for key in ("Absolute upper-left X",
                                                      "Absolute upper-left Y", "Width", "Height"))
        except (KeyError, ValueError):
            raise Failure(f"window {window} is gone") from None

    def has_focus(self, window):
        result = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True)
        return result.returncode == 0 and int(result.stdout.strip() or 0) == int(window, 16)

    def visible_windows_named(self, name):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                                capture_output=True, text=True)
        return result.stdout.split()

    def move(self, window, x, y):
        """Moves a window, as a person drags it by its title bar."""
        subprocess.run(["xdotool", "windowmove", window, str(x), str(y)], check=True)

    def close(self, window):
        """Asks a window to close, as a window manager's close button does."""
        subprocess.run([self.probe, "close", window], check=True)

    def wm_name(self, window):
        return subprocess.run([self.probe, "name", window], capture_output=True, text=True,
                              check=True).stdout.rstrip("\n")

    # ---- keys and the mouse ----------------------------------------------------------------

    def set_keyboard_layout(self, layout):
        """The keyboard layout of the server, as a person who types German would have it; a
        program started afterwards reads it."""
        subprocess.run(["setxkbmap", layout], check=True)

    def key(self, *keys, delay_ms=30):
        subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *keys], check=True)

    def type(self, text, delay_ms=20):
        if text:
            subprocess.run(["xdotool", "type", "--delay", str(delay_ms), "--", text], check=True)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)

    def point(self, x, y):
        """Moves the mouse without clicking, as a hand resting it somewhere."""
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)

    # ---- bells -----------------------------------------------------------------------------

    def count_bells(self):
        """The bells rung since the last count. Every bell reaches the watcher in order, so a
        bell of our own closes the count of those rung before it."""
        self.marks += 1
        mark = f"quorvel-e2e-mark-{self.marks}"
        subprocess.run([self.probe, "mark", mark], check=True)
        line = self.wait_until(f"our own bell {mark}", lambda: self._line_of(f"bell {mark}"))
        heard = sum(1 for text in self.event_lines()[self.bells_line:line - 1]
                    if text.startswith("bell ") and not text.startswith("bell quorvel-e2e-mark-"))
        self.bells_line = line
        return heard

    def _line_of(self, text):
        for number, line in enumerate(self.event_lines(), start=1):
            if line == text:
                return number
        return None

    def expect_bells(self, description, count):
        expect_equal(f"bells for {description}", self.count_bells(), count)

    # ---- the clipboard ---------------------------------------------------------------------

    def clipboard(self):
        """The clipboard's text, or None. An owner that is just taking the clipboard may leave
        a request unanswered: the caller asks again."""
        try:
            result = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                    capture_output=True, timeout=3)
        except subprocess.TimeoutExpired:
            log("a clipboard request went unanswered; asking again")
            return None
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def copy(self, description="the text with the focus", keys=("ctrl+a", "ctrl+c")):
        """Sends the keys and returns what the program then put on the clipboard."""
        since = self.event_count()
        self.key(*keys)
        return self.copied_since(since, description)

    def copied_since(self, since, description):
        """What the program put on the clipboard after the given event line. A copy takes the
        clipboard anew, which the watcher hears, even when the text is the one already there;
        an empty field copies nothing, so read only what must hold text."""
        self.wait_until(f"the program to copy {description} to the clipboard (is it empty?)",
                        lambda: any(line.startswith("clipboard ")
                                    for line in self.event_lines()[since:]))
        return self.wait_until(f"the clipboard's text after copying {description}",
                               self.clipboard)

    # ---- the screen ------------------------------------------------------------------------

    def screenshot(self, path, window="root"):
        subprocess.run(["import", "-silent", "-window", window, str(path)], check=True)
        log(f"screenshot: {path}")

    def grab(self, x, y, width, height, window="root"):
        """An area of the screen (or of a window) as rows of grey levels from 0 to 255."""
        result = subprocess.run(
            [self.probe, "grab", str(window), str(x), str(y), str(width), str(height)],
            capture_output=True)
        pixels = result.stdout
        if result.returncode != 0 or len(pixels) != width * height:
            return None
        return [pixels[row * width:(row + 1) * width] for row in range(height)]

    def brightness(self, x, y, width, height, window="root"):
        """Mean brightness of an area, from 0 (black) to 1 (white); None while unreadable."""
        rows = self.grab(x, y, width, height, window)
        if rows is None:
            return None
        return sum(sum(row) for row in rows) / (255.0 * width * height)

    def share_of_colour(self, x, y, width, height, colour, tolerance=13):
        """Share of an area's pixels of the given RGB colour."""
        result = subprocess.run(
            ["import", "-silent", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
             "-depth", "8", "rgb:-"], capture_output=True)
        pixels = result.stdout
        if result.returncode != 0 or len(pixels) != 3 * width * height:
            return 0.0
        matching = sum(1 for i in range(0, len(pixels), 3)
                       if all(abs(pixels[i + c] - colour[c]) <= tolerance for c in range(3)))
        return matching / (width * height)


def inked_columns(rows, darkness=150):
    """How many columns of an area hold a dark pixel: text spans several, a text cursor one."""
    if not rows:
        return 0
    return sum(1 for column in range(len(rows[0])) if any(row[column] < darkness for row in rows))


def expect_equal(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: got {actual!r}, expected {expected!r}")


def run_with_display(command, screen="1280x1024x24", after=None):
    """Runs a command with an X server of its own and returns its exit status; stopped, it
    stops the command and cleans up at once. `after` runs before the server goes."""
    work = Path(os.environ.get("TMPDIR", "/tmp")) / f"quorvel-display-{os.getpid()}"
    work.mkdir()
    server = XServer(work, screen)
    child = None

    def stopped(number, _frame):
        raise SystemExit(128 + number)
    signal.signal(signal.SIGTERM, stopped)
    signal.signal(signal.SIGINT, stopped)
    try:
        server.start()
        child = subprocess.Popen(command)
        return child.wait()
    finally:
        if child is not None and child.poll() is None:
            child.terminate()
            try:
                child.wait(10)
            except subprocess.TimeoutExpired:
                child.kill()
        if after:
            after()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description="Runs a command with an X server of its own.")
    parser.add_argument("--screen", default="1280x1024x24")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")
    sys.exit(run_with_display(command, args.screen))


if __name__ == "__main__":
    main()
