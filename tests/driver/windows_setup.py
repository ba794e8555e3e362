"""The Windows installer and uninstaller as a person meets them, under Wine: their pages read off
the screen, their pictures, the program the last page starts, and what they leave on the machine
(the Wine prefix's drive C: and registry)."""

import ctypes
import os
import re
import subprocess
import time
from pathlib import Path

import ocr
import wine
from xsession import Failure, log

SOURCE_DIR = Path(__file__).resolve().parents[2]
# What the installer's generator shows of itself when it is not told better.
PLACEHOLDERS = ("Nullsoft", "No license provided", "CPack")
# The installer's bitmaps as drawn (tools/make_artwork.cpp), and where the logo is on them:
# its centre and diameter. The installer stretches them to its own layout.
SIDE_PICTURE = (164, 314)
SIDE_LOGO = ((82.0, 86.35), 108.0)
HEADER_PICTURE = (150, 57)
HEADER_LOGO = ((119.5, 28.5), 47.0)


def program_terms():
    """The words a person must be shown before installing: the License paragraph of the Debian
    package's copyright file and the help window's disclaimer, read from the sources."""
    copyright_file = (SOURCE_DIR / "packaging" / "linux" / "copyright").read_text()
    terms = re.search(r"^License: .*\n((?: .*\n?)+)", copyright_file, re.M).group(1)
    disclaimer = (SOURCE_DIR / "src" / "windows" / "Disclaimer.txt").read_text()
    return {"the copyright file's terms": terms, "the help window's disclaimer": disclaimer}


# ---- pixels of a screenshot -----------------------------------------------------------------

def colours(picture, x, y, width):
    """The colours of a row of pixels of a screenshot, from x on."""
    pixels = subprocess.run(["convert", str(picture), "-crop", f"{width}x1+{int(x)}+{int(y)}",
                             "+repage", "-depth", "8", "rgb:-"], capture_output=True,
                            check=True).stdout
    return [tuple(pixels[i:i + 3]) for i in range(0, len(pixels) - 2, 3)]


def colour_at(picture, x, y):
    return colours(picture, x, y, 1)[0]


def is_blue(colour):
    red, green, blue = colour
    return blue >= red + 60 and blue >= green + 30


def is_white(colour):
    return min(colour) >= 225


def expect_logo(picture, what, origin, scale, logo):
    """The program's logo where the picture puts it: a white triangle over the centre of a blue
    disc. `origin` is where the picture starts on the screenshot, `scale` how much wider the
    installer shows it than it is drawn."""
    (x, y), diameter = logo
    centre = (origin[0] + x * scale, origin[1] + y)
    if not is_white(colour_at(picture, *centre)):
        raise Failure(f"{what}: no white triangle where the logo's centre is ({picture})")
    if not is_blue(colour_at(picture, centre[0], centre[1] + 0.38 * diameter)):
        raise Failure(f"{what}: no blue disc below the logo's triangle ({picture})")


def side_picture_scale(picture):
    """How much wider than drawn a welcome or finish page shows the picture at its side, which
    is blue from its left edge to its right one."""
    row = colours(picture, 0, 5, 2 * SIDE_PICTURE[0])
    width = next((x for x, colour in enumerate(row) if not is_blue(colour)), len(row))
    if width < SIDE_PICTURE[0] // 2:
        raise Failure(f"the page shows no blue picture at its side ({picture})")
    return width / SIDE_PICTURE[0]


# ---- the pages --------------------------------------------------------------------------------

class Wizard:
    """The installer's or the uninstaller's window, whose pages follow one another in it."""

    def __init__(self, program, title, picture_scale=None):
        self.program = program
        self.session = program.session
        session = self.session
        self.window = session.wait_until(
            f"the window '{title}'",
            lambda: [w.id for w in session.mapped_windows() if w.managed and
                     w.name.strip() == title])[-1]
        session.wait_until(f"'{title}' to show", lambda: session.is_viewable(self.window))
        # How much wider than drawn the pictures show, measured on a page with the side picture
        # or handed on from another window of the same layout.
        self.picture_scale = picture_scale

    def shot(self, name):
        return self.program.shots / f"{self.program.platform.name}-installer-{name}.png"

    def page(self, name, heading, header=True):
        """Waits for the page with this heading, keeps its picture and returns what a person
        reads on it; nothing of it is the generator's placeholder, and the pages with a header
        have the program's name and version at their foot."""
        shot = self.shot(name)

        def shown():
            if not self.drawn():
                return None
            self.session.screenshot(shot, self.window)
            text = ocr.read(shot)
            return text if heading in text else None
        text = self.session.wait_until(f"the page '{heading}'", shown)
        footer = self.read_footer(shot) if header else ""
        log(f"installer page '{name}' reads: {' '.join(text.split())[:300]} ... {footer}")
        for placeholder in PLACEHOLDERS:
            if placeholder.lower() in (text + footer).lower():
                raise Failure(f"the page '{name}' shows '{placeholder}' ({shot})")
        if header:
            self.expect_footer(name, footer)
            self.expect_header_picture(name, shot)
        else:
            self.picture_scale = side_picture_scale(shot)
            expect_logo(shot, f"the picture beside the page '{name}'", (0, 0),
                        self.picture_scale, SIDE_LOGO)
        return text, shot

    def drawn(self):
        """Whether the window has stopped changing: a page's heading shows before its parts."""
        _, _, width, height = self.session.geometry(self.window)
        first = self.session.grab(0, 0, width, height, self.window)
        time.sleep(0.3)
        return first is not None and first == self.session.grab(0, 0, width, height, self.window)

    def read_footer(self, shot):
        """The line at the foot of a page with a header, left of its buttons."""
        _, _, _, height = self.session.geometry(self.window)
        return ocr.read_line(shot, (0, height - 62, 260, 28))

    def expect_footer(self, name, footer):
        facts = self.program.facts
        expected = f"{facts['product']} {facts['short_version']}"
        if expected not in footer:
            raise Failure(f"the foot of the page '{name}' reads '{footer}', not '{expected}'")

    def expect_header_picture(self, name, shot):
        if self.picture_scale is None:
            raise Failure(f"the header picture of '{name}' came before any side picture")
        _, _, width, _ = self.session.geometry(self.window)
        origin = (width - HEADER_PICTURE[0] * self.picture_scale, 0)
        expect_logo(shot, f"the header of the page '{name}'", origin, self.picture_scale,
                    HEADER_LOGO)

    def leave(self, keys, description):
        log(f"installer: {description}")
        self.session.key(keys)

    def expect_closed(self):
        self.session.wait_until("the installer's window to close",
                                lambda: self.session.is_gone(self.window))


def read_whole_licence(wizard, first_reading):
    """The licence page's text, paged through with Page Down until nothing more comes."""
    readings = [first_reading]
    for page in range(1, 8):
        wizard.session.key("Next")
        shot = wizard.shot(f"licence-{page}")
        wizard.session.screenshot(shot, wizard.window)
        reading = ocr.read(shot)
        if reading == readings[-1]:
            shot.unlink()
            break
        readings.append(reading)
    return "\n".join(readings)


def checkbox_ink(wizard, label):
    """Dark pixels in the box left of a check box's label."""
    x, y, _, _ = wizard.session.geometry(wizard.window)
    first = label[0]
    rows = wizard.session.grab(x + first.x - 18, y + first.y - 3, 14, first.height + 6)
    return sum(1 for row in rows or [] for level in row if level < 100)


def expect_checked(wizard, label_text):
    """The check box labelled so is checked: clicked once, its box shows less ink, clicked again
    as much as at first (a check mark is the ink a box gains when checked)."""
    label = ocr.find_words(wizard.shot("finish"), label_text)
    if not label:
        raise Failure(f"the last page offers no '{label_text}'")
    x, y, _, _ = wizard.session.geometry(wizard.window)
    click = (x + label[-1].x + label[-1].width // 2, y + label[-1].y + label[-1].height // 2)
    at_first = checkbox_ink(wizard, label)

    def changed():
        ink = checkbox_ink(wizard, label)
        return (ink,) if ink != at_first else None

    def click_away():
        # Away from the box, which a mouse over it lights up.
        wizard.session.click(*click)
        wizard.session.point(x + 5, y + 5)
    click_away()
    toggled = wizard.session.wait_until(f"'{label_text}' to change when clicked", changed,
                                        seconds=10)[0]
    click_away()
    wizard.session.wait_until(f"'{label_text}' to be as at first when clicked again",
                              lambda: checkbox_ink(wizard, label) == at_first, seconds=10)
    if at_first <= toggled:
        raise Failure(f"'{label_text}' was not checked: {at_first} dark pixels in its box, "
                      f"{toggled} once clicked")
    log(f"'{label_text}' is checked ({at_first} dark pixels in its box, {toggled} unchecked)")


# ---- the program the installer starts ----------------------------------------------------------

PR_SET_CHILD_SUBREAPER = 36


def adopt_orphans():
    """Makes this process the parent of every process its descendants leave behind: a program
    that the installer starts becomes this process's child once the installer ends (Wine starts
    Windows programs detached), so its exit code can be read."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER) failed")


class Adopted:
    """A child process this one did not start, with the poll() and returncode of a Popen."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        if self.returncode is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode


def adopted_child(windows_name):
    """The child of this process whose command line (as Wine shows it, the Windows path) is a
    program of that name, or None."""
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
            command = (entry / "cmdline").read_bytes().split(b"\0")[0].decode(errors="replace")
        except OSError:
            continue
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        if parent == os.getpid() and command.lower().endswith("\\" + windows_name.lower()):
            return Adopted(int(entry.name))
    return None


def windows_processes(prefix):
    """The prefix's running Windows processes as Windows knows them: (name, process id, the id of
    the process that started it), read with wmic."""
    result = wine.wine(prefix, "wmic", "process", "get", "Name,ParentProcessId,ProcessId",
                       capture_output=True, check=True)
    text = result.stdout.decode("utf-16", errors="replace")
    processes = []
    for line in text.replace("\r", "").splitlines()[1:]:
        parts = line.split()
        if len(parts) >= 3 and parts[-1].isdigit() and parts[-2].isdigit():
            processes.append((" ".join(parts[:-2]), int(parts[-1]), int(parts[-2])))
    return processes


def process_id(prefix, windows_name):
    """The Windows process id of the running program of that name."""
    ids = [pid for name, pid, _ in windows_processes(prefix)
           if name.lower() == windows_name.lower()]
    if len(ids) != 1:
        raise Failure(f"{len(ids)} processes named {windows_name} run, not one")
    return ids[0]


def expect_not_started_by(prefix, windows_name, starter_id):
    """The program was started by another process than `starter_id`: not its child, so not
    running with its rights."""
    for name, _, parent in windows_processes(prefix):
        if name.lower() == windows_name.lower():
            log(f"{windows_name} was started by process {parent}; the installer is {starter_id}")
            if parent == starter_id:
                raise Failure(f"{windows_name} is a child of the installer, with its rights")
            return
    raise Failure(f"{windows_name} is not running")


# ---- what is left on the machine ---------------------------------------------------------------

def footprint(prefix):
    """Every file and folder of drive C:, and every line of the registry that names the
    program, once the Wine server has written the registry out."""
    wine.end_server(prefix, wait=True)
    drive = Path(prefix) / "drive_c"
    paths = {path.relative_to(drive) for path in drive.rglob("*")}
    lines = {line for name in ("system.reg", "user.reg")
             for line in (Path(prefix) / name).read_text(errors="replace").splitlines()
             if "quorvel" in line.lower()}
    return paths, lines


def expect_nothing_left(prefix, before):
    """After an uninstall and a restart (when Windows deletes what was in use, here the
    uninstaller's copy of itself in the temporary folder), no file, shortcut or registry entry
    is left that was not there before the install. An empty folder in a temporary folder, where
    the uninstaller's copy ran, is no trace of the program."""
    restarted = wine.wine(prefix, "wineboot", "-r", capture_output=True, text=True, timeout=120)
    if restarted.returncode != 0:
        raise Failure(f"restarting Wine failed: {restarted.stderr}")
    paths, lines = footprint(prefix)
    drive = Path(prefix) / "drive_c"
    left = sorted(str(path) for path in paths - before[0]
                  if not ((drive / path).is_dir() and not any((drive / path).iterdir()) and
                          any(part.lower() == "temp" for part in path.parts)))
    if left:
        raise Failure(f"the uninstall left these behind on drive C: {left}")
    if lines - before[1]:
        raise Failure(f"the uninstall left these in the registry: {sorted(lines - before[1])}")
    log("nothing of the program is left on drive C: or in the registry")
