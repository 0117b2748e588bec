// Transmitting through the whole program window: the RX/TX button, the text entry, the
// transmit loop into the demo sinks or a probe sink, and the PTT device through its seam.
#include "CLedButton.h"
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "CRxWindow.h"
#include "CTxBuffer.h"
#include "CTxDisplay.h"
#include "CTxWindow.h"
#include "FrequencySelect.h"
#include "Input.h"
#include "Kestro.h"
#include "ModalCatcher.h"
#include "Parameter.h"
#include "SerialLines.h"
#include "SerialProbe.h"
#include "TempHome.h"
#include "TextDemo.h"
#include "ToolOptions.h"
#include "ToolTestSupport.h"
#include "TransmitWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Samples per block; transmitted audio is padded and compared in whole blocks of this size.
constexpr int Block = 4096;

// Counts the entries in /proc/self/fd; the tests only compare counts taken the same way, so a
// constant offset cancels out.
int openDescriptors() {
    return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// What our own demodulator makes of the audio, with a block of silence after it (the squelch
// is open: longer silence decodes as noise).
QString decode(Mode mode, std::vector<double> audio) {
    // audio is taken by value, so this padding never touches the caller's samples.
    audio.resize(audio.size() + Block, 0.0);
    ToolOptions options;
    options.mode = modeName(mode);
    return receive(options, audio);
}

// The same text through a bare modulator of the mode, whole blocks, the last one zero-filled.
std::vector<double> directTransmission(Mode mode, const QString& text) {
    // The carrier value matches the 1000 passed to addRxWindow in the tests, so both sides work at
    // the same frequency.
    std::vector<double> audio = transmit(modeName(mode), 1000.0, text);
    // Rounds up to whole blocks: 5000 samples become (5000 + 4095) / 4096 * 4096 = 8192; an exact
    // 8192 stays 8192.
    audio.resize((audio.size() + Block - 1) / Block * Block, 0.0);
    return audio;
}

using Transmit = TextDemo;

} // namespace

// Each case walks the window from idle to receiving to transmitting and back. The demo output must
// match a bare modulator sample for sample, decode back to the typed text, and appear in the
// active channel's pane.
TEST_F(Transmit, TypedTextComesBackFromDemoOutInEveryMode) {
    struct Case {
        Mode mode;
        const char* text;
        // RTTY's text is upper case, and letters take their case from Shift alone, so that case
        // types with Shift.
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {BPSK, "cq cq de kestro pse k", Qt::NoModifier},
        {QPSK, "qpsk test 73", Qt::NoModifier},
        {RTTY, "RYRY DE KESTRO K", Qt::ShiftModifier},
        {MFSK16, "mfsk sixteen, 599", Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        Window w;
        w.show();
        // BPSK is the default channel; for any other mode, a receive window is added in that mode,
        // and it becomes the channel that is transmitted.
        if (c.mode != BPSK)
            w.display()->addRxWindow(1000, c.mode, modeName(c.mode));
        QTest::keyClicks(w.entry(), text, c.modifiers);
        // From idle, the first click starts receiving, the second starts transmitting, and the
        // third queues the end marker that finish() runs the ticks up to.
        w.button()->click();
        ASSERT_EQ(w.state(), STATUS_RECEIVING);
        w.button()->click();
        ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
        w.button()->click();
        w.finish();
        EXPECT_EQ(w.state(), STATUS_RECEIVING);

        // Every sample the modulator made, then silence to the end of the last block.
        const std::vector<double> got = demoOut();
        const std::vector<double> expected = directTransmission(c.mode, text);
        // The sizes must match exactly, so the window has to pad its last block with zeros just as
        // directTransmission does.
        ASSERT_EQ(got.size(), expected.size());
        double worst = 0.0;
        for (std::size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::abs(got[i] - expected[i]));
        // This is a small absolute tolerance; the two modulators must agree almost exactly.
        EXPECT_LE(worst, 5e-7);

        const QString received = decode(c.mode, got);
        EXPECT_TRUE(received.endsWith(text)) << received.toStdString();
        // The receiver starting up on the preamble may add a few characters before the text.
        EXPECT_LE(received.size(), text.size() + 8) << received.toStdString();
        // The transmitted text is also echoed into the active channel's pane.
        EXPECT_TRUE(paneText(settings.ActiveChannel).contains(text));
    }
}

TEST_F(Transmit, ButtonStatusAndMessageFollowIdleReceivingTransmitting) {
    Window w;
    w.show();
    EXPECT_EQ(w.state(), STATUS_IDLE);
    EXPECT_EQ(w.button()->text(), "RX");
    EXPECT_EQ(w.message(), "Ready");

    w.button()->click();
    EXPECT_EQ(w.state(), STATUS_RECEIVING);
    EXPECT_EQ(settings.RxTxStatus, STATUS_RECEIVING);
    EXPECT_EQ(w.button()->text(), "TX");
    EXPECT_EQ(w.message(), "Receiving BPSK");
    EXPECT_TRUE(w.display()->isReceiving());

    QTest::keyClicks(w.entry(), "first");
    w.button()->click();
    EXPECT_EQ(w.state(), STATUS_TRANSMITTING);
    EXPECT_EQ(settings.RxTxStatus, STATUS_TRANSMITTING);
    EXPECT_EQ(w.button()->text(), "RX");
    EXPECT_EQ(w.message(), "Transmitting BPSK");
    EXPECT_FALSE(w.display()->isReceiving());
    // The spectrum display is hidden for as long as the window transmits.
    EXPECT_FALSE(w.spectrumShown());

    // A second RX click queues no second end marker for the next transmission to trip on.
    w.button()->click();
    w.button()->click();
    // Right after the clicks the window is still transmitting, because the marker waits behind the
    // queued text.
    EXPECT_EQ(w.state(), STATUS_TRANSMITTING);
    w.finish();
    EXPECT_EQ(w.state(), STATUS_RECEIVING);
    EXPECT_EQ(settings.RxTxStatus, STATUS_RECEIVING);
    EXPECT_TRUE(w.display()->isReceiving());
    EXPECT_TRUE(w.spectrumShown());

    QTest::keyClicks(w.entry(), "second");
    w.button()->click();
    // Forty ticks with no RX click leave the window transmitting; running out of text alone does
    // not end a transmission.
    for (int i = 0; i < 40; ++i)
        w.process_txdata();
    EXPECT_EQ(w.state(), STATUS_TRANSMITTING);
    // Clear drops the marker of this RX click too; the next click queues another.
    w.button()->click();
    // Clear removes the marker that the RX click just queued, so the ticks below must not end the
    // transmission.
    w.entry()->findChild<QPushButton*>("Clear")->click();
    for (int i = 0; i < 40; ++i)
        w.process_txdata();
    EXPECT_EQ(w.state(), STATUS_TRANSMITTING);
    // A fresh RX click queues a new marker, and finish() reaches it.
    w.button()->click();
    w.finish();
    EXPECT_EQ(w.state(), STATUS_RECEIVING);
}

// The spectrum and both range boxes must be visible together while idle or receiving, and hidden
// together while transmitting.
TEST_F(Transmit, RangeBoxesHideAndShowWithTheSpectrumDisplay) {
    Window w;
    w.show();
    QSpinBox* boxes[] = {w.findChild<QSpinBox*>("MinFreq"), w.findChild<QSpinBox*>("MaxFreq")};
    ASSERT_NE(boxes[0], nullptr);
    ASSERT_NE(boxes[1], nullptr);
    auto shown = [&] {
        return std::vector<bool>{w.spectrumShown(), boxes[0]->isVisible(), boxes[1]->isVisible()};
    };
    // Comparing all three flags at once shows in a failure which of them differs.
    const std::vector<bool> all(3, true);
    const std::vector<bool> none(3, false);
    EXPECT_EQ(shown(), all);
    w.button()->click();
    EXPECT_EQ(shown(), all) << "receiving";
    QTest::keyClicks(w.entry(), "range");
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
    EXPECT_EQ(shown(), none) << "transmitting";
    w.button()->click();
    w.finish();
    ASSERT_EQ(w.state(), STATUS_RECEIVING);
    EXPECT_EQ(shown(), all) << "receiving again";
}

// When the buffer is full, the RX click cannot queue its marker at once; it has to wait for a
// transmit tick to free a slot.
TEST_F(Transmit, AnRxClickOnAFullBufferWaitsForTheTicksToMakeRoom) {
    Window w;
    w.button()->click();
    w.button()->click();
    ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
    CTxBuffer* buffer = w.entry()->txBuffer();
    // Filled() stops the loop at the exact capacity, leaving no room for the end marker.
    while (!buffer->Filled())
        buffer->insert('e');
    // The click returns once a transmit tick has taken a character; the end goes behind.
    w.button()->click();
    // After the click returns, the marker sits behind the filled characters, so the window is
    // still transmitting.
    EXPECT_TRUE(buffer->containsEnd());
    EXPECT_EQ(w.state(), STATUS_TRANSMITTING);
    // clear() drops the characters and the marker alike, so another click is needed to end the
    // transmission.
    buffer->clear();
    w.button()->click();
    w.finish();
    EXPECT_EQ(w.state(), STATUS_RECEIVING);
}

// The start messages name the mode: RTTY2 receives as RTTY2 but transmits as RTTY. With Net on,
// the transmit frequency takes the receive frequency 1234.5 in place of the 1500 that was set;
// with Net off, it keeps 1500.
TEST_F(Transmit, TransmitStartNamesTheModeAndNetTakesTheReceiveFrequency) {
    struct Case {
        Mode mode;
        bool net;
        const char* receiving;
        const char* transmitting;
        double txFrequency;
    };
    const Case cases[] = {
        {BPSK, true, "Receiving BPSK", "Transmitting BPSK", 1234.5},
        {RTTY2, true, "Receiving RTTY2", "Transmitting RTTY", 1234.5},
        {MFSK16, false, "Receiving MFSK16", "Transmitting MFSK16", 1500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transmitting);
        Window w;
        if (c.mode != BPSK)
            w.display()->addRxWindow(1000, c.mode, "other");
        // This is set before any click, so the Net case has a receive frequency to copy when
        // transmitting starts.
        settings.ActiveChannel->setRxFrequency(1234.5);
        w.txFreq()->setState(c.net);
        w.txFreq()->setFrequency(1500.0);
        w.button()->click();
        EXPECT_EQ(w.message(), c.receiving);
        w.button()->click();
        EXPECT_EQ(w.message(), c.transmitting);
        EXPECT_EQ(w.txFreq()->getFrequency(), c.txFrequency);
        w.button()->click();
        w.finish();
    }
}

TEST_F(Transmit, EveryFailedStartLeavesTheWindowIdleSayingSoAndTheNextClickReceives) {
    // How the start fails: the receive start of an RX click, the transmit start of a TX click,
    // or the receive restart at the end of a transmission.
    enum Step { RxClick, TxClick, TransmissionEnd };
    struct Case {
        const char* name;
        Step step;
        std::function<void()> spoil;
        const char* caption;
        const char* message;
    };
    // Holds the channel that the "no active channel" case takes away, so it can be put back before
    // the recovery click.
    CRxChannel* channel = nullptr;
    // The demo file name is kept so that every case and every recovery can restore it after a
    // spoil clears it.
    const QString demoFile = settings.DemoFile;
    const auto noDemoFile = [] { settings.DemoFile.clear(); };
    const auto noInputDevice = [] {
        settings.DemoMode = false;
        settings.InputDevice = -1;
    };
    const Case cases[] = {
        {"no demo file", RxClick, noDemoFile, "Kestro", "Ready - Error, no Demofile selected"},
        {"no input device", RxClick, noInputDevice, "Kestro",
         "Ready - No Inputdevice available or Inputdevice not selected"},
        {"no active channel", TxClick,
         [&] {
             channel = settings.ActiveChannel;
             settings.ActiveChannel = nullptr;
         },
         " Programm Error! Kestro", "Ready - No active Channel available"},
        {"demo sink refused", TxClick, [&] { QDir(Home.path()).mkdir("Demo.out"); }, "Pelmora ",
         "Ready - Could not open Demo.out"},
        {"no output device", TxClick,
         [] {
             settings.DemoMode = false;
             settings.OutputDevice = -1;
         },
         "Pelmora ", "Ready - No Outputdevice available or Outputdevice not selected"},
        {"demo file gone at the end", TransmissionEnd, noDemoFile, "Kestro",
         "Ready - Error, no Demofile selected"},
        {"input device refused at the end", TransmissionEnd, noInputDevice, "Kestro",
         "Ready - No Inputdevice available or Inputdevice not selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave the settings spoiled, so each case starts again in demo mode with
        // the demo file.
        settings.DemoMode = true;
        settings.DemoFile = demoFile;
        Window w;
        w.show();
        // The transmit cases first get the window receiving; the end case then also starts
        // transmitting with text queued.
        if (c.step != RxClick) {
            w.button()->click();
            ASSERT_EQ(w.state(), STATUS_RECEIVING);
        }
        if (c.step == TransmissionEnd) {
            QTest::keyClicks(w.entry(), "end");
            w.button()->click();
            ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
        }
        // Spoiling comes only after the starting state is reached, so the failure happens at the
        // step under test.
        c.spoil();
        {
            // The catcher lives only for the failing click and its ticks; exactly one message box
            // must appear.
            ModalCatcher catcher;
            w.button()->click();
            // finish() runs the ticks so that the end case reaches its receive restart; in the
            // other cases the window is no longer transmitting, so it returns at once.
            w.finish();
            EXPECT_EQ(catcher.count(), 1);
            EXPECT_EQ(catcher.caption(), c.caption);
        }
        EXPECT_EQ(w.state(), STATUS_IDLE);
        EXPECT_EQ(settings.RxTxStatus, STATUS_IDLE);
        EXPECT_EQ(w.message(), c.message);
        EXPECT_FALSE(w.display()->isReceiving());

        // std::exchange also resets channel to nullptr, so a later case does not restore it a
        // second time.
        if (channel != nullptr)
            settings.ActiveChannel = std::exchange(channel, nullptr);
        QDir(Home.path()).rmdir("Demo.out");
        settings.DemoMode = true;
        settings.DemoFile = demoFile;
        // With the settings repaired, a click from idle must start receiving again.
        w.button()->click();
        EXPECT_EQ(w.state(), STATUS_RECEIVING);
        EXPECT_EQ(w.message(), "Receiving BPSK");
    }
}

// An RX click made after the modulator has taken the marker, during its postamble, must not leave
// a second marker. That stray marker would cut off the next transmission.
TEST_F(Transmit, AnRxClickDuringThePostambleLeavesNoMarkerForTheNextTransmission) {
    Window w;
    CTxBuffer* buffer = w.entry()->txBuffer();
    QTest::keyClicks(w.entry(), "hi");
    w.button()->click();
    w.button()->click();
    // The third click queues the end marker behind "hi".
    w.button()->click();
    // The modulator takes the marker and goes on with its postamble.
    while (buffer->containsEnd() && w.state() == STATUS_TRANSMITTING)
        w.process_txdata();
    ASSERT_EQ(w.state(), STATUS_TRANSMITTING);
    // This RX click comes during the postamble, and "ne" is typed before the transmission ends.
    w.button()->click();
    QTest::keyClicks(w.entry(), "ne");
    w.finish();
    ASSERT_EQ(w.state(), STATUS_RECEIVING);
    // The two characters typed during the postamble stay queued for the next transmission, with no
    // marker among them.
    EXPECT_EQ(buffer->count(), 2);
    EXPECT_FALSE(buffer->containsEnd());

    // Together with "ne", the buffer now holds "next".
    QTest::keyClicks(w.entry(), "xt");
    w.button()->click();
    // Twenty ticks must not end this transmission; a stray marker would.
    for (int i = 0; i < 20; ++i)
        w.process_txdata();
    EXPECT_EQ(w.state(), STATUS_TRANSMITTING);
    w.button()->click();
    w.finish();
    EXPECT_EQ(buffer->count(), 0);
    const QString received = decode(BPSK, demoOut());
    // The characters typed during the previous postamble went out at the start of this
    // transmission.
    EXPECT_TRUE(received.endsWith("next")) << received.toStdString();
}

// A buffer that holds only the end marker finishes in the first block: the sink opens, takes one
// block, closes and unkeys, and the window returns to receiving without any ticks being run.
TEST_F(Transmit, ATransmissionEndingInItsFirstBlockGoesStraightBackToReceive) {
    ProbeSink::Log log;
    Window w;
    // The probe is set after construction but before the clicks, so the sink made for the
    // transmission is the probe.
    w.probe = &log;
    w.display()->addRxWindow(1000, RTTY, "RTTY");
    w.entry()->txBuffer()->insert(TX_END);
    w.button()->click();
    w.button()->click();
    EXPECT_EQ(w.state(), STATUS_RECEIVING);
    EXPECT_EQ(settings.RxTxStatus, STATUS_RECEIVING);
    // No "key" appears, because keying follows the first block and the transmission ended within
    // it; the unkey is still sent.
    EXPECT_EQ(log.events, (std::vector<std::string>{"open", "put", "close", "unkey"}));
    // A direct child timer running at 150 ms counts as the transmit tick; none may still be
    // running.
    for (QTimer* t : w.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(t->isActive() && t->interval() == 150) << "transmit tick left running";
}

TEST_F(Transmit, ASinkThatStopsTakingBlocksEndsTheTransmissionWithAReport) {
    const QString text = "abc";
    // The number of whole blocks that "abc" fills, the same count the window sends.
    const std::size_t blocks = directTransmission(BPSK, text).size() / Block;
    // The sink stalls in the middle, or refuses only the zero-filled last block.
    for (std::size_t accept : {std::size_t{2}, blocks - 1}) {
        SCOPED_TRACE(accept);
        ProbeSink::Log log;
        log.accept = accept;
        Window w;
        w.probe = &log;
        QTest::keyClicks(w.entry(), text);
        w.button()->click();
        w.button()->click();
        w.button()->click();
        ModalCatcher catcher;
        // The report arrives while the event loop runs, so here the transmit timer drives the
        // ticks, not finish(); the wait is capped at 20000 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return catcher.caught(); }, 20000));
        EXPECT_EQ(catcher.caption(), "Kestro");
        EXPECT_EQ(catcher.text(), "Transmission stopped: the output device probe takes no audio");
        EXPECT_EQ(w.state(), STATUS_RECEIVING);
        EXPECT_EQ(w.message(),
                  "Receiving BPSK - Transmission stopped: the output device probe takes no audio");
        // Only the blocks before the refusal are logged, since putSamples returns 0 from then on.
        EXPECT_EQ(log.blocks.size(), accept);
        EXPECT_EQ(log.events, (std::vector<std::string>{"open", "put", "key", "close", "unkey"}));
        // Stopping on a sink failure also empties the transmit buffer.
        EXPECT_EQ(w.entry()->txBuffer()->count(), 0);
    }
}

// Each PTT device setting is tried by constructing a window. A pseudo terminal opens and gets its
// lines cleared. Names that do not exist, plain files and FIFOs are rejected but kept in the
// settings, are never written to, and leave no descriptor open.
TEST_F(Transmit, PttDeviceMustBeASerialLineAndNeverHangsOrIsWritten) {
    Pty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    const QString plain = Home.file("plain");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    const QString fifo = Home.file("fifo");
    // This FIFO has no reader, and the window reports that it cannot be opened.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString readFifo = Home.file("read_fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(readFifo).constData(), 0600), 0);
    // This reader stays open the whole time, so the window can open the FIFO and must then reject
    // it as no serial line; the read at the end checks that nothing was written to it.
    const int reader = ::open(QFile::encodeName(readFifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    struct Case {
        QString device;
        bool opens;
        const char* message;
        QString kept; // the device the settings hold afterwards
    };
    // A device that cannot be used stays the chosen one, to be tried again.
    const Case cases[] = {
        {"None", false, "Ready", "None"},
        {"none", false, "Ready", "None"},
        {pty.path, true, "Ready", pty.path},
        {"/nonexistent/ttyUSB9", false, "cannot be opened", "/nonexistent/ttyUSB9"},
        {plain, false, "is no serial line", plain},
        {fifo, false, "cannot be opened", fifo},
        {readFifo, false, "is no serial line", readFifo},
    };
    { Window warmUp; } // the audio library keeps what it opens once
    // The baseline is taken after the warm-up window, so descriptors the audio library keeps do
    // not count as leaks.
    const int descriptorsBefore = openDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.toStdString());
        // A fresh SeenLines for each case, so requests() holds only what this window asked of the
        // lines.
        SeenLines seen;
        settings.PTTDevice = c.device;
        // Held by unique_ptr so the window can be destroyed within the case and the descriptor
        // count checked afterwards.
        auto w = std::make_unique<Window>();
        EXPECT_TRUE(w->message().contains(c.message)) << w->message().toStdString();
        EXPECT_EQ(settings.PTTDevice.toStdString(), c.kept.toStdString());
        if (c.opens) {
            EXPECT_GE(settings.SerialPort, 0);
            // Opening the line makes exactly one request: both lines are cleared, so the device
            // starts unkeyed.
            EXPECT_EQ(SeenLines::requests(),
                      (std::vector<LineRequest>{{settings.SerialPort, TIOCMBIC, BothLines}}));
            // Applying again reopens without keeping the old descriptor.
            const int open = openDescriptors();
            // Two more applies with the same device must leave the descriptor count unchanged.
            w->apply_settings();
            w->apply_settings();
            EXPECT_EQ(openDescriptors(), open);
        } else {
            EXPECT_EQ(settings.SerialPort, -1);
            EXPECT_TRUE(SeenLines::requests().empty());
        }
        w.reset();
        // Destroying the window closes its port, restoring the count from before the loop.
        EXPECT_EQ(openDescriptors(), descriptorsBefore);
    }
    char got[8];
    // With no writer, the non-blocking read returns 0 or -1, never data.
    EXPECT_LE(::read(reader, got, sizeof got), 0);
    ::close(reader);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The plain file still holds what the test wrote; the window left it untouched.
    EXPECT_EQ(file.readAll(), "keep");
}

// Keying comes only after the first block has been put. A new PTT device applied during a
// transmission leaves the old port open and keyed until the transmission ends. Only then is the
// new device opened and unkeyed.
TEST_F(Transmit, PttKeysAfterTheFirstBlockAndANewDeviceWaitsForTheEnd) {
    Pty first;
    Pty second;
    SeenLines seen;
    settings.PTTDevice = first.path;
    ProbeSink::Log log;
    Window w;
    w.probe = &log;
    const int old = settings.SerialPort;
    ASSERT_GE(old, 0);
    QTest::keyClicks(w.entry(), "ptt");
    w.button()->click();
    w.button()->click();
    // The lines are keyed only after the first block has been put.
    EXPECT_EQ(log.events, (std::vector<std::string>{"open", "put", "key"}));

    // The settings dialog may apply a new device mid-transmission: the lines stay keyed.
    settings.PTTDevice = second.path;
    w.apply_settings();
    EXPECT_EQ(settings.SerialPort, old);
    // F_GETFD returns -1 on a closed descriptor, so this checks that the old port is still open.
    EXPECT_NE(fcntl(old, F_GETFD), -1);
    w.button()->click();
    w.finish();
    EXPECT_EQ(w.state(), STATUS_RECEIVING);
    const int now = settings.SerialPort;
    ASSERT_GE(now, 0);
    // The old port is cleared at open, set at the first block and cleared at the end; then the new
    // port is cleared when it opens.
    EXPECT_EQ(SeenLines::requests(), (std::vector<LineRequest>{{old, TIOCMBIC, BothLines},
                                                               {old, TIOCMBIS, BothLines},
                                                               {old, TIOCMBIC, BothLines},
                                                               {now, TIOCMBIC, BothLines}}));
    EXPECT_EQ(settings.PTTDevice, second.path);
}

// A failing key or unkey is shown in the status message after the state text, but the transmission
// goes on. In one case every modem-line request is refused; in the other the far end closes during
// the transmission, so only the final unkey fails.
TEST_F(Transmit, AFailedKeyOrUnkeyIsReportedAndTheTransmissionGoesOn) {
    const QString text = "keyed";
    struct Case {
        const char* name;
        SeenLines::Answer answer;
        bool lineGoesAway; // the far end closes during the transmission
        const char* start;
        const char* transmitting;
        const char* receiving;
    };
    const Case cases[] = {
        {"a line without modem control", SeenLines::System, false,
         " could not be unkeyed: Inappropriate ioctl for device",
         " could not be keyed: Inappropriate ioctl for device",
         " could not be unkeyed: Inappropriate ioctl for device"},
        {"a line that goes away", SeenLines::PtyAsSerial, true, nullptr, nullptr,
         " could not be unkeyed: Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pty pty;
        ASSERT_FALSE(pty.path.isEmpty());
        SeenLines seen(c.answer);
        settings.PTTDevice = pty.path;
        // Builds the expected status text: the state alone, or the state followed by " - PTT", the
        // device path and the failure text.
        const auto shown = [&](const char* state, const char* failure) {
            return QString(state) + (failure != nullptr ? " - PTT " + pty.path + failure : "");
        };
        ProbeSink::Log log;
        Window w;
        w.probe = &log;
        const int ptt = settings.SerialPort;
        ASSERT_GE(ptt, 0);
        EXPECT_EQ(w.message(), shown("Ready", c.start));
        QTest::keyClicks(w.entry(), text);
        w.button()->click();
        EXPECT_EQ(w.message(), "Receiving BPSK");
        w.button()->click();
        EXPECT_EQ(w.state(), STATUS_TRANSMITTING);
        EXPECT_EQ(w.message(), shown("Transmitting BPSK", c.transmitting));
        // Ten ticks put the first block out and key the line before the far end goes away.
        for (int i = 0; i < 10; ++i)
            w.process_txdata();
        if (c.lineGoesAway) {
            ::close(pty.master);
            pty.master = -1;
        }
        w.button()->click();
        w.finish();
        EXPECT_EQ(w.state(), STATUS_RECEIVING);
        EXPECT_EQ(w.message(), shown("Receiving BPSK", c.receiving));
        // All three requests are attempted whatever fails.
        EXPECT_EQ(SeenLines::requests(), (std::vector<LineRequest>{{ptt, TIOCMBIC, BothLines},
                                                                   {ptt, TIOCMBIS, BothLines},
                                                                   {ptt, TIOCMBIC, BothLines}}));
        // The blocks the probe took are joined and decoded: the audio is complete despite the PTT
        // failures.
        std::vector<double> audio;
        for (const std::vector<double>& block : log.blocks)
            audio.insert(audio.end(), block.begin(), block.end());
        const QString received = decode(BPSK, audio);
        EXPECT_TRUE(received.endsWith(text)) << received.toStdString();
    }
}
