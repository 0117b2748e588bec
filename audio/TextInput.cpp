#include "TextInput.h"

#include "RegularFile.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <locale.h>
#include <string>
#include <unistd.h>

namespace {
// atof in the C locale: "0.5" must not read as 0 under a comma-decimal locale.
double parseNumber(const char* text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text, nullptr, cLocale);
}

// Six decimals and no exponent, with a decimal point in any locale.
void appendNumber(std::string& out, double value) {
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    out.append(text, result.ptr);
    out.push_back('\n');
}
} // namespace

TextInput::TextInput(int pttDescriptor) : Input(pttDescriptor), fileDescriptor(-1), line{} {}

TextInput::~TextInput() {
    close_Device();
}

bool TextInput::open_Device_read(QString* message) {
    lineLength = 0;
    warnedRange = false;
    warnedLines = false;
    if (!source.open("TextInput", message))
        return false;
    // An empty file would give no block ever. A line that is no number reads as 0, the first
    // one too (a heading, say), so such files are read, not refused.
    char head;
    if (source.readAt(0, &head, 1) == 0) {
        *message = source.name() + QCoreApplication::translate("TextInput", " is empty\n");
        source.close();
        return false;
    }
    return true;
}

TextInput::Line TextInput::collectLine() {
    bool rewound = false;
    while (true) {
        char c;
        if (source.read(&c, 1) != 1) {
            // Nothing even straight after going back to the start: give up.
            if (rewound || !looping)
                return rewound ? Line::Unreadable : Line::EndOfFile;
            if (!source.seek(0))
                return Line::Unreadable;
            rewound = true;
            continue;
        }
        rewound = false;
        line[lineLength++] = c;
        if (c == '\n' || lineLength == LineBufferSize)
            return Line::Complete;
    }
}

double TextInput::lineValue() {
    // Once per opening: a looping file of long lines would otherwise flood the terminal.
    if (lineLength > LineBufferSize - 2 && !warnedLines) {
        qWarning("Input file has strange lines\n");
        warnedLines = true;
    }
    line[lineLength - 1] = '\0';
    lineLength = 0;
    const double value = parseNumber(line);
    if (value >= -1.0 && value <= 1.0)
        return value;
    // Beyond the sound card's range one value throws the AGC and the symbol timing for seconds,
    // and an infinity or NaN poisons every filter downstream for good.
    if (!warnedRange)
        qWarning("Input file has values out of range\n");
    warnedRange = true;
    return std::isnan(value) ? 0.0 : std::clamp(value, -1.0, 1.0);
}

int TextInput::getSamples(double* samples, int count) {
    if (!source.isOpen())
        return 0;
    for (int i = 0; i < count; ++i) {
        const Line got = collectLine();
        if (got == Line::Unreadable)
            return 0;
        if (got == Line::EndOfFile) {
            // Read once through: a last line without a line feed still counts.
            if (lineLength == 0)
                return i;
            line[lineLength++] = '\n';
        }
        samples[i] = lineValue();
    }
    return count;
}

bool TextInput::open_Device_write(QString* message) {
    close_Device();
    // A FIFO named so would hold the transmission in open(2).
    RegularFile::open(QStringLiteral("Demo.out"), O_RDWR | O_CREAT | O_TRUNC, &fileDescriptor,
                      0700);
    if (fileDescriptor < 0) {
        *message = QCoreApplication::translate("TextInput", "Could not open Demo.out");
        return false;
    }
    return true;
}

int TextInput::putSamples(double* samples, int count) {
    if (fileDescriptor < 0)
        return count;
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 12);
    for (int i = 0; i < count; ++i)
        appendNumber(text, samples[i]);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fileDescriptor, text.data() + done, text.size() - done);
        if (wrote <= 0)
            break;
        done += static_cast<std::size_t>(wrote);
    }
    return count;
}

void TextInput::PTT(bool) {}

bool TextInput::close_Device() {
    source.close();
    if (fileDescriptor >= 0)
        ::close(fileDescriptor);
    fileDescriptor = -1;
    return true;
}
