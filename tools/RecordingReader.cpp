#include "RecordingReader.h"

#include "ModemCatalog.h"
#include "Parameter.h"
#include "TextInput.h"
#include "WaveInput.h"

#include <memory>

namespace {
constexpr int Block = ModemCatalog::BlockSize;

bool isTextRecording(const QString& path) {
    return path.endsWith(".out", Qt::CaseInsensitive) || path.endsWith(".txt", Qt::CaseInsensitive);
}
} // namespace

bool readRecording(const QString& path, std::vector<double>* samples, int* sampleRate,
                   QString* error) {
    settings.DemoFile = path;
    std::unique_ptr<Input> source;
    WaveInput* wave = nullptr;
    if (isTextRecording(path)) {
        auto text = std::make_unique<TextInput>(-1);
        text->setLooping(false);
        source = std::move(text);
    } else {
        auto wav = std::make_unique<WaveInput>(-1);
        wav->setLooping(false);
        wave = wav.get();
        source = std::move(wav);
    }
    QString message;
    if (!source->open_Device_read(&message)) {
        message = message.simplified();
        *error = message.startsWith(path) ? message : path + ": " + message;
        return false;
    }
    *sampleRate = wave != nullptr ? wave->headerRate() : ModemCatalog::SampleRate;
    samples->clear();
    double block[Block];
    int got = Block;
    while (got == Block) {
        got = source->getSamples(block, Block);
        samples->insert(samples->end(), block, block + got);
    }
    source->close_Device();
    return true;
}
