"""A session bus for the window tests: dbus-daemon with a configuration of the test's own whose
only service it may start is the accessibility bus. The standard session configuration would
also start the machine's keyring, notification daemon and the like on first use (a keyring
started so waits on a prompt nobody answers); a test starts every desktop service it needs.
"""

import os

A11Y_SERVICE = "/usr/share/dbus-1/services/org.a11y.Bus.service"


def session_bus_command(folder, address_fd):
    """The dbus-daemon command line, its configuration and service folder made in folder; the
    daemon prints its address on address_fd."""
    services = os.path.join(folder, "bus-services")
    os.makedirs(services, exist_ok=True)
    if os.path.exists(A11Y_SERVICE):
        link = os.path.join(services, "org.a11y.Bus.service")
        if not os.path.lexists(link):
            os.symlink(A11Y_SERVICE, link)
    config = os.path.join(folder, "session-bus.conf")
    with open(config, "w") as f:
        f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
                ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                "<busconfig><type>session</type>"
                f"<listen>unix:dir={folder}</listen>"
                f"<servicedir>{services}</servicedir>"
                '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n')
    return ["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=%d" % address_fd]
