/*
 * Reads and writes RIFF/WAVE files. walk checks the RIFF and WAVE tags through a caller's byte
 * reader, then steps chunk by chunk to the data chunk, keeping the fields of any format chunk seen
 * on the way. read loads the whole file, walks the loaded bytes, refuses any layout formatProblem
 * objects to, and converts each whole sample with WavFile::sample. read reports the header's rate
 * without judging it; rateProblem is left to the caller. write hands the samples to a WavWriter.
 */
#include "WavFile.h"

#include "ModemCatalog.h"
#include "WavWriter.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A chunk header is a 4-byte tag and a 32-bit little-endian size; the format fields read below are
// the first 16 bytes of its body.
constexpr qint64 ChunkHeader = 8;
constexpr qint64 FormatFields = 16;

// Returns false so that a caller can fail in one return statement; a null error is left unwritten.
bool fail(QString* error, const QString& path, const QString& why) {
    if (error)
        *error = path + ": " + why;
    return false;
}

bool readTag(const WavFile::ReadAt& readAt, qint64 offset, char (&tag)[4]) {
    return readAt(offset, tag, 4) == 4;
}

} // namespace

WavFile::Fault WavFile::walk(const ReadAt& readAt, qint64 fileSize, Layout* layout) {
    char tag[4];
    if (!readTag(readAt, 0, tag))
        return Fault::ShortHeader;
    if (std::memcmp(tag, "RIFF", 4) != 0)
        return Fault::NotRiff;
    if (!readTag(readAt, 8, tag))
        return Fault::ShortSubType;
    if (std::memcmp(tag, "WAVE", 4) != 0)
        return Fault::NotWave;

    Layout found;
    qint64 pos = 12;
    // Stops when fewer than 8 bytes remain for another header; a short read also breaks out, and
    // both end in NoData.
    while (pos + ChunkHeader <= fileSize) {
        char head[ChunkHeader];
        if (readAt(pos, head, ChunkHeader) != ChunkHeader)
            break;
        // The unsigned 32-bit size is widened into qint64, so it is never negative and pos always
        // moves forward by at least 8.
        const qint64 size = qFromLittleEndian<quint32>(head + 4);
        const qint64 body = pos + ChunkHeader;
        // A format chunk shorter than 16 bytes is skipped like any unknown chunk, leaving format
        // 0.
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= FormatFields) {
            char f[FormatFields];
            if (readAt(body, f, FormatFields) != FormatFields)
                break;
            found.format = qFromLittleEndian<quint16>(f);
            found.channels = qFromLittleEndian<quint16>(f + 2);
            const quint32 rate = qFromLittleEndian<quint32>(f + 4);
            // A rate above the int range is capped at its top instead of wrapping to a negative
            // value.
            found.sampleRate = int(std::min<quint32>(rate, std::numeric_limits<int>::max()));
            found.bitsPerSample = qFromLittleEndian<quint16>(f + 14);
        } else if (std::memcmp(head, "data", 4) == 0) {
            found.dataStart = body;
            const qint64 available = fileSize - body;
            // A writer that never came back to fill in the size leaves 0: take what is there.
            found.dataBytes = size == 0 ? available : std::min(size, available);
            *layout = found;
            return Fault::None;
        }
        // Chunk bodies are padded to even length: a 7-byte chunk at pos 12 puts the next header at
        // 12 + 8 + 7 + 1 = 28.
        pos = body + size + (size & 1);
    }
    return Fault::NoData;
}

QString WavFile::formatProblem(const Layout& layout) {
    // Format 0 can only mean no format chunk came before the data chunk, since Layout starts
    // zeroed.
    if (layout.format != 1) {
        const char* kind = layout.format == 0   ? "no format chunk before the samples"
                           : layout.format == 3 ? "floating-point samples"
                           : layout.format == 6 ? "A-law samples"
                           : layout.format == 7 ? "\u00b5-law samples"
                                                : nullptr;
        const QString what = kind ? QString::fromUtf8(kind)
                                  : QString("samples of format code %1").arg(layout.format);
        return "has " + what + ", only PCM is read";
    }
    if (layout.channels != 1)
        return QString("has %1 channels, only mono is read").arg(layout.channels);
    if (layout.bitsPerSample != 8 && layout.bitsPerSample != 16)
        return QString("has %1-bit samples, only 8-bit and 16-bit are read")
            .arg(layout.bitsPerSample);
    return QString();
}

QString WavFile::rateProblem(const Layout& layout) {
    if (layout.sampleRate == ModemCatalog::SampleRate)
        return QString();
    return QString("%1 samples per second, only %2 is decoded")
        .arg(layout.sampleRate)
        .arg(ModemCatalog::SampleRate);
}

bool WavFile::write(const QString& path, const std::vector<double>& samples, QString* error) {
    WavWriter writer;
    return writer.open(path, error) &&
           writer.write(samples.data(), qint64(samples.size()), error) && writer.close(error);
}

bool WavFile::read(const QString& path, std::vector<double>* samples, int* sampleRate,
                   QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, path, "cannot open: " + file.errorString());
    const QByteArray bytes = file.readAll();
    const auto readAt = [&bytes](qint64 offset, char* dest, qint64 count) {
        // Clamps the copy to the bytes left, so a read at or past the end copies nothing and walk
        // sees a short read.
        const qint64 n = std::clamp<qint64>(bytes.size() - offset, 0, count);
        std::memcpy(dest, bytes.constData() + offset, size_t(n));
        return n;
    };
    Layout layout;
    switch (walk(readAt, bytes.size(), &layout)) {
    case Fault::None:
        break;
    case Fault::NoData:
        return fail(error, path, "no data chunk");
    // Every fault in the RIFF or WAVE tags gives this one message.
    default:
        return fail(error, path, "not a RIFF/WAVE file");
    }
    const QString problem = formatProblem(layout);
    if (!problem.isEmpty())
        return fail(error, path, problem);

    const bool eightBit = layout.bitsPerSample == 8;
    const qint64 width = eightBit ? 1 : 2;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + layout.dataStart);
    samples->clear();
    samples->reserve(size_t(layout.dataBytes / width));
    // Only whole samples are taken: with 16-bit data, 5 data bytes give 2 samples and the odd byte
    // is dropped.
    for (qint64 i = 0; i + width <= layout.dataBytes; i += width)
        samples->push_back(sample(p + i, eightBit));
    if (sampleRate)
        *sampleRate = layout.sampleRate;
    return true;
}
