#ifndef KESTRO_TESTS_TOOLTESTSUPPORT_H
#define KESTRO_TESTS_TOOLTESTSUPPORT_H

#include <QString>
#include <vector>

struct ToolOptions;

// Audio of a whole transmission of text in mode at frequency.
std::vector<double> transmit(const QString& mode, double frequency, const QString& text);
// Latin-1 text decoded from audio by a fresh demodulator set up from options.
QString receive(const ToolOptions& options, const std::vector<double>& audio);
// The received text from its first occurrence of word on (what follows start-up noise).
QString fromWord(const QString& received, const QString& word);

#endif
