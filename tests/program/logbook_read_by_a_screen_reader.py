#!/usr/bin/python3
# Milvane Logbook as a screen reader finds it over AT-SPI, on a real
# accessibility bus: every control of the Columns and Notation dialog, of
# the main window and of the gear chart window has a name it speaks (its
# own, or the label that names it), and the table of runs reads cell by
# cell: the first run's date and average HP (as milvane3-calc computes
# it), and on the run with a message, the message itself as every cell's
# description.
#   logbook_read_by_a_screen_reader.py <milvane3-logbook> <milvane3-calc> <season.csv>
import csv
import io
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from logbook_session import Atspi, Session, cell, column_of, descendants, fail, run, table_of  # noqa: E402

TITLE = "season.csv \u2014 Milvane Logbook"
GEARS = "Gear Chart \u2014 Milvane Logbook"

# What a user reaches and works: each needs a name to be spoken.
CONTROLS = {
    Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON,
    Atspi.Role.COMBO_BOX, Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.PASSWORD_TEXT, Atspi.Role.SPIN_BUTTON,
    Atspi.Role.SLIDER, Atspi.Role.MENU, Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM,
    Atspi.Role.RADIO_MENU_ITEM, Atspi.Role.PAGE_TAB, Atspi.Role.TABLE, Atspi.Role.TREE, Atspi.Role.LIST,
    Atspi.Role.TABLE_COLUMN_HEADER, Atspi.Role.LIST_ITEM, Atspi.Role.LINK,
}


def labels_of(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for i in range(relation.get_n_targets()):
                names.append(relation.get_target(i).get_name() or "")
    return [n for n in names if n.strip()]


def spoken(node):
    """What a screen reader says a control is called: a combo box's own
    name is its current choice, so it is named by its label; any other
    control by its name or its label."""
    if node.get_role() == Atspi.Role.COMBO_BOX:
        return labels_of(node)
    name = node.get_name() or ""
    return [name] if name.strip() else labels_of(node)


def unnamed(window):
    """The controls without a name, and how many controls there are."""
    found = []
    controls = 0
    for node in descendants(window):
        role = node.get_role()
        states = node.get_state_set()
        # A list belongs to its combo box, which is named, and shows only when open.
        if role == Atspi.Role.LIST and node.get_parent().get_role() == Atspi.Role.COMBO_BOX:
            continue
        focusable = states.contains(Atspi.StateType.FOCUSABLE) and states.contains(Atspi.StateType.SHOWING)
        if not (role in CONTROLS or focusable) or role == Atspi.Role.TABLE_CELL:
            continue
        controls += 1
        if not spoken(node):
            found.append(f"{node.get_role_name()} under {node.get_parent().get_role_name()} "
                         f"\"{node.get_parent().get_name() or ''}\"")
    return found, controls


def check_named(window, title):
    found, controls = unnamed(window)
    if found:
        fail(f'on "{title}" a screen reader finds no name for: ' + "; ".join(found))
    print(f'each of the {controls} controls of "{title}" has a name')


def first_average_hp(calc, log):
    result = subprocess.run([calc, "dyno", "--csv", log, "--drive", "front"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    return next(csv.DictReader(io.StringIO(result.stdout)))["average-hp"]


def main(program, calc, log):
    average = first_average_hp(calc, log)
    with Session(program, log) as session:
        dialog = session.window("Columns and Notation")
        check_named(dialog, "Columns and Notation")
        session.press("Columns and Notation", "OK")

        window = session.window(TITLE)
        check_named(window, TITLE)
        table = table_of(window)
        if table.get_name() != "Runs":
            fail(f'the table of runs is called "{table.get_name()}", not "Runs"')
        reads = {
            "the first run's date": (cell(table, 0, column_of(table, "Date")).get_name(), "2026-04-11"),
            "the first run's average HP": (cell(table, 0, column_of(table, "average-hp")).get_name(), average),
        }
        for what, (read, expected) in reads.items():
            if read != expected:
                fail(f'{what} reads "{read}", not "{expected}"')
        message = "Enter all data, except HP & PWR WT"
        # The fourth run's ET is empty: each of its cells says so.
        if cell(table, 3, column_of(table, "message")).get_name() != message:
            fail(f'the fourth run\'s message cell reads "{cell(table, 3, column_of(table, "message")).get_name()}"')
        for c in range(Atspi.Table.get_n_columns(table)):
            description = cell(table, 3, c).get_description() or ""
            if message not in description:
                fail(f'the fourth run\'s "{Atspi.Table.get_column_description(table, c)}" cell does not tell its '
                     f'message (its description is "{description}")')
        if cell(table, 0, 0).get_description():
            fail(f'the first run, which has no message, describes one: "{cell(table, 0, 0).get_description()}"')
        print("the table reads cell by cell, a run's message in every one of its cells")

        session.keys(TITLE, "ctrl+g")
        gears = session.window(GEARS)
        if gears.get_role() not in (Atspi.Role.FRAME, Atspi.Role.WINDOW, Atspi.Role.DIALOG):
            fail(f'"{GEARS}" is announced as a {gears.get_role_name()}, not as a window')
        check_named(gears, GEARS)


run(main)
