#include "WaveInput.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {
constexpr int HeaderSize = 44;
constexpr int BitsOffset = 34;

QString tr(const char* text) {
    return QCoreApplication::translate("WaveInput", text);
}

// True when the four bytes at `offset` were read; `word` gets them.
bool readWord(DemoFile& file, off_t offset, char (&word)[4]) {
    return file.readAt(offset, word, 4) == 4;
}
} // namespace

WaveInput::WaveInput(int pttDescriptor)
    : Input(pttDescriptor), dataStart(HeaderSize), eightBit(0) {}

WaveInput::~WaveInput() = default;

bool WaveInput::refuse(QString* message, const QString& text) {
    file.close();
    *message = text;
    return false;
}

bool WaveInput::open_Device_read(QString* message) {
    if (!file.open("WaveInput", message))
        return false;
    const QString& name = file.name();
    char word[4];
    if (!readWord(file, 0, word))
        return refuse(message, tr("Header mismatch"));
    if (std::memcmp(word, "RIFF", 4) != 0)
        return refuse(message, name + tr(" is not a RIFF File\n"));
    if (!readWord(file, 8, word))
        return refuse(message, tr("SubType mismatch\n"));
    if (std::memcmp(word, "WAVE", 4) != 0)
        return refuse(message, name + tr(" is not a WAVE File\n"));
    unsigned char rateBytes[4] = {};
    file.readAt(24, reinterpret_cast<char*>(rateBytes), 4);
    // Unsigned: a top byte of 128 or more shifted into an int's sign bit is undefined.
    const std::uint32_t named = std::uint32_t(rateBytes[0]) | std::uint32_t(rateBytes[1]) << 8 |
                                std::uint32_t(rateBytes[2]) << 16 |
                                std::uint32_t(rateBytes[3]) << 24;
    rate = int(std::min<std::uint32_t>(named, std::numeric_limits<int>::max()));
    char bits = 0;
    file.readAt(BitsOffset, &bits, 1);
    eightBit = bits == 8 ? 1 : 0;
    if (!readWord(file, 36, word) || std::memcmp(word, "data", 4) != 0)
        return refuse(message, tr("No data found\n"));
    // Other sample widths would play as noise.
    if (bits != 8 && bits != 16)
        return refuse(message, name + tr(" has neither 8-bit nor 16-bit samples\n"));
    dataStart = HeaderSize;
    if (file.size() < dataStart + (eightBit ? 1 : 2))
        return refuse(message, name + tr(" holds no samples\n"));
    file.seek(dataStart);
    return true;
}

bool WaveInput::readSample(double* sample) {
    unsigned char bytes[2];
    const std::size_t width = eightBit ? 1 : 2;
    if (file.read(reinterpret_cast<char*>(bytes), width) != width)
        return false;
    if (eightBit)
        *sample = (bytes[0] - 128) / 128.0;
    else
        *sample = static_cast<int16_t>(bytes[0] | bytes[1] << 8) / 32767.0;
    return true;
}

int WaveInput::getSamples(double* samples, int count) {
    if (!file.isOpen())
        return 0;
    for (int i = 0; i < count; ++i) {
        if (readSample(&samples[i]))
            continue;
        if (!looping)
            return i;
        // A trailing odd byte is skipped by going back to the first sample.
        if (!file.seek(dataStart) || !readSample(&samples[i]))
            return 0;
    }
    return count;
}

bool WaveInput::open_Device_write(QString*) {
    return true;
}

int WaveInput::putSamples(double*, int count) {
    return count;
}

void WaveInput::PTT(bool) {}

bool WaveInput::close_Device() {
    file.close();
    return true;
}
