#ifndef KESTRO_WAVFILE_H
#define KESTRO_WAVFILE_H

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

// RIFF/WAVE files of PCM samples: the chunk walk that finds the format and the samples, the
// one scale of a sample, a whole-file reader and the writer.
namespace WavFile {

// A 16-bit sample is taken as value/32767, so that the writer's full scale reads back as 1.
constexpr double FullScale16 = 32767.0;

// What the chunk walk found: the format chunk's fields (0 when there is none before the
// samples) and where the samples lie.
struct Layout {
    int format = 0; // 1 for PCM
    int channels = 0;
    int sampleRate = 0; // as the header names it
    int bitsPerSample = 0;
    qint64 dataStart = 0; // file offset of the first sample
    qint64 dataBytes = 0; // sample bytes, cut at the end of the file
};

enum class Fault {
    None,
    ShortHeader,  // fewer than 4 bytes
    NotRiff,      // no "RIFF" at the start
    ShortSubType, // fewer than 12 bytes
    NotWave,      // no "WAVE" after the RIFF size
    NoData,       // no "data" chunk
};

// Copies up to count bytes at offset into dest; the number copied.
using ReadAt = std::function<qint64(qint64 offset, char* dest, qint64 count)>;

// Walks the chunks of a file of fileSize bytes; `layout` is filled when the result is None.
Fault walk(const ReadAt& readAt, qint64 fileSize, Layout* layout);

// Why samples of this layout cannot be read (only mono 8- or 16-bit PCM can), as the end of a
// sentence after the file's name ("has 2 channels, ..."); empty when they can.
QString formatProblem(const Layout& layout);

// Why samples at this rate cannot be decoded (only ModemCatalog::SampleRate can), as text
// after the file's name and a colon ("48000 samples per second, only 11025 is decoded");
// empty when they can.
QString rateProblem(const Layout& layout);

// One sample, 8-bit unsigned or 16-bit signed little-endian, scaled to about -1..1.
inline double sample(const unsigned char* bytes, bool eightBit) {
    if (eightBit)
        return (bytes[0] - 128) / 128.0;
    return static_cast<qint16>(bytes[0] | bytes[1] << 8) / FullScale16;
}

// Writes a canonical 44-byte-header, 16-bit mono file at 11025 samples per second; samples
// are scaled by 32767 and clipped to the 16-bit range.
bool write(const QString& path, const std::vector<double>& samples, QString* error);

// Reads an 8-bit unsigned or 16-bit signed mono PCM file into samples scaled to -1..1.
// On failure returns false and a one-line reason in error.
bool read(const QString& path, std::vector<double>* samples, int* sampleRate, QString* error);

} // namespace WavFile

#endif
