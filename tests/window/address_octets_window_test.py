#!/usr/bin/python3
"""The Address Range dialog of the NetScanner page reads its fields as typed: an octet above 255
is refused with a box and the dialog stays open with what was typed, a blank octet is 0, and
the range chosen reaches the page.

    address_octets_window_test.py TARNWICK
"""
import sys

import window_session as ws

NOT_AN_ADDRESS = "Please enter an address of four numbers from 0 to 255."


def retype_last_octet(s, field, octet):
    """Into the field's last octet, with the keys: End, the old digits out, the new ones in."""
    s.click(field)
    s.keys("End", "BackSpace", "BackSpace", "BackSpace")
    if octet:
        s.type(octet)


def test_an_octet_above_255_is_refused_and_a_blank_one_is_0(s):
    s.fresh_home()
    s.launch()
    s.activate()
    s.select_tab("NetScanner")
    s.click_field("Address Range")
    s.keys("ctrl+a")
    s.type("10.0.0.1 - 10.0.0.9")
    s.click(s.need(("push button",), "Choose the address range"))
    dialog = ws.wait_for(lambda: s.dialog("Address Range"), 10, "the Address Range dialog")
    to = s.field("To Address", dialog)
    retype_last_octet(s, to, "300")
    assert to.get_text(0, -1) == "10.0.0.300", to.get_text(0, -1)
    s.keys("Return")  # OK

    box = ws.wait_for(lambda: s.dialog("Tarnwick"), 10, "the box that refuses the octet")
    assert NOT_AN_ADDRESS in s.dialog_text(box), s.dialog_text(box)
    s.keys("Return")
    ws.wait_for(lambda: s.dialog("Tarnwick") is None, 5, "the box to close")
    dialog = s.dialog("Address Range")
    assert dialog is not None, "the dialog closed on a refused octet"
    to = s.field("To Address", dialog)
    assert to.get_text(0, -1) == "10.0.0.300", to.get_text(0, -1)

    retype_last_octet(s, to, "250")
    retype_last_octet(s, s.field("From Address", dialog), "")
    s.keys("Return")
    ws.wait_for(lambda: s.dialog("Address Range") is None, 5, "the dialog to close on OK")
    ws.wait_for(lambda: s.text("Address Range") == "10.0.0.0 - 10.0.0.250", 5,
                f"the page to take the range (it shows {s.text('Address Range')!r})")


if __name__ == "__main__":
    ws.run([test_an_octet_above_255_is_refused_and_a_blank_one_is_0], sys.argv[1])
