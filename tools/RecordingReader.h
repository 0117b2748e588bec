#ifndef KESTRO_RECORDINGREADER_H
#define KESTRO_RECORDINGREADER_H

#include <QString>
#include <vector>

// Reads a whole recording for the decoder, once through, with the program's own demo sources:
// a text sample file (name ending in .out or .txt) or else a WAV file. sampleRate gets the rate
// a WAV header names (11025 for text). On failure false and a one-line reason.
bool readRecording(const QString& path, std::vector<double>* samples, int* sampleRate,
                   QString* error);

#endif
