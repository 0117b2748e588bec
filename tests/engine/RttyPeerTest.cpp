/*
 * Exchanges RTTY with minimodem in both directions: its WAV transmissions are decoded by both
 * receivers, and WAVs written from the modulator are decoded by minimodem, over each stop-bit
 * length with reverse on and off. A stored recording from another program checks both receivers,
 * and an offset transmission checks that the first receiver's AFC moves toward it. Signals pass
 * through WAV files in a QTemporaryDir, and most comparisons start at the first space because the
 * receivers may lose the opening characters.
 */
#include "CDemodulator.h"
#include "PeerProcess.h"
#include "RttySignal.h"
#include "WavFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rttytest;

// minimodem is an independent program and the peer these tests talk to, in both directions.
// Its rtty mode at 11025 samples per second: mark 1585 Hz, space 1415 Hz, 45.45 baud.

namespace {

// Both tones are passed to minimodem explicitly, and the receivers are tuned to the lower one,
// Space.
constexpr double Space = 1415;
constexpr double Mark = 1585;

// minimodem's tones for our reverse setting: reverse 1 puts mark on the upper tone.
QStringList tones(int reverse) {
    // Reverse 0 swaps the arguments so mark sits on the lower tone, matching the modulator's tones
    // for that setting.
    if (reverse)
        return {"-M", QString::number(Mark), "-S", QString::number(Space)};
    return {"-M", QString::number(Space), "-S", QString::number(Mark)};
}

// Keeps the text from its first space on, so characters lost before the receiver locks don't
// count; a string without a space gives an empty string.
std::string fromFirstSpace(const std::string& s) {
    const std::size_t at = s.find(' ');
    return at == std::string::npos ? std::string() : s.substr(at);
}

const char* const PeerTexts[] = {
    "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
    "RST 599 1 2 3-4 73 0123456789 QTH 10",
    "CQ CQ\nDE N0CALL\r\nPSE K\r\n",
    "WHY? YES, 3.5/7 (OK) A-B: IT'S $5 #1 \"Q\"; HI! R&D 5&6!",
};

struct Setting {
    int stopbits; // ours: 0 one, 1 one and a half, 2 two
    const char* peerStopbits;
    int reverse;
};

// Each of the three stop lengths with reverse on, then again with reverse off; peerStopbits is the
// same length in minimodem's notation.
const Setting Settings[] = {
    {0, "1.0", 1}, {1, "1.5", 1}, {2, "2.0", 1}, {0, "1.0", 0}, {1, "1.5", 0}, {2, "2.0", 0},
};

std::string describe(const Setting& s) {
    return std::string("stop bits ") + s.peerStopbits + " reverse " + std::to_string(s.reverse);
}

} // namespace

TEST(RttyPeer, MinimodemSignalDecodesExactlyFromTheFirstSpaceAtEveryStopSetting) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath("peer.wav");
    for (const Setting& setting : Settings) {
        ExtraParameter e;
        e.reverse = setting.reverse;
        for (const char* text : PeerTexts) {
            SCOPED_TRACE(describe(setting) + ": " + text);
            // minimodem writes the text into the WAV at 11025 samples per second, the rate the
            // assertion below requires.
            QStringList args{"--tx", "rtty",  "-f",         wav,
                             "-R",   "11025", "--stopbits", setting.peerStopbits};
            args << tones(setting.reverse);
            const ProcessResult tx = minimodem(args, QByteArray(text));
            ASSERT_TRUE(tx.ok) << tx.error.toStdString();
            std::vector<double> samples;
            int rate = 0;
            QString error;
            ASSERT_TRUE(WavFile::read(wav, &samples, &rate, &error)) << error.toStdString();
            ASSERT_EQ(rate, Rate);
            // The sender's stop length is not the receivers' business: every setting decodes.
            for (const int stopbits : {0, 1, 2}) {
                // Every receiver stop setting is tried on each transmission, so a receiver set to
                // one stop length must still read frames sent with another.
                e.stopbits = stopbits;
                for (const Receiver r : {Receiver::First, Receiver::Second}) {
                    // Tuned to Space, the lower tone, for both reverse settings.
                    const std::string got = receive(r, samples, Space, e);
                    EXPECT_EQ(fromFirstSpace(got), fromFirstSpace(expectedEcho(text)))
                        << receiverName(r) << " set to stop bits " << stopbits;
                }
            }
        }
    }
}

TEST(RttyPeer, MinimodemDecodesOurSignalExactly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath("ours.wav");
    // The last text is in lower case to check that the transmission carries capitals, which
    // minimodem prints back.
    const std::string texts[] = {
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
        "RST 599 1 2 3-4 73 0123456789 QTH 10",
        "CQ CQ\r\nDE N0CALL\r\nPSE K",
        "WHY? YES, 3.5/7 (OK) A-B: $5 #1 \"Q\"; HI! R&D 5&6!",
        "lower case is sent as capitals",
    };
    for (const Setting& setting : Settings) {
        ExtraParameter e;
        e.stopbits = setting.stopbits;
        e.reverse = setting.reverse;
        for (const std::string& text : texts) {
            SCOPED_TRACE(describe(setting) + ": " + text);
            QString error;
            ASSERT_TRUE(WavFile::write(wav, modulate(text, e, Space), &error))
                << error.toStdString();
            QStringList args{
                "--rx", "rtty", "-q", "-f", wav, "-R", "11025", "--stopbits", setting.peerStopbits};
            args << tones(setting.reverse);
            const ProcessResult rx = minimodem(args);
            ASSERT_TRUE(rx.ok) << rx.error.toStdString();
            // Baudot has no lower case, so the expected output is the text upper-cased byte by
            // byte; the unsigned char cast keeps toupper defined for every byte.
            std::string upper = text;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // minimodem's output is compared whole, so it must hold exactly the decoded text and
            // nothing else.
            EXPECT_EQ(rx.out.toStdString(), upper);
        }
    }
}

TEST(RttyPeer, OtherProgramsRecordingDecodesWithBothReceivers) {
    std::vector<double> samples;
    int rate = 0;
    QString error;
    ASSERT_TRUE(WavFile::read(KESTRO_TEST_DATA "/peer/rtty-1000.wav", &samples, &rate, &error))
        << error.toStdString();
    QFile sent(KESTRO_TEST_DATA "/peer/sent-upper.txt");
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    // The recording ends lines with CR LF, which gives one line break.
    std::string expected = sent.readAll().toStdString();
    // Squelch and synchronisation may cost the first characters: compare from "THE".
    expected = expected.substr(expected.find("THE"));
    ExtraParameter e; // reverse on, 170 Hz, 1.5 stop bits, as the recording
    for (const Receiver r : {Receiver::First, Receiver::Second}) {
        // 915 Hz is the recording's lower tone; the expected text may appear anywhere in the
        // output, so characters decoded before or after it don't matter.
        const std::string got = receive(r, samples, 915, e);
        EXPECT_NE(got.find(expected), std::string::npos) << receiverName(r) << " gave: " << got;
    }
}

// minimodem sends at 1440 and 1610 Hz while the receiver starts at 1415 and 1585, both tones 25 Hz
// above.
TEST(RttyPeer, AfcPullsTheFirstReceiverOntoAnOffsetPeer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath("offset.wav");
    const char* text = "RYRY THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 1 2 3 CQ DE N0CALL";
    for (const char* stop : {"1.0", "1.5"}) {
        SCOPED_TRACE(stop);
        // 25 Hz above where the receiver starts.
        const ProcessResult tx = minimodem({"--tx", "rtty", "-f", wav, "-R", "11025", "-M", "1610",
                                            "-S", "1440", "--stopbits", stop},
                                           QByteArray(text));
        ASSERT_TRUE(tx.ok) << tx.error.toStdString();
        std::vector<double> samples;
        int rate = 0;
        QString error;
        ASSERT_TRUE(WavFile::read(wav, &samples, &rate, &error)) << error.toStdString();
        auto d = makeReceiver(Receiver::First);
        d->setSquelch(false);
        ExtraParameter e;
        // Maps the peer's notation to ours: "1.0" has '0' at index 2 and gives 0, "1.5" gives 1.
        e.stopbits = stop[2] == '0' ? 0 : 1;
        d->setParameter(PARAM_EXTRA, &e);
        d->tuneRxFrequency(Space);
        const std::string got = demodulate(*d, samples);
        EXPECT_EQ(fromFirstSpace(got), fromFirstSpace(text));
        // After the text the tuning must have moved up by 10 to 40 Hz, to between 1425 and 1455
        // Hz, which brackets the 25 Hz offset.
        EXPECT_GT(d->getRxFrequency(), Space + 10);
        EXPECT_LT(d->getRxFrequency(), Space + 40);
    }
}
