/*
 * Runs the built kestro-encode and kestro-decode as processes against minimodem in both
 * directions, passing WAV files at 11025 samples per second through a temporary directory. Each
 * ToolCase pairs our option list with the minimodem options for the same signal, so both sides of
 * every case agree on stop bits and tones. The decode direction tries both RTTY receivers on each
 * minimodem recording.
 */
#include "PeerProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>

// kestro-encode and kestro-decode in the RTTY modes, talking to minimodem through WAV files.

namespace {

// Absolute path of a tool in the build's bin directory.
QString tool(const char* name) {
    return QStringLiteral(KESTRO_BIN_DIR) + "/" + name;
}

struct ToolCase {
    const char* what;
    QStringList ours; // RTTY options for our tools
    QStringList peer; // the same signal as minimodem names it
};

const char* const Text = "CQ DE N0CALL 1 2 3-4 RST 599? (73)";

// In the shift case, freq 1000 with an 850 Hz shift pairs with minimodem space at 1000 Hz and mark
// at 1850 Hz. In the mark-low case, 1415 Hz is mark and 1585 Hz, 170 Hz above, is space. The
// defaults case holds only while our default tones and stop bits match what minimodem is told.
std::vector<ToolCase> cases() {
    return {
        {"defaults", {"--freq", "1415"}, {"--stopbits", "1.5"}},
        {"one stop bit, mark low",
         {"--freq", "1415", "--stopbits", "0", "--reverse", "0"},
         {"--stopbits", "1.0", "-M", "1415", "-S", "1585"}},
        {"two stop bits", {"--freq", "1415", "--stopbits", "2"}, {"--stopbits", "2.0"}},
        {"850 Hz shift",
         {"--freq", "1000", "--shift", "850"},
         {"--stopbits", "1.5", "-M", "1850", "-S", "1000"}},
    };
}

} // namespace

// Every case rewrites the same ours.wav. minimodem runs with -q and its output must equal Text
// exactly, with nothing before or after it.
TEST(RttyTools, EncodedRttyDecodesInMinimodem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath("ours.wav");
    for (const ToolCase& c : cases()) {
        SCOPED_TRACE(c.what);
        const ProcessResult enc = runProgram(
            tool("kestro-encode"), QStringList{"--mode", "RTTY", "--text", Text} + c.ours << wav);
        ASSERT_TRUE(enc.ok) << enc.error.toStdString();
        const ProcessResult rx =
            minimodem(QStringList{"--rx", "rtty", "-q", "-R", "11025", "-f", wav} + c.peer);
        ASSERT_TRUE(rx.ok) << rx.error.toStdString();
        EXPECT_EQ(rx.out.toStdString(), Text);
    }
}

TEST(RttyTools, MinimodemRttyDecodesInBothModes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath("peer.wav");
    // Text from its first space on, " DE N0CALL ...": the decoded output is compared without its
    // first word.
    const std::string fromSpace = std::string(Text).substr(std::string(Text).find(' '));
    for (const ToolCase& c : cases()) {
        const ProcessResult tx = minimodem(
            QStringList{"--tx", "rtty", "-R", "11025", "-f", wav} + c.peer, QByteArray(Text));
        ASSERT_TRUE(tx.ok) << tx.error.toStdString();
        for (const char* mode : {"RTTY", "RTTY2"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + mode);
            const ProcessResult dec = runProgram(
                tool("kestro-decode"), QStringList{"--mode", mode, "--afc", "0"} + c.ours << wav);
            ASSERT_TRUE(dec.ok) << dec.error.toStdString();
            const std::string got = dec.out.toStdString();
            // Without a space, got.find gives npos and substr would throw, so this check must stop
            // the test first.
            ASSERT_NE(got.find(' '), std::string::npos) << got;
            EXPECT_EQ(got.substr(got.find(' ')), fromSpace);
        }
    }
}

TEST(RttyTools, EveryCharacterSentArrivesAsItselfOrIsLeftOut) {
    // Every printable character, a bell and both line ends in one text.
    std::string text = "RYRY ";
    // Printable ASCII, 32 through 126.
    for (int c = ' '; c <= '~'; ++c)
        text += static_cast<char>(c);
    text += " 1\a2 CR\rLF\nEND";
    // Neither the receivers nor minimodem print these; lower case goes out as capitals.
    const std::string unsendable = "%*+<=>@[\\]^_`{|}~";
    std::string sent;
    for (const char c : text)
        if (unsendable.find(c) == std::string::npos)
            sent += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Our receivers print a carriage return as the line break it makes.
    std::string ourEcho = sent;
    // The same expected text, with each carriage return turned into a line feed.
    for (char& c : ourEcho)
        if (c == '\r')
            c = '\n';

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString textFile = dir.filePath("text.txt");
    QFile file(textFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Raw bytes, so the bell, CR and LF reach the encoder unchanged.
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    const QString wav = dir.filePath("ours.wav");
    const ProcessResult enc = runProgram(
        tool("kestro-encode"), {"--mode", "RTTY", "--freq", "1415", "--text-file", textFile, wav});
    ASSERT_TRUE(enc.ok) << enc.error.toStdString();
    const ProcessResult peer =
        minimodem({"--rx", "rtty", "-q", "-R", "11025", "--stopbits", "1.5", "-f", wav});
    ASSERT_TRUE(peer.ok) << peer.error.toStdString();
    EXPECT_EQ(peer.out.toStdString(), sent) << "minimodem";
    for (const char* mode : {"RTTY", "RTTY2"}) {
        const ProcessResult dec =
            runProgram(tool("kestro-decode"), {"--mode", mode, "--freq", "1415", wav});
        ASSERT_TRUE(dec.ok) << dec.error.toStdString();
        EXPECT_EQ(dec.out.toStdString(), ourEcho) << mode;
    }
}
