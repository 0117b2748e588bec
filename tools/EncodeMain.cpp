#include "CModulator.h"
#include "CTxBuffer.h"
#include "ModemFactory.h"
#include "ToolOptions.h"
#include "Transmission.h"
#include "WavWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr const char* Program = "kestro-encode";
    ToolOptions options;
    if (!parseToolCommandLine(Program, app.arguments().mid(1),
                              "kestro-encode --mode MODE --freq HZ (--text TEXT | --text-file F) "
                              "[--reverse 0|1] [--shift HZ] [--stopbits 0|1|2] "
                              "OUT.wav",
                              true, &options))
        return 1;

    QString text = options.text;
    if (!options.textFile.isEmpty()) {
        // A FIFO or device would block or never end.
        if (QFileInfo(options.textFile).exists() && !QFileInfo(options.textFile).isFile())
            return toolError(Program, options.textFile + ": not a regular file");
        QFile file(options.textFile);
        if (!file.open(QIODevice::ReadOnly))
            return toolError(Program, options.textFile + ": cannot open: " + file.errorString());
        text = QString::fromUtf8(file.readAll());
    }

    CTxBuffer buffer;
    std::unique_ptr<CModulator> modulator(makeModulator(options.mode, options, &buffer));
    if (!modulator)
        return toolError(Program, "mode " + options.mode + " cannot transmit");
    // Written as it is made, so memory stays flat whatever the length of the text.
    QString error;
    WavWriter writer;
    if (!writer.open(options.files.first(), &error))
        return toolError(Program, error);
    const bool sent = runTransmission(modulator.get(), &buffer, textCodes(text),
                                      [&writer, &error](const double* samples, int count) {
                                          return writer.write(samples, count, &error);
                                      });
    if (!sent || !writer.close(&error)) {
        QFile::remove(options.files.first());
        return toolError(Program, error);
    }
    return 0;
}
