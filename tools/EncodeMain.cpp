/*
 * Encodes text into audio from the command line. It parses the options, takes the text from --text
 * or from a UTF-8 --text-file, builds the mode's modulator over a transmit buffer and runs one
 * transmission whose audio is written as it is produced. An output name ending in .out gets one
 * fixed-point value per line; any other name gets a WAV file through WavWriter. When writing,
 * flushing or closing fails, the output is removed and the program exits with status 1.
 */
#include "CModulator.h"
#include "CTxBuffer.h"
#include "ModemFactory.h"
#include "ToolOptions.h"
#include "Transmission.h"
#include "WavWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

namespace {
// Six decimals with a point in any locale, as the text demo reader takes them.
void appendSampleLine(std::string& out, double value) {
    // 400 characters hold fixed notation of any finite double (at most 309 integer digits) plus a
    // sign, the point and six decimals.
    char digits[400];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    out.append(digits, end.ptr);
    out.push_back('\n');
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr const char* Program = "kestro-encode";
    ToolOptions options;
    if (!parseToolCommandLine(Program, app.arguments().mid(1),
                              "kestro-encode --mode MODE --freq HZ (--text TEXT | --text-file F) "
                              "[--reverse 0|1] [--shift HZ] [--stopbits 0|1|2] "
                              "OUT.wav|OUT.out",
                              true, &options))
        return 1;

    QString text = options.text;
    // When both are given, --text-file wins over --text, since parsing accepts the two together.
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
    const QString out = options.files.first();
    bool sent = false;
    // The match is case-sensitive, so ".OUT" goes to the WAV branch, unlike the recording reader,
    // which matches .out in any case.
    if (out.endsWith(QStringLiteral(".out"))) {
        // A text demo file, as the program's text sink writes it: one value a line.
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return toolError(Program, out + ": cannot create: " + file.errorString());
        // Each block is formatted into one string and written with one call. A short write stores
        // the error and returns false, which stops the transmission.
        sent = runTransmission(modulator.get(), &buffer, textCodes(text),
                               [&file, &error](const double* samples, int count) {
                                   std::string lines;
                                   for (int i = 0; i < count; ++i)
                                       appendSampleLine(lines, samples[i]);
                                   if (file.write(lines.data(), qint64(lines.size())) ==
                                       qint64(lines.size()))
                                       return true;
                                   error = file.errorString();
                                   return false;
                               });
        // The flush runs only after a successful run, so a failure held in the buffer still counts
        // as a failed send.
        if (sent && !file.flush()) {
            error = file.errorString();
            sent = false;
        }
    } else {
        WavWriter writer;
        if (!writer.open(out, &error))
            return toolError(Program, error);
        // The && short-circuit means close runs only after the transmission succeeded; a failed
        // close also leads to the removal below.
        sent = runTransmission(modulator.get(), &buffer, textCodes(text),
                               [&writer, &error](const double* samples, int count) {
                                   return writer.write(samples, count, &error);
                               }) &&
               writer.close(&error);
    }
    if (!sent) {
        // The partial output is deleted before the error is reported.
        QFile::remove(out);
        return toolError(Program, error);
    }
    return 0;
}
