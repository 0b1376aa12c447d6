"""Milvane Logbook as a user runs it, for the whole-program tests: on an Xvfb
display of its own, in a D-Bus session of its own whose accessibility bus is
switched on, as a screen reader switches it on,
driven through AT-SPI and, for keys, xdotool. Every wait has an end; what goes
wrong ends the test with one line saying what."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402
from press_button import descendants  # noqa: E402,F401  (the tests take it from here too)

PROGRAM_NAME = "milvane3-logbook"


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def wait_for(seconds, probe, what):
    """The probe's first true answer, asked every 0.1 s; a failure naming
    what did not come after so many seconds."""
    end = time.monotonic() + seconds
    while True:
        answer = probe()
        if answer:
            return answer
        if time.monotonic() > end:
            fail(f"{what} after {seconds} s")
        time.sleep(0.1)


class Session:
    """An Xvfb display and the logbook on it, with a home of its own (so no
    settings or recent files of the user's or of another run come in)."""

    def __init__(self, program, log):
        self.program = program
        self.home = tempfile.mkdtemp(prefix="milvane3-logbook-test.")
        self.log = os.path.join(self.home, os.path.basename(log))
        shutil.copyfile(log, self.log)
        self.xvfb = None
        self.bus = None
        self.process = None
        self.output = os.path.join(self.home, "program.out")

    def __enter__(self):
        try:
            return self.start()
        except BaseException:
            self.__exit__(None, None, None)  # what started so far ends with the test
            raise

    def start(self):
        self.xvfb, self.display = xvfb.start()
        self.env = dict(os.environ, DISPLAY=self.display, HOME=self.home, LC_ALL="C.UTF-8",
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_RUNTIME_DIR=self.home)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP", "XAUTHORITY"):
            self.env.pop(name, None)
        os.environ.update(DISPLAY=self.display, XDG_RUNTIME_DIR=self.home)
        # A session bus of its own, in a process group of its own with what
        # it starts (the accessibility bus): the accessibility bus's socket
        # lives in the runtime folder, which no other test then shares.
        read, write = os.pipe()
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", f"--print-address={write}"], pass_fds=[write],
            env=os.environ, start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        address = b""
        end = time.monotonic() + 20
        while not address.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(read, 256)
            if not chunk:
                break
            address += chunk
        os.close(read)
        if not address.strip():
            fail("no D-Bus session bus could be started")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address.decode().strip()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        # What a screen reader does: the programs started from now on offer AT-SPI.
        if subprocess.run(["gdbus", "call", "--timeout", "5", "--session", "-d", "org.a11y.Bus", "-o",
                           "/org/a11y/bus", "-m", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status",
                           "IsEnabled", "<true>"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
            fail("no accessibility bus in the session")
        # The display answers before the program is started on it.
        wait_for(20, lambda: subprocess.run(["xwininfo", "-root"], env=self.env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL).returncode == 0,
                 f"the X server on {self.display} does not answer")
        self.start_program()
        return self

    def start_program(self):
        """Starts the logbook on the log, on the display, again once it ended."""
        with open(self.output, "a") as out:
            self.process = subprocess.Popen([self.program, self.log], env=self.env, stdout=out, stderr=out)

    def __exit__(self, *exception):
        if self.bus is not None:
            try:
                os.killpg(self.bus.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self.bus.wait()
        for process in (self.process, self.xvfb):
            if process is not None:
                xvfb.stop(process)
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def said(self):
        with open(self.output, errors="replace") as out:
            return " ".join(out.read().split())[-600:]

    def running(self):
        if self.process.poll() is not None:
            if self.xvfb.poll() is not None:
                fail(f"the X server on {self.display} ended (status {self.xvfb.returncode}) under the program")
            fail(f"milvane3-logbook ended (status {self.process.returncode}) on {self.display}: {self.said()}")

    # ---- AT-SPI

    def application(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == PROGRAM_NAME and app.get_process_id() == self.process.pid:
                return app
        return None

    def windows(self):
        app = self.application()
        if app is None:
            return []
        return [w for w in (app.get_child_at_index(j) for j in range(app.get_child_count())) if w is not None]

    def find_window(self, title):
        for window in self.windows():
            if window.get_name() == title and window.get_state_set().contains(Atspi.StateType.SHOWING):
                return window
        return None

    def window(self, title, seconds=20):
        def probe():
            self.running()
            return self.find_window(title)
        return wait_for(seconds, probe, f'no window "{title}" on the screen')

    def gone(self, title, seconds=10):
        wait_for(seconds, lambda: self.find_window(title) is None, f'the window "{title}" is still there')

    @staticmethod
    def control(window, role, name):
        for node in descendants(window):
            if node.get_role() == role and node.get_name() == name:
                return node
        return None

    def press(self, title, caption, seconds=10):
        """Presses a button of a window through AT-SPI, as assistive
        technology does: its first action."""
        window = self.window(title, seconds)
        button = wait_for(seconds, lambda: self.control(window, Atspi.Role.PUSH_BUTTON, caption),
                          f'no button "{caption}" on "{title}"')
        Atspi.Action.do_action(button, 0)

    # ---- the keyboard and the pointer, through the X server

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *arguments], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, timeout=20)
        if result.returncode:
            fail(f"xdotool {' '.join(arguments)}: {result.stderr.strip()}")
        return result.stdout

    def focus(self, title):
        """Gives the X window of that title the keyboard (there is no window
        manager to do it)."""
        ids = wait_for(10, lambda: subprocess.run(
            ["xdotool", "search", "--all", "--pid", str(self.process.pid), "--name", f"^{re.escape(title)}$"], env=self.env,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split(),
            f'no X window "{title}"')
        self.xdotool("windowfocus", "--sync", ids[0])

    def keys(self, title, *keys):
        self.focus(title)
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, title, text):
        self.focus(title)
        self.xdotool("type", "--delay", "20", text)

    def click(self, node, times=1):
        """Clicks the middle of a control where AT-SPI says it is on the screen."""
        box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
        if box.width <= 0 or box.height <= 0:
            fail(f'"{node.get_name()}" is not on the screen')
        self.xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2))
        self.xdotool("click", "--repeat", str(times), "--delay", "80", "1")


def table_of(window):
    for node in descendants(window):
        if node.get_role() == Atspi.Role.TABLE:
            return node
    fail(f'no table on "{window.get_name()}"')


def column_of(table, heading):
    for c in range(Atspi.Table.get_n_columns(table)):
        if Atspi.Table.get_column_description(table, c) == heading:
            return c
    headings = [Atspi.Table.get_column_description(table, c) for c in range(Atspi.Table.get_n_columns(table))]
    fail(f'the table has no column "{heading}" (it has {headings})')


def cell(table, row, column):
    return Atspi.Table.get_accessible_at(table, row, column)


def run(main):
    """Runs a test's main function, printing a failure as one line."""
    try:
        main(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
    except (GLib.Error, OSError, subprocess.SubprocessError) as error:
        print(f"FAIL: {type(error).__name__}: {' '.join(str(error).split())}")
        sys.exit(1)
