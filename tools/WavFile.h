#ifndef KESTRO_WAVFILE_H
#define KESTRO_WAVFILE_H

#include <QString>
#include <vector>

// Mono PCM WAV files for the developer tools and the tests.
namespace WavFile {

constexpr int SampleRate = 11025;

// Writes a canonical 44-byte-header, 16-bit mono file at 11025 samples per second; samples
// are scaled by 32767 and clipped to the 16-bit range.
bool write(const QString& path, const std::vector<double>& samples, QString* error);

// Reads an 8-bit unsigned or 16-bit signed mono PCM file into samples scaled to -1..1.
// On failure returns false and a one-line reason in error.
bool read(const QString& path, std::vector<double>* samples, int* sampleRate, QString* error);

} // namespace WavFile

#endif
