// kestro-addnoise: white noise at an SNR in 2500 Hz, the tests' own noise for the same seed.
#include "TempHome.h"
#include "ToolProcess.h"
#include "WavFile.h"
#include "WhiteNoise.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// 1 s of silence, 20 s of a 1000 Hz tone of amplitude 0.5 (power 0.125), 1 s of silence: the
// silence must not count in the signal's power. The tone is long so that the gain, measured
// by how the output follows it, is near enough to read the SNR back.
std::vector<double> toneInSilence() {
    // 22 s at 11025 Hz is 242550 samples. The tone fills indices 11025 to 231524, which leaves
    // 11025 zeros at each end.
    std::vector<double> x(22 * 11025, 0.0);
    for (int i = 0; i < 20 * 11025; ++i)
        x[11025 + i] = 0.5 * std::sin(2.0 * M_PI * 1000.0 * i / 11025.0);
    return x;
}

std::vector<double> readWav(const QString& path) {
    std::vector<double> samples;
    int rate = 0;
    QString error;
    // ASSERT cannot be used in a function that returns a value, so a failed read is only reported,
    // and the empty vector it returns is caught by the callers' size checks.
    EXPECT_TRUE(WavFile::read(path, &samples, &rate, &error)) << qPrintable(error);
    EXPECT_EQ(rate, 11025);
    return samples;
}

double meanSquare(const std::vector<double>& x) {
    double sum = 0.0;
    for (double v : x)
        sum += v * v;
    // An empty vector gives 0/0, which is NaN.
    return sum / double(x.size());
}

} // namespace

TEST(AddNoiseTool, WritesTheAskedSnrIn2500HzAtAFixedLevel) {
    TempHome home;
    QString error;
    ASSERT_TRUE(WavFile::write(home.file("tone.wav"), toneInSilence(), &error));
    const std::vector<double> in = readWav(home.file("tone.wav"));
    const struct {
        const char* snr;
        // At 0 dB, 0.125 × 11025 / 5000 = 0.275625, whose square root is 0.525. Each 10 dB lower
        // multiplies sigma by √10, which gives 1.66 at -10 dB.
        const char* sigma; // sqrt(0.125 * 11025 / 5000 / 10^(snr/10))
        double within;     // dB: the gain read from a noisier file is less sure
    } cases[] = {
        {"0", "0.525", 0.1}, {"-10", "1.66", 0.3}, {"10", "0.166", 0.05}, {"-16", "3.313", 0.6}};
    // Every case writes the same noisy.wav, so each one reads back only its own output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.snr);
        const ToolRun run =
            runTool("kestro-addnoise",
                    {home.file("tone.wav"), home.file("noisy.wav"), c.snr, "--seed", "7"});
        // stderr is compared even on success, because the tool reports its settings there in one
        // line.
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        // The SNR argument comes back with one decimal, so "-16" must appear as -16.0 and "0" as
        // 0.0.
        EXPECT_EQ(run.err.toStdString(), QString("%1 snr2500=%2 dB Ps=0.125 sigma=%3 seed=7 "
                                                 "clipped=0\n")
                                             .arg(home.file("noisy.wav"))
                                             .arg(QString::number(atof(c.snr), 'f', 1))
                                             .arg(c.sigma)
                                             .toStdString());
        const std::vector<double> out = readWav(home.file("noisy.wav"));
        ASSERT_EQ(out.size(), in.size());
        // Whatever the SNR, the output is scaled so that its RMS is 0.2.
        EXPECT_NEAR(std::sqrt(meanSquare(out)), 0.2, 0.001);
        // The gain is the part of the output that follows the input.
        double along = 0.0, inPower = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            along += out[i] * in[i];
            inPower += in[i] * in[i];
        }
        // This is the least-squares projection of the output on the input. Noise that does not
        // follow the input averages out of along, so along / inPower estimates the factor the tone
        // was scaled by.
        const double gain = along / inPower;
        std::vector<double> noise(in.size());
        for (std::size_t i = 0; i < in.size(); ++i)
            noise[i] = out[i] / gain - in[i];
        // Dividing by the gain brings the noise back to the input's scale. White noise spreads
        // over 0 to 5512.5 Hz, half of 11025, so 2500 Hz holds 2500/5512.5 of its power.
        const double noiseIn2500 = meanSquare(noise) * 2500.0 / 5512.5;
        // 0.125 is the tone's power without the silence, the same Ps the tool prints. The measured
        // ratio is compared with the asked SNR within each case's tolerance.
        EXPECT_NEAR(10.0 * std::log10(0.125 / noiseIn2500), atof(c.snr), c.within);
    }
}

TEST(AddNoiseTool, ASeedGivesTheTestsNoiseAndTheSameFileEveryTime) {
    TempHome home;
    QString error;
    ASSERT_TRUE(WavFile::write(home.file("tone.wav"), toneInSilence(), &error));
    // Seed 3 is written twice to 3.wav and the second file stands. again.wav repeats seed 3 under
    // another name so the two can be compared byte for byte.
    for (const char* seed : {"3", "3", "4"}) {
        const ToolRun run = runTool(
            "kestro-addnoise",
            {home.file("tone.wav"), home.file(QString("%1.wav").arg(seed)), "-6", "--seed", seed});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    }
    // A failed open is reported and gives an empty array.
    const auto bytes = [&home](const char* name) {
        QFile file(home.file(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const ToolRun again = runTool(
        "kestro-addnoise", {home.file("tone.wav"), home.file("again.wav"), "-6", "--seed", "3"});
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(bytes("3.wav"), bytes("again.wav"));
    EXPECT_NE(bytes("3.wav"), bytes("4.wav"));

    // The file is the suite's noisy signal at an RMS of 0.2, to the 16-bit step.
    std::vector<double> expected = readWav(home.file("tone.wav"));
    // The tests' own noise adder gets the same SNR and seed. Once both signals are scaled to an
    // RMS of 0.2, the tool's samples must match it.
    addWhiteNoise(expected, -6.0, 3);
    const double gain = 0.2 / std::sqrt(meanSquare(expected));
    const std::vector<double> out = readWav(home.file("3.wav"));
    ASSERT_EQ(out.size(), expected.size());
    double worst = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
        worst = std::max(worst, std::fabs(out[i] - gain * expected[i]));
    // 0.6 / 32767 is a little more than half of one 16-bit step.
    EXPECT_LE(worst, 0.6 / 32767.0);
}

TEST(AddNoiseTool, BadInputFailsWithOneLineAndWritesNothing) {
    TempHome home;
    QString error;
    ASSERT_TRUE(WavFile::write(home.file("tone.wav"), toneInSilence(), &error));
    // 1000 zeros have no power to set an SNR against.
    ASSERT_TRUE(WavFile::write(home.file("silent.wav"), std::vector<double>(1000, 0.0), &error));
    ASSERT_TRUE(WavFile::write(home.file("48k.wav"), toneInSilence(), &error));
    {
        QFile header(home.file("48k.wav"));
        // In the standard WAV header the sample rate sits at byte 24, so only the rate changes and
        // the samples stay those of the 11025 Hz tone.
        ASSERT_TRUE(header.open(QIODevice::ReadWrite) && header.seek(24));
        header.write(QByteArray("\x80\xbb\0\0", 4)); // 48000 samples per second
    }
    home.write("text.wav", "this is no recording");
    home.write("riff.wav", QByteArray("RIFF\x10\0\0\0WAVEfmt \x04\0\0\0", 20));
    const QString tone = home.file("tone.wav"), out = home.file("out.wav");
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{}, "usage: kestro-addnoise IN.wav OUT.wav SNR_DB"},
        {{tone, out}, "usage:"},
        {{tone, out, "-6", "extra"}, "usage:"},
        {{tone, out, "-6", "--gain", "2"}, "unknown option --gain"},
        {{home.file("missing.wav"), out, "-6"}, "missing.wav: cannot open"},
        {{home.file("text.wav"), out, "-6"}, "text.wav: not a RIFF/WAVE file"},
        {{home.file("riff.wav"), out, "-6"}, "riff.wav: no data chunk"},
        {{home.file("silent.wav"), out, "-6"}, "silent.wav: no signal"},
        {{home.file("48k.wav"), out, "-6"}, "48000 samples per second, only 11025"},
        {{tone, out, "abc"}, "bad SNR abc: decibels from -50 to 100"},
        {{tone, out, "1e9"}, "bad SNR 1e9"},
        {{tone, out, "-1e9"}, "bad SNR -1e9"},
        {{tone, out, "nan"}, "bad SNR nan"},
        {{tone, out, "-6", "--seed", "x"}, "bad value for --seed: x"},
        {{tone, out, "-6", "--seed", "-1"}, "bad value for --seed: -1"},
        {{tone, out, "-6", "--seed"}, "missing value for --seed"},
        {{tone, home.file("no/such/dir/out.wav"), "-6"}, "cannot open for writing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        expectRefusal(runTool("kestro-addnoise", c.args), "kestro-addnoise", c.says);
        // Nothing deletes out.wav between cases, so a case that wrote it would fail every later
        // case as well.
        EXPECT_FALSE(QFile::exists(out));
    }
}
