// The decoder's recordings read through the program's demo sources: WAV and text sample
// files once through, and a one-line refusal of what cannot be read.
#include "RecordingReader.h"
#include "TempHome.h"
#include "TextInput.h"
#include "ToolProcess.h"
#include "WavFile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <vector>

namespace {
// A failed open marks the test failed but returns only from this helper, so the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Writes samples as a text demo file "Demo.out" in the current directory.
void writeDemoOut(std::vector<double> samples) {
    // Pads with zeros to a whole number of 4096-sample blocks: 5000 samples become (5000 + 4095) /
    // 4096 × 4096 = 8192.
    samples.resize((samples.size() + 4095) / 4096 * 4096, 0.0);
    TextInput sink(-1);
    QString message;
    ASSERT_TRUE(sink.open_Device_write(&message));
    // The padding above makes every block a full 4096 samples.
    for (std::size_t i = 0; i < samples.size(); i += 4096)
        sink.putSamples(samples.data() + i, 4096);
    sink.close_Device();
}
} // namespace

TEST(DecodeInput, WavIsReadOnceThroughWithItsHeaderRate) {
    TempHome home;
    std::vector<double> written(5000);
    // (i × 37) % 1001 / 1000 − 0.5 spreads the values over −0.5 to 0.5; for example, i = 1 gives
    // 0.037 − 0.5 = −0.463.
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = ((i * 37) % 1001) / 1000.0 - 0.5;
    QString error;
    ASSERT_TRUE(WavFile::write(home.file("a.wav"), written, &error));
    std::vector<double> expected;
    int rate = 0;
    // The expected samples are read back through WavFile, so any rounding in the file is on both
    // sides and ASSERT_EQ on doubles can be exact.
    ASSERT_TRUE(WavFile::read(home.file("a.wav"), &expected, &rate, &error));

    std::vector<double> got;
    // readRecording must give the same 5000 samples in order. A longer result would mean the file
    // was read more than once.
    ASSERT_TRUE(readRecording(home.file("a.wav"), &got, &rate, &error)) << error.toStdString();
    EXPECT_EQ(rate, 11025);
    ASSERT_EQ(got.size(), 5000u);
    // ASSERT stops at the first differing index, which it prints, instead of piling up failures.
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << i;
}

TEST(DecodeInput, TextSampleFilesAreReadOnceThrough) {
    TempHome home;
    // There is no trailing newline, yet the last line still counts as a sample.
    writeFile(home.file("b.txt"), "0.5\n-0.25\n0.125");
    std::vector<double> got;
    int rate = 0;
    QString error;
    ASSERT_TRUE(readRecording(home.file("b.txt"), &got, &rate, &error));
    // A text file carries no rate, and 11025 comes back.
    EXPECT_EQ(got, (std::vector<double>{0.5, -0.25, 0.125}));
    EXPECT_EQ(rate, 11025);

    // A first line that is no number is a sample of 0 like any other such line.
    writeFile(home.file("heading.txt"), "volts\n0.5\n");
    ASSERT_TRUE(readRecording(home.file("heading.txt"), &got, &rate, &error));
    EXPECT_EQ(got, (std::vector<double>{0.0, 0.5}));
    // The decoder itself must also accept such a file, not only the reader.
    const ToolRun run = runTool("kestro-decode", {"--mode", "BPSK", home.file("heading.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
}

TEST(DecodeInput, UnreadableFilesGiveOneLineNamingTheFile) {
    TempHome home;
    // Only 16 bytes, cut off inside the header.
    writeFile(home.file("short.wav"), QByteArray("RIFF\0\0\0\0WAVEfmt ", 16));
    // An empty .out file has no samples and must be refused.
    writeFile(home.file("empty.out"), "");
    QString written;
    ASSERT_TRUE(WavFile::write(home.file("48k.wav"), std::vector<double>(100, 0.25), &written));
    QFile header(home.file("48k.wav"));
    // Byte 24 holds the sample rate in a WAV header. Patching it leaves 100 readable samples at a
    // rate the decoder refuses.
    ASSERT_TRUE(header.open(QIODevice::ReadWrite) && header.seek(24));
    header.write(QByteArray("\x80\xbb\0\0", 4)); // 48000 samples per second
    header.close();
    for (const char* name : {"missing.wav", "short.wav", "empty.out", "48k.wav"}) {
        SCOPED_TRACE(name);
        std::vector<double> got;
        int rate = 0;
        QString error;
        EXPECT_FALSE(readRecording(home.file(name), &got, &rate, &error));
        // The message starts with the full path and is a single line.
        EXPECT_TRUE(error.startsWith(home.file(name))) << error.toStdString();
        EXPECT_FALSE(error.contains('\n'));

        const ToolRun run = runTool("kestro-decode", {"--mode", "BPSK", home.file(name)});
        EXPECT_NE(run.exitCode, 0);
        // Exactly one newline on stderr, so the refusal is one line and nothing else is printed
        // there.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The 48k file is run again to check the whole line, with the tool's prefix and the path.
    const ToolRun run = runTool("kestro-decode", {"--mode", "BPSK", home.file("48k.wav")});
    EXPECT_EQ(run.err.toStdString(), "kestro-decode: " + home.file("48k.wav").toStdString() +
                                         ": 48000 samples per second, only 11025 is decoded\n");
}

TEST(DecodeInput, DecoderReadsTextDemoOutputAndEightBitWav) {
    TempHome home;
    const QByteArray text = "Demo file round trip 73";
    // The text is encoded at 1200 Hz, so the decodes below must be tuned there to find it.
    const ToolRun encoded = runTool(
        "kestro-encode", {"--mode", "BPSK", "--freq", "1200", "--text", text, home.file("tx.wav")});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err.constData();
    std::vector<double> audio;
    int rate = 0;
    QString error;
    ASSERT_TRUE(readRecording(home.file("tx.wav"), &audio, &rate, &error));
    // TempHome made its directory the current one, so the demo file written here is found later as
    // home.file("Demo.out").
    writeDemoOut(audio);

    QProcess sox;
    // If sox is not on the PATH, the start fails, waitForFinished returns false and the ASSERT
    // reports that sox is needed.
    sox.start(QStandardPaths::findExecutable("sox"),
              {home.file("tx.wav"), "-b", "8", "-e", "unsigned-integer", home.file("tx8.wav")});
    ASSERT_TRUE(sox.waitForFinished(20000) && sox.exitCode() == 0) << "sox is needed";

    for (const char* name : {"Demo.out", "tx8.wav"}) {
        SCOPED_TRACE(name);
        const ToolRun decoded =
            runTool("kestro-decode", {"--mode", "BPSK", "--freq", "1200", "--squelch", "1",
                                      "--threshold", "40", home.file(name)});
        ASSERT_EQ(decoded.exitCode, 0) << decoded.err.constData();
        // Whatever the receiver prints before it holds the signal is allowed, but the text must
        // come last.
        EXPECT_TRUE(decoded.out.endsWith(text)) << decoded.out.constData();
        // A count of 2 would mean the input was read more than once through.
        EXPECT_EQ(decoded.out.count(text), 1) << "read more than once through";
    }
}
