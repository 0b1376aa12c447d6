#!/usr/bin/python3
# Presses a push button or chooses a menu item of a running program as
# assistive technology does, through AT-SPI: the control's first action,
# found by the program's name, the window's title and the control's caption.
#   press_button.py <program> <window title> <caption>
# Exit status 0 once pressed, 1 when no such control is there yet.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


PRESSABLE = (Atspi.Role.PUSH_BUTTON, Atspi.Role.MENU_ITEM)


def descendants(node):
    """The node and every node under it, depth first."""
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from descendants(child)


def press(program, title, caption):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_name() != program:
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is None or window.get_name() != title:
                continue
            for node in descendants(window):
                if node.get_role() in PRESSABLE and node.get_name() == caption:
                    Atspi.Action.do_action(node, 0)
                    return True
    return False


if __name__ == "__main__":
    sys.exit(0 if press(*sys.argv[1:4]) else 1)
