/*
 * Writes and reads mono PCM WAV files entirely in memory. write builds the 44-byte header and the
 * 16-bit little-endian samples at the class's SampleRate in one byte array, then stores it with a
 * single write. read loads the whole file, walks the RIFF chunks to find fmt and data, and turns
 * 8- or 16-bit samples into doubles of about -1..1.
 */
#include "WavFile.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <cmath>

namespace {

void putTag(QByteArray& out, const char* tag) {
    out.append(tag, 4);
}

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

quint32 get32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

quint16 get16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}

bool fail(QString* error, const QString& path, const QString& why) {
    if (error)
        *error = path + ": " + why;
    return false;
}

} // namespace

bool WavFile::write(const QString& path, const std::vector<double>& samples, QString* error) {
    // Two bytes per sample. The RIFF size below is this plus 36, the header bytes after that
    // field.
    const quint32 dataBytes = static_cast<quint32>(samples.size() * 2);
    QByteArray out;
    out.reserve(44 + static_cast<int>(dataBytes));
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, SampleRate);
    // Byte rate is SampleRate samples of 2 bytes each, which matches the block align of 2 and 16
    // bits per sample below.
    put32(out, SampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (double s : samples) {
        // Samples are scaled by 32767 and clipped to the int16 range. For example, 0.5 gives
        // 16384, because 16383.5 rounds away from zero, and 1.2 clips to 32767.
        const double scaled = std::round(s * 32767.0);
        const double clipped = scaled > 32767.0 ? 32767.0 : (scaled < -32768.0 ? -32768.0 : scaled);
        put16(out, static_cast<quint16>(static_cast<qint16>(clipped)));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, path, "cannot open for writing: " + file.errorString());
    if (file.write(out) != out.size())
        return fail(error, path, "write failed: " + file.errorString());
    return true;
}

bool WavFile::read(const QString& path, std::vector<double>* samples, int* sampleRate,
                   QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, path, "cannot open: " + file.errorString());
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return fail(error, path, "not a RIFF/WAVE file");

    int bits = 0;
    int channels = 0;
    int format = 0;
    int rate = 0;
    qsizetype pos = 12;
    // Each chunk starts with an 8-byte header (a tag and a little-endian size), so the loop needs
    // at least that much left.
    while (pos + 8 <= bytes.size()) {
        const QByteArray tag = bytes.mid(pos, 4);
        const qsizetype size = get32(bytes.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // A later fmt chunk overwrites an earlier one. Only the fields at offsets 0, 2, 4 and 14
        // are read.
        if (tag == "fmt ") {
            if (size < 16 || body + 16 > bytes.size())
                return fail(error, path, "truncated format chunk");
            format = get16(bytes.constData() + body);
            channels = get16(bytes.constData() + body + 2);
            rate = static_cast<int>(get32(bytes.constData() + body + 4));
            bits = get16(bytes.constData() + body + 14);
        } else if (tag == "data") {
            // format stays 0 when no fmt chunk came before the data chunk, so that case is refused
            // with the non-PCM message.
            if (format != 1)
                return fail(error, path, "not PCM (or no format chunk before the data)");
            if (channels != 1)
                return fail(error, path, QString("%1 channels, only mono is read").arg(channels));
            if (bits != 8 && bits != 16)
                return fail(error, path,
                            QString("%1-bit samples, only 8 and 16 are read").arg(bits));
            // A size that runs past the end of the file is cut to the bytes present, so a
            // truncated file still yields the samples it has.
            const qsizetype available = qMin(size, bytes.size() - body);
            const char* p = bytes.constData() + body;
            samples->clear();
            if (bits == 8) {
                samples->reserve(static_cast<size_t>(available));
                for (qsizetype i = 0; i < available; ++i)
                    samples->push_back((static_cast<unsigned char>(p[i]) - 128) / 128.0);
            } else {
                samples->reserve(static_cast<size_t>(available / 2));
                // A trailing odd byte is dropped.
                for (qsizetype i = 0; i + 1 < available; i += 2)
                    samples->push_back(static_cast<qint16>(get16(p + i)) / 32768.0);
            }
            if (sampleRate)
                *sampleRate = rate;
            return true;
        }
        // Chunks are padded to an even length, so an odd size skips one extra byte.
        pos = body + size + (size & 1);
    }
    return fail(error, path, "no data chunk");
}
