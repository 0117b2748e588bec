/*
 * Adds white noise at a chosen SNR to a WAV recording and writes the result to a new file. It
 * reads the input, which must be at ModemCatalog::SampleRate, measures the signal power, draws
 * seeded Gaussian noise sized by WhiteNoiseAdder for that SNR, and scales the result to a fixed
 * RMS before writing. A one-line report, including how many samples went past 16-bit full scale,
 * goes to standard error. Every refusal goes through toolError.
 */
#include "ModemCatalog.h"
#include "ToolOptions.h"
#include "WavFile.h"
#include "WhiteNoiseAdder.h"

#include <QCoreApplication>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr const char* Program = "kestro-addnoise";
constexpr const char* Usage = "usage: kestro-addnoise IN.wav OUT.wav SNR_DB [--seed N]  (white "
                              "noise, SNR in 2500 Hz, seed 1 by default)";
// Beyond these the file is all signal or all noise at 16 bits.
constexpr double LowestSnr = -50.0, HighestSnr = 100.0;
// The noisy file's RMS, full scale 1: room for the noise's peaks without clipping.
constexpr double OutputRms = 0.2;
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList positional;
    std::uint32_t seed = 1;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        // --seed may come anywhere; ++i takes its value, so that value is never seen as a
        // positional argument.
        if (args.at(i) == "--seed") {
            if (i + 1 >= args.size())
                return toolError(Program, "missing value for --seed; " + QString(Usage));
            bool ok = false;
            seed = args.at(++i).toUInt(&ok);
            if (!ok)
                return toolError(Program, "bad value for --seed: " + args.at(i) +
                                              " (a whole number from 0 to 4294967295)");
        } else if (args.at(i).startsWith("--")) {
            return toolError(Program, "unknown option " + args.at(i) + "; " + QString(Usage));
        } else {
            positional << args.at(i);
        }
    }
    if (positional.size() != 3)
        return toolError(Program, Usage);
    const QString in = positional.at(0), out = positional.at(1);
    bool ok = false;
    const double snr = positional.at(2).toDouble(&ok);
    // The negated form also rejects NaN, since every comparison with NaN is false.
    if (!ok || !(snr >= LowestSnr && snr <= HighestSnr))
        return toolError(Program, QString("bad SNR %1: decibels from %2 to %3")
                                      .arg(positional.at(2))
                                      .arg(LowestSnr)
                                      .arg(HighestSnr));

    std::vector<double> samples;
    int rate = 0;
    QString error;
    if (!WavFile::read(in, &samples, &rate, &error))
        return toolError(Program, error);
    // The noise is measured at the file's rate, and the writer writes the decoder's rate.
    if (rate != ModemCatalog::SampleRate)
        return toolError(Program, QString("%1: %2 samples per second, only %3 is read")
                                      .arg(in)
                                      .arg(rate)
                                      .arg(ModemCatalog::SampleRate));
    const double power = WhiteNoiseAdder::signalPower(samples);
    // A file that is silent throughout has no power to set the noise by, so it is refused before
    // sigma is worked out.
    if (power <= 0.0)
        return toolError(Program, in + ": no signal above silence to set the noise by");
    const double sigma = WhiteNoiseAdder::sigma(power, snr, rate);
    WhiteNoiseAdder::addGaussian(samples, sigma, seed);

    double sum = 0.0;
    for (double v : samples)
        sum += v * v;
    // The gain brings the noisy file to OutputRms; e.g. an RMS of 0.05 after the noise gives a
    // gain of 4.
    const double gain = OutputRms / std::sqrt(sum / double(samples.size()));
    int clipped = 0;
    for (double& v : samples) {
        v *= gain;
        // Counts the samples whose rounded 16-bit value would exceed full scale. They are still
        // passed to the writer.
        clipped += std::fabs(std::round(v * WavFile::FullScale16)) > WavFile::FullScale16;
    }
    if (!WavFile::write(out, samples, &error)) {
        // A failed write removes whatever partial output file was left.
        QFile::remove(out);
        return toolError(Program, error);
    }
    // The report goes to standard error, so standard output stays empty.
    std::fprintf(stderr, "%s snr2500=%.1f dB Ps=%.4g sigma=%.4g seed=%u clipped=%d\n",
                 qPrintable(out), snr, power, sigma, seed, clipped);
    return 0;
}
