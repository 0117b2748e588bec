#!/usr/bin/env bash
# The whole window receiving from the monitor of a private PulseAudio null sink into which a
# BPSK31 station in noise is played, measured by /usr/bin/time -v.
# Usage: bench/receive-run.sh BUILD_DIR SECONDS CHANNELS
# Prints the receive ticks' processor times, then the time report.
set -u
bin=$(cd "$1/bin" && pwd); secs=$2; chans=$3
work=$(mktemp -d /tmp/kestro-receive-run.XXXX)
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME/.config" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
sock=$XDG_RUNTIME_DIR/native
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
    --log-level=error --log-target=stderr \
    "--load=module-native-protocol-unix auth-anonymous=1 socket=$sock" \
    "--load=module-null-sink sink_name=kestro rate=11025 channels=2 format=float32le" \
    2>"$work/pulse.log" &
server=$!
for _ in $(seq 100); do
    PULSE_SERVER=unix:$sock pactl list short sinks 2>/dev/null | grep -q kestro && break
    sleep 0.1
done
at="server \"unix:$sock\";"
printf 'pcm.kestro_monitor { type pulse; device "kestro.monitor"; %s }\n' "$at" >"$HOME/.asoundrc"
printf 'autospawn = no\n' >"$work/client.conf"
export PULSE_CLIENTCONFIG=$work/client.conf JACK_NO_START_SERVER=1
printf '<!DOCTYPE KestroConfiguration>\n<Parameters>\n</Parameters>\n' >"$HOME/KestroConfig.xml"
"$bin/kestro-encode" --mode BPSK --freq 1000 \
    --text "cq cq cq de kestro pse k $(printf 'the quick brown fox %.0s' $(seq 12))" \
    "$work/signal.wav" >/dev/null
sox -m -v 0.5 "$work/signal.wav" -v 1 \
    <(sox -n -r 11025 -c 1 -b 16 -t wav - synth 30 whitenoise vol 0.05) -c 2 "$work/play.wav" \
    2>/dev/null
setsid bash -c "while true; do PULSE_SERVER=unix:$sock paplay --device=kestro $work/play.wav \
    2>/dev/null || sleep 1; done" &
player=$!
(cd "$HOME" && QT_QPA_PLATFORM=offscreen /usr/bin/time -v \
    "$bin/kestro-receive-run" kestro_monitor "$secs" "$chans")
kill -- -"$player"
kill "$server"
wait "$server" 2>/dev/null
rm -rf "$work"
