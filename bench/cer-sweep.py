#!/usr/bin/python3
"""Character error rate of kestro-decode over an SNR sweep, averaged over noise seeds.

  bench/cer-sweep.py --decoder BUILD/bin/kestro-decode --wav IN.wav --sent SENT.txt \
      --snr=0:-16:-2 --seeds 8 --jobs 4 [--cache DIR] -- --mode BPSK --freq 1000 --afc 1

The noisy files come from addnoise.py (white noise, SNR in 2500 Hz) with seeds 1..N and are
kept in the cache directory, so runs that differ only in decoder settings hear the same
noise. Prints one line per SNR: the SNR, the mean CER over the seeds and each seed's CER.
--snr takes START:STOP:STEP or a comma list; write it with "=" when it starts with a minus.
"""
import argparse, concurrent.futures, os, subprocess, sys, tempfile

TOOLS = os.environ.get("KESTRO_SHARED_TOOLS", "/work/shared/tools")
# The measuring scripts need numpy, which the system's interpreter has (python3-numpy).
PYTHON = os.environ.get("KESTRO_PYTHON", "/usr/bin/python3")


def snr_list(text):
    if ":" not in text:
        return [float(v) for v in text.split(",")]
    start, stop, step = (float(v) for v in text.split(":"))
    out, v = [], start
    while (step < 0 and v >= stop - 1e-9) or (step > 0 and v <= stop + 1e-9):
        out.append(round(v, 3))
        v += step
    return out


def noisy(cache, wav, snr, seed):
    path = os.path.join(cache, "%s_%+.1f_%d.wav" % (os.path.basename(wav)[:-4], snr, seed))
    if not os.path.exists(path):
        tmp = path + ".part.wav"
        subprocess.run([PYTHON, os.path.join(TOOLS, "addnoise.py"), wav, tmp, str(snr),
                        "--seed", str(seed)], check=True, stderr=subprocess.DEVNULL)
        os.replace(tmp, path)
    return path


def one(args, decoder_args, snr, seed):
    path = noisy(args.cache, args.wav, snr, seed)
    decoded = subprocess.run([args.decoder] + decoder_args + [path], check=True,
                             stdout=subprocess.PIPE).stdout
    with tempfile.NamedTemporaryFile(suffix=".txt") as out:
        out.write(decoded)
        out.flush()
        result = subprocess.run([PYTHON, os.path.join(TOOLS, "cer.py"), args.sent,
                                 out.name], check=True, stdout=subprocess.PIPE, text=True)
    return float(result.stdout.split()[0])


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
    ap.add_argument("--cache", default=os.path.join(tempfile.gettempdir(), "kestro-cer-sweep"))
    args = ap.parse_args(sys.argv[1:split])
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
