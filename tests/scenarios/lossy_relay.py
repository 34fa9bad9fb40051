#!/usr/bin/env python3
"""A UDP relay on loopback that loses packets: a game talks to LISTEN_PORT, the relay passes each
datagram on to (or back from) the room server at SERVER_PORT, and drops LOSS percent of them both
ways (seeded, so a run repeats its pattern of drops). It stops by itself after SECONDS.

usage: lossy_relay.py LISTEN_PORT SERVER_PORT LOSS SEED SECONDS
"""
import random
import select
import socket
import sys
import time


def main():
    listen_port, server_port, loss, seed, seconds = (int(a) for a in sys.argv[1:6])
    rng = random.Random(seed)
    front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    front.bind(("127.0.0.1", listen_port))
    back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    back.bind(("127.0.0.1", 0))
    server = ("127.0.0.1", server_port)
    client = None
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([front, back], [], [], 0.5)
        for sock in ready:
            data, sender = sock.recvfrom(65536)
            if rng.randrange(100) < loss:
                continue
            if sock is front:
                client = sender
                back.sendto(data, server)
            elif client is not None:
                front.sendto(data, client)


if __name__ == "__main__":
    main()
