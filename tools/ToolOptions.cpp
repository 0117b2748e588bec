/*
 * Parses the command line shared by the encoder and the decoder into a ToolOptions.
 * parseToolOptions walks the arguments in order: each word starting with -- is an option that
 * takes the next word as its value, and every other word is a file. parseToolCommandLine then
 * checks the file count, the mode, the text for the encoder and the --freq range for the mode and
 * direction. It prints any problem through toolError.
 */
#include "ToolOptions.h"

#include "FrequencyRange.h"
#include "ModemCatalog.h"

#include <cstdio>

namespace {

bool toInt(const QString& value, int low, int high, int* out) {
    bool ok = false;
    // QString::toInt reports a non-number and an overflow alike through ok.
    const int v = value.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    *out = v;
    return true;
}

bool toFlag(const QString& value, bool* out) {
    int v = 0;
    if (!toInt(value, 0, 1, &v))
        return false;
    *out = v != 0;
    return true;
}

bool toParity(const QString& value, int* out) {
    const QString v = value.toLower();
    // Names and digits are both accepted in any case, so "Odd" and "1" both give 1.
    if (v == "none" || v == "0")
        *out = 0;
    else if (v == "odd" || v == "1")
        *out = 1;
    else if (v == "even" || v == "2")
        *out = 2;
    else
        return false;
    return true;
}

} // namespace

bool parseToolOptions(const QStringList& args, ToolOptions* options, QString* error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (!arg.startsWith("--")) {
            options->files << arg;
            continue;
        }
        // Every option takes a value, so an option at the very end with no value is an error,
        // never a flag.
        if (i + 1 >= args.size()) {
            *error = "missing value for " + arg;
            return false;
        }
        // The next word is taken as the value even when it starts with --, so "--mode --freq" sets
        // the mode to "--FREQ".
        const QString value = args.at(++i);
        bool ok = true;
        if (arg == "--mode") {
            options->mode = value.toUpper();
        } else if (arg == "--freq") {
            options->freq = value.toDouble(&ok);
            // A tone at or above half the sample rate cannot be sent or received.
            ok = ok && options->freq > 0.0 && options->freq < ModemCatalog::SampleRate / 2.0;
        } else if (arg == "--afc") {
            ok = toFlag(value, &options->afc);
        } else if (arg == "--squelch") {
            ok = toFlag(value, &options->squelch);
        } else if (arg == "--threshold") {
            ok = toInt(value, 0, 100, &options->threshold);
        } else if (arg == "--reverse") {
            ok = toFlag(value, &options->reverse);
        } else if (arg == "--shift") {
            ok = toInt(value, 1, 2000, &options->shift);
        } else if (arg == "--stopbits") {
            ok = toInt(value, 0, 2, &options->stopbits);
        } else if (arg == "--parity" && !options->transmit) {
            ok = toParity(value, &options->parity);
        } else if (arg == "--text") {
            options->text = value;
            options->haveText = true;
        } else if (arg == "--text-file") {
            options->textFile = value;
            options->haveText = true;
        } else {
            *error = "unknown option " + arg;
            return false;
        }
        if (!ok) {
            *error = "bad value for " + arg + ": " + value;
            return false;
        }
    }
    return true;
}

int toolError(const char* program, const QString& message) {
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(message));
    return 1;
}

bool parseToolCommandLine(const char* program, const QStringList& args, const QString& usage,
                          bool wantsText, ToolOptions* options) {
    QString error;
    options->transmit = wantsText;
    if (!parseToolOptions(args, options, &error))
        return toolError(program, error) == 0;
    if (options->files.size() != 1 || options->mode.isEmpty() || (wantsText && !options->haveText))
        return toolError(program, "usage: " + usage) == 0;
    Mode mode;
    if (!ModemCatalog::modeNamed(options->mode, &mode))
        return toolError(program, "unknown mode " + options->mode +
                                      " (known: " + ModemCatalog::modeNames().join(' ') + ")") == 0;
    // The range depends on the direction and on the RTTY shift, so this check waits until all
    // options have been parsed.
    const QString problem = frequencyProblem(mode, wantsText, options->shift, options->freq);
    if (!problem.isEmpty())
        return toolError(program, problem) == 0;
    return true;
}
