#!/usr/bin/python3
"""The Bookmarks window's tree under the keys: F2 renames with the label selected, Delete
deletes an item without children, "*" expands every branch, Enter and Escape do not end the
window; each opening shows the tree as the database holds it.

    bookmarks_window_test.py TARNWICK
"""
import sys
import time

import window_session as ws


def tree(s):
    dialog = ws.wait_for(lambda: s.dialog("^Bookmarks$"), 10, "the Bookmarks window")
    return dialog, s.need(("tree", "tree table"), "Bookmarks", dialog)


def labels(s):
    _, view = tree(s)
    return [view.get_accessible_at(r, 0).get_name() for r in range(view.get_n_rows())]


def row(s, label):
    _, view = tree(s)
    for r in range(view.get_n_rows()):
        cell = view.get_accessible_at(r, 0)
        if cell.get_name() == label:
            return cell
    raise ws.Failure(f"no row {label!r} in {labels(s)}")


def shows(s, expected):
    ws.wait_for(lambda: labels(s) == expected, 5, f"the tree {expected} (it is {labels(s)})")


def test_tree_keys(s):
    s.fresh_home()
    s.launch()
    s.click_field("Host or Address")
    s.type("127.0.0.1")
    # Edit > Add to Bookmarks: the new bookmark comes with its label open for editing.
    s.keys("alt+e")
    time.sleep(0.3)
    s.keys("a")
    tree(s)
    s.type("first")
    s.keys("Return")
    shows(s, ["Tarnwick Bookmarks", "first"])
    assert s.dialog("^Bookmarks$"), "Enter ended the window"
    # A folder beside it, named as it comes.
    s.click(row(s, "Tarnwick Bookmarks"))
    s.press("New Folder", tree(s)[0])
    time.sleep(0.3)
    s.type("folder")
    s.keys("Return")
    ws.wait_for(lambda: "folder" in labels(s), 5, f"the folder (the tree is {labels(s)})")
    # F2 selects the label: what is typed replaces it.
    s.click(row(s, "first"))
    s.keys("F2")
    time.sleep(0.3)
    s.type("renamed")
    s.keys("Return")
    ws.wait_for(lambda: "renamed" in labels(s), 5, f"the label renamed (the tree is {labels(s)})")
    s.keys("Escape")
    assert s.dialog("^Bookmarks$"), "Escape ended the window"
    # "*" opens every branch of the item; Left closes the root again.
    s.click(row(s, "Tarnwick Bookmarks"))
    s.keys("Left")
    shows(s, ["Tarnwick Bookmarks"])
    s.keys("KP_Multiply")
    ws.wait_for(lambda: sorted(labels(s)) == ["Tarnwick Bookmarks", "folder", "renamed"], 5,
                f"every item shown (the tree is {labels(s)})")
    # Delete: an item without children goes, the root stays.
    s.click(row(s, "renamed"))
    s.keys("Delete")
    box = s.dialog()
    if box is not None and box.get_name() != "Bookmarks":
        s.keys("Return")
    ws.wait_for(lambda: "renamed" not in labels(s), 5, f"the bookmark deleted ({labels(s)})")
    s.click(row(s, "Tarnwick Bookmarks"))
    s.keys("Delete")
    time.sleep(0.3)
    assert "Tarnwick Bookmarks" in labels(s)
    # Close, and open again: the tree as the database keeps it.
    s.press("Close", tree(s)[0])
    ws.wait_for(lambda: s.dialog("^Bookmarks$") is None, 5, "the window to close")
    s.activate()
    s.keys("F12")
    ws.wait_for(lambda: sorted(labels(s)) == ["Tarnwick Bookmarks", "folder"], 5,
                f"the tree of the database (it is {labels(s)})")


if __name__ == "__main__":
    ws.run([test_tree_keys], sys.argv[1])
