#!/bin/sh
# Two copies of the game meet through a room server on this machine; the second dies (SIGKILL) in
# the clock sync, before the match starts. The first must end by itself soon after, with one result
# line whose end is ConnectionLost, rather than wait out its limit for an opponent that is gone.
# usage: online_opponent_lost.sh COURTSIDE COURTSIDE_ROOMS
set -u
game=$1
rooms=$2
out=$(mktemp -d)
port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$rooms" --port "$port" --bind 127.0.0.1 >"$out/rooms.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$out"' EXIT
sleep 0.3
timeout 120 "$game" --headless --game ShootoutMP --rooms "127.0.0.1:$port" --seed 1 >"$out/a.out" 2>"$out/a.err" &
a=$!
timeout 120 "$game" --headless --game ShootoutMP --rooms "127.0.0.1:$port" --seed 2 >"$out/b.out" 2>"$out/b.err" &
b=$!
killed=
for _ in $(seq 1200); do  # 60 s at most
    if grep -q "waiting on time sync" "$out/a.err" "$out/b.err" 2>/dev/null; then
        kill -KILL $(pgrep -P "$b") 2>/dev/null
        killed=$(date +%s)
        break
    fi
    kill -0 "$b" 2>/dev/null || break
    sleep 0.05
done
wait "$b"
if [ -z "$killed" ]; then
    echo "the two copies never reached the clock sync" >&2
    tail -n 30 "$out/a.err" "$out/b.err" >&2
    exit 1
fi
wait "$a"
a_code=$?
a_seconds=$(( $(date +%s) - killed ))
cat "$out/a.out"
if grep -q "Handshake complete" "$out/b.err"; then
    echo "the second copy finished the clock sync before it was killed: nothing was tested" >&2
    exit 1
fi
if ! grep -q " end=ConnectionLost " "$out/a.out"; then
    echo "the first copy ended without a ConnectionLost result (exit $a_code, $a_seconds s after the kill)" >&2
    tail -n 30 "$out/a.err" >&2
    exit 1
fi
if [ "$a_seconds" -gt 40 ]; then
    echo "the first copy took $a_seconds s to end after its opponent died" >&2
    exit 1
fi
echo "the first copy ended $a_seconds s after its opponent died: $(cat "$out/a.out")"
