/*
 * Builds modulators and demodulators through the modem factory, as the tools do. transmit runs the
 * text's codes through runTransmission and returns all of the audio. receive adds each char the
 * demodulator signals through newSymbol to a string while a ReceiveLoop runs the audio.
 */
#include "ToolTestSupport.h"

#include "CDemodulator.h"
#include "CModulator.h"
#include "CTxBuffer.h"
#include "ModemFactory.h"
#include "ReceiveLoop.h"
#include "ToolOptions.h"
#include "Transmission.h"

#include <memory>

std::vector<double> transmit(const QString& mode, double frequency, const QString& text) {
    ToolOptions options;
    options.freq = frequency;
    CTxBuffer buffer;
    std::unique_ptr<CModulator> modulator(makeModulator(mode, options, &buffer));
    // An unknown mode gives empty audio.
    if (!modulator)
        return {};
    return runTransmission(modulator.get(), &buffer, textCodes(text));
}

QString receive(const ToolOptions& options, const std::vector<double>& audio) {
    std::unique_ptr<CDemodulator> demodulator(makeDemodulator(options.mode, options));
    // A marker text instead of an empty string, so a failed comparison shows the cause.
    if (!demodulator)
        return "<no demodulator>";
    QString text;
    QObject::connect(demodulator.get(), &CDemodulator::newSymbol,
                     [&text](char c) { text += QChar(static_cast<unsigned char>(c)); });
    ReceiveLoop loop;
    loop.add(demodulator.get(), toolMode(options.mode));
    loop.run(audio);
    return text;
}

QString fromWord(const QString& received, const QString& word) {
    const qsizetype at = received.indexOf(word);
    // An absent word gives an empty string, not the whole text.
    return at < 0 ? QString() : received.mid(at);
}
