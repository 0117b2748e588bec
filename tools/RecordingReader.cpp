/*
 * Opens a recording through the program's demo input classes: TextInput for .out or .txt names and
 * WaveInput for any other, both with looping off. Samples are handed out as they are read. The
 * path reaches the input through settings.DemoFile, so it is set before open_Device_read.
 * readRecording drains a reader into one vector.
 */
#include "RecordingReader.h"

#include "ModemCatalog.h"
#include "Parameter.h"
#include "TextInput.h"
#include "WaveInput.h"

namespace {
constexpr int Block = ModemCatalog::BlockSize;

bool isTextRecording(const QString& path) {
    return path.endsWith(".out", Qt::CaseInsensitive) || path.endsWith(".txt", Qt::CaseInsensitive);
}
} // namespace

RecordingReader::RecordingReader() = default;

RecordingReader::~RecordingReader() {
    if (Source)
        Source->close_Device();
}

bool RecordingReader::open(const QString& path, QString* error) {
    settings.DemoFile = path;
    WaveInput* wave = nullptr;
    if (isTextRecording(path)) {
        auto text = std::make_unique<TextInput>(-1);
        text->setLooping(false);
        Source = std::move(text);
    } else {
        auto wav = std::make_unique<WaveInput>(-1);
        wav->setLooping(false);
        wave = wav.get();
        Source = std::move(wav);
    }
    QString message;
    if (!Source->open_Device_read(&message)) {
        // On failure Source is dropped, so read returns 0 and the destructor never closes a device
        // that did not open.
        Source.reset();
        message = message.simplified();
        *error = message.startsWith(path) ? message : path + ": " + message;
        return false;
    }
    // Only a WAV source reports its own rate; a text file is taken at the catalog rate.
    Rate = wave != nullptr ? wave->headerRate() : ModemCatalog::SampleRate;
    return true;
}

int RecordingReader::read(double* samples, int count) {
    return Source ? Source->getSamples(samples, count) : 0;
}

bool readRecording(const QString& path, std::vector<double>* samples, int* sampleRate,
                   QString* error) {
    RecordingReader reader;
    if (!reader.open(path, error))
        return false;
    *sampleRate = reader.sampleRate();
    samples->clear();
    double block[Block];
    int got = Block;
    // The loop stops after the first short read, and that last partial block, possibly empty, is
    // still appended.
    while (got == Block) {
        got = reader.read(block, Block);
        samples->insert(samples->end(), block, block + got);
    }
    return true;
}
