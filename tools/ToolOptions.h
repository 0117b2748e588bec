#ifndef KESTRO_TOOLOPTIONS_H
#define KESTRO_TOOLOPTIONS_H

#include <QString>
#include <QStringList>

// Command-line settings shared by kestro-encode and kestro-decode.
struct ToolOptions {
    QString mode;
    double freq = 1000.0;
    bool afc = true;
    bool squelch = false;
    int threshold = 50;
    // RTTY options
    bool reverse = true;
    int shift = 170;
    int stopbits = 1; // 0 one, 1 one and a half, 2 two
    int parity = 0;   // 0 none, 1 odd, 2 even; received only (the transmitter sends none)
    // encoder text
    QString text;
    QString textFile;
    bool haveText = false;
    QStringList files;     // positional arguments
    bool transmit = false; // the encoder's options: no --parity
};

// Parses "--name value" pairs and positional file names; false with a one-line error.
bool parseToolOptions(const QStringList& args, ToolOptions* options, QString* error);

// Prints "program: message" on stderr and returns the tools' failure status.
int toolError(const char* program, const QString& message);

// Parses a tool's command line: one file, a known mode and, when wanted, a text. On failure
// prints the reason (or usage) and returns false.
bool parseToolCommandLine(const char* program, const QStringList& args, const QString& usage,
                          bool wantsText, ToolOptions* options);

#endif
