// The receivers print nothing until they hold the signal: our own transmissions decode to
// exactly their text in every mode, and the peer's recordings get no more in front of the text
// than the peer itself prints or its framing sends.
#include "ToolOptions.h"
#include "ToolTestSupport.h"
#include "WavFile.h"
#include "WhiteNoise.h"

#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Modem {
    const char* receiver;
    const char* transmitter; // both RTTY receivers hear the one RTTY transmitter
    bool upperCase;          // Baudot has letters of one case
};

QString decoded(const char* mode, double frequency, const std::vector<double>& audio) {
    ToolOptions options;
    options.mode = mode;
    options.freq = frequency;
    return receive(options, audio);
}

// Latin-1 as bytes, so that control characters show in a failure as they are.
std::string bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

} // namespace

TEST(OwnTransmissions, DecodeToExactlyTheSentTextCleanAndAtTenDecibels) {
    const Modem modems[] = {{"BPSK", "BPSK", false},
                            {"QPSK", "QPSK", false},
                            {"RTTY", "RTTY", true},
                            {"RTTY2", "RTTY", true},
                            {"MFSK16", "MFSK16", false}};
    const double frequencies[] = {600.0, 1234.5, 2000.0};
    const char* const texts[] = {"e", "cq cq de n0call pse k",
                                 "The quick brown fox jumps over the lazy dog 0123456789"};
    std::uint32_t seed = 1;
    for (const Modem& modem : modems) {
        for (double frequency : frequencies) {
            for (const char* text : texts) {
                SCOPED_TRACE(testing::Message()
                             << modem.receiver << " at " << frequency << " Hz: \"" << text << "\"");
                const QString sent =
                    modem.upperCase ? QString::fromLatin1(text).toUpper() : QString(text);
                const std::vector<double> clean = transmit(modem.transmitter, frequency, text);
                ASSERT_FALSE(clean.empty());
                EXPECT_EQ(bytes(decoded(modem.receiver, frequency, clean)), bytes(sent)) << "clean";
                for (int i = 0; i < 3; ++i, ++seed) {
                    std::vector<double> audio = clean;
                    addWhiteNoise(audio, 10.0, seed);
                    EXPECT_EQ(bytes(decoded(modem.receiver, frequency, audio)), bytes(sent))
                        << "+10 dB in 2500 Hz, seed " << seed;
                }
            }
        }
    }
}

// The peer (fldigi) prints "o " before the first word of its own BPSK31 recording and nothing
// before its QPSK31 one. It frames MFSK16 text with CR STX CR, which arrives as sent. Before
// its RTTY idle it keys the space tone for four bit times, which any receiver takes for a start
// bit and three 0s: one character.
TEST(PeerRecordings, PrintNoMoreBeforeTheTextThanThePeerOrItsFraming) {
    const struct {
        const char* mode;
        const char* file;
        double frequency;
        const char* firstWord;
        int most;            // characters before the first word at most
        const char* framing; // or exactly these, when the peer sends them
    } cases[] = {
        {"BPSK", "bpsk31-1000.wav", 1000.0, "The", 2, nullptr},
        {"QPSK", "qpsk31-1000.wav", 1000.0, "The", 0, nullptr},
        {"MFSK16", "mfsk16-1000.wav", 1000.0 - 7.5 * 15.625, "The", 3, "\r\x02\r"},
        {"RTTY", "rtty-1000.wav", 915.0, "THE", 1, nullptr},
        {"RTTY2", "rtty-1000.wav", 915.0, "THE", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::vector<double> audio;
        int rate = 0;
        QString error;
        ASSERT_TRUE(
            WavFile::read(QString(KESTRO_TEST_DATA) + "/peer/" + c.file, &audio, &rate, &error))
            << qPrintable(error);
        const QString received = decoded(c.mode, c.frequency, audio);
        const qsizetype at = received.indexOf(c.firstWord);
        ASSERT_GE(at, 0) << bytes(received);
        const QString before = received.left(at);
        EXPECT_LE(before.size(), c.most) << "[" << bytes(before) << "]";
        if (c.framing != nullptr) {
            EXPECT_EQ(bytes(before), c.framing);
        }
    }
}
