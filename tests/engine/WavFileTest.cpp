/*
 * Tests WavFile's reading and writing of mono PCM and WavWriter's size limit. Written files are
 * compared byte by byte against a canonical 44-byte header built here. The tests also cover 16-bit
 * scaling and clipping, skipping of chunks the reader does not use, 8-bit unsigned samples, and
 * the one-line reasons given for files that cannot be read.
 */
#include "WavFile.h"
#include "WavWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Builds the 44-byte canonical header at 11025 Hz. The RIFF size is 36 + dataBytes, the fmt chunk
// is 16 bytes, the byte rate is 11025 × channels × bits / 8 and the block align is channels × bits
// / 8. Format 1 is integer PCM and 3 is floating point.
QByteArray header(int channels, int bits, quint32 dataBytes, int format = 1) {
    QByteArray h(44, '\0');
    char* p = h.data();
    memcpy(p, "RIFF", 4);
    qToLittleEndian<quint32>(36 + dataBytes, p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(static_cast<quint16>(format), p + 20);
    qToLittleEndian<quint16>(static_cast<quint16>(channels), p + 22);
    qToLittleEndian<quint32>(11025, p + 24);
    qToLittleEndian<quint32>(11025u * channels * bits / 8, p + 28);
    qToLittleEndian<quint16>(static_cast<quint16>(channels * bits / 8), p + 32);
    qToLittleEndian<quint16>(static_cast<quint16>(bits), p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(dataBytes, p + 40);
    return h;
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    // Every call writes the same file name, replacing the previous content.
    const QString path = dir.filePath("in.wav");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(WavFile, WritesACanonical16BitMonoFileThatReadsBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.wav");
    const std::vector<double> samples = {0.0, 0.5, -0.5, 1.0, -1.0, 2.0, -2.0};
    QString error;
    ASSERT_TRUE(WavFile::write(path, samples, &error)) << qPrintable(error);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 44 + 2 * static_cast<int>(samples.size()));
    EXPECT_EQ(bytes.left(44), header(1, 16, 2 * samples.size()));
    // Samples are scaled by 32767, rounded and clipped. 0.5 gives 16383.5, which rounds to 16384.
    // 2.0 clips to 32767, and -2.0 clips to -32768 while -1.0 gives -32767.
    const qint16 expected[] = {0, 16384, -16384, 32767, -32767, 32767, -32768};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * i), expected[i]);

    std::vector<double> back;
    int rate = 0;
    ASSERT_TRUE(WavFile::read(path, &back, &rate, &error)) << qPrintable(error);
    EXPECT_EQ(rate, 11025);
    ASSERT_EQ(back.size(), samples.size());
    EXPECT_NEAR(back[1], 0.5, 1e-4);
    EXPECT_NEAR(back[2], -0.5, 1e-4);
    EXPECT_EQ(back[3], 1.0) << "full scale reads back as full scale";
    EXPECT_EQ(back[4], -1.0);
    // Reading divides by 32767, so -32768 comes back slightly below -1.
    EXPECT_EQ(back[6], -32768 / 32767.0);
}

TEST(WavFile, WalksPastOtherChunksAndReadsOnlyTheSamples) {
    QTemporaryDir dir;
    QByteArray samples(4, '\0');
    qToLittleEndian<qint16>(16384, samples.data());
    qToLittleEndian<qint16>(-16384, samples.data() + 2);
    const QByteArray h = header(1, 16, 4);
    // "fact" with an odd size and its pad byte before the samples, "LIST" after them.
    const QByteArray bytes = h.left(36) + "fact" + QByteArray("\1\0\0\0x\0", 6) + h.mid(36) +
                             samples + "LIST" + QByteArray("\2\0\0\0zz", 6);
    std::vector<double> got;
    int rate = 0;
    QString error;
    ASSERT_TRUE(WavFile::read(writeFile(dir, bytes), &got, &rate, &error)) << qPrintable(error);
    // Exactly two values come back, so neither the fact byte nor the LIST chunk is read as
    // samples.
    EXPECT_EQ(got, (std::vector<double>{16384 / 32767.0, -16384 / 32767.0}));
}

TEST(WavFile, ReadsEightBitUnsignedSamples) {
    QTemporaryDir dir;
    QByteArray bytes = header(1, 8, 3);
    bytes.append(char(128)).append(char(255)).append(char(0));
    std::vector<double> samples;
    int rate = 0;
    QString error;
    ASSERT_TRUE(WavFile::read(writeFile(dir, bytes), &samples, &rate, &error));
    ASSERT_EQ(samples.size(), 3u);
    // 8-bit samples are read as (v - 128) / 128: 128 gives 0, 255 gives 127/128 and 0 gives -1.
    EXPECT_EQ(samples[0], 0.0);
    EXPECT_EQ(samples[1], 127.0 / 128.0);
    EXPECT_EQ(samples[2], -1.0);
}

TEST(WavFile, RefusesWhatItCannotReadWithAReason) {
    struct Case {
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {QByteArray("not a wave file at all, not even close"), "not a RIFF/WAVE file"},
        {header(2, 16, 4) + QByteArray(4, '\0'), "only mono"},
        {header(1, 24, 3) + QByteArray(3, '\0'), "only 8-bit and 16-bit"},
        {header(1, 16, 2, 3) + QByteArray(2, '\0'), "floating-point samples, only PCM"},
        {header(1, 16, 0).left(36), "no data chunk"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        std::vector<double> samples;
        int rate = 0;
        QString error;
        EXPECT_FALSE(WavFile::read(writeFile(dir, c.bytes), &samples, &rate, &error));
        EXPECT_TRUE(error.contains(c.reason)) << qPrintable(error);
        // Each reason fits on one line.
        EXPECT_FALSE(error.contains('\n'));
    }
    QString error;
    std::vector<double> samples;
    // A null rate pointer is accepted, and the missing file fails with its own reason.
    EXPECT_FALSE(WavFile::read(dir.filePath("missing.wav"), &samples, nullptr, &error));
    EXPECT_TRUE(error.contains("cannot open")) << qPrintable(error);
}

TEST(WavWriter, WritesInPiecesAndRefusesToPassItsLimit) {
    static_assert(WavWriter::MaxDataBytes + 36 <= 0xFFFFFFFFLL, "RIFF size must fit 32 bits");
    QTemporaryDir dir;
    const QString path = dir.filePath("limit.wav");
    // A limit of 100 data bytes allows exactly 50 16-bit samples. The 51st would make 102 bytes
    // and is refused.
    WavWriter writer(100);
    QString error;
    ASSERT_TRUE(writer.open(path, &error));
    const std::vector<double> half(25, 0.25);
    ASSERT_TRUE(writer.write(half.data(), 25, &error));
    ASSERT_TRUE(writer.write(half.data(), 25, &error));
    EXPECT_FALSE(writer.write(half.data(), 1, &error));
    EXPECT_TRUE(error.contains("more than 100 bytes")) << qPrintable(error);

    // The default limit reuses the same path, and all 50 samples read back once close has finished
    // the file.
    WavWriter full;
    ASSERT_TRUE(full.open(path, &error));
    ASSERT_TRUE(full.write(half.data(), 25, &error));
    ASSERT_TRUE(full.write(half.data(), 25, &error));
    ASSERT_TRUE(full.close(&error));
    std::vector<double> back;
    int rate = 0;
    ASSERT_TRUE(WavFile::read(path, &back, &rate, &error));
    EXPECT_EQ(back.size(), 50u);
}
