#!/usr/bin/python3
"""Servers that behave as a hostile or broken peer does, for the net tests.

  hostile_servers.py MODE ADDRESS PORT [ARGUMENT]

  axfr-endless  TCP name server: a zone transfer that never ends (no closing SOA), sent as
                fast as the client takes it, so the client's socket never runs dry
  sntp KIND     SNTP server whose reply lies: "ahead" puts its transmit time five years
                after its receive time, "backwards" one second before it
  tcp-log MORE   TCP server (ADDRESS "::" takes IPv4 too) on PORT and the comma-separated
                ports MORE: it says "hello" and writes "connected PORT" to its output for every
                connection
  quote ADDRESS6  router that answers every echo request to ADDRESS (IPv4) or ADDRESS6 with
                a time exceeded from its own address whose quote is as a router gives it for a
                request with IP options or a first fragment: the quoted IPv4 header carries 4
                bytes of options, the quoted IPv6 header is followed by a Fragment header.
                PORT is not used; it needs root (raw sockets)
  pop3 TOTALS   POP3 server that takes any user and password and answers STAT with TOTALS
                ("4294967295 4294967295"), then QUIT
  names FILE    UDP name server: writes the ID of every query it sees to FILE (one a
                line) and answers a PTR query of a.b.c.N with the name of table NAMES for
                N (hostile bytes among them), or "host-N.test"

It prints "ready" once it listens and serves until it is ended."""

import select
import socket
import struct
import sys
import threading
import time

NTP_EPOCH = 2208988800
FIVE_YEARS = 5 * 365 * 86400

# PTR names by the last byte of the address; each a list of labels (bytes).
NAMES = {
    1: [b"cr\rname", b"test"],
    2: [b"lf\nname", b"test"],
    3: [b"nul\0name", b"test"],
    4: [b"esc\x1bname", b"test"],
    5: [b"caf\xe9\xff", b"test"],
    6: [b'=HYPERLINK("http://x")', b"test"],
    7: [b"+cmd", b"test"],
    8: [b"-2+3", b"test"],
    9: [b"@sum", b"test"],
    10: [b"\ttab", b"test"],
    11: [b"crlf\r\nrow", b"test"],
}


def encode_name(labels):
    return b"".join(bytes([len(label)]) + label for label in labels) + b"\0"


def question_end(message):
    """The offset after the first question's name, type and class."""
    at = 12
    while message[at] != 0:
        at += 1 + message[at]
    return at + 5


def axfr_endless(address, port):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((address, port))
    listener.listen(4)
    print("ready", flush=True)

    def serve(connection):
        try:
            length = struct.unpack("!H", connection.recv(2))[0]
            query = b""
            while len(query) < length:
                query += connection.recv(length - len(query))
            ident = query[:2]
            question = query[12:question_end(query)]
            soa = (b"\xc0\x0c\x00\x06\x00\x01\x00\x00\x0e\x10\x00\x1e" + b"\x02ns\xc0\x0c" +
                   b"\x02hm\xc0\x0c" + struct.pack("!IIIII", 1, 3600, 900, 604800, 0))
            record = b"\xc0\x0c\x00\x01\x00\x01\x00\x00\x0e\x10\x00\x04\x0a\x00\x00\x01"
            first = ident + b"\x84\x00\x00\x01\x00\x02\x00\x00\x00\x00" + question + soa + record
            connection.sendall(struct.pack("!H", len(first)) + first)
            print("streaming", flush=True)
            # Later messages carry the question too, so the names keep their pointer.
            body = question + record * 200
            message = ident + b"\x84\x00\x00\x01" + struct.pack("!H", 200) + b"\0\0\0\0" + body
            block = (struct.pack("!H", len(message)) + message) * 16
            while True:
                connection.sendall(block)
        except OSError:
            pass
        finally:
            connection.close()

    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection,), daemon=True).start()


def tcp_log(address, ports):
    def serve(listener, port):
        while True:
            connection, _ = listener.accept()
            print("connected %d" % port, flush=True)
            try:
                connection.sendall(b"hello\r\n")
            except OSError:
                pass
            connection.close()

    threads = []
    for port in ports:
        listener = socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        listener.bind((address, port))
        listener.listen(16)
        threads.append(threading.Thread(target=serve, args=(listener, port), daemon=True))
    for thread in threads:
        thread.start()
    print("ready", flush=True)
    threading.Event().wait()


def checksum(data):
    if len(data) % 2:
        data += b"\0"
    total = sum(struct.unpack("!%dH" % (len(data) // 2), data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def quote(address, address6):
    s4 = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_ICMP)
    s6 = socket.socket(socket.AF_INET6, socket.SOCK_RAW, socket.IPPROTO_ICMPV6)
    target4 = socket.inet_aton(address)
    target6 = socket.inet_pton(socket.AF_INET6, address6)
    print("ready", flush=True)
    ident = 0
    while True:
        readable, _, _ = select.select([s4, s6], [], [])
        if s4 in readable:
            packet, (sender, _) = s4.recvfrom(65535)
            length = (packet[0] & 0x0F) * 4
            request = packet[length:]
            if request[:1] == b"\x08" and packet[16:20] == target4:
                # The request's header as it would be with options: NOP, NOP, NOP, end.
                header = bytearray(packet[:20])
                header[0] = 0x46
                header[2:4] = struct.pack("!H", 24 + len(request))
                quoted = bytes(header) + b"\x01\x01\x01\x00" + request[:16]
                message = struct.pack("!BBHI", 11, 0, 0, 0) + quoted
                message = message[:2] + struct.pack("!H", checksum(message)) + message[4:]
                s4.sendto(message, (sender, 0))
        if s6 in readable:
            request, peer = s6.recvfrom(65535)
            if request[:1] == b"\x80":
                # The first fragment of the request: IPv6 header, Fragment header, echo request.
                ident += 1
                header = (b"\x60\0\0\0" + struct.pack("!HBB", 8 + len(request), 44, 1) +
                          socket.inet_pton(socket.AF_INET6, peer[0]) + target6)
                fragment = struct.pack("!BBHI", 58, 0, 1, ident)
                message = struct.pack("!BBHI", 3, 0, 0, 0) + header + fragment + request[:16]
                s6.sendto(message, peer)


def pop3(address, port, totals):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((address, port))
    listener.listen(4)
    print("ready", flush=True)
    while True:
        connection, _ = listener.accept()
        reader = connection.makefile("rb")
        connection.sendall(b"+OK ready\r\n")
        for line in reader:
            command = line.strip().split(b" ")[0].upper()
            if command == b"STAT":
                connection.sendall(b"+OK " + totals.encode() + b"\r\n")
            elif command == b"QUIT":
                connection.sendall(b"+OK bye\r\n")
                break
            else:
                connection.sendall(b"+OK\r\n")
        connection.close()


def udp_socket(address, port):
    family = socket.AF_INET6 if ":" in address else socket.AF_INET
    sock = socket.socket(family, socket.SOCK_DGRAM)
    sock.bind((address, port))
    print("ready", flush=True)
    return sock


def ntp_time(seconds):
    whole = int(seconds)
    return struct.pack("!II", (whole + NTP_EPOCH) & 0xFFFFFFFF, int((seconds - whole) * 2**32))


def sntp(address, port, kind):
    sock = udp_socket(address, port)
    while True:
        request, peer = sock.recvfrom(512)
        if len(request) < 48:
            continue
        now = time.time()
        transmit = now + FIVE_YEARS if kind == "ahead" else now - 1
        version = request[0] & 0x38
        reply = (bytes([version | 4, 2, 6, 0xEC]) + b"\0" * 8 + bytes([127, 127, 1, 1]) +
                 ntp_time(now - 60) + request[40:48] + ntp_time(now) + ntp_time(transmit))
        sock.sendto(reply, peer)


def ptr_name(question):
    """The name answered for a reverse question, from its first label."""
    first = question[1:1 + question[0]]
    try:
        number = int(first)
    except ValueError:
        return None
    return NAMES.get(number, [b"host-%d" % number, b"test"])


def names(address, port, path):
    sock = udp_socket(address, port)
    with open(path, "a") as log:
        while True:
            query, peer = sock.recvfrom(512)
            if len(query) < 17:
                continue
            log.write("%d\n" % struct.unpack("!H", query[:2])[0])
            log.flush()
            end = question_end(query)
            question = query[12:end]
            name = ptr_name(question) if question[-4:-2] == b"\x00\x0c" else None
            if name is None:
                reply = query[:2] + b"\x85\x83\x00\x01\x00\x00\x00\x00\x00\x00" + question
            else:
                rdata = encode_name(name)
                reply = (query[:2] + b"\x85\x80\x00\x01\x00\x01\x00\x00\x00\x00" + question +
                         b"\xc0\x0c\x00\x0c\x00\x01\x00\x00\x0e\x10" +
                         struct.pack("!H", len(rdata)) + rdata)
            sock.sendto(reply, peer)


def main():
    mode, address, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if mode == "axfr-endless":
        axfr_endless(address, port)
    elif mode == "tcp-log":
        tcp_log(address, [port] + [int(p) for p in sys.argv[4].split(",") if p])
    elif mode == "sntp":
        sntp(address, port, sys.argv[4])
    elif mode == "pop3":
        pop3(address, port, sys.argv[4])
    elif mode == "quote":
        quote(address, sys.argv[4])
    elif mode == "names":
        names(address, port, sys.argv[4])
    else:
        sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main()
