#include "WavFile.h"

#include "ModemCatalog.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr qint64 ChunkHeader = 8;
constexpr qint64 FormatFields = 16;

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
    while (pos + ChunkHeader <= fileSize) {
        char head[ChunkHeader];
        if (readAt(pos, head, ChunkHeader) != ChunkHeader)
            break;
        const qint64 size = qFromLittleEndian<quint32>(head + 4);
        const qint64 body = pos + ChunkHeader;
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= FormatFields) {
            char f[FormatFields];
            if (readAt(body, f, FormatFields) != FormatFields)
                break;
            found.format = qFromLittleEndian<quint16>(f);
            found.channels = qFromLittleEndian<quint16>(f + 2);
            const quint32 rate = qFromLittleEndian<quint32>(f + 4);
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
        pos = body + size + (size & 1);
    }
    return Fault::NoData;
}

bool WavFile::write(const QString& path, const std::vector<double>& samples, QString* error) {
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
    put32(out, ModemCatalog::SampleRate);
    put32(out, ModemCatalog::SampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (double s : samples) {
        const double scaled = std::round(s * FullScale16);
        const double clipped = std::clamp(scaled, -32768.0, 32767.0);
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
    const auto readAt = [&bytes](qint64 offset, char* dest, qint64 count) {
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
    default:
        return fail(error, path, "not a RIFF/WAVE file");
    }
    if (layout.format != 1)
        return fail(error, path, "not PCM (or no format chunk before the data)");
    if (layout.channels != 1)
        return fail(error, path, QString("%1 channels, only mono is read").arg(layout.channels));
    if (layout.bitsPerSample != 8 && layout.bitsPerSample != 16)
        return fail(error, path,
                    QString("%1-bit samples, only 8 and 16 are read").arg(layout.bitsPerSample));

    const bool eightBit = layout.bitsPerSample == 8;
    const qint64 width = eightBit ? 1 : 2;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + layout.dataStart);
    samples->clear();
    samples->reserve(size_t(layout.dataBytes / width));
    for (qint64 i = 0; i + width <= layout.dataBytes; i += width)
        samples->push_back(sample(p + i, eightBit));
    if (sampleRate)
        *sampleRate = layout.sampleRate;
    return true;
}
