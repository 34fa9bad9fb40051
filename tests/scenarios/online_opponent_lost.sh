#!/bin/sh
# Two copies of the game meet through a room server on this machine; the second dies (SIGKILL) in
# the clock sync, before the match starts (WHEN sync, the default), or a few seconds into the match
# (WHEN play). The first must end by itself soon after, with one result line whose end is
# ConnectionLost, rather than wait out its limit for an opponent that is gone. In play, nothing tells
# the server the second copy is gone but its silence: the first must learn of it within a second or
# two of the server's 12 s timeout.
# usage: online_opponent_lost.sh COURTSIDE COURTSIDE_ROOMS [WHEN]
set -u
game=$1
rooms=$2
when=${3:-sync}
timeout_s=12
out=$(mktemp -d)
port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$rooms" --port "$port" --bind 127.0.0.1 >"$out/rooms.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$out"' EXIT
sleep 0.3
now_ms() { date +%s%3N; }
timeout 120 "$game" --headless --game ShootoutMP --rooms "127.0.0.1:$port" --seed 1 >"$out/a.out" 2>"$out/a.err" &
a=$!
timeout 120 "$game" --headless --game ShootoutMP --rooms "127.0.0.1:$port" --seed 2 >"$out/b.out" 2>"$out/b.err" &
b=$!
ready() {
    if [ "$when" = play ]; then
        grep -q "Match Ready" "$out/a.err" 2>/dev/null && grep -q "Match Ready" "$out/b.err" 2>/dev/null
    else
        grep -q "waiting on time sync" "$out/a.err" "$out/b.err" 2>/dev/null
    fi
}
killed=
for _ in $(seq 1200); do  # 60 s at most
    if ready; then
        [ "$when" = play ] && sleep 6  # the start time (4 s on), then the match under way
        kill -KILL $(pgrep -P "$b") 2>/dev/null
        killed=$(now_ms)
        break
    fi
    kill -0 "$b" 2>/dev/null || break
    sleep 0.05
done
noticed=
if [ -n "$killed" ]; then
    for _ in $(seq 1200); do  # 60 s at most
        if grep -q "opponent disconnected" "$out/a.err" 2>/dev/null; then
            noticed=$(now_ms)
            break
        fi
        kill -0 "$a" 2>/dev/null || break
        sleep 0.05
    done
fi
wait "$b"
if [ -z "$killed" ]; then
    echo "the two copies never reached the $when stage" >&2
    tail -n 30 "$out/a.err" "$out/b.err" >&2
    exit 1
fi
wait "$a"
a_code=$?
a_seconds=$(( ($(now_ms) - killed) / 1000 ))
cat "$out/a.out"
if [ "$when" = sync ] && grep -q "Handshake complete" "$out/b.err"; then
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
if [ "$when" = play ]; then
    if [ -z "$noticed" ]; then
        echo "the first copy never said its opponent was gone" >&2
        exit 1
    fi
    ms=$((noticed - killed))
    echo "the first copy learnt its opponent was gone $ms ms after it died"
    # The timeout counts from the last answer to a ping (every half second); ENet's own back-off
    # took 14-21 s.
    if [ "$ms" -lt $((timeout_s * 1000)) ] || [ "$ms" -gt $((timeout_s * 1000 + 1500)) ]; then
        echo "not within a second and a half of the ${timeout_s} s timeout" >&2
        exit 1
    fi
fi
echo "the first copy ended $a_seconds s after its opponent died: $(cat "$out/a.out")"
