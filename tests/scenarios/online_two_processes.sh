#!/bin/sh
# Two copies of the game meet through a room server on this machine and play an online Shootout to
# its end: both must exit 0 and print the same final scores, each its own first. Each keeps to the
# wall clock, so neither ends sooner than the 61 s the match lasts. One copy is held still for 3 s
# after the handshake (a busy machine): both must still finish and agree. With LOSS (percent) the
# second copy reaches the server through a relay that loses that share of the packets both ways, from
# the first packet (the handshake and the clock sync) to the last, in the pattern SEED draws.
# usage: online_two_processes.sh COURTSIDE COURTSIDE_ROOMS [LOSS [SEED]]
set -u
game=$1
rooms=$2
loss=${3:-0}
seed=${4:-7}
out=$(mktemp -d)
free_port() {
    python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
port=$(free_port)
"$rooms" --port "$port" --bind 127.0.0.1 >"$out/rooms.log" 2>&1 &
server=$!
relay=
trap 'kill "$server" $relay 2>/dev/null; rm -rf "$out"' EXIT
b_port=$port
if [ "$loss" -gt 0 ]; then
    b_port=$(free_port)
    python3 "$(dirname "$0")/lossy_relay.py" "$b_port" "$port" "$loss" "$seed" 280 &
    relay=$!
fi
sleep 0.3
now() { date +%s; }
start=$(now)
timeout 280 "$game" --headless --game ShootoutMP --rooms "127.0.0.1:$port" --seed 1 >"$out/a.out" 2>"$out/a.err" &
a=$!
timeout 280 "$game" --headless --game ShootoutMP --rooms "127.0.0.1:$b_port" --seed 2 >"$out/b.out" 2>"$out/b.err" &
b=$!
# Hold the second copy still for 3 s once the handshake is done, as a loaded machine may: its peer
# must wait for it rather than give the match up. (The 40 s bound ends the watch by itself.)
for _ in $(seq 400); do
    if grep -q "Handshake complete" "$out/b.err" 2>/dev/null; then
        held=$(pgrep -P "$b")  # the game under timeout
        kill -STOP $held 2>/dev/null; sleep 3; kill -CONT $held 2>/dev/null
        break
    fi
    kill -0 "$b" 2>/dev/null || break
    sleep 0.1
done
wait "$b"
b_code=$?
b_seconds=$(( $(now) - start ))
wait "$a"
a_code=$?
a_seconds=$(( $(now) - start ))
cat "$out/a.out" "$out/b.out"
if [ "$a_code" -ne 0 ] || [ "$b_code" -ne 0 ]; then
    echo "exit codes: $a_code $b_code" >&2
    tail -n 30 "$out/a.err" "$out/b.err" >&2
    exit 1
fi
a_score=$(sed -n 's/.* score=\([0-9]*-[0-9]*\) end=FinishedShootout .*/\1/p' "$out/a.out")
b_score=$(sed -n 's/.* score=\([0-9]*-[0-9]*\) end=FinishedShootout .*/\1/p' "$out/b.out")
b_swapped=$(echo "$b_score" | awk -F- '{ print $2 "-" $1 }')
if [ -z "$a_score" ] || [ "$a_score" != "$b_swapped" ]; then
    echo "the two copies disagree: '$a_score' and '$b_score'" >&2
    exit 1
fi
if [ "$a_seconds" -lt 61 ] || [ "$b_seconds" -lt 61 ]; then
    echo "a match of 61 s took $a_seconds s and $b_seconds s of wall time: the copies ran ahead of the clock" >&2
    exit 1
fi
echo "both copies: $a_score (in $a_seconds s and $b_seconds s)"
