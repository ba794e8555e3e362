"""The running program as a screen reader sees and uses it, over AT-SPI: controls found by role
and accessible name, entries filled in, buttons pressed through their actions, and what the
program shows read back. Import it only once the program's session bus is set: pyatspi joins
the bus as it is imported."""

import time

import pyatspi

from xsession import Failure, expect_equal, log

MESSAGE_BOX = ("alert", "dialog")


class Reader:
    def __init__(self, program_name, patience):
        self.patience = patience
        self.app = self.wait_for(f"{program_name} on the AT-SPI bus",
                                 lambda: self.application(program_name))

    def wait_for(self, description, find):
        deadline = time.monotonic() + self.patience
        while time.monotonic() < deadline:
            try:
                found = find()
            except Exception:  # an object that went away while we looked: look again
                found = None
            if found:
                return found
            time.sleep(0.1)
        raise Failure(f"timed out after {self.patience}s waiting for {description}")

    @staticmethod
    def application(name):
        for candidate in pyatspi.Registry.getDesktop(0):
            if candidate is not None and candidate.name == name:
                return candidate
        return None

    def window(self, roles, name):
        """A shown top-level window of the program with one of the roles and the name."""
        for index in range(self.app.childCount):
            child = self.app.getChildAtIndex(index)
            if child is not None and child.getRoleName() in roles and child.name == name \
                    and showing(child):
                return child
        return None

    def wait_for_window(self, roles, name):
        return self.wait_for(f"the window {name}", lambda: self.window(roles, name))


class Announcements:
    """What a screen reader announces unasked: the alerts that appear, by their names. Events
    arrive through GLib's main loop, which a wait here runs."""

    def __init__(self, patience):
        self.patience = patience
        self.heard = []
        pyatspi.Registry.registerEventListener(self._shown, "object:state-changed:showing")

    def _shown(self, event):
        if event.detail1 and event.source is not None and event.source.getRoleName() == "alert":
            self.heard.append(event.source.name)

    def wait_for(self, name):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.monotonic() + self.patience
        while name not in self.heard and time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.05)
        if name not in self.heard:
            raise Failure(f"no alert '{name}' was announced; heard {self.heard}")
        self.heard.clear()


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from descendants(child)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def find(within, role, name):
    """The shown descendant with the role and the accessible name."""
    for accessible in descendants(within):
        if accessible.getRoleName() == role and accessible.name == name and showing(accessible):
            return accessible
    return None


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def set_text(accessible, text):
    accessible.queryEditableText().setTextContents(text)


def press(button):
    action = button.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f"{button.name} offers no press action, only {names}")
    action.doAction(names.index("Press"))


def key_binding(button):
    return button.queryAction().getKeyBinding(0)


def use_calculator(facts, patience):
    reader = Reader(facts["product"], patience)
    title = facts["calculator_title"]
    calculator = reader.wait_for_window(("frame",), title)
    log("found the calculator window")

    buttons = {}
    for name, shortcut in (("Compute", "Return"), ("Clear", "Esc"), ("Help", "F1")):
        button = reader.wait_for(f"the push button {name}",
                                 lambda n=name: find(calculator, "push button", n))
        expect_equal(f"key binding of {name}", key_binding(button), shortcut)
        buttons[name] = button
    log("found the push buttons Compute, Clear and Help, with their shortcuts")

    entries = {}
    for name in ("Reliability of first test", "Reliability of second test",
                 "Correlation between tests"):
        entries[name] = reader.wait_for(f"the entry {name}",
                                        lambda n=name: find(calculator, "text", n))
    if find(calculator, "text", title) is None:
        raise Failure("the heading has no name")
    if find(calculator, "image", f"{title} logo") is None:
        raise Failure("the logo is not announced as an image with its name")

    for entry, value in zip(entries.values(), (".9", ".8", "-.6")):
        set_text(entry, value)
    press(buttons["Compute"])
    result = reader.wait_for("the result",
                             lambda: find(calculator, "text", "Reliability of difference score"))
    reader.wait_for("the result .9063", lambda: text_of(result) == ".9063")
    log("Compute through its action shows .9063 for .9, .8 and -.6")

    press(buttons["Clear"])
    reader.wait_for("the result to be hidden", lambda: find(
        calculator, "text", "Reliability of difference score") is None)
    for name, entry in entries.items():
        expect_equal(f"{name} after Clear", text_of(entry), "")
    log("Clear through its action empties the entries and hides the result")

    press(buttons["Compute"])
    box = reader.wait_for_window(MESSAGE_BOX, title)
    message = reader.wait_for("the text of the message box", lambda: find(
        box, "label", "Please enter the Reliability of the first test"))
    log(f"Compute on empty entries is refused with '{message.name}'")
    press(reader.wait_for("the OK button", lambda: find(box, "push button", "OK")))
    reader.wait_for("the message box to close",
                    lambda: reader.window(MESSAGE_BOX, title) is None)

    press(buttons["Help"])
    reader.wait_for_window(("frame",), facts["help_title"])
    log("Help through its action opens the help window")


SCORE_ENTRIES = ("Reliability of the first test", "Reliability of the second test",
                 "Correlation between the tests", "Mean of the first test",
                 "Mean of the second test", "SD of the first test", "SD of the second test",
                 "Score on the first test", "Score on the second test")
SCORE_RESULTS = {
    "Reliability of the difference": ".6889",
    "SD of the difference": "14.23",
    "Standard error of the difference": "7.94",
    "Critical difference": "15.56",
    "Difference between the scores": "15.00",
    "Significance": "p = .059, not significant at the .05 level",
    "Frequency of such a difference": "29.2 % either way, 14.6 % in this direction",
    "Interval of the true difference": "-2.58 to 23.25",
}


def labelled_by(accessible):
    """The names of the objects that label this one."""
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names.extend(relation.getTarget(index).name for index in range(relation.getNTargets()))
    return names


def use_score_difference(facts, patience, session):
    reader = Reader(facts["product"], patience)
    title = facts["score_difference_title"]
    window = reader.wait_for_window(("frame",), title)
    log("found the Score Difference window")

    entries = {}
    for name in SCORE_ENTRIES:
        entries[name] = reader.wait_for(f"the entry {name}", lambda n=name: find(window, "text", n))
        if f"{name}:" not in labelled_by(entries[name]):
            raise Failure(f"the entry {name} is labelled by {labelled_by(entries[name])}")
    level = reader.wait_for("the confidence level", lambda: next(
        (a for a in descendants(window) if a.getRoleName() == "combo box"), None))
    if "Confidence level:" not in labelled_by(level):
        raise Failure(f"the confidence level is labelled by {labelled_by(level)}")
    buttons = {name: reader.wait_for(f"the push button {name}",
                                     lambda n=name: find(window, "push button", n))
               for name in ("Compute", "Clear", "Copy Results")}
    log("found the nine entries, the level and the three push buttons, each with its label")

    for name, value in zip(SCORE_ENTRIES, (".88", ".84", ".55", "100", "100", "15", "15", "112",
                                           "97")):
        set_text(entries[name], value)
    for name, value in (("Name of the first test", "VCI"), ("Name of the second test", "PSI")):
        set_text(reader.wait_for(f"the entry {name}", lambda n=name: find(window, "text", n)),
                 value)
    press(buttons["Compute"])
    for name, value in SCORE_RESULTS.items():
        result = reader.wait_for(f"the result {name}", lambda n=name: find(window, "text", n))
        reader.wait_for(f"{name} to read {value}", lambda r=result, v=value: text_of(r) == v)
    log("Compute through its action shows the eight results of the worked example")

    announcements = Announcements(patience)
    since = session.event_count()
    press(buttons["Copy Results"])
    report = session.copied_since(since, "the results").split("\n")
    for line in ("Score Difference, confidence level 95 %", "Score on VCI: 112",
                 "Difference between the scores (VCI minus PSI): 15.00",
                 "Interval of the true difference (95 %): -2.58 to 23.25"):
        if line not in report:
            raise Failure(f"Copy Results through its action copied {report!r}, without '{line}'")
    announcements.wait_for("Copied 18 lines")
    reader.wait_for("an alert that says what was copied",
                    lambda: find(window, "alert", "Copied 18 lines"))
    log("Copy Results through its action puts the report, with the tests' names, on the "
        "clipboard, and an alert says so")

    converted = "Second score on the first test's scale"
    if find(window, "text", converted) is not None:
        raise Failure(f"'{converted}' is shown though the tests have the same scale")
    set_text(entries["SD of the second test"], "10")
    press(buttons["Compute"])
    result = reader.wait_for(f"the result {converted}", lambda: find(window, "text", converted))
    reader.wait_for(f"{converted} to read 95.50", lambda: text_of(result) == "95.50")
    if f"{converted}:" not in labelled_by(result):
        raise Failure(f"the result {converted} is labelled by {labelled_by(result)}")
    log("on different scales the second score on the first test's scale is shown, with its label")

    press(buttons["Clear"])
    reader.wait_for("the scores to be cleared", lambda: text_of(entries["Score on the first test"])
                    == "" and text_of(entries["Score on the second test"]) == "")
    set_text(entries["Score on the first test"], "112")
    press(buttons["Compute"])
    box = reader.wait_for_window(MESSAGE_BOX, title)
    reader.wait_for("the text of the refusal",
                    lambda: find(box, "label", "Please enter both scores, or neither"))
    press(reader.wait_for("the OK button", lambda: find(box, "push button", "OK")))
    reader.wait_for("the message box to close", lambda: reader.window(MESSAGE_BOX, title) is None)
    log("a refusal is read and dismissed through AT-SPI")


CHANGE_ENTRIES = {
    "Score at the first testing": "92", "Score at the second testing": "84",
    "Test-retest reliability": ".85", "Mean at the first testing": "100",
    "Mean at the second testing": "104", "SD at the first testing": "15",
    "SD at the second testing": "15", "Size of the retest sample": "60",
}
CHANGE_COLUMNS = ("Expected second score", "Standard error", "Change index", "p", "Verdict",
                  "Range without real change")
# The worked example at the window's first level, 95 %.
CHANGE_ROWS = {
    "Jacobson-Truax":
        ("92.00", "8.22", "-0.97", ".330", "no reliable change", "75.90 to 108.10"),
    "Practice-adjusted":
        ("96.00", "8.22", "-1.46", ".144", "no reliable change", "79.90 to 112.10"),
    "Practice-adjusted, both SDs":
        ("96.00", "8.22", "-1.46", ".144", "no reliable change", "79.90 to 112.10"),
    "Regression-based":
        ("97.20", "7.90", "-1.67", ".095", "no reliable change", "81.71 to 112.69"),
    "Regression-based, small sample":
        ("97.20", "8.05", "-1.64", ".107", "no reliable change", "81.08 to 113.32"),
}


def table_rows(table):
    """The rows of a table as a screen reader reads them: each row's header, then its cells."""
    read = table.queryTable()
    rows = {}
    for row in range(read.nRows):
        header = read.getRowHeader(row)
        cells = tuple(read.getAccessibleAt(row, column).name for column in range(read.nColumns))
        rows[header.name if header is not None else read.getRowDescription(row)] = cells
    return rows


def use_reliable_change(facts, patience):
    reader = Reader(facts["product"], patience)
    title = facts["reliable_change_title"]
    window = reader.wait_for_window(("frame",), title)
    entries = {name: reader.wait_for(f"the entry {name}", lambda n=name: find(window, "text", n))
               for name in CHANGE_ENTRIES}
    direction = reader.wait_for("the check box", lambda: find(
        window, "check box", "Higher scores are better"))
    if not direction.getState().contains(pyatspi.STATE_CHECKED):
        raise Failure("Higher scores are better is not checked at first")
    compute = reader.wait_for("the push button Compute",
                              lambda: find(window, "push button", "Compute"))
    table = reader.wait_for("the table of results", lambda: find(window, "table", "Results"))
    log("found the entries, the check box, Compute and the table, each by its name")

    read = table.queryTable()
    headers = tuple(read.getColumnHeader(column).name for column in range(read.nColumns))
    expect_equal("the table's column headers", headers, CHANGE_COLUMNS)
    for name, value in CHANGE_ENTRIES.items():
        set_text(entries[name], value)
    press(compute)
    reader.wait_for("the results in the table", lambda: table_rows(table) == CHANGE_ROWS)
    log("Compute through its action fills the table; every cell reads the worked example")


PROFILE_ENTRIES = (("Verbal", "112", ".92"), ("Visual", "95", ".89"), ("Fluid", "104", ".93"),
                   ("Memory", "86", ".92"), ("Speed", "91", ".88"))
PROFILE_CORRELATIONS = {(1, 2): ".52", (1, 3): ".55", (2, 3): ".63", (1, 4): ".56", (2, 4): ".45",
                        (3, 4): ".53", (1, 5): ".33", (2, 5): ".40", (3, 5): ".35", (4, 5): ".40"}
DEVIATION_HEADERS = ["Test", "Score", "Deviation", "Critical value", "p", "Verdict", "Frequency",
                     "In this direction", "Reliability of the deviation"]
# How common the worked example's number of low scores is, below the 5th percentile: a row for
# each count of at least 1 to 5.
LOW_SCORE_HEADERS = ["At least", "Low scores", "Low deviations"]
LOW_SCORE_ROWS = [["1", "16.9 %", "24.2 %"], ["2", "5.5 %", "0.8 %"], ["3", "1.9 %", "< 0.1 %"],
                  ["4", "0.6 %", "0.0 %"], ["5", "0.1 %", "0.0 %"]]
LOW_SCORE_LINE = "This person has no low scores and no low deviations"
LOW_SCORE_NOTE = (
    "A low score lies below the 5th percentile: z below -1.645. A low deviation is a score's "
    "deviation from the person's own mean that lies below the 5th percentile of its own spread "
    "among people: divided by its SD (the spread the Frequency column uses), below -1.645 too. "
    "Each percentage is the share of people with at least that many, among people whose scores "
    "correlate as the battery's do: estimated by Monte Carlo simulation from 1,000,000 draws, "
    "within 0.1 of the exact percentage (method of Crawford, Garthwaite & Gault, 2007, "
    "Neuropsychology, 21, 419–430).")


def table_named(window, name):
    return find(window, "table", name)


def header_names(table):
    cells = table.queryTable()
    return [cells.getColumnHeader(column).name for column in range(cells.nColumns)]


def cell_text(table, row, column):
    return table.queryTable().getAccessibleAt(row, column).name


def use_profile(facts, patience, session):
    reader = Reader(facts["product"], patience)
    title = facts["profile_title"]
    window = reader.wait_for_window(("frame",), title)
    log("found the Profile window")

    buttons = {name: reader.wait_for(f"the push button {name}",
                                     lambda n=name: find(window, "push button", n))
               for name in ("Compute", "Clear", "Copy Results", "Add Test", "Remove Test",
                            "Save Battery...", "Open Battery...")}
    for test in (4, 5):
        # A press is a click that takes a moment: each is done before the next.
        press(buttons["Add Test"])
        reader.wait_for(f"test {test} added",
                        lambda t=test: find(window, "text", f"Name of test {t}"))
    entries = {}
    for test in range(1, 6):
        for kind in ("Name of test", "Score on test", "Reliability of test"):
            name = f"{kind} {test}"
            entries[name] = reader.wait_for(f"the entry {name}",
                                            lambda n=name: find(window, "text", n))
            if f"{name}:" not in labelled_by(entries[name]):
                raise Failure(f"the entry {name} is labelled by {labelled_by(entries[name])}")
    for (first, second), value in PROFILE_CORRELATIONS.items():
        name = f"Correlation of test {first} with test {second}"
        set_text(reader.wait_for(f"the entry {name}", lambda n=name: find(window, "text", n)),
                 value)
    for test, texts in enumerate(PROFILE_ENTRIES, start=1):
        for kind, text in zip(("Name of test", "Score on test", "Reliability of test"), texts):
            set_text(entries[f"{kind} {test}"], text)
    for name in ("Same correlation for every pair", "Adjust for the number of comparisons"):
        reader.wait_for(f"the check box {name}", lambda n=name: find(window, "check box", n))
    log("added two tests and filled the worked example through the entries' names")

    press(buttons["Compute"])
    line = reader.wait_for("the whole profile's line",
                           lambda: find(window, "text", "Unusualness of the whole profile"))
    reader.wait_for("the whole profile's figures", lambda: text_of(line).startswith("D² = 4.25"))
    deviations = reader.wait_for("the table of deviations", lambda: table_named(
        window, "Each score against the person's mean"))
    expect_equal("the deviations' headers", header_names(deviations), DEVIATION_HEADERS)
    expect_equal("Verbal's verdict", cell_text(deviations, 0, 5), "strength")
    expect_equal("Memory's deviation", cell_text(deviations, 3, 2), "-11.60")
    pairs = reader.wait_for("the table of pairs",
                            lambda: table_named(window, "Each pair of scores"))
    expect_equal("the pairs' first header", header_names(pairs)[0], "Pair")
    expect_equal("the pair Verbal - Memory", cell_text(pairs, 2, 0), "Verbal - Memory")
    chart = reader.wait_for("the chart", lambda: find(window, "chart", "Profile chart"))
    if "Strengths: Verbal. Weaknesses: Memory." not in chart.description:
        raise Failure(f"the chart says {chart.description!r}")
    log("Compute through its action: the line, both tables with their headers, the chart's words")

    # On Linux a combo box is read by its choice and labelled by its label.
    percentile = reader.wait_for("the box of the percentile", lambda: find(
        window, "combo box", "5th percentile"))
    if "Unusually low: below the" not in labelled_by(percentile):
        raise Failure(f"the box of the percentile is labelled by {labelled_by(percentile)}")
    low = reader.wait_for("the table of low scores",
                          lambda: table_named(window, "How common is this many"))
    expect_equal("the low scores' headers", header_names(low), LOW_SCORE_HEADERS)
    # Counted on a thread of its own: the table fills in, and its description turns from
    # "Counting…" to the person's line.
    reader.wait_for("the low scores counted", lambda: cells_by_row(low) == LOW_SCORE_ROWS)
    reader.wait_for("the table to say what the person has",
                    lambda: low.description.startswith(LOW_SCORE_LINE))
    log("the table of low scores, its headers, its rows and the person's line in its description")

    since = session.event_count()
    press(buttons["Copy Results"])
    report = session.copied_since(since, "the results").replace("\r\n", "\n")
    if not report.startswith("Profile, confidence level 95 %\n") or not report.endswith(
            "\n5\t0.1 %\t0.0 %\n" + LOW_SCORE_LINE + "\n" + LOW_SCORE_NOTE):
        raise Failure(f"Copy Results through its action copied {report!r}")
    reader.wait_for("the status line to say what was copied",
                    lambda: find(window, "alert", "Copied 51 lines"))
    log("Copy Results through its action puts the report on the clipboard, and says so")

    set_text(entries["Reliability of test 3"], "1.5")
    press(buttons["Compute"])
    box = reader.wait_for_window(MESSAGE_BOX, title)
    reader.wait_for("the text of the refusal", lambda: find(
        box, "label", "Reliability of Fluid must range from 0.00 to 1.00"))
    press(reader.wait_for("the OK button", lambda: find(box, "push button", "OK")))
    reader.wait_for("the message box to close", lambda: reader.window(MESSAGE_BOX, title) is None)
    log("a refusal is read and dismissed through AT-SPI")


# The published example of the Single Case window: patient DF against 28 controls, each task
# entered as a z score, with the controls' correlation between the tasks.
SINGLE_CASE_ENTRIES = {
    "Score of the case on the first task": "-1.754857",
    "Mean of the controls on the first task": "0", "SD of the controls on the first task": "1",
    "Score of the case on the second task": "-0.7836956",
    "Mean of the controls on the second task": "0", "SD of the controls on the second task": "1",
    "Number of controls": "28", "Correlation between the tasks in the controls": ".5840643",
}
SINGLE_CASE_COLUMNS = ["Task", "t", "df", "p (one-tailed)", "p (two-tailed)", "Verdict", "Z-CC",
                       "Interval of Z-CC", "People below the case"]
SINGLE_CASE_ROWS = [
    ["First task", "-1.72", "27", ".048", ".096", "deficit", "-1.75", "-2.34 to -1.15",
     "4.80 % (0.96 % to 12.44 %)"],
    ["Second task", "-0.77", "27", ".224", ".448", "no deficit", "-0.78", "-1.20 to -0.35",
     "22.40 % (11.45 % to 36.19 %)"],
]
SINGLE_CASE_LINES = {
    "Standardized difference (Z-DCC)": "-1.06",
    "Revised standardized difference test": "t = 1.01, p = .319",
    "Controls with a larger difference": "15.96 %", "Dissociation": "no dissociation",
}


def cells_by_row(table):
    """Every cell of a table without row headers, row by row, as a screen reader reads them."""
    read = table.queryTable()
    return [[cell_text(table, row, column) for column in range(read.nColumns)]
            for row in range(read.nRows)]


def use_single_case(facts, patience, session):
    """The Single Case window through AT-SPI: its entries, check box and table found by name,
    the published example computed, the lines read by their labels, the direction turned, and
    Copy Results confirmed by an alert."""
    reader = Reader(facts["product"], patience)
    window = reader.wait_for_window(("frame",), facts["single_case_title"])
    entries = {name: reader.wait_for(f"the entry {name}", lambda n=name: find(window, "text", n))
               for name in SINGLE_CASE_ENTRIES}
    for name, entry in entries.items():
        if f"{name}:" not in labelled_by(entry):
            raise Failure(f"the entry {name} is labelled by {labelled_by(entry)}")
    direction = reader.wait_for("the check box", lambda: find(
        window, "check box", "Lower scores show a deficit"))
    if not direction.getState().contains(pyatspi.STATE_CHECKED):
        raise Failure("Lower scores show a deficit is not checked at first")
    buttons = {name: reader.wait_for(f"the push button {name}",
                                     lambda n=name: find(window, "push button", n))
               for name in ("Compute", "Copy Results")}
    table = reader.wait_for("the table of results", lambda: find(window, "table", "Results"))
    expect_equal("the table's column headers", header_names(table), SINGLE_CASE_COLUMNS)
    log("found the entries by their labels, the check box, the buttons and the table")

    for name, value in SINGLE_CASE_ENTRIES.items():
        set_text(entries[name], value)
    press(buttons["Compute"])
    reader.wait_for("the published example in the table",
                    lambda: cells_by_row(table) == SINGLE_CASE_ROWS)
    for name, value in SINGLE_CASE_LINES.items():
        line = reader.wait_for(f"the line {name}", lambda n=name: find(window, "text", n))
        expect_equal(f"the line {name}", text_of(line), value)
        if f"{name}:" not in labelled_by(line):
            raise Failure(f"the line {name} is labelled by {labelled_by(line)}")
    log("Compute through its action: every cell and line reads the published example")

    direction.queryAction().doAction(0)
    reader.wait_for("the last column to look above the case",
                    lambda: header_names(table)[-1] == "People above the case")
    reader.wait_for("the shares above the case",
                    lambda: cell_text(table, 0, 8) == "95.20 % (87.56 % to 99.04 %)")
    direction.queryAction().doAction(0)
    reader.wait_for("the shares below the case again",
                    lambda: cells_by_row(table) == SINGLE_CASE_ROWS)
    log("the check box turns the last column's header and computes the shares again")

    since = session.event_count()
    press(buttons["Copy Results"])
    report = session.copied_since(since, "the results").replace("\r\n", "\n")
    if not report.startswith("Single Case, confidence level 95 %\n"
                             "Score of the case on the first task: -1.754857\n"):
        raise Failure(f"Copy Results through its action copied {report!r}")
    reader.wait_for("the alert that 20 lines were copied",
                    lambda: find(window, "alert", "Copied 20 lines"))
    log("Copy Results through its action copies the report, and an alert says so")
