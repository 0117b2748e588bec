/*
 * Drives the whole program window through reception in demo mode, feeding it signals from the
 * `kestro-encode` tool or the shipped demo WAV, written into a temporary home. Most tests run the
 * receive display's `process_rxdata` slot by hand, one call per 4096-sample block as `ticksFor`
 * counts them; one test paces it with the display's own timer instead. Each test reads back what
 * the channel panes show, the spectrum pixels, the tuned frequency, recording files or modal
 * warnings. `settings` is global, so every test starts and ends with a fresh `Parameter`, and the
 * demo file must be set before each `Kestro` window is built.
 */
#include "CDemodulator.h"
#include "CLedButton.h"
#include "CRecording.h"
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "CRxWindow.h"
#include "CSquelch.h"
#include "CTxWindow.h"
#include "FrequencySelect.h"
#include "Kestro.h"
#include "ModalCatcher.h"
#include "ModeMenu.h"
#include "Palette.h"
#include "Parameter.h"
#include "SpectrumDisplay.h"
#include "SpectrumScale.h"
#include "TempHome.h"
#include "WavFile.h"
#include "WhiteNoise.h"
#include "WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The whole program window with its real receive display, in demo mode in a fresh HOME.
class Reception : public testing::Test {
protected:
    // Demo mode makes reception read `settings.DemoFile` instead of live input. Each test sets
    // that file before it builds the window.
    void SetUp() override {
        settings = Parameter();
        settings.DemoMode = true;
    }
    void TearDown() override {
        settings.RxTxStatus = STATUS_IDLE;
        settings = Parameter();
    }

    // A transmission as the program's own encoder writes it.
    std::vector<double> encoded(const QString& text, int frequency,
                                const QString& mode = QStringLiteral("BPSK")) {
        // The file is named after mode and frequency, for example `enc_BPSK_1000.wav`. A second
        // call with the same pair overwrites it, which does no harm because the samples are read
        // back at once.
        const QString path = Home.file(QStringLiteral("enc_%1_%2.wav").arg(mode).arg(frequency));
        QProcess encoder;
        encoder.start(QStringLiteral(KESTRO_BIN_DIR "/kestro-encode"),
                      {"--mode", mode, "--freq", QString::number(frequency), "--text", text, path});
        // Failures here are only expectations, so a failed encode returns an empty vector and the
        // test goes on to fail at its later checks.
        EXPECT_TRUE(encoder.waitForFinished(30000));
        EXPECT_EQ(encoder.exitCode(), 0) << encoder.readAllStandardError().toStdString();
        std::vector<double> samples;
        int rate = 0;
        QString error;
        EXPECT_TRUE(WavFile::read(path, &samples, &rate, &error)) << error.toStdString();
        return samples;
    }
    QString writeWav(const std::vector<double>& samples, const QString& name = "demo.wav") {
        const QString path = Home.file(name);
        QString error;
        EXPECT_TRUE(WavFile::write(path, samples, &error)) << error.toStdString();
        return path;
    }
    // Some silence after the signal, so the decoder gets all of it before the file loops.
    static std::vector<double> padded(std::vector<double> samples) {
        // Four blocks of silence (4 × 4096 = 16384 zero samples) keep the file's next loop clear
        // of the decoder's tail.
        samples.resize(samples.size() + 4 * 4096, 0.0);
        return samples;
    }

    static CRxDisplay* display(Kestro& w) { return w.findChild<CRxDisplay*>("RxDisplay"); }
    static void tick(Kestro& w, int times) {
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(display(w), "process_rxdata");
    }
    // Integer division drops a partial last block: 20000 samples give 4 ticks, not 5.
    static int ticksFor(const std::vector<double>& samples) { return int(samples.size()) / 4096; }
    // The pane's rows run together, as the text flowed in.
    static QString flow(CRxChannel* channel) {
        // Rows 0 up to and including the current row are joined with nothing between them. Text
        // that wrapped across rows therefore compares as one string, unlike `text`, which ends
        // each row with a newline.
        QString all;
        for (int row = 0; row <= channel->pane()->currentRow(); ++row)
            all += channel->pane()->rowText(row);
        return all;
    }
    static QString text(CRxChannel* channel) {
        QString all;
        for (int row = 0; row <= channel->pane()->currentRow(); ++row)
            all += channel->pane()->rowText(row) + '\n';
        return all;
    }

    TempHome Home;
};

} // namespace

TEST_F(Reception, WavDemoShowsTheSentTextInTheActivePane) {
    const std::vector<double> signal = padded(encoded("cq cq de kestro pse k", 1000));
    settings.DemoTypeNumber = 0;
    settings.DemoFile = writeWav(signal);
    Kestro w;
    w.resize(900, 700);
    w.show();
    // `start_process_loop` reports whether reception could start. Every test that ticks asserts it
    // first.
    ASSERT_TRUE(display(w)->start_process_loop());
    EXPECT_EQ(display(w)->findChild<QTimer*>()->interval(), 350);
    // Paced by the display's own timer, as the program runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(settings.ActiveChannel).contains("pse k"); },
                                ticksFor(signal) * 350 + 10000));
    EXPECT_TRUE(text(settings.ActiveChannel).contains("cq cq de kestro pse k"))
        << text(settings.ActiveChannel).toStdString();
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.size(), w.size());
    // KESTRO_SNAPSHOT_DIR keeps a picture of the receiving window for a look by eye.
    if (qEnvironmentVariableIsSet("KESTRO_SNAPSHOT_DIR"))
        shot.save(qEnvironmentVariable("KESTRO_SNAPSHOT_DIR") + "/reception.png");
    // Stopping must leave the display no longer receiving.
    display(w)->stop_process_loop();
    EXPECT_FALSE(display(w)->isReceiving());
}

// The pane shows a transmission of ours from its first character on: the first-run demo (BPSK
// at 1000 Hz, as the first channel receives it) and a QPSK one on a channel of its own.
TEST_F(Reception, PaneShowsOurTransmissionsWithNothingInFront) {
    std::vector<double> demo;
    int rate = 0;
    QString error;
    ASSERT_TRUE(WavFile::read(QStringLiteral(KESTRO_TEST_DATA "/../../data/demo-bpsk31.wav"), &demo,
                              &rate, &error))
        << error.toStdString();
    const struct {
        Mode mode;
        std::vector<double> signal;
        const char* text;
    } cases[] = {
        {BPSK, padded(demo), "CQ de KESTRO: BPSK31 demo at 1000 Hz"},
        {QPSK, padded(encoded("cq cq de kestro pse k", 1000, "QPSK")), "cq cq de kestro pse k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        settings.DemoFile = writeWav(c.signal);
        Kestro w;
        if (c.mode != BPSK)
            display(w)->addRxWindow(1000, c.mode, QStringLiteral("Rx 2"));
        ASSERT_TRUE(display(w)->start_process_loop());
        tick(w, ticksFor(c.signal));
        // `startsWith` rather than `contains`: nothing may be shown ahead of the first character
        // sent.
        EXPECT_TRUE(text(settings.ActiveChannel).startsWith(c.text))
            << text(settings.ActiveChannel).toStdString();
    }
}

TEST_F(Reception, SpectrumShowsTheReceivedSignalUnderTheChannelMarker) {
    const std::vector<double> signal = padded(encoded("cq cq de kestro on the waterfall", 1000));
    settings.DemoFile = writeWav(signal);
    Kestro w;
    w.resize(1200, 800);
    w.show();
    // Events are processed first so the window is laid out at 1200 × 800 before any spectrum is
    // drawn.
    QApplication::processEvents();
    ASSERT_TRUE(display(w)->start_process_loop());
    tick(w, 10);
    auto* spectrum = w.findChild<SpectrumDisplay*>("SpectrumDisplay");
    const QImage trace = spectrum->widget(0)->grab().toImage();
    const QImage waterfall = spectrum->widget(1)->grab().toImage();
    if (qEnvironmentVariableIsSet("KESTRO_SNAPSHOT_DIR"))
        w.grab().save(qEnvironmentVariable("KESTRO_SNAPSHOT_DIR") + "/spectrum.png");

    const int width = trace.width();
    // The columns are computed for a 100 to 2500 Hz display range, so the marker checks hold only
    // while that is the range shown.
    const int onSignal = SpectrumScale::markerColumn(1000.0, width, 100, 2500);
    const int offSignal = SpectrumScale::markerColumn(2300.0, width, 100, 2500);
    // Row 5 lies near the top, where the channel's marker line is drawn in the first list colour.
    EXPECT_EQ(trace.pixelColor(onSignal, 5), w.colorList()[0]) << "the channel's marker";
    // The trace is the highest blue or red pixel of a column.
    auto traceTop = [&](int x) {
        for (int y = 0; y < trace.height(); ++y) {
            const QColor c = trace.pixelColor(x, y);
            if (c == QColor(Qt::blue) || c == QColor(Qt::red))
                return y;
        }
        return -1;
    };
    EXPECT_LT(traceTop(onSignal + 1), traceTop(offSignal) - trace.height() / 4);
    // The brightest palette entry near a column; idle reversals leave the carrier itself empty.
    auto entry = [&](int x, int y) {
        // Scans the 17 columns from x − 8 to x + 8 and keeps the highest index that `std::find`
        // gives for a pixel in `color`.
        int brightest = 0;
        for (int c = x - 8; c <= x + 8; ++c) {
            const QColor pixel = waterfall.pixelColor(c, y);
            brightest = std::max(brightest,
                                 int(std::find(color.begin(), color.end(), pixel) - color.begin()));
        }
        return brightest;
    };
    // Each of the first 20 waterfall rows must be more than 100 palette steps brighter on the
    // signal than off it.
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE(row);
        EXPECT_GT(entry(onSignal, row), entry(offSignal, row) + 100);
    }
}

TEST_F(Reception, SecondChannelDecodesItsOwnSignalFromTheSameFile) {
    const std::vector<double> a = encoded("first station at one thousand", 1000);
    const std::vector<double> b = encoded("second one higher up", 1600);
    // The buffer is as long as the longer signal plus four silent blocks. Each signal is halved,
    // so the sum stays within the range of either one alone.
    std::vector<double> mixed(std::max(a.size(), b.size()) + 4 * 4096, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        mixed[i] += 0.5 * a[i];
    for (std::size_t i = 0; i < b.size(); ++i)
        mixed[i] += 0.5 * b[i];
    settings.DemoFile = writeWav(mixed);
    Kestro w;
    CRxDisplay* d = display(w);
    // The added channel becomes the active one, while `FirstRxChannel` stays on the 1000 Hz
    // channel.
    d->addRxWindow(1600, BPSK, "Rx 2");
    CRxChannel* first = settings.FirstRxChannel;
    CRxChannel* second = settings.ActiveChannel;
    ASSERT_NE(first, second);
    ASSERT_TRUE(d->start_process_loop());
    tick(w, ticksFor(mixed));
    EXPECT_TRUE(text(first).contains("first station at one thousand")) << text(first).toStdString();
    // Each channel must decode its own station and none of the other's text.
    EXPECT_FALSE(text(first).contains("higher"));
    EXPECT_TRUE(text(second).contains("second one higher up")) << text(second).toStdString();
    EXPECT_FALSE(text(second).contains("thousand"));
}

TEST_F(Reception, AfcPullsTheChannelOntoAnOffsetSignalAndTheSelectorFollows) {
    // The signal sits 4 Hz above the channel's 1000 Hz. Only the unpadded length is ticked, so
    // decoding may still be running when the frequency is checked.
    const std::vector<double> signal = encoded("tuned by afc", 1004);
    settings.DemoFile = writeWav(padded(signal));
    Kestro w;
    display(w)->findChild<CSquelch*>("Squelch")->setSquelchState(false);
    ASSERT_TRUE(display(w)->start_process_loop());
    tick(w, ticksFor(signal));
    EXPECT_NEAR(settings.ActiveChannel->getRxFrequency(), 1004.0, 1.5);
    // The spin box shows the tracked frequency truncated to whole hertz, so 1003.7 Hz shows as
    // 1003.
    EXPECT_EQ(display(w)->RxFreq->FrequencyBox->value(),
              int(settings.ActiveChannel->getRxFrequency()));
    // The selector showing the tracked frequency is no new tuning.
    EXPECT_EQ(settings.ActiveChannel->demodulator()->getTunedFrequency(), 1000.0);
    // Three more ticks let the tail of the text through before it is checked.
    tick(w, 3);
    EXPECT_TRUE(text(settings.ActiveChannel).contains("tuned by afc"))
        << text(settings.ActiveChannel).toStdString();
}

// "Rx 1" on a quiet 1000 Hz, a station 300 Hz up, white noise: tick after tick the channel,
// the selector and the tuned frequency stay where they are and none of the text shows.
TEST_F(Reception, QuietChannelStaysPutTickAfterTick) {
    QString sent;
    // The phrase is repeated until the text reaches at least 300 characters.
    while (sent.size() < 300)
        sent += "cq cq de n0call the quick brown fox ";
    std::vector<double> signal = padded(encoded(sent, 1300));
    addWhiteNoise(signal, 10.0, 3106);
    settings.DemoFile = writeWav(signal);
    Kestro w;
    display(w)->findChild<CSquelch*>("Squelch")->setSquelchState(false);
    ASSERT_TRUE(display(w)->start_process_loop());
    CRxChannel* channel = settings.ActiveChannel;
    double farthest = 0.0;
    // Ten minutes of audio.
    for (int i = 0; i < 1615; ++i) {
        tick(w, 1);
        farthest = std::max(farthest, std::fabs(channel->getRxFrequency() - 1000.0));
        // An assert rather than an expect, so the loop stops at the first tick where the tuned
        // frequency moves, and reports that tick.
        ASSERT_EQ(channel->demodulator()->getTunedFrequency(), 1000.0) << "tick " << i;
    }
    // The receive frequency may wander, but never more than 5 Hz from 1000 over the whole run.
    EXPECT_LE(farthest, 5.0);
    EXPECT_NEAR(display(w)->RxFreq->FrequencyBox->value(), 1000, 5);
    EXPECT_FALSE(text(channel).contains("quick")) << text(channel).toStdString();
    EXPECT_FALSE(text(channel).contains("n0call"));
}

TEST_F(Reception, ChannelsOfTheUndecimatedModesDecodeTheirSignals) {
    struct Case {
        Mode mode;
        const char* encoderMode;
        const char* sent;
        const char* shown; // the squelch may hold back the first characters
    };
    const Case cases[] = {
        {MFSK16, "MFSK16", "mfsk sixteen here", "mfsk sixteen here"},
        {RTTY2, "RTTY", "RYRY RYRY DE KESTRO", "RYRY DE KESTRO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        const std::vector<double> signal = padded(encoded(c.sent, 1200, QString(c.encoderMode)));
        settings.DemoFile = writeWav(signal);
        Kestro w;
        // The encoder's mode name also serves as the new channel's name.
        display(w)->addRxWindow(1200, c.mode, c.encoderMode);
        ASSERT_TRUE(display(w)->start_process_loop());
        tick(w, ticksFor(signal));
        EXPECT_TRUE(text(settings.ActiveChannel).contains(c.shown))
            << text(settings.ActiveChannel).toStdString();
    }
}

TEST_F(Reception, TextDemoSourceWorksTheSameWay) {
    const std::vector<double> signal = padded(encoded("text file demo", 1000));
    QFile file(Home.file("demo.out"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text demo source gets one sample per line, written with six decimals.
    for (double s : signal)
        file.write(QByteArray::number(s, 'f', 6) + '\n');
    file.close();
    // Demo type 1 reads that text file instead of a WAV, and the same number of ticks must decode
    // the same text.
    settings.DemoTypeNumber = 1;
    settings.DemoFile = file.fileName();
    Kestro w;
    ASSERT_TRUE(display(w)->start_process_loop());
    tick(w, ticksFor(signal));
    EXPECT_TRUE(text(settings.ActiveChannel).contains("text file demo"))
        << text(settings.ActiveChannel).toStdString();
}

TEST_F(Reception, RecordingFollowsTheActiveChannelWithoutRestarting) {
    const std::vector<double> signal = padded(encoded("recorded words", 1000));
    settings.DemoFile = writeWav(signal);
    Kestro w;
    w.show();
    CRxDisplay* d = display(w);
    QRadioButton* record = d->RecordingBox->Record;
    // The Record switch acts on the channel that is active at the time, here the first one.
    clickRadio(record);
    CRxChannel* first = settings.FirstRxChannel;
    ASSERT_TRUE(first->pane()->getRecordingState());
    ASSERT_TRUE(d->start_process_loop());
    tick(w, ticksFor(signal));

    // With the new channel active, the switch shows that channel's state (off), while the first
    // channel keeps recording.
    d->addRxWindow(1500, BPSK, "Rx 2");
    EXPECT_TRUE(first->pane()->getRecordingState());
    EXPECT_FALSE(record->isChecked());
    EXPECT_FALSE(settings.ActiveChannel->pane()->getRecordingState());
    auto* tabs = d->findChild<QTabBar*>();
    // Returning to tab 0 brings the switch back on, without the first channel's recording having
    // been restarted.
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(record->isChecked());
    EXPECT_TRUE(first->pane()->getRecordingState());

    // File/Exit must stop reception and close the recording. The first channel records into
    // `Window_0.txt` in the home directory.
    w.findChild<QAction*>("fileExitAction")->trigger();
    EXPECT_FALSE(d->isReceiving());
    EXPECT_FALSE(first->pane()->getRecordingState());
    QFile file(Home.file("Window_0.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("recorded words"));
}

TEST_F(Reception, ClosingTheWindowEndsReceptionAndRecordings) {
    settings.DemoFile = writeWav(padded(encoded("x", 1000)));
    Kestro w;
    w.show();
    CRxDisplay* d = display(w);
    settings.FirstRxChannel->record(true);
    // A character put straight into the recording pane must reach the file, closed by a newline
    // when the window closes.
    settings.FirstRxChannel->updateRx('z');
    ASSERT_TRUE(d->start_process_loop());
    // `close()` returning true means the close was accepted, and closing must also stop reception.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(d->isReceiving());
    QFile file(Home.file("Window_0.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "z\n");
}

TEST_F(Reception, RecordSwitchFallsBackWhenTheFileCannotBeOpened) {
    // A directory at the recording file's path makes opening that file fail.
    QDir(Home.path()).mkdir("Window_0.txt");
    Kestro w;
    w.show();
    QRadioButton* record = display(w)->RecordingBox->Record;
    ModalCatcher catcher;
    record->click();
    // The failure shows a modal warning, and the switch goes back to off for the active channel.
    EXPECT_TRUE(catcher.caught());
    EXPECT_EQ(catcher.caption(), "Warning");
    EXPECT_FALSE(record->isChecked());
    EXPECT_FALSE(settings.ActiveChannel->pane()->getRecordingState());
}

TEST_F(Reception, ClearCommandClearsWhicheverChannelIsActive) {
    Kestro w;
    CRxChannel* first = settings.FirstRxChannel;
    first->updateRx('a');
    display(w)->addRxWindow(1500, BPSK, "Rx 2");
    CRxChannel* second = settings.ActiveChannel;
    second->updateRx('b');
    // Only the active (second) channel's pane is cleared, and the first keeps its "a".
    w.findChild<QAction*>("Clear_Rx_Window")->trigger();
    EXPECT_EQ(first->pane()->rowText(0), "a");
    EXPECT_EQ(second->pane()->rowText(0), "");
}

TEST_F(Reception, ReceiveDisplayTakesTheTopOfTheWindow) {
    Kestro w;
    w.resize(800, 800);
    w.show();
    // The receive display spans the full width at the top, with a height of 288 at an 800 × 800
    // window.
    EXPECT_EQ(display(w)->geometry(), QRect(0, 0, 800, 288));
}

TEST_F(Reception, RxRefusesADemoFileOfAnotherSampleRateAndStaysIdle) {
    settings.DemoTypeNumber = 0;
    settings.DemoFile = writeWav(padded(encoded("cq cq de kestro", 1000)));
    QFile header(settings.DemoFile);
    // Offset 24 is where a standard WAV header keeps the sample rate, so only the declared rate
    // changes and the samples stay as written.
    ASSERT_TRUE(header.open(QIODevice::ReadWrite) && header.seek(24));
    header.write(QByteArray("\x80\xbb\0\0", 4)); // 48000 samples per second
    header.close();
    Kestro w;
    w.show();
    auto* rx = w.findChild<CLedButton*>("RXTX");
    ModalCatcher catcher;
    rx->click();
    EXPECT_TRUE(catcher.caught());
    // The refusal names the file and both rates, one line ending in a newline.
    EXPECT_EQ(catcher.text().toStdString(),
              settings.DemoFile.toStdString() +
                  ": 48000 samples per second, only 11025 is decoded\n");
    EXPECT_EQ(rx->getstatus(), STATUS_IDLE);
    EXPECT_EQ(settings.RxTxStatus, STATUS_IDLE);
    EXPECT_FALSE(display(w)->isReceiving());
    // Ticking after the refusal must leave the pane empty, since nothing was started.
    tick(w, 10);
    EXPECT_TRUE(text(settings.ActiveChannel).trimmed().isEmpty())
        << text(settings.ActiveChannel).toStdString();
}

// README step 3 with two WAV files, in every mode: receive A, choose B in File/Open Demo File,
// send a line (or press "TX" with the entry empty), "RX"; then back to A, and so on. Each turn
// is broken off at another point of the looping file, mid-character as it falls. The pane
// shows each file's text from its first character on, as far as it came, and the sent line,
// with nothing between: no character is made of bits from before a break.
TEST_F(Reception, EveryTurnBackToReceivingStartsTheNewFileAfreshInEveryMode) {
    struct Case {
        Mode mode;
        const char* encoderMode;
        bool squelch;
    };
    // Only the first BPSK case runs with the squelch on. Every other mode runs with it off.
    const Case cases[] = {
        {BPSK, "BPSK", true}, // as the README runs it
        {BPSK, "BPSK", false},  {QPSK, "QPSK", false},     {RTTY, "RTTY", false},
        {RTTY2, "RTTY", false}, {MFSK16, "MFSK16", false},
    };
    // Where each turn is broken off, in blocks of the file (the second turn after a loop), and
    // what is sent before the next one.
    const double breaks[] = {0.5, 1.4, 0.7, 0.85};
    const char* lines[] = {"hello test line", "", "de kestro k"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoderMode) + (c.squelch ? " squelch on" : " squelch off"));
        // The RTTY texts are sent in capitals because the RTTY character set has no lower case.
        const bool rtty = c.mode == RTTY || c.mode == RTTY2;
        QString texts[2] = {"the quick brown fox jumps over the lazy dog 0123",
                            "NEW STATION CALLING CQ DE KESTRO 4567 K"};
        int blocks[2];
        QString files[2];
        for (int f = 0; f < 2; ++f) {
            if (rtty)
                texts[f] = texts[f].toUpper();
            const std::vector<double> file = padded(encoded(texts[f], 1000, c.encoderMode));
            // Blocks per file is what turns the fractions in `breaks` into ticks.
            blocks[f] = ticksFor(file);
            files[f] = writeWav(file, QStringLiteral("file%1.wav").arg(f));
        }
        settings.DemoFile = files[0];
        Kestro w;
        w.show();
        // Modes other than BPSK are chosen through the mode dialog, as an operator would.
        if (c.mode != BPSK) {
            whenShown<ModeMenu>([&](ModeMenu* d) {
                clickRow(d->RxMode, c.mode);
                QTest::mouseClick(d->buttonOk, Qt::LeftButton);
            });
            triggerAction(w, "Change_Rx_Mode");
        }
        display(w)->findChild<CSquelch*>("Squelch")->setSquelchState(c.squelch);
        CRxChannel* channel = settings.ActiveChannel;
        ASSERT_EQ(channel->getModulationType(), c.mode);
        auto* button = w.findChild<CLedButton*>("RXTX");
        // A click on RX/TX starts receiving from `files[0]`.
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(settings.RxTxStatus, STATUS_RECEIVING);

        QString shown;
        for (int turn = 0; turn < 4; ++turn) {
            SCOPED_TRACE(turn);
            const int f = turn % 2;
            // Turns alternate between file 0 and file 1. For example, 0.5 of a 40-block file gives
            // 20 ticks, and 1.4 gives 56, which runs past the loop point.
            tick(w, int(breaks[turn] * blocks[f]));
            const QString all = flow(channel);
            // Only the text added since the last turn is compared against the file now playing.
            const QString piece = all.mid(shown.size());
            EXPECT_GE(piece.size(), 10) << qPrintable(all);
            // Doubling the text lets a piece that ran past the loop point still match from its
            // start.
            const QString looped = texts[f].repeated(2);
            EXPECT_EQ(piece.toStdString(), looped.left(piece.size()).toStdString())
                << qPrintable(all);
            // A break after more than one file length must have shown more than one whole copy of
            // the text.
            if (breaks[turn] > 1.0) {
                EXPECT_GT(piece.size(), texts[f].size()) << qPrintable(all);
            }
            // The last turn only checks reception and does not switch files.
            if (turn == 3)
                break;
            // The file dialog is filled in and accepted by the handler, so `Open_Demo_File`
            // switches to the other file.
            whenShown<QFileDialog>([&](QFileDialog* d) {
                d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(files[1 - f]);
                QMetaObject::invokeMethod(d, "accept");
            });
            triggerAction(w, "Open_Demo_File");
            ASSERT_EQ(settings.DemoFile, files[1 - f]);
            // The receive timer goes on while the dialog is up: more of the same file.
            const QString received = flow(channel);
            EXPECT_EQ(received.mid(shown.size()).toStdString(),
                      looped.left(received.size() - shown.size()).toStdString());
            // Turn 1 sends an empty line, which presses TX with the entry empty.
            QTest::keyClicks(w.findChild<CTxWindow*>("TxWindow"), lines[turn]);
            QTest::mouseClick(button, Qt::LeftButton); // reads TX
            ASSERT_EQ(settings.RxTxStatus, STATUS_TRANSMITTING);
            QTest::mouseClick(button, Qt::LeftButton); // reads RX
            // `process_txdata` is run up to 500 times, until the transmission has drained and the
            // status is back to receiving.
            for (int i = 0; i < 500 && settings.RxTxStatus != STATUS_RECEIVING; ++i)
                QMetaObject::invokeMethod(&w, "process_txdata");
            ASSERT_EQ(settings.RxTxStatus, STATUS_RECEIVING);
            // The phase scope reads the new receiver's points, not the old one's.
            EXPECT_EQ(w.findChild<SpectrumDisplay*>()->phasePointer(), channel->getPhasePointer());
            // The sent line shows as it goes out.
            shown = flow(channel);
            // Whatever shows after the received part is compared in lower case with the line sent,
            // because the RTTY modes show it in capitals.
            EXPECT_EQ(shown.mid(received.size()).toLower().toStdString(), lines[turn]);
        }
        display(w)->stop_process_loop();
    }
}
