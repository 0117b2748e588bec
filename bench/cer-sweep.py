#!/usr/bin/python3
"""Character error rate of kestro-decode over an SNR sweep, averaged over noise seeds.

  bench/cer-sweep.py --decoder BUILD/bin/kestro-decode --wav IN.wav --sent SENT.txt \
      --snr=0:-16:-2 --seeds 8 --jobs 4 [--cache DIR] [--tools DIR] \
      -- --mode BPSK --freq 1000 --afc 1

The noisy files come from kestro-addnoise (white noise, SNR in 2500 Hz, the tests' noise for
the same seed) with seeds 1..N and are kept in the cache directory, so runs that differ only
in decoder settings hear the same noise; kestro-cer scores each decode against the sent text.
Both are looked for in --tools, by default the decoder's directory. Prints one line per SNR:
the SNR, the mean CER over the seeds and each seed's CER.
--snr takes START:STOP:STEP or a comma list; write it with "=" when it starts with a minus.
"""
import argparse, concurrent.futures, os, subprocess, sys, tempfile, zlib


def snr_list(text):
    if ":" not in text:
        return [float(v) for v in text.split(",")]
    start, stop, step = (float(v) for v in text.split(":"))
    out, v = [], start
    while (step < 0 and v >= stop - 1e-9) or (step > 0 and v <= stop + 1e-9):
        out.append(round(v, 3))
        v += step
    return out


def run(command):
    """The command's standard output; a failure ends the sweep with the tool's own message."""
    try:
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except OSError as e:
        sys.exit("cer-sweep.py: cannot run %s: %s" % (command[0], e.strerror))
    if done.returncode != 0:
        err = done.stderr.decode(errors="replace")
        sys.exit("cer-sweep.py: %s failed: %s" % (os.path.basename(command[0]), err.strip()))
    return done.stdout


def noisy(args, snr, seed):
    path = os.path.join(args.cache, "%s_%+.1f_%d.wav" % (args.stem, snr, seed))
    if not os.path.exists(path):
        tmp = path + ".part.wav"
        run([os.path.join(args.tools, "kestro-addnoise"), args.wav, tmp, str(snr), "--seed",
             str(seed)])
        os.replace(tmp, path)
    return path


def one(args, decoder_args, snr, seed):
    path = noisy(args, snr, seed)
    decoded = run([args.decoder] + decoder_args + [path])
    with tempfile.NamedTemporaryFile(suffix=".txt") as out:
        out.write(decoded)
        out.flush()
        result = run([os.path.join(args.tools, "kestro-cer"), args.sent, out.name])
    return float(result.split()[0])


def main():
    if "--" not in sys.argv:
        sys.exit("usage: cer-sweep.py OPTIONS -- DECODER OPTIONS (see the top of the file)")
    split = sys.argv.index("--")
    ap = argparse.ArgumentParser()
    ap.add_argument("--decoder", required=True)
    ap.add_argument("--wav", required=True)
    ap.add_argument("--sent", required=True)
    ap.add_argument("--snr", default="0:-16:-2")
    ap.add_argument("--seeds", type=int, default=8)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--cache", default=os.path.join(tempfile.gettempdir(), "kestro-sweep-noise"))
    ap.add_argument("--tools")
    args = ap.parse_args(sys.argv[1:split])
    if args.tools is None:
        args.tools = os.path.dirname(os.path.abspath(args.decoder))
    for tool in ("kestro-addnoise", "kestro-cer"):
        if not os.access(os.path.join(args.tools, tool), os.X_OK):
            sys.exit("cer-sweep.py: no %s in %s (build the project, or give --tools)"
                     % (tool, args.tools))
    # The cached noise is named after the input's content as well as its name, so two
    # recordings of one name never share noise files.
    try:
        with open(args.wav, "rb") as f:
            digest = zlib.crc32(f.read())
    except OSError as e:
        sys.exit("cer-sweep.py: cannot read %s: %s" % (args.wav, e.strerror))
    args.stem = "%s-%08x" % (os.path.splitext(os.path.basename(args.wav))[0], digest)
    decoder_args = sys.argv[split + 1:]
    os.makedirs(args.cache, exist_ok=True)
    snrs = snr_list(args.snr)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = {(s, seed): pool.submit(one, args, decoder_args, s, seed)
                for s in snrs for seed in range(1, args.seeds + 1)}
        for s in snrs:
            cers = [jobs[(s, seed)].result() for seed in range(1, args.seeds + 1)]
            print("%6.1f %.4f  %s" % (s, sum(cers) / len(cers), " ".join("%.3f" % c for c in cers)),
                  flush=True)


if __name__ == "__main__":
    main()
