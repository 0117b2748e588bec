#include "ToolOptions.h"
#include "ToolTestSupport.h"
#include "WavFile.h"
#include "WhiteNoise.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString sentText() {
    QFile file(QString(KESTRO_TEST_DATA) + "/peer/sent.txt");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromLatin1(file.readAll());
}

// Whitespace runs folded to one space and the MFSK16 framing (STX, EOT) dropped: the peer
// frames its lines with CR/LF.
QString folded(QString text) {
    text.remove(QChar(0x02)).remove(QChar(0x04));
    return text.simplified();
}

} // namespace

// The peer's recordings with seeded white noise (SNR in 2500 Hz) decode exactly from the first
// complete word on. BPSK once lost symbols where the peer's symbol instant fell at the end of
// the synchroniser's period; QPSK and MFSK16 keep their margin of -8 dB.
TEST(PeerRecordingsInNoise, DecodeExactlyFromTheFirstCompleteWord) {
    const struct {
        const char* mode;
        const char* file;
        double frequency;
        double snr;
    } cases[] = {
        {"BPSK", "bpsk31-1000.wav", 1000.0, 0.0},
        {"BPSK", "bpsk31-1000.wav", 1000.0, -4.0},
        {"QPSK", "qpsk31-1000.wav", 1000.0, -8.0},
        {"MFSK16", "mfsk16-1000.wav", 1000.0 - 7.5 * 15.625, -8.0},
    };
    const QString sent = folded(sentText());
    const QString firstWord = sent.section(' ', 0, 0);
    for (const auto& c : cases) {
        std::vector<double> clean;
        int rate = 0;
        QString error;
        ASSERT_TRUE(
            WavFile::read(QString(KESTRO_TEST_DATA) + "/peer/" + c.file, &clean, &rate, &error))
            << qPrintable(error);
        ToolOptions options;
        options.mode = c.mode;
        options.freq = c.frequency;
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << c.mode << " at " << c.snr << " dB, seed " << seed);
            std::vector<double> audio = clean;
            addWhiteNoise(audio, c.snr, seed);
            const QString received = folded(fromWord(receive(options, audio), firstWord));
            EXPECT_TRUE(received.startsWith(sent)) << qPrintable(received);
        }
    }
}
