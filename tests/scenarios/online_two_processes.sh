#!/bin/sh
# Two copies of the game meet through a room server on this machine and play an online Shootout to
# its end: both must exit 0 and print the same final scores, each its own first.
# usage: online_two_processes.sh COURTSIDE COURTSIDE_ROOMS
set -u
game=$1
rooms=$2
out=$(mktemp -d)
port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$rooms" --port "$port" >"$out/rooms.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$out"' EXIT
sleep 0.3
timeout 120 "$game" --headless --game ShootoutMP --rooms "127.0.0.1:$port" --seed 1 >"$out/a.out" 2>"$out/a.err" &
a=$!
timeout 120 "$game" --headless --game ShootoutMP --rooms "127.0.0.1:$port" --seed 2 >"$out/b.out" 2>"$out/b.err"
b_code=$?
wait "$a"
a_code=$?
cat "$out/a.out" "$out/b.out"
if [ "$a_code" -ne 0 ] || [ "$b_code" -ne 0 ]; then
    echo "exit codes: $a_code $b_code" >&2
    tail -n 20 "$out/a.err" "$out/b.err" >&2
    exit 1
fi
a_score=$(sed -n 's/.* score=\([0-9]*-[0-9]*\) end=FinishedShootout .*/\1/p' "$out/a.out")
b_score=$(sed -n 's/.* score=\([0-9]*-[0-9]*\) end=FinishedShootout .*/\1/p' "$out/b.out")
b_swapped=$(echo "$b_score" | awk -F- '{ print $2 "-" $1 }')
if [ -z "$a_score" ] || [ "$a_score" != "$b_swapped" ]; then
    echo "the two copies disagree: '$a_score' and '$b_score'" >&2
    exit 1
fi
echo "both copies: $a_score"
