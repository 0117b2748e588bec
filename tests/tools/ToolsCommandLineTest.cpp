/*
 * Drives kestro-encode and kestro-decode through runTool. It covers round trips, a recording
 * trimmed to end exactly on its last non-zero sample at a block edge, and bad use. For bad use it
 * requires a non-zero exit, exactly one line on standard error and nothing on standard output.
 * Range and file refusals must also name their reason and must leave no output file behind; a FIFO
 * made with mkfifo stands in for a path that is not a regular file.
 */
#include "ToolProcess.h"
#include "WavFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {} // namespace

TEST(ToolsCommandLine, EncodeThenDecodeReturnsTheText) {
    QTemporaryDir dir;
    const QString textFile = dir.filePath("text.txt");
    const QByteArray text = "Tools round trip at 1500 Hz, 73!";
    {
        QFile file(textFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    for (const char* mode : {"BPSK", "QPSK"}) {
        const QString wav = dir.filePath(QString(mode) + ".wav");
        const ToolRun encoded = runTool(
            "kestro-encode", {"--mode", mode, "--freq", "1500", "--text-file", textFile, wav});
        // The error text is printed when the encoder fails.
        ASSERT_EQ(encoded.exitCode, 0) << encoded.err.constData();
        const ToolRun decoded =
            runTool("kestro-decode",
                    {"--mode", mode, "--freq", "1500", "--squelch", "1", "--threshold", "40", wav});
        ASSERT_EQ(decoded.exitCode, 0) << decoded.err.constData();
        // Only the end must match, so anything decoded before the text is allowed. Standard error
        // must stay empty on success.
        EXPECT_TRUE(decoded.out.endsWith(text)) << mode << ": " << decoded.out.constData();
        EXPECT_TRUE(decoded.err.isEmpty());
    }
}

TEST(ToolsCommandLine, ARecordingThatEndsWithTheLastCharacterDecodesIt) {
    // The transmission's audio alone, ending at its last non-zero sample on a block edge:
    // nothing of the file is left to zero-fill, and the decoder must flush by itself.
    QTemporaryDir dir;
    for (const char* mode : {"BPSK", "QPSK", "RTTY", "RTTY2", "MFSK16"}) {
        SCOPED_TRACE(mode);
        const QString sent = QStringLiteral("NEW TEXT");
        const QString wav = dir.filePath(QString(mode) + ".wav");
        // The RTTY2 case encodes with RTTY, and the RTTY2 receiver then decodes that signal.
        const QString sender = QString(mode) == "RTTY2" ? "RTTY" : mode;
        const ToolRun encoded =
            runTool("kestro-encode", {"--mode", sender, "--freq", "1000", "--text", sent, wav});
        ASSERT_EQ(encoded.exitCode, 0) << encoded.err.constData();
        std::vector<double> audio;
        int rate = 0;
        QString error;
        ASSERT_TRUE(WavFile::read(wav, &audio, &rate, &error)) << error.toStdString();
        // Only exactly zero samples are trimmed; low-level ones stay.
        while (!audio.empty() && audio.back() == 0.0)
            audio.pop_back();
        const std::size_t block = 4096;
        // Zeros go in front so the file ends on a block edge. For example, 10000 samples leave
        // 1808 after the last full block, so 2288 zeros come first and the total is 12288, three
        // blocks. The outer % makes an aligned length add 0 instead of a whole block.
        std::vector<double> cut((block - audio.size() % block) % block, 0.0);
        cut.insert(cut.end(), audio.begin(), audio.end());
        ASSERT_EQ(cut.size() % block, 0u);
        ASSERT_TRUE(WavFile::write(wav, cut, &error)) << error.toStdString();
        const ToolRun decoded = runTool("kestro-decode", {"--mode", mode, "--freq", "1000", wav});
        ASSERT_EQ(decoded.exitCode, 0) << decoded.err.constData();
        // Exact equality: nothing may come before the text, and the last character must be there.
        EXPECT_EQ(QString::fromLatin1(decoded.out).toStdString(), sent.toStdString());
    }
}

TEST(ToolsCommandLine, BadUseFailsWithOneLineOnStandardError) {
    QTemporaryDir dir;
    const QString notWav = dir.filePath("plain.txt");
    {
        QFile file(notWav);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello, this is no recording");
    }
    // Words read as samples of 0; a text file with no line at all is no recording.
    const QString empty = dir.filePath("empty.txt");
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* tool;
        QStringList args;
    };
    // One case for each kind of bad use: unknown mode or option, out-of-range value, missing,
    // empty or unwritable file, and missing input or text.
    const Case cases[] = {
        {"kestro-decode", {"--mode", "NOSUCH", "--freq", "1000", notWav}},
        {"kestro-decode", {"--mode", "BPSK", "--freq", "1000", dir.filePath("missing.wav")}},
        {"kestro-decode", {"--mode", "BPSK", "--freq", "1000", empty}},
        {"kestro-decode", {"--mode", "BPSK", "--afc", "2", notWav}},
        {"kestro-decode", {"--mode", "BPSK", "--colour", "red", notWav}},
        {"kestro-decode", {"--mode", "BPSK"}},
        {"kestro-encode", {"--mode", "NOSUCH", "--text", "x", dir.filePath("o.wav")}},
        {"kestro-encode", {"--mode", "BPSK", dir.filePath("o.wav")}},
        {"kestro-encode", {"--mode", "BPSK", "--text", "x", dir.filePath("no/such/dir.wav")}},
        {"kestro-encode", {"--mode", "BPSK", "--text-file", dir.filePath("none"), "o.wav"}},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.tool, c.args);
        const QString what = QString(c.tool) + " " + c.args.join(' ');
        // Any non-zero status passes here; only the refusal test below requires exactly 1.
        EXPECT_NE(run.exitCode, 0) << qPrintable(what);
        EXPECT_EQ(run.err.count('\n'), 1) << qPrintable(what) << ": " << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty()) << qPrintable(what);
    }
}

TEST(ToolsCommandLine, RefusalsNameTheReasonAndTheRange) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.wav");
    // A FIFO owned by the user is the path that is not a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // No case below may create this file; each case checks that.
    const QString wav = dir.filePath("o.wav");
    struct Case {
        const char* tool;
        QStringList args;
        const char* says;
    } cases[] = {
        {"kestro-decode",
         {"--mode", "BPSK", "--freq", "3000", wav},
         "--freq 3000 Hz is outside 55..2700 Hz, what BPSK can receive"},
        {"kestro-decode", {"--mode", "QPSK", "--freq", "54", wav}, "outside 55..2700 Hz"},
        {"kestro-decode",
         {"--mode", "RTTY2", "--freq", "5300", "--shift", "170", wav},
         "outside 50..5230 Hz, what RTTY2 can receive with a shift of 170 Hz"},
        {"kestro-encode",
         {"--mode", "RTTY", "--freq", "5500", "--shift", "2000", "--text", "x", wav},
         "outside 50..3400 Hz, what RTTY can send with a shift of 2000 Hz"},
        {"kestro-encode",
         {"--mode", "MFSK16", "--freq", "5200", "--text", "x", wav},
         "outside 50..5165.63 Hz, what MFSK16 can send"},
        {"kestro-encode",
         {"--mode", "RTTY", "--parity", "1", "--text", "x", wav},
         "unknown option --parity"},
        {"kestro-decode", {"--mode", "BPSK", "--freq", "1000", fifo}, "is not a regular file"},
        {"kestro-encode", {"--mode", "BPSK", "--text-file", fifo, wav}, "not a regular file"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.tool, c.args);
        const QString what = QString(c.tool) + " " + c.args.join(' ');
        EXPECT_EQ(run.exitCode, 1) << qPrintable(what);
        EXPECT_TRUE(run.err.contains(c.says)) << qPrintable(what) << ": " << run.err.constData();
        // A refused run must leave no WAV file, including the cases that fail on the FIFO.
        EXPECT_FALSE(QFile::exists(wav)) << qPrintable(what);
    }
}
