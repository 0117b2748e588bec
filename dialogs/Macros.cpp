/*
 * Stores the operator's macros as three index-matched lists and sends one by expanding its
 * @-delimited tokens into the transmit buffer. executeMacro queues the chosen text and drains that
 * queue through expand. expand walks @ pairs from left to right: it replaces keywords with their
 * values, switches between transmit and receive, and sends a named file for any other token.
 */
#include "Macros.h"

#include "CTxBuffer.h"
#include "Clock.h"
#include "DialogParts.h"
#include "MacroFile.h"
#include "Parameter.h"

namespace {

void warn(const QString& text) {
    DialogParts::warn(nullptr, QStringLiteral("Warning"), text);
}

// Nothing is handed to the buffer when n is zero or negative, as when a token sits at the very
// start of the text.
void queue(CTxBuffer* buffer, const QString& text, qsizetype n) {
    if (n > 0)
        buffer->insert(text, int(n));
}

} // namespace

Macros::Macros()
    : Keywords{QStringLiteral("@CALLSIGN@"),
               QStringLiteral("@DATE@"),
               QStringLiteral("@Replace by filename@"),
               QStringLiteral("@RX@"),
               QStringLiteral("@THEIRCALL@"),
               QStringLiteral("@THEIRNAME@"),
               QStringLiteral("@TIMELOCAL@"),
               QStringLiteral("@TIMEUTC@"),
               QStringLiteral("@TX@")} {}

void Macros::insert(QString name, QString definition, QString accelerator, int position) {
    // Turns the 1-based position into a list index clamped to 0..size. Position 1 or less goes
    // first, and with two macros both position 3 and position 50 give 2, an append.
    const qsizetype at = qBound(qsizetype(0), qsizetype(position) - 1, Names.size());
    Names.insert(at, name);
    Definitions.insert(at, definition);
    Accelerators.insert(at, accelerator);
}

bool Macros::has(int index) const {
    return index >= 0 && index < Names.size() && index < Definitions.size() &&
           index < Accelerators.size();
}

void Macros::remove(int index) {
    if (!has(index))
        return;
    Names.removeAt(index);
    Definitions.removeAt(index);
    Accelerators.removeAt(index);
}

void Macros::executeMacro(int index, CTxBuffer* buffer) {
    if (buffer == nullptr || !has(index))
        return;
    // The text is taken now: lists changed while it waits do not change what is sent.
    Waiting.append(Definitions.at(index));
    // A call that arrives while the loop below runs, for example during a warning or a buffer
    // wait, only adds its text. The outer loop sends that text, with the outer call's buffer, once
    // the current text is done.
    if (Expanding)
        return;
    Expanding = true;
    while (!Waiting.isEmpty())
        expand(Waiting.takeFirst(), buffer);
    Expanding = false;
}

QString Macros::keywordValue(int keyword) const {
    switch (keyword) {
    case CallSign:
        return settings.Callsign;
    case Date:
        return Clock::now().toString(QStringLiteral("d.MM.yyyy"));
    case TheirCall:
        return settings.CurrentQso ? settings.CurrentQso->RemoteCallsign : QString();
    case TheirName:
        return settings.CurrentQso ? settings.CurrentQso->Name : QString();
    case TimeLocal:
        return Clock::now().toString(QStringLiteral("h:mm"));
    // Adds Timeoffset hours to the local clock, so an offset of -2 turns a local 14:05 into 12:05.
    case TimeUtc:
        return Clock::now()
            .addSecs(qint64(settings.Timeoffset) * 3600)
            .toString(QStringLiteral("h:mm"));
    // Receive, Transmit and the placeholder never reach here: expand handles the first two and
    // maps the placeholder to -1.
    default:
        return QString();
    }
}

void Macros::expand(QString text, CTxBuffer* buffer) {
    qsizetype start = 0;
    for (;;) {
        const qsizetype a = text.indexOf(QLatin1Char('@'), start);
        // b is the next @ after a. With no pair left, either no @ or a lone one, the loop ends and
        // the rest goes out as plain text, a lone @ included.
        const qsizetype b = a < 0 ? -1 : text.indexOf(QLatin1Char('@'), a + 1);
        if (b < 0)
            break;
        const qsizetype length = b - a + 1;
        const QStringView token = QStringView(text).mid(a, length);
        int keyword = int(Keywords.indexOf(token));
        if (keyword == FileNamePlaceholder)
            keyword = -1; // only a hint in the list; in a text it names a file

        switch (keyword) {
        case Receive:
            text.remove(a, length);
            // The token and everything after it end the expansion. The text before the token is
            // queued and receive started only while transmitting; otherwise that text is dropped
            // too.
            if (settings.RxTxStatus == STATUS_TRANSMITTING) {
                queue(buffer, text, a);
                emit StartRx();
            }
            return;
        case Transmit:
            // When idle, nothing from this token onward is sent.
            if (settings.RxTxStatus == STATUS_IDLE) {
                warn(QStringLiteral("Please listen before transmitting"));
                return;
            }
            text.remove(a, length);
            // Scanning resumes where the token was, and while already transmitting no signal is
            // emitted.
            start = a;
            if (settings.RxTxStatus == STATUS_RECEIVING)
                emit StartTx();
            break;
        case -1: {
            const QString name = token.mid(1, length - 2).toString();
            text.remove(a, length);
            // The text before the token is queued and cut off first, so it goes out ahead of the
            // file. Scanning then restarts at 0 on what followed the token.
            start = 0;
            if (a > 0) {
                queue(buffer, text, a);
                text.remove(0, a);
            }
            sendFile(name, buffer);
            break;
        }
        default: {
            // Scanning goes on after the value: an "@" in a call sign or name is text.
            const QString value = keywordValue(keyword);
            text.replace(a, length, value);
            // For "de @CALLSIGN@ k" with call sign "AB1C", a is 3 and length is 10, so scanning
            // resumes at 7, just past the inserted call.
            start = a + value.size();
            break;
        }
        }
    }
    queue(buffer, text, text.size());
}

void Macros::sendFile(const QString& name, CTxBuffer* buffer) {
    MacroFile file;
    switch (file.read(name)) {
    case MacroFile::Missing:
        warn(QStringLiteral("File ") + name + QStringLiteral(" not found "));
        return;
    case MacroFile::NotRegular:
        warn(QStringLiteral("File ") + name + QStringLiteral(" is not a regular file "));
        return;
    case MacroFile::Read:
        break;
    }
    if (file.wasCut())
        warn(QStringLiteral("File ") + name +
             QStringLiteral(" is longer than 64 KiB: only its first 64 KiB are sent "));
    const QString lines = file.lines();
    queue(buffer, lines, lines.size());
}
