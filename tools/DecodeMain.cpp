#include "CDemodulator.h"
#include "ModemFactory.h"
#include "ReceiveLoop.h"
#include "RecordingReader.h"
#include "ToolOptions.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr const char* Program = "kestro-decode";
    ToolOptions options;
    if (!parseToolCommandLine(Program, app.arguments().mid(1),
                              "kestro-decode --mode MODE --freq HZ [--afc 0|1] [--squelch 0|1] "
                              "[--threshold N] [--reverse 0|1] [--shift HZ] [--stopbits 0|1|2] "
                              "[--parity 0|1|2] IN.wav|IN.out|IN.txt",
                              false, &options))
        return 1;

    QString error;
    RecordingReader recording;
    // A recording of another sample rate is refused here, by the demo source.
    if (!recording.open(options.files.first(), &error))
        return toolError(Program, error);

    std::unique_ptr<CDemodulator> demodulator(makeDemodulator(options.mode, options));
    if (!demodulator)
        return toolError(Program, "cannot set up the " + options.mode + " demodulator");
    QObject::connect(demodulator.get(), &CDemodulator::newSymbol, [](char c) {
        std::fputc(static_cast<unsigned char>(c), stdout);
        std::fflush(stdout);
    });
    ReceiveLoop loop;
    loop.add(demodulator.get(), toolMode(options.mode));
    // Block by block, so memory stays flat whatever the length of the recording.
    double block[ReceiveLoop::BlockSize];
    int got = ReceiveLoop::BlockSize;
    while (got == ReceiveLoop::BlockSize) {
        got = recording.read(block, ReceiveLoop::BlockSize);
        if (got == 0)
            break;
        std::fill(block + got, block + ReceiveLoop::BlockSize, 0.0);
        loop.processBlock(block);
    }
    // A character whose stop bit ends the recording is decided only on samples after it.
    std::fill(block, block + ReceiveLoop::BlockSize, 0.0);
    loop.processBlock(block);
    return 0;
}
