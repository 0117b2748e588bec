/*
 * Writes 16-bit mono WAV files in three steps. open writes a header that claims no samples, each
 * write appends the samples as clipped 16-bit little-endian words and counts their bytes, and
 * close rewinds to replace the header with one holding the counted size. Any failure closes the
 * file, so later write and close calls report it as not open. Until close succeeds the header
 * still claims no samples.
 */
#include "WavWriter.h"

#include "ModemCatalog.h"
#include "WavFile.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

void put32(QByteArray& out, quint32 v) {
    char bytes[4];
    qToLittleEndian(v, bytes);
    out.append(bytes, 4);
}

void put16(QByteArray& out, quint16 v) {
    char bytes[2];
    qToLittleEndian(v, bytes);
    out.append(bytes, 2);
}

// The 44-byte canonical header: the RIFF size counts the 36 header bytes after it plus the data;
// the byte rate is the sample rate times 2 and the block align 2, for one 16-bit channel.
QByteArray header(quint32 dataBytes) {
    QByteArray out;
    out.append("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.append("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, ModemCatalog::SampleRate);
    put32(out, ModemCatalog::SampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data", 4);
    put32(out, dataBytes);
    return out;
}

} // namespace

WavWriter::WavWriter(qint64 maxDataBytes) : Limit(std::min(maxDataBytes, MaxDataBytes)) {}

bool WavWriter::fail(QString* error, const QString& why) {
    if (error)
        *error = File.fileName() + ": " + why;
    File.close();
    return false;
}

bool WavWriter::open(const QString& path, QString* error) {
    File.setFileName(path);
    DataBytes = 0;
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, "cannot open for writing: " + File.errorString());
    const QByteArray head = header(0);
    if (File.write(head) != head.size())
        return fail(error, "write failed: " + File.errorString());
    return true;
}

bool WavWriter::write(const double* samples, qint64 count, QString* error) {
    if (!File.isOpen())
        return fail(error, "not open");
    // Checked before writing, so no part of a refused block reaches the file; with Limit 10 and 8
    // bytes written, 2 more samples (4 bytes) are refused.
    if (DataBytes + 2 * count > Limit)
        return fail(
            error,
            QString("more than %1 bytes of samples, the most a WAV file can hold").arg(Limit));
    QByteArray out;
    out.reserve(int(2 * count));
    for (qint64 i = 0; i < count; ++i) {
        // 0.5 becomes 16383.5 and rounds to 16384; 1.2 becomes 39320 and is clipped to 32767.
        const double scaled = std::round(samples[i] * WavFile::FullScale16);
        // NaN would be undefined as an int; it is written as silence.
        const double clipped = std::isnan(scaled) ? 0.0 : std::clamp(scaled, -32768.0, 32767.0);
        put16(out, static_cast<quint16>(static_cast<qint16>(clipped)));
    }
    if (File.write(out) != out.size())
        return fail(error, "write failed: " + File.errorString());
    DataBytes += out.size();
    return true;
}

bool WavWriter::close(QString* error) {
    if (!File.isOpen())
        return fail(error, "not open");
    // DataBytes fits in 32 bits because write keeps it within Limit.
    const QByteArray head = header(quint32(DataBytes));
    if (!File.seek(0) || File.write(head) != head.size() || !File.flush())
        return fail(error, "write failed: " + File.errorString());
    File.close();
    return true;
}
