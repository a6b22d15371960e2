#!/usr/bin/python3
"""A scripted ICMP echo responder for the tests: it answers the echo requests
that reach its namespace (whose kernel is told not to answer them) the way a
test asks, with faults a real host never makes.

  --delays 1500,0   answer request n (counted from 0) after the n-th delay in
                    milliseconds; requests past the list are answered at once
  --garbage         before each answer send messages that must be ignored: a
                    reply of another process, replies too short for their
                    headers, a time exceeded whose quoted header is not 0x45
                    and one whose quote is cut before the quoted sequence
  --lifetime 30     seconds after which it stops by itself

It prints "ready" once it listens. Runs as root (raw socket)."""

import argparse
import heapq
import select
import socket
import struct
import time


def checksum(data):
    if len(data) % 2:
        data += b"\0"
    total = sum(struct.unpack("!%dH" % (len(data) // 2), data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def icmp(type_, code, rest):
    message = struct.pack("!BBH", type_, code, 0) + rest
    return message[:2] + struct.pack("!H", checksum(message)) + message[4:]


def garbage(ip_header, request):
    """Messages about this request that must not count as its answer."""
    ident, seq = request[4:6], request[6:8]
    other = bytes([ident[0] ^ 1, ident[1]])
    bad_quote = bytes([0x46]) + ip_header[1:20]
    return [
        icmp(0, 0, other + seq + request[8:]),  # another process's reply
        icmp(0, 0, b""),  # 24 bytes with the IPv4 header
        icmp(0, 0, ident),  # 26 bytes: identifier, no sequence
        icmp(11, 0, b"\0" * 4 + bad_quote + request[:8]),
        icmp(11, 0, b"\0" * 4 + ip_header[:20] + request[:6]),  # 54 bytes
    ]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--delays", default="")
    parser.add_argument("--garbage", action="store_true")
    parser.add_argument("--lifetime", type=float, default=30)
    options = parser.parse_args()
    delays = [int(d) for d in options.delays.split(",") if d]

    sock = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_ICMP)
    print("ready", flush=True)
    end = time.monotonic() + options.lifetime
    pending = []  # (due, order, message, address)
    order = 0
    count = 0
    while time.monotonic() < end:
        now = time.monotonic()
        while pending and pending[0][0] <= now:
            _, _, message, address = heapq.heappop(pending)
            sock.sendto(message, (address, 0))
        wait = min([end] + [p[0] for p in pending]) - now
        readable, _, _ = select.select([sock], [], [], max(wait, 0))
        if not readable:
            continue
        packet, (address, _) = sock.recvfrom(65535)
        header_length = (packet[0] & 0x0F) * 4
        request = packet[header_length:]
        if len(request) < 8 or request[0] != 8:
            continue
        if options.garbage:
            for message in garbage(packet[:header_length], request):
                sock.sendto(message, (address, 0))
        delay = delays[count] if count < len(delays) else 0
        count += 1
        reply = icmp(0, 0, request[4:])
        heapq.heappush(pending, (time.monotonic() + delay / 1000, order, reply, address))
        order += 1
        print("request", count, "answer in", delay, "ms", flush=True)


if __name__ == "__main__":
    main()
