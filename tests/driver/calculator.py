"""The program's windows as a person meets them: the splash, the calculator window with its
controls, its message boxes, the help window and the menus. Written once for every platform;
what differs is asked of the platform."""

import time
from dataclasses import dataclass

from xsession import Failure, expect_equal, inked_columns, log

SPLASH_SIZE = (447, 218)
SPLASH_SECONDS = 4
SPLASH_PICTURE = (20, 37, 133, 129)  # x, y, width, height in the splash
CONTENT_SIZE = (550, 500)  # the calculator's content, under its menu bar

# The calculator's controls, in content coordinates: x, y, width, height.
CONTROLS = {
    "rxx": (112, 190, 80, 22),
    "ryy": (235, 190, 80, 22),
    "rxy": (358, 190, 80, 22),
    "rd": (235, 265, 80, 22),
    "compute": (20, 442, 106, 38),
    "clear": (424, 441, 106, 39),
    "help": (235, 410, 72, 70),
    "logo": (6, 1, 65, 65),
}
ENTRIES = ("rxx", "ryy", "rxy")


@dataclass
class Window:
    id: str
    width: int
    height: int
    name: str


class Program:
    """One run of the program on the session, on the platform."""

    def __init__(self, session, platform, facts, shots):
        self.session = session
        self.platform = platform
        self.facts = facts
        self.shots = shots  # folder of the screenshots
        self.process = None
        self.may_end = False
        # Whether what the program writes reaches this driver: not when the shell started it.
        self.output_heard = True
        self.splash = None
        self.calculator = None
        self.content = (0, 0)
        session.still_running = self._still_running

    @property
    def title(self):
        return self.facts["calculator_title"]

    # ---- the process -----------------------------------------------------------------------

    def start(self, program, environment=()):
        self.process = self.platform.start(program, environment)
        self.may_end = False
        self.output_heard = True

    def running(self):
        return self.process is not None and self.process.poll() is None

    def _still_running(self, description):
        if self.process is not None and not self.may_end and not self.running():
            raise Failure(f"the program ended (exit code {self.process.returncode}) while "
                          f"waiting for: {description}")

    def expect_exit(self, code=0):
        """Waits for the program to end by itself and checks its exit code."""
        self.may_end = True
        self.session.wait_until("the program to end", lambda: not self.running())
        expect_equal("exit code", self.process.returncode, code)
        log(f"the program ended with exit code {code}")
        if self.output_heard:
            self.platform.check_after_exit()

    def screenshot(self, name, window):
        self.session.screenshot(self.shots / f"{self.platform.name}-{name}.png", window)

    # ---- the splash and the calculator window ----------------------------------------------

    def expect_splash_first(self, since=0):
        """The first window the program maps (after the given event line) is the splash:
        447 x 218, no title."""
        first = self.session.wait_until(
            "the first window",
            lambda: [w for w in self.session.mapped_windows(since) if w.managed])[0]
        expect_equal("size of the first window", (first.width, first.height), SPLASH_SIZE)
        self.platform.check_first_window(self.session, first)
        self.splash = first.id
        self.splash_seen = time.monotonic()
        log(f"the splash {self.splash} is the first window")

    def splash_geometry(self):
        return self.session.geometry(self.splash)

    def wait_out_the_splash_timer(self):
        """The splash's four seconds end by bringing the calculator to the front, even when it
        has given way earlier: a window opened before then would lose the keyboard to it."""
        left = self.splash_seen + SPLASH_SECONDS + 2 - time.monotonic()
        if left > 0:
            log(f"waiting {left:.1f} s for the splash's time to be over")
            time.sleep(left)

    def click_splash(self):
        x, y, width, height = self.splash_geometry()
        self.session.click(x + width // 2, y + height // 2)

    def expect_calculator(self):
        session = self.session
        self.calculator = session.wait_until(
            "the calculator window", lambda: session.windows_named(self.title))[0]
        session.wait_until("the calculator to show", lambda: session.is_viewable(self.calculator))
        x, y, width, height = session.geometry(self.calculator)
        expect_equal("width of the calculator", width, CONTENT_SIZE[0])
        if not CONTENT_SIZE[1] < height < CONTENT_SIZE[1] + 60:
            raise Failure(f"height of the calculator is {height}: expected the content and a "
                          "menu bar")
        self.content = (x, y + height - CONTENT_SIZE[1])
        session.wait_until("the splash to be gone", lambda: session.is_gone(self.splash))
        self.wait_for_focus(self.calculator, "the calculator")
        log(f"the calculator {self.calculator} is at {x},{y}, its content at {self.content}")

    def wait_for_focus(self, window, description):
        if self.platform.focus_is_seen:
            self.session.wait_until(f"the keyboard focus in {description}",
                                    lambda: self.session.has_focus(window))

    def begin(self, program, environment=()):
        """Every scenario starts the same way: the program, its splash."""
        self.start(program, environment)
        self.expect_splash_first()

    def follow(self, process, since, output_heard=True):
        """The program as another program started it (like an installer's last page), from its
        splash, mapped after the given event line; `output_heard` says whether its output comes
        to this driver, as it does from a program that the starter's own output goes to."""
        self.process = process
        self.may_end = False
        self.output_heard = output_heard
        self.expect_splash_first(since)

    # ---- controls --------------------------------------------------------------------------

    def area(self, control, inset=0):
        """A control's area on the screen: x, y, width, height."""
        x, y, width, height = CONTROLS[control]
        return (self.content[0] + x + inset, self.content[1] + y + inset, width - 2 * inset,
                height - 2 * inset)

    def click(self, control):
        x, y, width, height = self.area(control)
        self.session.click(x + width // 2, y + height // 2)

    def bring_calculator_forward(self):
        """Clicks an empty part of the calculator, as a person does to go back to it."""
        self.session.click(self.content[0] + CONTENT_SIZE[0] // 2, self.content[1] + 120)
        self.wait_for_focus(self.calculator, "the calculator")

    def type_into(self, control, text):
        self.click(control)
        self.session.type(text, self.platform.type_delay_ms)

    def read(self, control, description=None):
        """Reads an entry or the result through Select All and Copy. An empty field copies
        nothing, so read only what must hold text."""
        self.click(control)
        return self.session.copy(description or control)

    def expect_empty(self, control):
        """An entry is empty when a 5 typed into it is all it then holds."""
        self.click(control)
        self.session.key("5")
        expect_equal(f"{control} after a 5", self.session.copy(control), "5")

    def ink(self, control):
        """How many columns of a field's inside show text: what a person sees of it."""
        return inked_columns(self.session.grab(*self.area(control, inset=3)))

    def expect_drawn(self, control, empty_ink, text):
        """The field shows its text: ink where the same field empty had almost none (a blinking
        text cursor is one column)."""
        seen = self.ink(control)
        if seen < 3 or seen < empty_ink + 2:
            raise Failure(f"{control} holds {text!r} but shows it in {seen} columns of ink "
                          f"(empty: {empty_ink}): the text is not drawn")

    def result_shown(self):
        return (self.session.brightness(*self.area("rd")) or 1.0) < 0.98

    def result_hidden(self):
        return (self.session.brightness(*self.area("rd")) or 0.0) > 0.999

    def press_clear(self):
        self.click("clear")
        self.session.wait_until("the result to be hidden", self.result_hidden, seconds=10)

    # ---- message boxes ---------------------------------------------------------------------

    def wait_for_window(self, title, since=0):
        """The window with that title mapped after the given event line, once it shows."""
        session = self.session

        def shown():
            found = session.windows_named(title, since)
            return found[-1] if found and session.is_viewable(found[-1]) else None
        return session.wait_until(f"a window '{title}'", shown)

    def wait_for_message_box(self, since, title=None):
        """A message box over the calculator (or the window of that title)."""
        return self.wait_for_window(title or self.title, since)

    def read_message_box(self, since, title=None):
        """The title and text of the message box mapped after the given event line."""
        box = self.wait_for_message_box(since, title)
        title, text = self.platform.read_message_box(self.session, box)
        return box, title, text

    def dismiss_message_box(self, box, back_to=None):
        self.session.key("Return")
        self.session.wait_until("the message box to go", lambda: self.session.is_gone(box))
        self.wait_for_focus(back_to or self.calculator, "the window of the message box")

    # ---- menus and the help window ---------------------------------------------------------

    def exit_from_file_menu(self):
        """Alt+F opens the File menu, whose popup the server maps; then x, the key of Exit."""
        self.wait_for_focus(self.calculator, "the calculator")
        before = self.session.event_count()
        self.session.key("alt+f")
        self.session.wait_until("the File menu", lambda: self.session.menu_opened(before))
        self.session.key("x")

    def wait_for_help(self, since=0):
        return self.wait_for_window(self.facts["help_title"], since)

    def move_clear_of_calculator(self, window):
        """Moves a window that may cover the calculator to its right, as a person would."""
        x, y, width, _ = self.session.geometry(self.calculator)
        self.session.move(window, x + width + 20, y)
        self.session.wait_until("the window to move clear of the calculator",
                                lambda: self.session.geometry(window)[0] >= x + width)

    def help_windows_shown(self):
        return len(self.session.visible_windows_named(self.facts["help_title"]))
