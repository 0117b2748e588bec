/*
 * Test doubles for driving the whole program window. ProbeSink takes the place of the audio
 * output: it writes the window's open, first put, key, unkey and close calls into a Log that the
 * test owns, and it takes only the first Log::accept blocks. Window subclasses Kestro and makes
 * apply_settings and process_txdata reachable from tests. It finds its widgets by object name and
 * returns a ProbeSink from createSink whenever probe points at a Log. paneText joins a channel's
 * rows up to its current one.
 */
#ifndef KESTRO_TEST_TRANSMITWINDOW_H
#define KESTRO_TEST_TRANSMITWINDOW_H

#include "CLedButton.h"
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "CRxWindow.h"
#include "CTxWindow.h"
#include "FrequencySelect.h"
#include "Input.h"
#include "Kestro.h"
#include "SerialLines.h"
#include "SpectrumDisplay.h"

#include <QLabel>
#include <QStatusBar>
#include <cstdint>
#include <string>
#include <vector>

// Stands in for the output: logs what the window does and takes the first `accept` blocks
// only. Keys through the serial seam as the sound card does.
class ProbeSink : public Input {
public:
    struct Log {
        std::vector<std::string> events;
        std::vector<std::vector<double>> blocks;
        // SIZE_MAX means every block is taken unless a test lowers this limit.
        std::size_t accept = SIZE_MAX;
    };
    ProbeSink(int ptt, Log* log) : Input(ptt), log(log) {}
    bool open_Device_read(QString*) override { return false; }
    bool open_Device_write(QString*) override {
        log->events.push_back("open");
        return true;
    }
    bool close_Device() override {
        log->events.push_back("close");
        return true;
    }
    int getSamples(double*, int) override { return 0; }
    int putSamples(double* samples, int count) override {
        // Once accept blocks are logged, putSamples returns 0 and takes no samples, which the
        // window reports as a sink that stopped taking audio.
        if (log->blocks.size() >= log->accept)
            return 0;
        log->blocks.emplace_back(samples, samples + count);
        // Only the first block is logged as an event, so the expected event lists do not depend on
        // how long the transmission is.
        if (log->blocks.size() == 1)
            log->events.push_back("put");
        return count;
    }
    QString deviceName() const override { return QStringLiteral("probe"); }
    void PTT(bool on) override {
        log->events.push_back(on ? "key" : "unkey");
        // The lines are keyed only when a PTT port descriptor was passed in, so a probe without a
        // serial line still logs key and unkey.
        if (pttDescriptor >= 0)
            keyLines(on);
    }

private:
    Log* log;
};

// What a channel's pane shows, its rows run together.
inline QString paneText(CRxChannel* channel) {
    QString all;
    for (int row = 0; row <= channel->pane()->currentRow(); ++row)
        all += channel->pane()->rowText(row);
    return all;
}

class Window : public Kestro {
public:
    using Kestro::apply_settings;
    using Kestro::process_txdata;

    Input* createSink() override {
        // SerialPort is read when the sink is made, so the probe keys whichever port is open at
        // that moment.
        return probe != nullptr ? new ProbeSink(settings.SerialPort, probe) : Kestro::createSink();
    }
    CRxDisplay* display() { return findChild<CRxDisplay*>("RxDisplay"); }
    CLedButton* button() { return findChild<CLedButton*>("RXTX"); }
    CTxWindow* entry() { return findChild<CTxWindow*>("TxWindow"); }
    FrequencySelect* txFreq() { return findChild<FrequencySelect*>("TxFreq"); }
    // The first QLabel in the status bar is taken to be the message field.
    QString message() { return statusBar()->findChildren<QLabel*>().at(0)->text(); }
    BUTTONSTATUS state() { return button()->getstatus(); }
    bool spectrumShown() { return findChild<SpectrumDisplay*>()->isVisible(); }
    // Runs the transmit ticks until the transmission has ended.
    void finish() {
        // The cap of 2000 ticks makes a transmission that never ends fail the test instead of
        // hanging it.
        for (int i = 0; i < 2000 && state() == STATUS_TRANSMITTING; ++i)
            process_txdata();
    }

    ProbeSink::Log* probe = nullptr;
};

#endif
