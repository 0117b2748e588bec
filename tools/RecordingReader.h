#ifndef KESTRO_RECORDINGREADER_H
#define KESTRO_RECORDINGREADER_H

#include <QString>
#include <memory>
#include <vector>

class Input;

// A recording for the decoder, read once through, block by block, with the program's own demo
// sources: a text sample file (name ending in .out or .txt) or else a WAV file.
class RecordingReader {
public:
    RecordingReader();
    ~RecordingReader();

    // False with a one-line reason naming the file.
    bool open(const QString& path, QString* error);
    // The rate a WAV header names (11025 for text).
    int sampleRate() const { return Rate; }
    // Up to count samples; fewer only at the end, then 0.
    int read(double* samples, int count);

private:
    std::unique_ptr<Input> Source;
    int Rate = 0;
};

// The whole recording at once, for tests and short files.
bool readRecording(const QString& path, std::vector<double>* samples, int* sampleRate,
                   QString* error);

#endif
