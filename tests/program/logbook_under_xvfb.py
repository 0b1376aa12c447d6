#!/usr/bin/python3
# Milvane Logbook as a user runs it, under Xvfb, with a copy of the guide's
# season log: the Columns and Notation dialog accepted as it comes up, the
# first run's ET typed into its cell, the log saved with Ctrl+S (the drive
# and the results written in, as the question asked once allows), then a
# second run's ET typed in and the window closed with Ctrl+Q. The file on
# disk after each save is, byte for byte, what milvane3-calc writes for the
# log with the same edits: the edits, the runs computed again, every other
# cell as it was. Closing asks about the unsaved change: Cancel keeps the
# window and the change, Save writes it and ends the program. Started again
# on the saved log, a third edit and Discard end the program and leave the
# file as saved.
#   logbook_under_xvfb.py <milvane3-logbook> <milvane3-calc> <season.csv>
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from logbook_session import Session, cell, column_of, fail, run, table_of, wait_for  # noqa: E402

TITLE = "season.csv \u2014 Milvane Logbook"
CHANGED = "season.csv* \u2014 Milvane Logbook"
QUESTION = "Milvane Logbook"


def written_by_calc(calc, log, edits, folder):
    """What milvane3-calc writes for the log with those runs' ETs changed
    (edits: {run's row: ET})."""
    with open(log, newline="") as f:
        lines = f.read().split("\n")
    for row, et in edits.items():
        cells = lines[row + 1].split(",")
        cells[4] = et  # ET, the fifth column of the guide's log
        lines[row + 1] = ",".join(cells)
    edited = os.path.join(folder, "edited.csv")
    expected = os.path.join(folder, "expected.csv")
    with open(edited, "w", newline="") as f:
        f.write("\n".join(lines))
    result = subprocess.run([calc, "dyno", "--csv", edited, "--drive", "front", "--output", expected],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode not in (0, 1):
        fail(f"milvane3-calc could not compute the edited log: {result.stderr.strip()}")
    with open(expected, "rb") as f:
        return f.read()


def saved(session, expected, when):
    with open(session.log, "rb") as f:
        written = f.read()
    if written != expected:
        fail(f"{when}, the log on disk is not the log with the edits and its runs computed again:\n"
             f"saved:    {written!r}\nexpected: {expected!r}")


def ended(session, after):
    try:
        status = session.process.wait(10)
    except subprocess.TimeoutExpired:
        fail(f"milvane3-logbook did not end after {after}")
    if status != 0:
        fail(f"milvane3-logbook ended with status {status} after {after}: {session.said()}")


def showing(session, title, seconds=20):
    """The window once it shows that title, which the keys then go to."""
    window = session.window(title, seconds)
    session.current_title = title
    return window


def edit_et(session, table, row, et):
    """Selects the run's ET cell with the pointer, opens its editor with F2
    and types the new time over the old one; the title then marks the
    unsaved change."""
    column = column_of(table, "ET")
    average = column_of(table, "average-hp")
    before = cell(table, row, average).get_name()
    session.click(cell(table, row, column))
    session.keys(session.current_title, "F2", "ctrl+a")
    session.type(session.current_title, et)
    session.keys(session.current_title, "Return")
    wait_for(10, lambda: cell(table, row, column).get_name() == et,
             f"run {row + 1}'s ET cell does not read {et} after typing it (it reads "
             f"\"{cell(table, row, column).get_name()}\")")
    wait_for(10, lambda: cell(table, row, average).get_name() not in ("", before),
             f"run {row + 1}'s average HP was not computed again after its ET changed (still \"{before}\")")
    showing(session, CHANGED)


def main(program, calc, log):
    with open(log, "rb") as f:
        original = f.read()
    with Session(program, log) as session:
        # The guide's log has no drive column: the dialog asks, its answer filled in.
        session.press("Columns and Notation", "OK", seconds=20)
        table = table_of(showing(session, TITLE))

        edit_et(session, table, 0, "13.05")
        session.keys(CHANGED, "ctrl+s")
        # The log lacks the drive and the results: asked once whether they go in.
        session.press(QUESTION, "Write Them In")
        showing(session, TITLE)
        expected = written_by_calc(calc, log, {0: "13.05"}, session.home)
        saved(session, expected, "after Ctrl+S")
        print("saved with Ctrl+S: the edit, the runs computed again, every other cell as it was")

        edit_et(session, table, 1, "13.20")
        session.keys(CHANGED, "ctrl+q")
        session.press(QUESTION, "Cancel")
        session.gone(QUESTION)
        session.running()
        session.window(CHANGED, seconds=5)
        if cell(table, 1, column_of(table, "ET")).get_name() != "13.20":
            fail("Cancel on the question did not keep the unsaved change")
        print("closing asked about the unsaved change; Cancel kept the window and the change")

        session.keys(CHANGED, "ctrl+q")
        session.press(QUESTION, "Save")
        ended(session, "Save")
        expected = written_by_calc(calc, log, {0: "13.05", 1: "13.20"}, session.home)
        saved(session, expected, "after Save on closing")
        print("Save on the question wrote the change and ended the program")

        # The saved log has every input's column: it opens straight into the window.
        session.start_program()
        edit_et(session, table_of(showing(session, TITLE)), 2, "13.00")
        session.keys(CHANGED, "ctrl+q")
        session.press(QUESTION, "Discard")
        ended(session, "Discard")
        saved(session, expected, "after Discard")
        print("started again on the saved log: Discard ended the program and left the file as saved")
    with open(log, "rb") as f:
        if f.read() != original:
            fail("the guide's own log was changed")


run(main)
