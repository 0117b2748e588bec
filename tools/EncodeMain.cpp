#include "CModulator.h"
#include "CTxBuffer.h"
#include "ModemFactory.h"
#include "ToolOptions.h"
#include "Transmission.h"
#include "WavFile.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr const char* Program = "kestro-encode";
    ToolOptions options;
    if (!parseToolCommandLine(Program, app.arguments().mid(1),
                              "kestro-encode --mode MODE --freq HZ (--text TEXT | --text-file F) "
                              "OUT.wav",
                              true, &options))
        return 1;

    QString text = options.text;
    if (!options.textFile.isEmpty()) {
        QFile file(options.textFile);
        if (!file.open(QIODevice::ReadOnly))
            return toolError(Program, options.textFile + ": cannot open: " + file.errorString());
        text = QString::fromUtf8(file.readAll());
    }

    CTxBuffer buffer;
    std::unique_ptr<CModulator> modulator(makeModulator(options.mode, options, &buffer));
    if (!modulator)
        return toolError(Program, "mode " + options.mode + " cannot transmit");
    const std::vector<double> audio = runTransmission(modulator.get(), &buffer, textCodes(text));
    QString error;
    if (!WavFile::write(options.files.first(), audio, &error))
        return toolError(Program, error);
    return 0;
}
