#include "MFSKDemodulator.h"
#include "WavFile.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string sentText() {
    QFile file(QStringLiteral(KESTRO_TEST_DATA "/peer/sent.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

} // namespace

// The recording comes from an independent MFSK16 program whose carrier names the centre of the
// sixteen tones; our receive frequency names the lowest, 7.5 spacings below.
TEST(MfskPeer, IndependentRecordingDecodesToItsSentTextExactly) {
    std::vector<double> samples;
    int rate = 0;
    QString error;
    ASSERT_TRUE(WavFile::read(QStringLiteral(KESTRO_TEST_DATA "/peer/mfsk16-1000.wav"), &samples,
                              &rate, &error))
        << error.toStdString();
    ASSERT_EQ(rate, 11025);
    std::string text = sentText();
    ASSERT_FALSE(text.empty());
    // The peer ends lines with CR LF and frames the text with CR STX CR and CR EOT CR.
    std::string expected = "\r\x02\r";
    for (char c : text)
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    expected += "\r\x04\r";

    for (bool afc : {false, true}) {
        SCOPED_TRACE(afc ? "AFC on" : "AFC off");
        MFSKDemodulator demodulator;
        ASSERT_TRUE(demodulator.Init(11025, 4096));
        demodulator.tuneRxFrequency(1000.0 - 7.5 * 15.625);
        demodulator.setAfc(afc);
        std::string got;
        QObject::connect(&demodulator, &CDemodulator::newSymbol, [&](char c) { got += c; });
        for (std::size_t i = 0; i + 4096 <= samples.size(); i += 4096)
            demodulator.ProcessInput(samples.data() + i, nullptr);
        EXPECT_EQ(got, expected);
    }
}
