"""What a person does with the program, and what must then hold: one table of cases and one set
of scenarios for every platform. A scenario names the platforms it runs on where it cannot run on
all of them."""

import re
import subprocess
import sys
import time
from pathlib import Path

import ocr
from calculator import ENTRIES, SPLASH_PICTURE
from xsession import Failure, expect_equal, log

SCENARIOS = {}


def scenario(*platforms):
    """Registers a scenario for the given platforms (every platform when none are given)."""
    def register(function):
        SCENARIOS[function.__name__] = (function, platforms or ("linux", "wine"))
        return function
    return register


# Texts typed into the entries | what the entries then hold ("-" for nothing) | the result, or
# the entry whose refusal puts the cursor there and the refusal's text.
COMPUTATIONS = [
    ("worked example", ".9", ".8", ".6", ".9 .8 .6", ".6250"),
    ("negative correlation", ".9", ".8", "-.6", ".9 .8 -.6", ".9063"),
    ("high reliabilities", ".95", ".92", ".65", ".95 .92 .65", ".8143"),
    ("negative result", ".5", ".5", ".8", ".5 .5 .8", "-1.5000"),
    ("result of exactly one", "1", "1", ".5", "1 1 .5", "1.0000"),
    ("zero correlation", ".8", ".6", "0", ".8 .6 0", ".7000"),
    ("perfect negative correlation", ".8", ".7", "-1", ".8 .7 -1", ".8750"),
    ("eighth character is not taken", "1.000001", "1", ".5", "1.00000 1 .5", "1.0000"),
    ("long result shown whole", ".1", ".2", ".999999", ".1 .2 .999999", "-849999.0000"),
    ("first reliability missing", "", ".8", ".6", "- .8 .6",
     "rxx:Please enter the Reliability of the first test"),
    ("second reliability missing", ".9", "", ".6", ".9 - .6",
     "ryy:Please enter the Reliability of the second test"),
    ("correlation missing", ".9", ".8", "", ".9 .8 -",
     "rxy:Please enter the correlation between the two tests"),
    ("first reliability above one", "1.5", ".8", ".6", "1.5 .8 .6",
     "rxx:Reliability of first test must range from 0.00 to 1.00"),
    ("second reliability above one", ".9", "2", ".6", ".9 2 .6",
     "ryy:Reliability of second test must range from 0.00 to 1.00"),
    ("correlation below minus one", ".9", ".8", "-1.5", ".9 .8 -1.5",
     "rxy:Correlation between tests must range from -1.00 to 1.00"),
    ("correlation of one", ".9", ".8", "1", ".9 .8 1",
     "rxy:The reliability of the difference score is undefined when the correlation between "
     "tests is 1.00"),
]

# The entry | keys pressed in it, as xdotool names them | what it then holds | bells rung.
KEY_FILTER = [
    ("letters", "rxx", "a 5 Z", "5", 2),
    ("minus sign in a reliability", "rxx", "minus period 7", ".7", 1),
    ("minus sign in the correlation", "rxy", "minus period 7", "-.7", 0),
    ("blank, comma and plus", "ryy", "space period comma plus 3", ".3", 3),
    ("Backspace", "ryy", "1 2 BackSpace 4", "14", 0),
    ("keys that move nothing here", "rxx", "Up 8 Down Prior Next Insert F2", "8", 6),
    ("shifted digits", "rxy", "4 exclam at numbersign", "4", 3),
    ("digits of the keypad", "rxx", "KP_1 KP_Decimal KP_2", "1.2", 0),
]


def give_way_by_key(program, key="space"):
    program.session.key(key)
    program.expect_calculator()


def outcome_shown(program, since):
    return program.result_shown() or program.session.windows_named(program.title, since)


def check_result(program, name, held, result, empty_ink, since):
    if not program.result_shown():
        _, _, text = program.read_message_box(since)
        raise Failure(f"'{name}' was refused with '{text}', expected the result {result}")
    expect_equal(f"result of '{name}'", program.read("rd", "the result"), result)
    for control, text in zip(ENTRIES, held.split()):
        expect_equal(f"{control} of '{name}'", program.read(control), text)
    # What a person sees: each entry and the result show their text.
    for control, text in zip((*ENTRIES, "rd"), (*held.split(), result)):
        program.expect_drawn(control, empty_ink[control], text)


def check_refusal(program, name, held, outcome, since):
    field, message = outcome.split(":", 1)
    box, title, text = program.read_message_box(since)
    expect_equal(f"title of the message box of '{name}'", title, program.title)
    expect_equal(f"message of '{name}'", text, message)
    return box, field


def check_cursor_at_fault(program, name, held, field):
    """The refusal put the cursor into the entry to correct: a 7 typed now lands there."""
    program.session.key("7")
    typed = dict(zip(ENTRIES, ("" if text == "-" else text for text in held.split())))
    typed[field] += "7"
    for control in (field, *ENTRIES):
        expect_equal(f"{control} after the refusal of '{name}' and a 7", program.read(control),
                     typed[control])


@scenario()
def computations(program, start):
    program.begin(start())
    program.screenshot("splash", program.splash)
    give_way_by_key(program)
    program.screenshot("calculator", program.calculator)
    program.session.expect_bells("giving way to the calculator", 0)

    shots = {"result": False, "refusal": False}
    for name, rxx, ryy, rxy, held, outcome in COMPUTATIONS:
        log(f"computation: {name}")
        program.press_clear()
        empty_ink = {control: program.ink(control) for control in (*ENTRIES, "rd")}
        for control, text in zip(ENTRIES, (rxx, ryy, rxy)):
            program.type_into(control, text)
        since = program.session.event_count()
        program.click("compute")
        program.session.wait_until(f"a result or a message box after '{name}'",
                                   lambda: outcome_shown(program, since))
        if ":" not in outcome:
            if not shots["result"]:
                program.screenshot("calculator-with-result", program.calculator)
                shots["result"] = True
            check_result(program, name, held, outcome, empty_ink, since)
        else:
            box, field = check_refusal(program, name, held, outcome, since)
            if not shots["refusal"]:
                program.screenshot("message-box", box)
                shots["refusal"] = True
            program.dismiss_message_box(box)
            # The box may have covered the result's field, which is drawn again once it is
            # gone: a result field left empty shows white then, and a result never does.
            program.session.wait_until(f"the result to be hidden after the refusal of '{name}'",
                                       program.result_hidden, seconds=10)
            check_cursor_at_fault(program, name, held, field)
        program.session.expect_bells(f"'{name}'", 0)

    log("Clear empties every entry and puts the cursor into the first")
    program.press_clear()
    program.session.key("5")
    expect_equal("first entry after Clear and a 5", program.session.copy(), "5")
    program.expect_empty("ryy")
    program.expect_empty("rxy")
    program.session.expect_bells("Clear", 0)

    log("File > Exit by the keyboard")
    program.exit_from_file_menu()
    program.expect_exit(0)


@scenario()
def key_filter(program, start):
    program.begin(start())
    program.click_splash()
    program.expect_calculator()
    session = program.session
    session.expect_bells("giving way to the calculator", 0)

    for name, field, keys, held, bells in KEY_FILTER:
        log(f"keys: {name}")
        program.press_clear()
        program.click(field)
        session.expect_bells("Clear and a click", 0)
        session.key(*keys.split())
        expect_equal(f"{field} after '{keys}'", session.copy(), held)
        session.expect_bells(f"'{keys}' in {field}", bells)

    log("Tab moves to the next entry without a bell")
    program.press_clear()
    program.click("rxx")
    session.key("6", "Tab", "9", "Tab", "3")
    expect_equal("correlation after 6 Tab 9 Tab 3", session.copy(), "3")
    expect_equal("first entry after 6 Tab 9 Tab 3", program.read("rxx"), "6")
    expect_equal("second entry after 6 Tab 9 Tab 3", program.read("ryy"), "9")
    session.expect_bells("Tab", 0)

    log("the editing shortcuts are no refused keys")
    program.click("rxx")
    session.key("ctrl+a", "ctrl+x", "ctrl+z", "ctrl+a", "ctrl+c", "ctrl+v")
    expect_equal("first entry after cut, undo and paste", session.copy(), "6")
    session.expect_bells("editing shortcuts", 0)

    log("a close request to the calculator ends the program")
    session.close(program.calculator)
    program.expect_exit(0)


@scenario()
def help(program, start):
    program.begin(start())
    give_way_by_key(program, "Return")
    session = program.session

    log("Help pressed twice opens one window")
    program.click("help")
    window = program.wait_for_help()
    program.move_clear_of_calculator(window)
    # A second press while the window is open, quick enough to make a double click of the two.
    program.click("help")
    # Once a 5 typed into the calculator shows, the program has dealt with the second press.
    program.type_into("rxx", "5")
    expect_equal("first entry", session.copy(), "5")
    help_title = program.facts["help_title"]
    expect_equal("help windows mapped", len(session.windows_named(help_title)), 1)
    expect_equal("help windows shown", program.help_windows_shown(), 1)
    if not session.is_viewable(window):
        raise Failure("the help window is not shown")
    session.wait_until("the help window to be drawn",
                       lambda: (session.brightness(0, 0, 100, 100, window) or 0) > 0.5)
    program.screenshot("help", window)

    log("closing the help window leaves the calculator running")
    session.close(window)
    session.wait_until("the help window to close", lambda: session.is_gone(window))
    program.type_into("ryy", "6")
    expect_equal("second entry", session.copy(), "6")
    if not program.running() or not session.is_viewable(program.calculator):
        raise Failure("the calculator closed with the help window")

    log("Help opens one window again")
    since = session.event_count()
    program.click("help")
    program.move_clear_of_calculator(program.wait_for_help(since))
    program.type_into("rxy", "7")
    expect_equal("correlation", session.copy(), "7")
    expect_equal("help windows shown", program.help_windows_shown(), 1)
    session.expect_bells("help", 0)

    log("File > Exit with the help window open")
    program.exit_from_file_menu()
    program.expect_exit(0)


@scenario()
def keyboard(program, start):
    """Without a mouse click from start to end: the keys go to the window with the focus."""
    program.begin(start())
    give_way_by_key(program)
    session = program.session
    session.expect_bells("giving way to the calculator", 0)

    log("Return on empty entries: the first refusal, dismissed with Return")
    since = session.event_count()
    session.key("Return")
    box = program.wait_for_message_box(since)
    program.wait_for_focus(box, "the message box")
    # Tab from OK to the text, which the keyboard can select and copy.
    session.key("Tab")
    expect_equal("refusal of empty entries", session.copy("the text of the message box"),
                 "Please enter the Reliability of the first test")
    program.dismiss_message_box(box)

    log("typing, mending a slip with Home and Delete, Return")
    delay = program.platform.type_delay_ms
    session.type("9.9", delay)
    session.key("Tab")
    session.type(".8", delay)
    session.key("Tab")
    session.type("-.6", delay)
    session.key("shift+Tab", "shift+Tab", "Home", "Delete", "Return")
    session.wait_until("the result", program.result_shown)
    session.key("Tab")
    expect_equal("result of .9, .8 and -.6", session.copy("the result"), ".9063")
    session.key("shift+Tab")
    expect_equal("first entry after Home and Delete", session.copy("the first entry"), ".9")
    session.expect_bells("typing, editing and computing", 0)

    log("Escape clears")
    session.key("Escape")
    session.wait_until("the result to be hidden", program.result_hidden, seconds=10)
    session.key("5")
    expect_equal("first entry after Escape and a 5", session.copy("the first entry"), "5")

    log("F1 opens the help window")
    session.key("F1")
    window = program.wait_for_help()
    session.expect_bells("Escape and F1", 0)
    program.screenshot("keyboard-help", window)
    session.close(program.calculator)
    program.expect_exit(0)


@scenario("linux")
def screen_reader(program, start):
    """What a screen reader finds and does, through AT-SPI."""
    import atspi
    program.begin(start())
    give_way_by_key(program)
    atspi.use_calculator(program.facts, program.platform.patience)
    program.session.expect_bells("the screen reader's presses", 0)
    program.session.close(program.calculator)
    program.expect_exit(0)


@scenario()
def splash_by_itself(program, start):
    program.begin(start())
    shown = time.monotonic()
    log("waiting for the splash to give way by itself")
    program.expect_calculator()
    waited = time.monotonic() - shown
    log(f"the splash gave way after {waited * 1000:.0f} ms")
    if waited < 2.0:
        raise Failure(f"the splash gave way after {waited * 1000:.0f} ms without any input")
    program.session.close(program.calculator)
    program.expect_exit(0)


@scenario()
def splash_close(program, start):
    program.begin(start())
    log("a close request to the splash gives way to the calculator")
    program.session.close(program.splash)
    program.expect_calculator()
    if not program.running():
        raise Failure("the program ended with the splash")
    program.exit_from_file_menu()
    program.expect_exit(0)


def replace_with_magenta(folder, pictures):
    for picture in pictures:
        path = folder / f"{picture}.png"
        size = subprocess.run(["identify", "-format", "%wx%h", str(path)], capture_output=True,
                              text=True, check=True).stdout
        subprocess.run(["convert", "-size", size, "xc:magenta", f"PNG32:{path}"], check=True)


def expect_magenta(program, what, x, y, width, height):
    """Mapped is not yet painted, least of all on a busy machine: the area gets a few seconds to
    turn magenta."""
    shares = []

    def magenta():
        shares.append(program.session.share_of_colour(x, y, width, height, (255, 0, 255)))
        return shares[-1] > 0.5
    try:
        program.session.wait_until(f"{what} to be drawn", magenta, seconds=10)
    except Failure:
        raise Failure(f"{what} is {shares[-1]:.2f} magenta: not the picture of the program's "
                      "folder") from None


@scenario()
def pictures_from_folder(program, start):
    """The pictures come from the program's folder: with the splash's picture and the logo
    replaced by plain magenta ones of the same size, magenta shows where they are drawn."""
    def magenta_pictures(path):
        replace_with_magenta(path.parent, ("ImageSmall", "ImageSmall@2x", "ImageSmaller",
                                           "ImageSmaller@2x"))
    program.begin(start(before=magenta_pictures))
    x, y, _, _ = program.splash_geometry()
    px, py, width, height = SPLASH_PICTURE
    expect_magenta(program, "the splash's picture", x + px, y + py, width, height)
    program.screenshot("splash-folder-picture", program.splash)
    program.click_splash()
    program.expect_calculator()
    expect_magenta(program, "the logo", *program.area("logo"))
    program.session.expect_bells("giving way to the calculator", 0)
    program.session.close(program.calculator)
    program.expect_exit(0)


UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel"


def file_sizes(folder, leave_out=()):
    """Every file under a folder with its size (the time stamps in the executables' headers
    may differ between two copies of the same program)."""
    return sorted((str(path.relative_to(folder)), path.stat().st_size)
                  for path in folder.rglob("*") if path.is_file() and path.name not in leave_out)


def icon_images(program):
    """The images of a Windows program's icons."""
    import pefile
    pe = pefile.PE(program)
    images = set()
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in directory.entries if directory else []:
        if kind.id == 3:  # RT_ICON
            for name in kind.directory.entries:
                for language in name.directory.entries:
                    data = language.data.struct
                    images.add(pe.get_data(data.OffsetToData, data.Size))
    return images


def expect_installed(platform, facts, installed, menu):
    """What the installer put on the machine: the zip's files and the uninstaller, without debug
    information, the uninstaller with the program's icon, a Start-menu shortcut to the program,
    and the entry in the list of installed programs with the size of the folder."""
    import wine
    sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "windows"))
    from pe_debug import files_with_debug_information

    prefix = platform.prefix
    if not (installed / "Uninstall.exe").is_file():
        raise Failure(f"no uninstaller in {installed}")
    unzipped = platform.work / "unzipped"
    if not unzipped.exists():
        platform.unzip(unzipped)
    expect_equal("the installed files (the zip's, and the uninstaller)",
                 file_sizes(installed, leave_out=("Uninstall.exe",)),
                 file_sizes(unzipped / platform.zip.stem))
    expect_equal("installed files with debug information", files_with_debug_information(installed),
                 {})
    if not icon_images(installed / "Uninstall.exe") & icon_images(installed / "Quorvel.exe"):
        raise Failure("the uninstaller does not show the program's icon")
    shortcut = menu / "Quorvel.lnk"
    if not shortcut.is_file():
        raise Failure("no Start-menu shortcut")
    if b"C:\\Program Files\\Quorvel\\Quorvel.exe\0" not in shortcut.read_bytes():
        raise Failure(f"the Start-menu shortcut does not point at the program: {shortcut}")
    for name, expected in (
            ("DisplayName", f"Quorvel {facts['short_version']}"),
            ("DisplayVersion", facts["short_version"]),
            ("Publisher", "The Quorvel team"),
            ("DisplayIcon", r"C:\Program Files\Quorvel\Quorvel.exe"),
            ("UninstallString", r'"C:\Program Files\Quorvel\Uninstall.exe"')):
        expect_equal(name, wine.reg_value(prefix, UNINSTALL_KEY, name), expected)
    size = int(wine.reg_value(prefix, UNINSTALL_KEY, "EstimatedSize") or "0", 16)
    folder = sum(path.stat().st_size for path in installed.rglob("*") if path.is_file()) / 1024
    if not 0.98 * folder <= size <= 1.02 * folder:
        raise Failure(f"the estimated size is {size} KiB, the folder takes {folder:.0f} KiB")
    log(f"installed: {len(file_sizes(installed))} files, {size} KiB as the list of programs says")


@scenario("wine")
def installer(program, start):
    """The installer run silently into a fresh Wine prefix, the installed program started, the
    installer run again over the installed program, and the uninstaller after it: then nothing
    of the program is left."""
    import windows_setup
    import wine
    platform = program.platform
    prefix = platform.prefix
    installed = prefix / "drive_c" / "Program Files" / "Quorvel"
    menu = prefix / "drive_c" / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / \
        "Programs" / "Quorvel"
    if not platform.setup.is_file():
        raise Failure(f"{platform.setup} is missing: make the packages first (scripts/windows.sh)")
    before = windows_setup.footprint(prefix)

    def install(what):
        log(what)
        setup = wine.wine(prefix, str(platform.setup), "/S", capture_output=True, text=True,
                          timeout=300)
        if setup.returncode != 0:
            raise Failure(f"the installer failed: {setup.stdout}{setup.stderr}")
        wine.end_server(prefix, wait=True)
        expect_installed(platform, program.facts, installed, menu)

    install("silent install")
    log("the installed program starts")
    program.begin(r"C:\Program Files\Quorvel\Quorvel.exe")
    program.screenshot("installed-splash", program.splash)
    program.session.close(program.splash)
    program.expect_calculator()
    program.session.close(program.calculator)
    program.expect_exit(0)
    wine.end_server(prefix, wait=True)

    install("the same version installed again over it")

    log("silent uninstall")
    removed = wine.wine(prefix, str(installed / "Uninstall.exe"), "/S", capture_output=True,
                        text=True, timeout=120)
    if removed.returncode != 0:
        raise Failure(f"the uninstaller failed: {removed.stdout}{removed.stderr}")
    # The uninstaller copies itself away and runs from there, so wait for what it removes.
    program.session.wait_until("the uninstaller to remove the program and its shortcut",
                               lambda: not installed.exists() and not menu.exists())
    wine.end_server(prefix, wait=True)
    if wine.reg_value(prefix, UNINSTALL_KEY, "DisplayName") is not None:
        raise Failure("the uninstall entry is still there")
    windows_setup.expect_nothing_left(prefix, before)


# The worked example, as Copy Results puts it on the clipboard.
WORKED_EXAMPLE_REPORT = """Score Difference, confidence level 95 %
Reliability of the first test: .88
Reliability of the second test: .84
Correlation between the tests: .55
Mean of the first test: 100
Mean of the second test: 100
SD of the first test: 15
SD of the second test: 15
Score on the first test: 112
Score on the second test: 97
Reliability of the difference: .6889
SD of the difference: 14.23
Standard error of the difference: 7.94
Critical difference (95 %): 15.56
Difference between the scores (the first test minus the second test): 15.00
Significance: p = .059, not significant at the .05 level
Frequency of such a difference: 29.2 % either way, 14.6 % in this direction
Interval of the true difference (95 %): -2.58 to 23.25"""


# The windows of the Tools menu: the fact that holds each one's title, and its shortcut.
TOOL_WINDOWS = {
    "score_difference": ("score_difference_title", "ctrl+shift+d"),
    "reliable_change": ("reliable_change_title", "ctrl+shift+r"),
    "profile": ("profile_title", "ctrl+shift+p"),
    "single_case": ("single_case_title", "ctrl+shift+c"),
}


def open_tool_window(program, window, keys=None):
    """Opens a Tools window by its shortcut (or the keys given) and waits for its focus."""
    title_fact, shortcut = TOOL_WINDOWS[window]
    since = program.session.event_count()
    program.session.key(*(keys or (shortcut,)))
    opened = program.wait_for_window(program.facts[title_fact], since)
    program.wait_for_focus(opened, f"the {program.facts[title_fact]} window")
    return opened


def open_score_difference(program, keys=None):
    return open_tool_window(program, "score_difference", keys)


def close_with_ctrl_w(program, window, name):
    """Ctrl+W closes a Tools window, and the calculator stays."""
    session = program.session
    session.key("ctrl+w")
    session.wait_until("the window to close", lambda: session.is_gone(window))
    if not program.running() or not session.is_viewable(program.calculator):
        raise Failure(f"the calculator closed with the {name} window")


def through_screen_reader(program, start, window, use):
    """A Tools window as a screen reader finds and uses it: `use` does it through AT-SPI."""
    program.begin(start())
    give_way_by_key(program)
    program.wait_out_the_splash_timer()
    open_tool_window(program, window)
    use()
    program.session.expect_bells("the screen reader's presses", 0)
    program.session.close(program.calculator)
    program.expect_exit(0)


def copy_results(program):
    """Copy Results, by its mnemonic; the report with the line ends of Linux."""
    return program.session.copy("the results", keys=("alt+p",)).replace("\r\n", "\n")


def copy_without_results(program, window, shot):
    """Copy Results with no results shown: a line in the window that says why, read off the
    screen, a beep, and the clipboard left alone. The line is what the driver waits for: the
    button's pressed look comes before Qt's animated click has run, the beep only with it."""
    session = program.session
    since = session.event_count()
    session.key("alt+p")
    expect_on_screen(program, window, shot, "Nothing copied: there are no results yet")
    session.expect_bells("Copy Results without results", 1)
    if any(line.startswith("clipboard ") for line in session.event_lines()[since:]):
        raise Failure("Copy Results without results took the clipboard")


def expect_on_screen(program, window, shot, phrases, area=None):
    """The phrase (or each of a tuple of phrases), as a person reads it in the window (or in an
    area x, y, width, height of it, which is quicker to read). Spaces are not compared: OCR reads
    "5.5 %" as often as "5.5%"."""
    picture = program.shots / f"{program.platform.name}-{shot}.png"
    wanted = (phrases,) if isinstance(phrases, str) else phrases

    def unspaced(text):
        return "".join(text.split())

    def read():
        program.screenshot(shot, window)
        text = unspaced(ocr.read_block_in(picture, area) if area else ocr.read_block(picture))
        return all(unspaced(phrase) in text for phrase in wanted)
    program.session.wait_until(" and ".join(f"'{phrase}'" for phrase in wanted)
                               + " to be read on the screen", read)


def open_and_close_help(program, window, title, shot):
    """F1 opens the window's help, drawn; Escape closes it, and the window has the keys again,
    also where no window manager hands them back."""
    session = program.session
    since = session.event_count()
    session.key("F1")
    help_window = program.wait_for_window(f"{title} Help", since)
    program.wait_for_focus(help_window, f"the help of the {title} window")
    session.wait_until("the help to be drawn",
                       lambda: (session.brightness(0, 0, 100, 100, help_window) or 0) > 0.5)
    program.screenshot(shot, help_window)
    session.key("Escape")
    session.wait_until("the help to close", lambda: session.is_gone(help_window))
    program.wait_for_focus(window, f"the {title} window")


def changed_pixels(before, after):
    return sum(1 for old, new in zip(before, after) for a, b in zip(old, new) if a != b)


def window_picture(session, window):
    """The window as it is shown now (it may have grown), as rows of grey levels."""
    _, _, width, height = session.geometry(window)
    return session.grab(0, 0, width, height, window)


def expect_drawn(session, window, before, least, what):
    """What a person sees: at least `least` pixels of the window changed since `before`."""
    drawn = changed_pixels(before, window_picture(session, window))
    if drawn < least:
        raise Failure(f"computing changed {drawn} pixels of the window: {what} not drawn")


@scenario()
def score_difference(program, start):
    """The Score Difference window from the keyboard: opened with the calculator's
    coefficients, Copy Results refused before there are results, the worked example computed and
    copied (and said so on the screen), a new level computing again, F1's help, a refusal,
    refused keys, closed with Ctrl+W and made anew from the Tools menu as it was."""
    program.begin(start())
    give_way_by_key(program)
    session = program.session
    for control, text in zip(ENTRIES, (".88", ".84", ".55")):
        program.type_into(control, text)
    program.wait_out_the_splash_timer()

    log("Ctrl+Shift+D opens the window, the cursor in the first score")
    window = open_score_difference(program)
    empty = window_picture(session, window)
    delay = program.platform.type_delay_ms
    log("no results yet: Copy Results beeps and copies nothing")
    copy_without_results(program, window, "score-difference-nothing-copied")
    session.type("112", delay)
    session.key("Tab")
    session.type("97", delay)
    session.key("Return")
    expect_equal("the results copied", copy_results(program), WORKED_EXAMPLE_REPORT)
    expect_on_screen(program, window, "score-difference-copied", "Copied 18 lines")
    # The scores and eight results drawn where there was nothing.
    expect_drawn(session, window, empty, 1000, "the results are")
    program.screenshot("score-difference", window)
    session.expect_bells("the worked example", 0)

    log("a new level computes again at once")
    session.key("alt+l", "Down")
    report = copy_results(program).split("\n")
    for line in ("Score Difference, confidence level 99 %", "Critical difference (99 %): 20.45",
                 "Significance: p = .059, not significant at the .01 level"):
        if line not in report:
            raise Failure(f"the report at 99 % lacks '{line}': {report!r}")
    session.key("alt+l", "Up")

    log("F1 opens the window's help, Escape closes it")
    open_and_close_help(program, window, program.facts["score_difference_title"],
                        "score-difference-help")

    log("Escape clears the scores; refused keys beep")
    session.key("Escape")
    session.type("1a2-", delay)
    expect_equal("first score after 1 a 2 -", session.copy("the first score"), "12")
    session.expect_bells("a letter and a minus sign after digits", 2)

    log("one score alone is refused, and the cursor goes to the other")
    since = session.event_count()
    session.key("Return")
    title = program.facts["score_difference_title"]
    box, box_title, text = program.read_message_box(since, title)
    expect_equal("title of the refusal", box_title, title)
    expect_equal("the refusal", text, "Please enter both scores, or neither")
    program.screenshot("score-difference-refusal", box)
    program.dismiss_message_box(box, back_to=window)
    session.type("15", delay)
    session.key("KP_Enter")
    report = copy_results(program)
    for line in ("Score on the first test: 12", "Score on the second test: 15",
                 "Difference between the scores (the first test minus the second test): -3.00"):
        if line not in report.split("\n"):
            raise Failure(f"the report lacks '{line}': {report!r}")
    session.expect_bells("the refusal", 0)

    log("tests on different scales: the second score is put on the first test's scale")
    for mnemonic, text in (("alt+d", "10"), ("alt+t", "130"), ("alt+h", "110")):
        session.key(mnemonic)
        session.type(text, delay)
    session.key("Return")
    report = copy_results(program).split("\n")
    for line in ("SD of the second test: 10", "Second score on the first test's scale: 115.00",
                 "Difference between the scores (the first test minus the second test on the "
                 "first test's scale): 15.00",
                 "Frequency of such a difference: 29.2 % either way, 14.6 % in this direction"):
        if line not in report:
            raise Failure(f"the report on different scales lacks '{line}': {report!r}")
    expect_on_screen(program, window, "score-difference-scales", "Second score on the first")
    session.expect_bells("different scales", 0)

    log("Ctrl+W closes the window; the Tools menu makes it anew as it was, results and all")
    close_with_ctrl_w(program, window, "Score Difference")
    program.bring_calculator_forward()
    open_score_difference(program, keys=("alt+t", "s"))
    expect_equal("the window made anew", copy_results(program).split("\n"), report)
    session.expect_bells("the window made anew", 0)
    session.close(program.calculator)
    program.expect_exit(0)


@scenario()
def keypad_decimal_key(program, start):
    """On a German layout the keypad's decimal key types a comma (KP_Separator); in the entries
    of every window it types the decimal point. A comma from the main keys is still refused."""
    session = program.session
    session.set_keyboard_layout("de")
    program.begin(start())
    give_way_by_key(program)
    program.click("rxx")
    session.key("KP_0", "KP_Separator", "KP_8")
    expect_equal("first entry after the keypad's 0, decimal key and 8", session.copy(), "0.8")
    session.expect_bells("the keypad's digits and decimal key", 0)
    session.key("End", "comma")
    expect_equal("first entry after a comma from the main keys", session.copy(), "0.8")
    session.expect_bells("a comma from the main keys", 1)

    program.wait_out_the_splash_timer()
    open_score_difference(program)
    session.key("KP_1", "KP_2", "KP_Separator", "KP_5")
    expect_equal("first score after the keypad's 1, 2, decimal key and 5",
                 session.copy("the first score"), "12.5")
    session.expect_bells("the keypad in the Score Difference window", 0)
    session.close(program.calculator)
    program.expect_exit(0)


@scenario("linux")
def score_difference_screen_reader(program, start):
    """The Score Difference window as a screen reader sees and uses it, through AT-SPI."""
    import atspi
    facts, patience, session = program.facts, program.platform.patience, program.session
    through_screen_reader(program, start, "score_difference",
                          lambda: atspi.use_score_difference(facts, patience, session))


# The worked example of the Profile window, as Copy Results puts it on the clipboard.
PROFILE_TESTS = (("Verbal", "112", ".92"), ("Visual", "95", ".89"), ("Fluid", "104", ".93"),
                 ("Memory", "86", ".92"), ("Speed", "91", ".88"))
# Row by row of the lower triangle: Visual's, Fluid's, Memory's and Speed's correlations.
PROFILE_CORRELATIONS = (".52", ".55", ".63", ".56", ".45", ".53", ".33", ".40", ".35", ".40")
PROFILE_WHOLE = ("Unusualness of the whole profile\tD² = 4.25, p = .514, not significant at the "
                 ".05 level: 51.4 % of people have a more unusual profile")
PROFILE_WHOLE_AT_90 = PROFILE_WHOLE.replace(".05 level", ".10 level")
PROFILE_REPORT = "\n".join([
    "Profile, confidence level 95 %", "Mean of the scale\t100", "SD of the scale\t15", "",
    "Test\tScore\tReliability", *("\t".join(test) for test in PROFILE_TESTS), "",
    "Correlations\tVerbal\tVisual\tFluid\tMemory", "Visual\t.52", "Fluid\t.55\t.63",
    "Memory\t.56\t.45\t.53", "Speed\t.33\t.40\t.35\t.40", "",
    "Each score against the person's mean (95 %)",
    "Test\tScore\tInterval of the true score\tDeviation\tCritical value\tp\tVerdict\tFrequency\t"
    "In this direction\tReliability of the deviation",
    "Verbal\t112.00\t103.06 to 119.02\t14.40\t7.58\t< .001\tstrength\t12.6 %\t6.3 %\t.8313",
    "Visual\t95.00\t86.35 to 104.75\t-2.60\t8.54\t.551\tneither\t77.8 %\t38.9 %\t.7765",
    "Fluid\t104.00\t96.22 to 111.22\t6.40\t7.23\t.083\tneither\t47.3 %\t23.7 %\t.8292",
    "Memory\t86.00\t79.14 to 95.10\t-11.60\t7.58\t.003\tweakness\t22.2 %\t11.1 %\t.8347",
    "Speed\t91.00\t82.53 to 101.63\t-6.60\t8.84\t.143\tneither\t56.5 %\t28.3 %\t.8456",
    "The person's mean: 97.60. A strength or weakness is a deviation significant at the .05 level, "
    "not adjusted for 5 comparisons. Frequency: the share of people whose score lies at least "
    "this far from their own mean, either way; in this direction: at least this far above their "
    "own mean for a score above it, below it for a score below.", "",
    "Each pair of scores (95 %)",
    "Pair\tDifference\tCritical difference\tp\tVerdict\tFrequency\tIn this direction",
    "Verbal - Visual\t17.00\t12.81\t.009\tsignificant at the .05 level\t24.7 %\t12.4 %",
    "Verbal - Fluid\t8.00\t11.39\t.168\tnot significant at the .05 level\t57.4 %\t28.7 %",
    "Verbal - Memory\t26.00\t11.76\t< .001\tsignificant at the .05 level\t6.5 %\t3.2 %",
    "Verbal - Speed\t21.00\t13.15\t.002\tsignificant at the .05 level\t22.7 %\t11.3 %",
    "Visual - Fluid\t-9.00\t12.47\t.157\tnot significant at the .05 level\t48.5 %\t24.3 %",
    "Visual - Memory\t9.00\t12.81\t.169\tnot significant at the .05 level\t56.7 %\t28.4 %",
    "Visual - Speed\t4.00\t14.10\t.578\tnot significant at the .05 level\t80.8 %\t40.4 %",
    "Fluid - Memory\t18.00\t11.39\t.002\tsignificant at the .05 level\t21.6 %\t10.8 %",
    "Fluid - Speed\t13.00\t12.81\t.047\tsignificant at the .05 level\t44.7 %\t22.4 %",
    "Memory - Speed\t-5.00\t13.15\t.456\tnot significant at the .05 level\t76.1 %\t38.0 %",
    "Each difference judged at the .05 level, not adjusted for 10 comparisons. Frequency: the "
    "share of people whose two scores differ at least this much, either way; in this direction: "
    "whose first score exceeds the second by at least this much, or falls short of it by at least "
    "this much for a negative difference.", "",
    PROFILE_WHOLE, "",
    "How common is this many (unusually low: below the 5th percentile)",
    "At least\tLow scores\tLow deviations",
    "1\t16.9 %\t24.2 %", "2\t5.5 %\t0.8 %", "3\t1.9 %\t< 0.1 %", "4\t0.6 %\t0.0 %",
    "5\t0.1 %\t0.0 %",
    "This person has no low scores and no low deviations",
    "A low score lies below the 5th percentile: z below -1.645. A low deviation is a score's "
    "deviation from the person's own mean that lies below the 5th percentile of its own spread "
    "among people: divided by its SD (the spread the Frequency column uses), below -1.645 too. "
    "Each percentage is the share of people with at least that many, among people whose scores "
    "correlate as the battery's do: estimated by Monte Carlo simulation from 1,000,000 draws, "
    "within 0.1 of the exact percentage (method of Crawford, Garthwaite & Gault, 2007, "
    "Neuropsychology, 21, 419–430)."])
PROFILE_BATTERY = "profile-battery"


def copied_at_last(program, description, expected):
    """Copies what has the keyboard focus until it reads as expected: the program may still be
    working through the keys pressed before (a window that grows takes Wine a while), and until
    then the copy reads another entry, or nothing at all."""
    session = program.session
    seen = []

    def reads_as_expected():
        since = session.event_count()
        session.key("ctrl+a", "ctrl+c")
        time.sleep(0.5)
        copied = any(line.startswith("clipboard ") for line in session.event_lines()[since:])
        seen.append(session.clipboard() if copied else None)
        return seen[-1] == expected
    try:
        session.wait_until(f"{description} to read {expected!r}", reads_as_expected)
    except Failure:
        raise Failure(f"{description} read {seen[-1]!r}, expected {expected!r}") from None


def seconds_until_copy_reads(program, description, expected, since):
    """Seconds from `since` (time.monotonic()) until a copy of what has the keyboard focus reads
    as expected. The program handles a copy only after every key pressed before it, so the first
    copy that reads the last figure typed comes as soon as the window has caught up with the
    keys. A copy is pressed at once and again each second, in case one is lost."""
    session = program.session

    def clipboard_events():
        return sum(1 for line in session.event_lines() if line.startswith("clipboard "))
    seen = []
    counted = clipboard_events()
    pressed = None

    def caught_up():
        nonlocal counted, pressed
        if pressed is None or time.monotonic() - pressed >= 1.0:
            session.key("ctrl+a", "ctrl+c")
            pressed = time.monotonic()
        events = clipboard_events()
        if events == counted:
            return None
        text = session.clipboard()
        if text is None:
            return None  # the owner was still taking the clipboard: read again
        counted = events
        seen.append(text)
        return time.monotonic() - since if text == expected else None
    try:
        return session.wait_until(f"{description} to read {expected!r}", caught_up)
    except Failure:
        raise Failure(f"{description} read {seen[-1] if seen else None!r}, "
                      f"expected {expected!r}") from None


def open_profile(program):
    return open_tool_window(program, "profile")


def type_profile(program):
    """The worked example from the keyboard alone: two tests added, the names, scores and
    reliabilities row by row, then the correlations row by row of the matrix."""
    session, delay = program.session, program.platform.type_delay_ms
    for test in (4, 5):
        # Each test added takes the cursor to its name, ready to be typed over.
        session.key("alt+t")
        copied_at_last(program, f"test {test}'s name", f"Test {test}")
    session.key("alt+m", "Tab", "Tab")
    for name, score, reliability in PROFILE_TESTS:
        for text in (name, score, reliability):
            # Tab selects what an entry holds, so typing replaces it.
            session.type(text, delay)
            session.key("Tab")
    session.key("Tab")  # past "Same correlation for every pair"
    for text in PROFILE_CORRELATIONS:
        session.type(text, delay)
        session.key("Tab")


def answer_file_dialog(program, title, name, back_to):
    """A file dialog of the program's: the name typed over what it proposes, and Return; then
    the window it belongs to has the keys again (keys typed before would be lost)."""
    session = program.session
    since = session.event_count()
    dialog = program.wait_for_window(title, since)
    program.wait_for_focus(dialog, f"the dialog {title}")
    session.key("Home", "shift+End", "BackSpace")
    session.type(name, program.platform.type_delay_ms)
    session.key("Return")
    session.wait_until(f"the dialog {title} to close", lambda: session.is_gone(dialog))
    program.wait_for_focus(back_to, f"the window of the dialog {title}")


@scenario()
def profile(program, start):
    """The Profile window from the keyboard: the worked example typed, its results copied and seen
    drawn, a change of the level computing again, a refusal, the battery saved and opened again
    through the file dialogs, F1's help, Ctrl+W."""
    platform = program.platform
    folder = platform.files_folder()
    program.begin(start(), platform.files_environment())
    give_way_by_key(program)
    session = program.session
    program.wait_out_the_splash_timer()

    log("Ctrl+Shift+P opens the window; the worked example typed in and computed")
    window = open_profile(program)
    type_profile(program)
    empty = window_picture(session, window)
    session.key("Return")
    expect_equal("the results copied", copy_results(program), PROFILE_REPORT)
    expect_drawn(session, window, empty, 5000, "the results are")
    program.screenshot("profile", window)
    session.expect_bells("the worked example", 0)

    log("the table of low scores, scrolled into view by Alt+U and Tab, read off the screen")
    session.key("alt+u", "Tab")
    # Its last header and the rows below the first, whose cell wears the focus frame that can hide
    # its figures from OCR, in the lower half of the window.
    _, _, width, height = session.geometry(window)
    expect_on_screen(program, window, "profile-low-scores",
                     ("Low deviations", "2 5.5 % 0.8 %", "3 1.9 % < 0.1 %"),
                     (width * 2 // 5, height // 2, width - width * 2 // 5, height - height // 2))

    log("a change of the level computes again at once, and the report says the new level")
    session.key("alt+l", "Up")
    report = copy_results(program).split("\n")
    expect_equal("the report's first line at 90 %", report[0], "Profile, confidence level 90 %")
    if PROFILE_WHOLE_AT_90 not in report:
        raise Failure(f"the report at 90 % lacks {PROFILE_WHOLE_AT_90!r}: {report!r}")
    session.key("alt+l", "Down")
    expect_equal("the report's first line at 95 % again", copy_results(program).split("\n")[0],
                 "Profile, confidence level 95 %")
    session.expect_bells("changing the level", 0)

    log("Escape clears the scores; Return then names the first, and the cursor goes there")
    session.key("Escape")
    since = session.event_count()
    session.key("Return")
    title = program.facts["profile_title"]
    box, box_title, text = program.read_message_box(since, title)
    expect_equal("title of the refusal", box_title, title)
    expect_equal("the refusal", text, "Please enter the score on Verbal")
    program.dismiss_message_box(box, back_to=window)
    session.type("112", program.platform.type_delay_ms)
    expect_equal("the first score after the refusal", session.copy("the first score"), "112")

    log("the battery saved through the file dialog")
    session.key("alt+s")
    answer_file_dialog(program, "Save Battery", platform.name_for_dialog(PROFILE_BATTERY), window)
    saved = folder / f"{PROFILE_BATTERY}.json"
    session.wait_until(f"{saved} to be written", saved.is_file)
    battery = saved.read_text(encoding="utf-8")
    if '"name": "Memory", "reliability": 0.92' not in battery or "112" in battery:
        raise Failure(f"the saved battery is not the window's, or holds a score: {battery}")

    log("the test with the cursor removed, then the battery opened again: all five tests come back")
    session.key("alt+r")
    session.key("alt+o")
    answer_file_dialog(program, "Open Battery",
                       platform.name_for_dialog(f"{PROFILE_BATTERY}.json"), window)
    # The cursor is in the first score. Alt+R removed the test it was in, Verbal, with its score,
    # and Escape had emptied the others: each is typed again.
    session.type(PROFILE_TESTS[0][1], program.platform.type_delay_ms)
    for _, score, _ in PROFILE_TESTS[1:]:
        session.key("Tab", "Tab", "Tab")
        session.type(score, program.platform.type_delay_ms)
    session.key("Return")
    report = copy_results(program)
    if PROFILE_WHOLE + "\n" not in report:
        raise Failure(f"the battery opened again does not give the worked example: {report!r}")
    session.expect_bells("saving and opening the battery", 0)

    log("F1 opens the window's help, and Escape closes it")
    open_and_close_help(program, window, program.facts["profile_title"], "profile-help")

    log("Ctrl+W closes the window, and the calculator stays")
    close_with_ctrl_w(program, window, "Profile")
    session.close(program.calculator)
    program.expect_exit(0)


# A battery of twelve tests: scores and reliabilities typed, and its correlations pasted at once
# as a manual's lower triangle with names and a diagonal of ones (every correlation .40 to .46,
# so that the matrix is a possible one).
TWELVE_TESTS = [(f"Test {test}", str(score), reliability) for test, score, reliability in zip(
    range(1, 13), (104, 96, 111, 88, 100, 93, 107, 85, 99, 115, 90, 102),
    (".91", ".88", ".93", ".85", ".90", ".87", ".92", ".84", ".89", ".86", ".80", ".83"))]
TWELVE_NAMES = ["Similarities", "Vocabulary", "Information", "Comprehension", "Block Design",
                "Visual Puzzles", "Matrix Reasoning", "Figure Weights", "Digit Span",
                "Picture Span", "Coding", "Symbol Search"]


def twelve_correlation(row, column):
    return f".{40 + 2 * ((row + column) % 4)}"


def twelve_matrix_block():
    """The matrix as a manual prints it: names, the lower triangle, ones on the diagonal."""
    rows = ["\t".join(TWELVE_NAMES)]
    for row, name in enumerate(TWELVE_NAMES):
        rows.append("\t".join([name, *(twelve_correlation(row, column) for column in range(row)),
                               "1.00"]))
    return "\n".join(rows) + "\n"


def twelve_report_lines():
    """The report's battery and correlations, as the window holds them."""
    lines = ["Test\tScore\tReliability", *("\t".join(test) for test in TWELVE_TESTS), "",
             "\t".join(["Correlations", *(name for name, _, _ in TWELVE_TESTS[:-1])])]
    for row in range(1, 12):
        lines.append("\t".join([TWELVE_TESTS[row][0],
                                *(twelve_correlation(row, column) for column in range(row))]))
    return "\n".join(lines) + "\n"


@scenario()
def profile_twelve_tests(program, start):
    """A battery of twelve tests in daily use: nine tests added, every score and reliability typed
    at a person's pace with no key lost (how far the window falls behind the keys is measured and
    printed), the correlation matrix pasted at once from a manual's table, and the battery
    computed."""
    program.begin(start())
    give_way_by_key(program)
    session, delay = program.session, program.platform.type_delay_ms
    program.wait_out_the_splash_timer()
    window = open_profile(program)

    log("nine tests added; the cursor in the twelfth test's name")
    for test in range(4, 13):
        # A mnemonic presses its button animated: a second press during the first is lost.
        session.key("alt+t")
        copied_at_last(program, f"test {test}'s name", f"Test {test}")

    log("the scores and reliabilities typed, test by test")
    session.key("alt+m", "Tab", "Tab")
    keys = 3
    for test, (_, score, reliability) in enumerate(TWELVE_TESTS):
        if test > 0:
            session.key("Tab")  # on from the reliability before
        session.key("Tab")  # past the name, which stays
        session.type(score, delay)
        session.key("Tab")
        session.type(reliability, delay)
        keys += (test > 0) + 2 + len(score) + len(reliability)
    typed_at = time.monotonic()
    last_reliability = TWELVE_TESTS[-1][2]
    lag = seconds_until_copy_reads(program, "the last reliability typed", last_reliability,
                                   typed_at)
    copy_alone = seconds_until_copy_reads(program, "the last reliability again",
                                          last_reliability, time.monotonic())
    log(f"lag after typing {keys} keys: {lag:.2f} s "
        f"(a copy alone, on a window with nothing to catch up on: {copy_alone:.2f} s)")
    # Past "Same correlation for every pair", into the first correlation.
    session.key("Tab", "Tab")

    log("the correlation matrix pasted into its first entry, then computed")
    session.put_on_clipboard(twelve_matrix_block())
    session.key("ctrl+v", "Return")
    report = copy_results(program)
    if twelve_report_lines() not in report:
        raise Failure(f"the report does not hold the battery as typed and pasted: {report!r}")
    if "Each score against the person's mean (95 %)" not in report:
        raise Failure(f"the battery was not computed: {report!r}")
    program.screenshot("profile-twelve-tests", window)
    session.expect_bells("typing and pasting the battery", 0)

    close_with_ctrl_w(program, window, "Profile")
    session.close(program.calculator)
    program.expect_exit(0)


@scenario("linux")
def profile_screen_reader(program, start):
    """The Profile window as a screen reader finds and uses it, through AT-SPI."""
    import atspi
    facts, patience, session = program.facts, program.platform.patience, program.session
    through_screen_reader(program, start, "profile",
                          lambda: atspi.use_profile(facts, patience, session))


@scenario("wine")
def installer_pages(program, start):
    """The installer as a person goes through it, page by page with the keys the pages name,
    each page read off the screen; the program its last page starts; then the uninstaller's
    pages, after which nothing of the program is left."""
    import ocr
    import windows_setup
    platform, session, facts = program.platform, program.session, program.facts
    product = facts["product"]
    before = windows_setup.footprint(platform.prefix)
    windows_setup.adopt_orphans()

    platform.start(str(platform.setup))
    wizard = windows_setup.Wizard(program, f"{product} Setup")
    wizard.page("welcome", f"Welcome to {product} Setup", header=False)
    wizard.leave("alt+n", "Next")

    text, _ = wizard.page("licence", "License Agreement")
    licence = windows_setup.read_whole_licence(wizard, text)
    for what, words in windows_setup.program_terms().items():
        share = ocr.share_read(words, licence)
        log(f"the licence page shows {share:.0%} of {what}")
        if share < 0.9:
            raise Failure(f"the licence page does not show {what}: {licence}")
    wizard.leave("alt+a", "I Agree")

    text, _ = wizard.page("folder", "Choose Install Location")
    space = re.search(r"Space required: ([0-9.]+) ?MB", text)
    if not space or float(space.group(1)) > 30:
        raise Failure(f"the folder page asks for more than 30 MB: {space and space.group(0)}")
    wizard.leave("alt+n", "Next")
    wizard.page("start-menu", "Choose Start Menu Folder")
    wizard.leave("alt+i", "Install")

    wizard.page("finish", f"Completing {product} Setup", header=False)
    windows_setup.expect_checked(wizard, f"Run {product}")
    installer = windows_setup.process_id(platform.prefix, platform.setup.name)
    since = session.event_count()
    wizard.leave("alt+f", "Finish")
    wizard.expect_closed()
    process = session.wait_until("the program the installer started",
                                 lambda: windows_setup.adopted_child("Quorvel.exe"))
    # The shell started it, so its output does not come here: its DPI awareness is checked
    # where the installed program is started from the outside (the scenario "installer").
    program.follow(process, since, output_heard=False)
    # Started as the desktop's user, through the shell, not as the elevated installer's child.
    windows_setup.expect_not_started_by(platform.prefix, "Quorvel.exe", installer)
    program.screenshot("installer-started-splash", program.splash)
    session.close(program.splash)
    program.expect_calculator()
    session.close(program.calculator)
    program.expect_exit(0)

    log("the uninstaller, as the list of installed programs starts it")
    platform.start(r"C:\Program Files\Quorvel\Uninstall.exe")
    # The uninstaller's pages have no side picture: its header is measured by the installer's.
    wizard = windows_setup.Wizard(program, f"{product} Uninstall", wizard.picture_scale)
    wizard.page("uninstall", f"Uninstall {product}")
    wizard.leave("alt+u", "Uninstall")
    wizard.page("uninstalled", "Uninstallation Complete")
    wizard.leave("alt+c", "Close")
    wizard.expect_closed()
    windows_setup.expect_nothing_left(platform.prefix, before)


# The worked example of the Reliable Change window at 90 %, the test named VCI, as Copy Results
# puts it on the clipboard: the heading, the entries, then the table and its note.
CHANGE_REPORT = "\n".join((
    "Reliable Change, confidence level 90 %",
    "Score on VCI at the first testing: 92",
    "Score on VCI at the second testing: 84",
    "Test-retest reliability of VCI: .85",
    "Mean at the first testing: 100",
    "Mean at the second testing: 104",
    "SD at the first testing: 15",
    "SD at the second testing: 15",
    "Size of the retest sample: 60",
    "Higher scores are better: yes",
    "",
    "Method\tExpected second score\tStandard error\tChange index\tp\tVerdict\t"
    "Range without real change (90 %)",
    "Jacobson-Truax\t92.00\t8.22\t-0.97\t.330\tno reliable change\t78.49 to 105.51",
    "Practice-adjusted\t96.00\t8.22\t-1.46\t.144\tno reliable change\t82.49 to 109.51",
    "Practice-adjusted, both SDs\t96.00\t8.22\t-1.46\t.144\tno reliable change\t82.49 to 109.51",
    "Regression-based\t97.20\t7.90\t-1.67\t.095\treliable decline\t84.20 to 110.20",
    "Regression-based, small sample\t97.20\t8.05\t-1.64\t.107\tno reliable change\t"
    "83.74 to 110.66",
    "A change is reliable when it is significant at the .10 level (two-sided p below .10)."))
# At 95 % the regression-based p of .095 no longer makes a reliable decline.
CHANGE_AT_95 = ("Reliable Change, confidence level 95 %",
                "Regression-based\t97.20\t7.90\t-1.67\t.095\tno reliable change\t"
                "81.71 to 112.69",
                "A change is reliable when it is significant at the .05 level (two-sided p below "
                ".05).")


RETEST_FILE = "reliable-change-test"
REPORT_FILE = "reliable-change-report"


def pdf_text(path):
    """The text of a saved report, read back with Poppler's pdftotext as a reader would find it
    (the lines in their order, words hyphenated at a line's end left as they are)."""
    return subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", str(path), "-"], check=True,
                          capture_output=True, text=True).stdout


def open_reliable_change(program):
    return open_tool_window(program, "reliable_change")


@scenario()
def reliable_change(program, start):
    """The Reliable Change window from the keyboard: the test named, the worked example typed and
    copied, the results seen drawn, computed again at another level, the help opened and closed
    with F1 and Escape, a refusal, a slip of the keys and samples on the wrong sides with the
    cursor put back, Escape twice undone by Ctrl+Z, the test saved and opened again through the
    file dialogs, closed with Ctrl+W."""
    platform = program.platform
    folder = platform.files_folder()
    program.begin(start(), platform.files_environment())
    give_way_by_key(program)
    program.wait_out_the_splash_timer()
    session = program.session

    log("Ctrl+Shift+R opens the window, the cursor in the first score, the name before it")
    window = open_reliable_change(program)
    empty = window_picture(session, window)
    delay = program.platform.type_delay_ms
    session.key("shift+Tab")
    session.type("VCI", delay)
    session.key("Tab")
    # Tab selects what an entry holds, so typing replaces it; Up picks 90 % in the level.
    for text in ("92", "84", ".85", "", "104", "", "", "60"):
        if text:
            session.type(text, delay)
        session.key("Tab")
    session.key("Up")
    session.key("Return")
    expect_equal("the results copied", copy_results(program), CHANGE_REPORT)
    # The table filled where it was empty.
    expect_drawn(session, window, empty, 3000, "the table is")
    program.screenshot("reliable-change", window)
    session.expect_bells("the worked example", 0)

    log("another level computes the results again at once, and back")
    session.key("alt+l", "Down")
    report = copy_results(program)
    for line in CHANGE_AT_95:
        if line not in report.split("\n"):
            raise Failure(f"the report at 95 % lacks '{line}': {report!r}")
    session.key("alt+l", "Up")
    expect_equal("the results back at 90 %", copy_results(program), CHANGE_REPORT)
    session.expect_bells("the changes of the level", 0)

    log("F1 opens the window's help, Escape closes it")
    open_and_close_help(program, window, program.facts["reliable_change_title"],
                        "reliable-change-help")

    log("Escape pressed twice by a hurried hand, then Ctrl+Z brings back both scores")
    session.key("Escape", "Escape", "ctrl+z")
    expect_equal("the results brought back", copy_results(program), CHANGE_REPORT)

    log("Escape clears the scores; the second missing is refused, and the cursor goes there")
    session.key("Escape")
    session.type("92", delay)
    since = session.event_count()
    session.key("Return")
    title = program.facts["reliable_change_title"]
    box, box_title, text = program.read_message_box(since, title)
    expect_equal("title of the refusal", box_title, title)
    expect_equal("the refusal", text, "Please enter the score at the second testing")
    program.screenshot("reliable-change-refusal", box)
    program.dismiss_message_box(box, back_to=window)
    session.type("84", delay)
    session.key("KP_Enter")
    expect_equal("the results after the refusal", copy_results(program), CHANGE_REPORT)
    session.expect_bells("the refusal", 0)

    log("a slip of the keys is refused, and the cursor goes to the score")
    session.key("shift+Tab")
    session.type("1120", delay)
    since = session.event_count()
    session.key("Return")
    box, _, text = program.read_message_box(since, title)
    expect_equal("the refusal of a slip", text,
                 "The score at the first testing lies more than 6 SDs from its mean: "
                 "please check it")
    program.dismiss_message_box(box, back_to=window)
    expect_equal("the score to correct", session.copy("the first score"), "1120")
    session.expect_bells("the slip", 0)

    log("a healthy sample below the clinical one is refused, and the cursor goes to its mean")
    # The copy left the slip selected: typing replaces it.
    session.type("92", delay)
    session.key("alt+n")
    for text in ("100", "10", "70"):
        session.type(text, delay)
        session.key("Tab")
    session.type("10", delay)
    since = session.event_count()
    session.key("Return")
    box, _, text = program.read_message_box(since, title)
    expect_equal("the refusal of the samples", text,
                 "The mean of a healthy sample must be above the mean of a clinical sample "
                 "when Higher scores are better is checked")
    program.dismiss_message_box(box, back_to=window)
    expect_equal("the healthy mean to correct", session.copy("the healthy mean"), "70")
    session.type("130", delay)
    session.key("Return")
    report = copy_results(program).split("\n")
    expect_equal("the samples' figures", report[-4:],
                 ["Cutoff a: 120.00", "Cutoff b: 110.00", "Cutoff c: 115.00",
                  "Classification (90 %): unchanged"])
    session.expect_bells("the samples", 0)

    log("the test saved through the file dialog, another reliability typed, the test opened again")
    session.key("ctrl+s")
    answer_file_dialog(program, "Save Test", platform.name_for_dialog(RETEST_FILE), window)
    saved = folder / f"{RETEST_FILE}.json"
    session.wait_until(f"{saved} to be written", saved.is_file)
    test = saved.read_text(encoding="utf-8")
    if '"reliability": 0.85' not in test or '"name": "VCI"' not in test or "92" in test:
        raise Failure(f"the saved test is not the window's, or holds a score: {test}")
    session.key("alt+t")
    session.type(".5", delay)
    session.key("ctrl+o")
    answer_file_dialog(program, "Open Test", platform.name_for_dialog(f"{RETEST_FILE}.json"),
                       window)
    session.key("Return")
    report = copy_results(program).split("\n")
    if "Test-retest reliability of VCI: .85" not in report:
        raise Failure(f"the test opened again lacks its reliability: {report!r}")
    expect_equal("the samples' figures from the file", report[-4:],
                 ["Cutoff a: 120.00", "Cutoff b: 110.00", "Cutoff c: 115.00",
                  "Classification (90 %): unchanged"])
    session.expect_bells("saving and opening the test", 0)

    log("the report saved as a PDF through the file dialog, and read back")
    session.key("alt+v")
    answer_file_dialog(program, "Save Report", platform.name_for_dialog(REPORT_FILE), window)
    saved = folder / f"{REPORT_FILE}.pdf"
    session.wait_until(f"{saved} to be written", saved.is_file)
    page = pdf_text(saved)
    for expected in ("Reliable Change, confidence level 90 %", "Test-retest reliability of VCI",
                     "Jacobson-Truax", "Cutoff c", "115.00", "To cite this program"):
        if expected not in page:
            raise Failure(f"the saved report lacks {expected!r}: {page!r}")
    session.expect_bells("saving the report", 0)

    log("Ctrl+W closes the window, and the calculator stays")
    close_with_ctrl_w(program, window, "Reliable Change")
    session.close(program.calculator)
    program.expect_exit(0)


@scenario("linux")
def reliable_change_screen_reader(program, start):
    """The Reliable Change window as a screen reader finds and uses it, through AT-SPI: the
    worked example computed, the name of the test found by its label, and Copy Results pressed
    through its action, which the alert under the buttons confirms."""
    import atspi
    facts, patience, session = program.facts, program.platform.patience, program.session

    def use():
        atspi.use_reliable_change(facts, patience)
        reader = atspi.Reader(facts["product"], patience)
        window = reader.wait_for_window(("frame",), facts["reliable_change_title"])
        name = reader.wait_for("the entry Name of the test",
                               lambda: atspi.find(window, "text", "Name of the test"))
        if "Name of the test:" not in atspi.labelled_by(name):
            raise Failure(f"the name of the test is labelled by {atspi.labelled_by(name)}")
        atspi.set_text(name, "VCI")
        since = session.event_count()
        atspi.press(reader.wait_for("the push button Copy Results",
                                    lambda: atspi.find(window, "push button", "Copy Results")))
        report = session.copied_since(since, "the results")
        if not report.startswith("Reliable Change, confidence level 95 %\n"
                                  "Score on VCI at the first testing: 92\n"):
            raise Failure(f"Copy Results through its action copied {report!r}")
        # The heading, eight entries and the direction, an empty line, the table and its note.
        reader.wait_for("the alert that 18 lines were copied",
                        lambda: atspi.find(window, "alert", "Copied 18 lines"))
        log("Copy Results through its action copies the report, and an alert says so")

    through_screen_reader(program, start, "reliable_change", use)


# The published example of the Single Case window, patient DF against 28 controls on two tasks
# named as they are typed, as Copy Results puts it on the clipboard.
SINGLE_CASE_REPORT = "\n".join((
    "Single Case, confidence level 95 %",
    "Score of the case on Visual: -1.754857",
    "Mean of the controls on Visual: 0",
    "SD of the controls on Visual: 1",
    "Score of the case on Kinaesthetic: -0.7836956",
    "Mean of the controls on Kinaesthetic: 0",
    "SD of the controls on Kinaesthetic: 1",
    "Number of controls: 28",
    "Correlation between Visual and Kinaesthetic in the controls: .5840643",
    "Lower scores show a deficit: yes",
    "",
    "Task\tt\tdf\tp (one-tailed)\tp (two-tailed)\tVerdict\tZ-CC\tInterval of Z-CC (95 %)\t"
    "People below the case (95 %)",
    "Visual\t-1.72\t27\t.048\t.096\tdeficit\t-1.75\t-2.34 to -1.15\t4.80 % (0.96 % to 12.44 %)",
    "Kinaesthetic\t-0.77\t27\t.224\t.448\tno deficit\t-0.78\t-1.20 to -0.35\t"
    "22.40 % (11.45 % to 36.19 %)",
    "",
    "Standardized difference (Z-DCC): -1.06",
    "Revised standardized difference test: t = 1.01, p = .319",
    "Controls with a larger difference: 15.96 %",
    "Dissociation (95 %): no dissociation",
    "A deficit: a one-tailed p below .05. A dissociation: a deficit on one task or both, and the "
    "difference test's two-tailed p below .05."))


@scenario()
def single_case(program, start):
    """The Single Case window from the keyboard: the published example typed with the tasks
    named, computed and copied, the results seen drawn, the help opened and closed with F1 and
    Escape, a refusal with the cursor put back, closed with Ctrl+W."""
    program.begin(start())
    give_way_by_key(program)
    program.wait_out_the_splash_timer()
    session = program.session
    title = program.facts["single_case_title"]

    log("Ctrl+Shift+C opens the window, the cursor in the first score, the name before it")
    window = open_tool_window(program, "single_case")
    empty = window_picture(session, window)
    delay = program.platform.type_delay_ms
    session.key("shift+Tab")
    for text in ("Visual", "-1.754857", "0", "1", "Kinaesthetic", "-0.7836956", "0", "1", "28",
                 ".5840643"):
        session.type(text, delay)
        session.key("Tab")
    session.key("Return")
    expect_equal("the results copied", copy_results(program), SINGLE_CASE_REPORT)
    # The table and the lines filled where they were empty.
    expect_drawn(session, window, empty, 3000, "the results are")
    program.screenshot("single-case", window)
    session.expect_bells("the published example", 0)

    log("F1 opens the window's help, Escape closes it")
    open_and_close_help(program, window, title, "single-case-help")

    log("Escape clears the two scores; the second missing is refused, and the cursor goes there")
    session.key("Escape")
    session.type("-1.754857", delay)
    since = session.event_count()
    session.key("Return")
    box, box_title, text = program.read_message_box(since, title)
    expect_equal("title of the refusal", box_title, title)
    expect_equal("the refusal", text, "Please enter the score of the case on the second task, "
                 "or leave the second task empty")
    program.screenshot("single-case-refusal", box)
    program.dismiss_message_box(box, back_to=window)
    session.type("-0.7836956", delay)
    session.key("KP_Enter")
    expect_equal("the results after the refusal", copy_results(program), SINGLE_CASE_REPORT)
    session.expect_bells("the refusal", 0)

    log("Ctrl+W closes the window, and the calculator stays")
    close_with_ctrl_w(program, window, title)
    session.close(program.calculator)
    program.expect_exit(0)


@scenario("linux")
def single_case_screen_reader(program, start):
    """The Single Case window as a screen reader finds and uses it, through AT-SPI: the entries
    by their labels, the published example computed and read cell by cell, the check box turning
    the shares, and Copy Results confirmed by an alert."""
    import atspi

    def use():
        atspi.use_single_case(program.facts, program.platform.patience, program.session)

    through_screen_reader(program, start, "single_case", use)
