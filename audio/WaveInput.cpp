/*
 * Plays the samples of a mono 8- or 16-bit PCM WAV file from DemoFile as demo input, and swallows
 * all output. open_Device_read walks the header through WavFile and refuses any fault, wrong
 * format, wrong rate or empty data with a message. On success it leaves dataStart, dataEnd and
 * position at the samples. getSamples then pulls one sample at a time through readSample, which
 * keeps position in step with the file and stops at dataEnd. When looping, getSamples seeks back
 * to dataStart and carries on.
 */
#include "WaveInput.h"

#include "WavFile.h"

#include <QCoreApplication>
#include <QString>

namespace {
// Where the samples start in a canonical header.
constexpr off_t CanonicalDataStart = 44;

QString tr(const char* text) {
    return QCoreApplication::translate("WaveInput", text);
}
} // namespace

WaveInput::WaveInput(int pttDescriptor)
    : Input(pttDescriptor), dataStart(CanonicalDataStart), eightBit(0) {}

WaveInput::~WaveInput() = default;

// Every refusal closes the file first, so a failed open leaves nothing open.
bool WaveInput::refuse(QString* message, const QString& text) {
    file.close();
    *message = text;
    return false;
}

bool WaveInput::open_Device_read(QString* message) {
    if (!file.open("WaveInput", message))
        return false;
    const QString& name = file.name();
    // Adapts DemoFile's off_t and size_t reads to the qint64 signature that WavFile::walk takes.
    const auto readAt = [this](qint64 offset, char* dest, qint64 count) {
        return qint64(file.readAt(off_t(offset), dest, std::size_t(count)));
    };
    WavFile::Layout layout;
    switch (WavFile::walk(readAt, file.size(), &layout)) {
    case WavFile::Fault::None:
        break;
    case WavFile::Fault::ShortHeader:
        return refuse(message, tr("Header mismatch"));
    case WavFile::Fault::NotRiff:
        return refuse(message, name + tr(" is not a RIFF File\n"));
    case WavFile::Fault::ShortSubType:
        return refuse(message, tr("SubType mismatch\n"));
    case WavFile::Fault::NotWave:
        return refuse(message, name + tr(" is not a WAVE File\n"));
    case WavFile::Fault::NoData:
        return refuse(message, tr("No data found\n"));
    }
    rate = layout.sampleRate;
    eightBit = layout.bitsPerSample == 8 ? 1 : 0;
    // Anything but mono 8- or 16-bit PCM would play as noise.
    const QString problem = WavFile::formatProblem(layout);
    if (!problem.isEmpty())
        return refuse(message, name + " " + problem + "\n");
    // Samples of another rate would be taken at 11025/s and decode as junk.
    const QString rateProblem = WavFile::rateProblem(layout);
    if (!rateProblem.isEmpty())
        return refuse(message, name + ": " + rateProblem + "\n");
    const off_t width = eightBit ? 1 : 2;
    dataStart = off_t(layout.dataStart);
    // A trailing odd byte of a 16-bit file is no sample.
    dataEnd = dataStart + off_t(layout.dataBytes) / width * width;
    if (dataEnd == dataStart)
        return refuse(message, name + tr(" holds no samples\n"));
    file.seek(dataStart);
    position = dataStart;
    return true;
}

bool WaveInput::readSample(double* sample) {
    unsigned char bytes[2];
    const std::size_t width = eightBit ? 1 : 2;
    // position, not the file length, ends the data, so chunks after the samples are never read as
    // audio.
    if (position >= dataEnd || file.read(reinterpret_cast<char*>(bytes), width) != width)
        return false;
    position += off_t(width);
    *sample = WavFile::sample(bytes, eightBit != 0);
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
        position = dataStart;
        // If a sample fails even right after seeking back, the data is unreadable, so the whole
        // call reports 0 rather than a partial count.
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
