"""Windows programs under Wine, for the tests: a Wine prefix made ready once, the Qt settings
handed on, and the two ways the tests run Windows programs.

    wine.py run --prefix PREFIX [--path DLL_FOLDER]... -- PROGRAM [ARGUMENT]...
        runs a Windows program (CTest's emulator for the Windows builds of the test suites),
        with the DLL folders on Wine's search path; its exit code is this command's
    wine.py with-display PREFIX -- COMMAND [ARGUMENT]...
        runs a command (the Windows tests) with an X server of its own, which Wine needs even
        for Qt's offscreen platform, then ends the prefix's Wine server
    wine.py prepare PREFIX...
        makes the prefixes ready before any test runs in them (the tests' first fixture), so
        that no test's own time limit pays for a new prefix
"""

import argparse
import fcntl
import os
import shutil
import subprocess
import sys
import threading
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from xsession import run_with_display  # noqa: E402

# Wine's own fonts are not offered to Windows programs here, so the faces Windows gives dialogs,
# "MS Shell Dlg" and "MS Shell Dlg 2", must stand for a face that is installed: without them Qt
# picks a mathematical face in which line edits draw no text at all.
DIALOG_FACE = "DejaVu Sans"
FONT_SUBSTITUTES = r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes"


def environment(prefix):
    """Wine's environment: quiet, and without the offers to download Wine's .NET and browser
    engine, which would wait for someone to answer them."""
    env = dict(os.environ)
    env["WINEPREFIX"] = str(prefix)
    env.setdefault("WINEDEBUG", "-all")
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;winemenubuilder.exe=d"
    return env


def with_qt_settings(env):
    """Wine keeps the build machine's QT_* variables from Windows programs, and hands on
    WINEQT_* ones under their names without WINE: so the QT_* settings go on that way."""
    env = dict(env)
    for name, value in os.environ.items():
        if name.startswith("QT_"):
            env["WINE" + name] = value
    return env


def windows_path(path):
    """A folder of the build machine as Windows programs see it: drive Z: is its root."""
    return "Z:" + str(path).replace("/", "\\")


def wine(prefix, *arguments, env=None, **options):
    return subprocess.run(["wine", *arguments], env=env or environment(prefix), **options)


def reg_value(prefix, key, name):
    """A value in the prefix's registry, or None."""
    result = wine(prefix, "reg", "query", key, "/v", name, capture_output=True, text=True)
    for line in result.stdout.replace("\r", "").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[0] == name and parts[1].startswith("REG_"):
            return parts[2]
        if len(parts) == 2 and parts[0] == name and parts[1].startswith("REG_"):
            return ""
    return None


def prefix_ready(prefix):
    """Makes the Wine prefix, once, however many callers ask for it at a time."""
    prefix = Path(prefix)
    prefix.parent.mkdir(parents=True, exist_ok=True)
    with open(f"{prefix}.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if (prefix / ".quorvel-ready").exists():
            return
        shutil.rmtree(prefix, ignore_errors=True)
        # wineboot returns once the prefix is made; without a display it shows nothing.
        env = environment(prefix)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        with open(f"{prefix}.log", "w") as output:
            made = subprocess.run(["wine", "wineboot", "-i"], env=env, stdout=output,
                                  stderr=subprocess.STDOUT, timeout=300)
        if made.returncode != 0:
            raise RuntimeError(f"wineboot failed: {Path(f'{prefix}.log').read_text()}")
        for face in ("MS Shell Dlg", "MS Shell Dlg 2"):
            wine(prefix, "reg", "add", FONT_SUBSTITUTES, "/v", face, "/d", DIALOG_FACE, "/f",
                 env=env, check=True, capture_output=True)
        end_server(prefix, wait=True)
        (prefix / ".quorvel-ready").touch()


def prefix_copied(template, prefix):
    """A fresh prefix made as a copy of a template, which is made once: the same as a new prefix
    of its own, without booting Wine anew for every scenario."""
    prefix_ready(template)
    shutil.rmtree(prefix, ignore_errors=True)
    shutil.copytree(template, prefix, symlinks=True)


def end_server(prefix, wait=False):
    """Ends the prefix's Wine server (or waits for it to end by itself); no server is no fault."""
    if Path(prefix).is_dir():
        subprocess.run(["wineserver", "-w" if wait else "-k"], env=environment(prefix),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def run(args):
    if "DISPLAY" not in os.environ:
        sys.exit(f"{sys.argv[0]}: no display. Wine needs an X server even for Qt's offscreen "
                 "platform: run the tests through 'wine.py with-display' "
                 "(scripts/windows.sh --test does).")
    prefix_ready(args.prefix)
    env = with_qt_settings(environment(args.prefix))
    env["WINEPATH"] = ";".join(windows_path(folder) for folder in args.path)
    sys.stdout.flush()
    os._exit(run_relayed(["wine", *args.command], env))


# How long the output of a program that has ended may take to come through.
RELAY_DRAIN_SECONDS = 5


def run_relayed(command, env):
    """Runs the command with its output relayed through a pipe of this process, and answers its
    exit code once it has ended. Wine starts its desktop and services from the first program
    that needs them, and they keep that program's output open: had they CTest's pipe, CTest
    would wait for them until the test's time ran out, long after the program had passed."""
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def relay():
        while chunk := os.read(process.stdout.fileno(), 65536):
            sys.stdout.buffer.write(chunk)
            sys.stdout.buffer.flush()
    relaying = threading.Thread(target=relay, daemon=True)
    relaying.start()
    code = process.wait()
    relaying.join(RELAY_DRAIN_SECONDS)
    return code


def with_display(args):
    sys.exit(run_with_display(args.command, after=lambda: end_server(args.prefix)))


def prepare(args):
    for prefix in args.prefixes:
        prefix_ready(prefix)
    if args.serve:
        serve(args.serve)


def serve(prefix):
    """Starts the prefix's Wine server and services and keeps them running, for test programs
    that start side by side: two that each start the server of a prefix at the same moment can
    leave one of them hanging after it has finished. 'with-display' ends the server afterwards."""
    env = environment(prefix)
    # The server and services outlive this process: they must hold none of its output, which
    # CTest reads until every holder has closed it.
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
             "stderr": subprocess.DEVNULL, "start_new_session": True}
    # A server left by an earlier run (ended by a signal, say) would refuse to start another.
    end_server(prefix)
    subprocess.run(["wineserver", "-p"], env=env, check=True, timeout=60, **quiet)
    subprocess.run(["wine", "cmd", "/c", "exit"], env=env, check=True, timeout=300, **quiet)


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="mode", required=True)
    preparer = commands.add_parser("prepare")
    preparer.add_argument("--serve", metavar="PREFIX",
                          help="keep this prefix's Wine server running after it is made")
    preparer.add_argument("prefixes", nargs="+")
    runner = commands.add_parser("run")
    runner.add_argument("--prefix", required=True)
    runner.add_argument("--path", action="append", default=[])
    runner.add_argument("command", nargs="+")
    display = commands.add_parser("with-display")
    display.add_argument("prefix")
    display.add_argument("command", nargs="+")
    args = parser.parse_args()
    if args.mode == "prepare":
        prepare(args)
        return
    if args.command[:1] == ["--"]:
        args.command = args.command[1:]
    run(args) if args.mode == "run" else with_display(args)


if __name__ == "__main__":
    main()
