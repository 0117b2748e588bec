// The WAV demo source on files written by sox and by hand in a temporary home.
#include "WaveInput.h"
#include "Parameter.h"
#include "TempHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {
// Block length in samples, used as the read size in the looping and read-once tests.
constexpr int N = 4096;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Little-endian, low byte first; a negative value gives its two's-complement bytes, so -1 becomes
// ff ff.
void put16(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>((v >> 8) & 0xff));
}

// The low 16 bits are written first, keeping the whole 32-bit field little-endian.
void put32(QByteArray& b, int v) {
    put16(b, v & 0xffff);
    put16(b, (v >> 16) & 0xffff);
}

// A canonical 44-byte header for mono 11025 samples/s of the given width.
QByteArray header(int bits, int dataBytes) {
    QByteArray b("RIFF");
    // The RIFF size counts everything after its own 8-byte header: 4 for "WAVE", 24 for the fmt
    // chunk, 8 for the data chunk header, then the data.
    put32(b, 36 + dataBytes);
    b.append("WAVEfmt ");
    put32(b, 16);
    // The format code sits at offset 20 and the channel count at 22; the rate follows at 24, the
    // bytes the rate test overwrites.
    put16(b, 1);
    put16(b, 1);
    put32(b, 11025);
    // Byte rate and block align are derived from the width, so 264 bits gives a block align of 33.
    put32(b, 11025 * bits / 8);
    put16(b, bits / 8);
    put16(b, bits);
    b.append("data");
    // The data size sits at offset 40, and the samples start at 44.
    put32(b, dataBytes);
    return b;
}

QByteArray wav16(const std::vector<int16_t>& samples) {
    // Two bytes per sample in the data size.
    QByteArray b = header(16, static_cast<int>(samples.size()) * 2);
    for (int16_t s : samples)
        put16(b, s);
    return b;
}

// Runs sox on raw samples as a peer writer of WAV files.
void soxWav(const QString& raw, const QString& wav, const QStringList& rawFormat) {
    const QString sox = QStandardPaths::findExecutable("sox");
    ASSERT_FALSE(sox.isEmpty()) << "sox is needed (scripts/install-deps.sh installs it)";
    // Raw input has no header, so its rate and channel count must be given; rawFormat adds the
    // encoding and width.
    QStringList args{"-t", "raw", "-r", "11025", "-c", "1"};
    args << rawFormat << raw << wav;
    QProcess p;
    p.start(sox, args);
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

struct OpenResult {
    bool ok;
    QString message;
};

// The message starts as "previous text" so a test can tell whether the open replaced or cleared
// it.
OpenResult openDemo(WaveInput& input, const QString& path) {
    settings.DemoFile = path;
    OpenResult r{false, "previous text"};
    r.ok = input.open_Device_read(&r.message);
    return r;
}
} // namespace

TEST(WaveDemo, SoxSixteenBitSamplesReadAsValueOver32767) {
    TempHome home;
    // The values include both extremes; since the divisor is 32767, -32768 reads slightly below
    // -1.
    const std::vector<int16_t> values = {0, 32767, -32768, 1, -1, 12345, -23456};
    QByteArray raw;
    for (int16_t v : values)
        put16(raw, v);
    writeFile(home.file("in.raw"), raw);
    soxWav(home.file("in.raw"), home.file("s16.wav"), {"-e", "signed-integer", "-b", "16"});
    WaveInput input(-1);
    OpenResult r = openDemo(input, home.file("s16.wav"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(input.headerRate(), 11025);
    std::vector<double> got(values.size());
    ASSERT_EQ(input.getSamples(got.data(), static_cast<int>(got.size())), int(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_DOUBLE_EQ(got[i], values[i] / 32767.0) << i;
    EXPECT_DOUBLE_EQ(got[1], 1.0);
    EXPECT_NEAR(got[2], -1.00003, 1e-5);
    EXPECT_TRUE(input.close_Device());
}

TEST(WaveDemo, FileOfAnotherSampleRateIsRefusedNamingFileAndRate) {
    TempHome home;
    const struct {
        const char* name;
        quint32 rate; // as the header holds it
        const char* shown;
    } cases[] = {
        {"48k.wav", 48000, "48000"},
        {"zero.wav", 0, "0"},
        {"top.wav", 0x7fffffff, "2147483647"},
        {"topbit.wav", 0x80002b11, "2147483647"}, // more than an int holds
        {"near.wav", 11024, "11024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = wav16({1, 2, 3});
        // Bytes 24 to 27 hold the sample rate; the case's rate is written over them little-endian.
        for (int i = 0; i < 4; ++i)
            bytes[24 + i] = static_cast<char>((c.rate >> (8 * i)) & 0xff);
        writeFile(home.file(c.name), bytes);
        WaveInput input(-1);
        const OpenResult r = openDemo(input, home.file(c.name));
        EXPECT_FALSE(r.ok);
        // The message shows the rate as a non-negative int: a header value too large for an int is
        // shown as 2147483647.
        EXPECT_EQ(r.message.toStdString(), home.file(c.name).toStdString() + ": " + c.shown +
                                               " samples per second, only 11025 is decoded\n");
        double sample = 9.0;
        EXPECT_EQ(input.getSamples(&sample, 1), 0);
    }
}

TEST(WaveDemo, SoxEightBitUnsignedSamplesReadAroundOneTwentyEight) {
    TempHome home;
    const std::vector<unsigned char> values = {128, 255, 0, 129, 127, 200};
    writeFile(home.file("in.raw"), QByteArray(reinterpret_cast<const char*>(values.data()),
                                              static_cast<int>(values.size())));
    soxWav(home.file("in.raw"), home.file("u8.wav"), {"-e", "unsigned-integer", "-b", "8"});
    WaveInput input(-1);
    ASSERT_TRUE(openDemo(input, home.file("u8.wav")).ok);
    std::vector<double> got(values.size());
    ASSERT_EQ(input.getSamples(got.data(), static_cast<int>(got.size())), int(values.size()));
    // Each byte maps to (v - 128) / 128: 255 gives 0.9921875, 0 gives -1, 200 gives 72/128.
    const double expected[] = {0.0, 0.9921875, -1.0, 0.0078125, -0.0078125, 72 / 128.0};
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << i;
}

TEST(WaveDemo, FileShorterThanOneBlockLoopsWithoutAGap) {
    TempHome home;
    std::vector<int16_t> values(1000);
    for (int i = 0; i < 1000; ++i)
        values[i] = static_cast<int16_t>(i * 7 - 3000);
    QByteArray bytes = wav16(values);
    bytes.append('\x55'); // a trailing odd byte is no sample
    writeFile(home.file("short.wav"), bytes);
    WaveInput input(-1);
    ASSERT_TRUE(openDemo(input, home.file("short.wav")).ok);
    std::vector<double> got(N);
    for (int call = 0; call < 3; ++call) {
        ASSERT_EQ(input.getSamples(got.data(), N), N);
        for (int i = 0; i < N; ++i) {
            // The expected index wraps every 1000 samples: call 1, i = 0 expects index 4096 % 1000
            // = 96.
            const int index = (call * N + i) % 1000;
            ASSERT_DOUBLE_EQ(got[i], values[index] / 32767.0) << "call " << call << " i " << i;
        }
    }
}

TEST(WaveDemo, ChunksAroundTheSamplesAreSkippedAndNeverPlayed) {
    TempHome home;
    const QByteArray plain = wav16({1000, -2000, 3000});
    // An odd-sized chunk (with its pad byte) before the samples, another one after them.
    const QByteArray bytes = plain.left(36) + "LIST" + QByteArray("\3\0\0\0abc\0", 8) +
                             plain.mid(36) + "id3 " + QByteArray("\4\0\0\0\x7f\x7f\x7f\x7f", 8);
    writeFile(home.file("chunks.wav"), bytes);
    WaveInput input(-1);
    const OpenResult r = openDemo(input, home.file("chunks.wav"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    std::vector<double> got(7);
    ASSERT_EQ(input.getSamples(got.data(), 7), 7);
    // After three samples reading wraps to the first sample, so no byte of either extra chunk is
    // ever returned.
    const int expected[] = {1000, -2000, 3000, 1000, -2000, 3000, 1000};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(got[i], expected[i] / 32767.0) << i;
}

TEST(WaveDemo, ReadOnceThroughStopsAtTheEnd) {
    TempHome home;
    writeFile(home.file("once.wav"), wav16({100, 200, 300}));
    WaveInput input(-1);
    // Looping is switched off before the open.
    input.setLooping(false);
    ASSERT_TRUE(openDemo(input, home.file("once.wav")).ok);
    std::vector<double> got(N);
    // Only 3 samples exist, so asking for N gives 3, and a further call gives 0.
    EXPECT_EQ(input.getSamples(got.data(), N), 3);
    EXPECT_DOUBLE_EQ(got[2], 300 / 32767.0);
    EXPECT_EQ(input.getSamples(got.data(), N), 0);
}

TEST(WaveDemo, BadFilesAreRefusedWithTheirReason) {
    TempHome home;
    QByteArray good = wav16({1, 2, 3, 4});
    QByteArray notRiff = good;
    // The RIFF tag is replaced at offset 0, the WAVE tag at 8, and the data chunk's name at 36.
    notRiff.replace(0, 4, "RIFX");
    QByteArray notWave = good;
    notWave.replace(8, 4, "AVI ");
    QByteArray noData = good;
    noData.replace(36, 4, "junk");
    // A 24-bit header with 6 data bytes, i.e. two samples, so width is the only fault.
    QByteArray wide = header(24, 6) + QByteArray(6, '\1');
    // Mono 16-bit PCM but for the two bytes at offset (format code at 20, channels at 22).
    const auto patched = [&good](int offset, int value) {
        QByteArray b = good;
        b[offset] = static_cast<char>(value & 0xff);
        // The high byte of the little-endian 16-bit field.
        b[offset + 1] = static_cast<char>(value >> 8);
        return b;
    };
    const QString dir = home.path();
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"tiny.wav", "RI", "Header mismatch"},
        {"riffonly.wav", "RIFF\1\0", "SubType mismatch\n"},
        {"rifx.wav", notRiff, dir + "/rifx.wav is not a RIFF File\n"},
        {"avi.wav", notWave, dir + "/avi.wav is not a WAVE File\n"},
        {"nodata.wav", noData, "No data found\n"},
        {"truncated.wav", good.left(30), "No data found\n"},
        {"nosamples.wav", header(16, 0), dir + "/nosamples.wav holds no samples\n"},
        {"onebyte.wav", header(16, 1) + "x", dir + "/onebyte.wav holds no samples\n"},
        {"wide.wav", wide, dir + "/wide.wav has 24-bit samples, only 8-bit and 16-bit are read\n"},
        {"huge.wav", header(264, 66) + QByteArray(66, '\1'),
         dir + "/huge.wav has 264-bit samples, only 8-bit and 16-bit are read\n"},
        {"stereo.wav", patched(22, 2), dir + "/stereo.wav has 2 channels, only mono is read\n"},
        {"none.wav", patched(22, 0), dir + "/none.wav has 0 channels, only mono is read\n"},
        {"ulaw.wav", patched(20, 7),
         dir + QString::fromUtf8("/ulaw.wav has \u00b5-law samples, only PCM is read\n")},
        {"odd.wav", patched(20, 0x55),
         dir + "/odd.wav has samples of format code 85, only PCM is read\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(home.file(c.name), c.bytes);
        WaveInput input(-1);
        OpenResult r = openDemo(input, home.file(c.name));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        // After any refused open, a read gives nothing.
        double sample = 9.0;
        EXPECT_EQ(input.getSamples(&sample, 1), 0);
    }
}

TEST(WaveDemo, MissingOrUnnamedFileIsRefused) {
    TempHome home;
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {"", "Error, no Demofile selected"},
        {home.file("absent.wav"), "Error, Could not open Demofile "},
        {home.path(), home.path() + " is not a regular file\n"},
        {"/dev/null", "/dev/null is not a regular file\n"},
        {home.file("fifo.wav"), home.file("fifo.wav") + " is not a regular file\n"},
    };
    // A FIFO without a writer blocked the open for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(home.file("fifo.wav")).constData(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        WaveInput input(-1);
        OpenResult r = openDemo(input, c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(WaveDemo, AsSinkTakesEveryBlockAndWritesNothing) {
    // WithoutConfig makes the final emptiness check mean the sink itself created nothing in the
    // home.
    TempHome home(TempHome::WithoutConfig);
    WaveInput sink(-1);
    QString message;
    ASSERT_TRUE(sink.open_Device_write(&message));
    std::vector<double> block(N, 0.5);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sink.putSamples(block.data(), N), N);
    sink.PTT(true);
    EXPECT_TRUE(sink.close_Device());
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}
