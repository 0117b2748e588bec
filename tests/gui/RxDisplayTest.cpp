/*
 * Checks CRxDisplay, the receive panel that reads an audio block from its input source on each
 * tick and hands it, with a spectrum, to every receive channel in chain order. It also keeps the
 * active channel in step with the frequency selector, squelch, trigger and tab controls.
 * BlockSource replaces the input so each tick gets exactly the blocks a test queued, and
 * ReceiveDisplay exposes the protected tick and child widgets. A factory makes every demodulator a
 * RecordingDemodulator, whose static Order list records the sequence of ProcessInput calls across
 * all channels. Tests drive ticks by calling process_rxdata directly.
 */
#include "CRecording.h"
#include "CRxChannel.h"
#include "CRxDisplay.h"
#include "CRxWindow.h"
#include "CSquelch.h"
#include "CTrigger.h"
#include "FrequencySelect.h"
#include "Input.h"
#include "ModalCatcher.h"
#include "MyTabBar.h"
#include "Parameter.h"
#include "RecordingDemodulator.h"
#include "TempHome.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>

namespace {

// Hands out the blocks queued in it, then reports that no block is ready.
class BlockSource : public Input {
public:
    BlockSource() : Input(-1) {}
    // Opening and closing always succeed, so a display can start on this source without any
    // device.
    bool open_Device_read(QString*) override { return true; }
    bool open_Device_write(QString*) override { return true; }
    bool close_Device() override { return true; }
    // Copies the whole front block whatever count asks for, and reports count samples read. A
    // queued block must therefore hold exactly the number of samples the display requests. With an
    // empty queue it returns 0, which the tick test treats as no block ready.
    int getSamples(double* samples, int count) override {
        if (Blocks.empty())
            return 0;
        std::copy(Blocks.front().begin(), Blocks.front().end(), samples);
        Blocks.pop_front();
        return count;
    }
    // Output is discarded while all samples are reported as written.
    int putSamples(double*, int count) override { return count; }
    void PTT(bool) override {}

    // A first-in, first-out queue; each getSamples call consumes one block.
    std::deque<std::vector<double>> Blocks;
};

class ReceiveDisplay : public CRxDisplay {
public:
    ReceiveDisplay() : CRxDisplay(nullptr, "RxDisplay") {
        // Source is the input the display reads from. Feed keeps the derived pointer so that tests
        // can queue blocks.
        Source = Feed = new BlockSource();
        // The fixed 1000 by 300 size is what the layout test's pixel rectangles are computed from.
        resize(1000, 300);
    }
    using CRxDisplay::process_rxdata;

    void queue(std::vector<double> block) { Feed->Blocks.push_back(std::move(block)); }
    // Block b holds f(b * BlockSize + i), so a function of the running sample index gives a signal
    // that continues across blocks. With two blocks, the second starts at f(BlockSize).
    void queue(double (*f)(int), int blocks = 1) {
        for (int b = 0; b < blocks; ++b) {
            std::vector<double> block(BlockSize);
            for (int i = 0; i < BlockSize; ++i)
                block[std::size_t(i)] = f(b * BlockSize + i);
            queue(block);
        }
    }
    // Looks up through the chain from FirstChannel. An id not in the chain returns FirstChannel
    // itself, by the chain's fallback.
    CRxChannel* channel(int id) const { return FirstChannel->getChannel(id); }
    CSquelch* squelch() const { return SquelchBox; }
    CTrigger* triggerBox() const { return TriggerBox; }
    MyTabBar* tabs() const { return Tabs; }
    QTimer* timer() const { return RxTimer; }

    BlockSource* Feed;
};

RecordingDemodulator* recorder(CRxChannel* c) {
    return qobject_cast<RecordingDemodulator*>(c->demodulator());
}

class RxDisplay : public testing::Test {
protected:
    void SetUp() override {
        settings = Parameter();
        // Order is static and shared by all recorders. It must be cleared, or calls left over from
        // earlier tests would break the order check.
        RecordingDemodulator::Order.clear();
        CRxChannel::setDemodulatorFactory([](Mode) { return new RecordingDemodulator(); });
    }
    void TearDown() override {
        CRxChannel::setDemodulatorFactory({});
        settings = Parameter();
    }

    TempHome Home;
};

} // namespace

TEST_F(RxDisplay, StartsWithOneBpskChannelAtThousandHertzActive) {
    ReceiveDisplay d;
    // The constructor creates the first channel and records it, and the active channel, in the
    // global settings.
    CRxChannel* first = settings.FirstRxChannel;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(settings.ActiveChannel, first);
    EXPECT_EQ(first->getModulationType(), BPSK);
    EXPECT_EQ(first->getRxFrequency(), 1000.0);
    EXPECT_EQ(d.tabs()->count(), 1);
    EXPECT_EQ(d.tabs()->tabText(0), "Rx 1");
    EXPECT_TRUE(d.RxFreq->State());
    EXPECT_EQ(d.RxFreq->title(), "Rx Freq");
    EXPECT_EQ(d.RxFreq->Activate->text(), "AFC");
    EXPECT_EQ(d.frameStyle(), QFrame::WinPanel | QFrame::Sunken);
    EXPECT_FALSE(first->pane()->getTriggerStatus()) << "the trigger switch starts off";
}

TEST_F(RxDisplay, TickWithoutABlockDoesNothing) {
    ReceiveDisplay d;
    QSignalSpy imd(&d, &CRxDisplay::new_IMD);
    QSignalSpy plotted(&d, &CRxDisplay::startPlotting);
    // The squelch value is set so the test can see that a tick without a block does not copy it to
    // the slider, which stays at 0.
    recorder(d.channel(0))->SquelchValue = 80;
    d.process_rxdata();
    EXPECT_EQ(imd.count(), 0);
    EXPECT_EQ(plotted.count(), 0);
    EXPECT_TRUE(recorder(d.channel(0))->Blocks.empty());
    EXPECT_EQ(d.squelch()->Slider->squelchLevel(), 0);
}

TEST_F(RxDisplay, FeedsEveryChannelInChainOrderWithItsModesBlock) {
    ReceiveDisplay d;
    d.addRxWindow(1200, QPSK, "q");
    d.addRxWindow(1300, MFSK16, "m");
    d.addRxWindow(1400, RTTY, "r");
    d.addRxWindow(1500, RTTY2, "r2");
    // Two constant blocks, one per tick, reach the five channels: the default BPSK at 1000 Hz plus
    // QPSK, MFSK16, RTTY and RTTY2.
    d.queue([](int) { return 0.05; }, 2);
    d.process_rxdata();
    d.process_rxdata();

    // Each tick is expected to visit channels 0 to 4 in chain order, giving ten calls over two
    // ticks.
    std::vector<const RecordingDemodulator*> expectedOrder;
    for (int round = 0; round < 2; ++round)
        for (int id = 0; id < 5; ++id)
            expectedOrder.push_back(recorder(d.channel(id)));
    EXPECT_EQ(RecordingDemodulator::Order, expectedOrder);

    // The PSK channels, ids 0 and 1, are expected to get 2048 samples scaled by this factor. The
    // other channels are expected to get the 4096 audio samples unchanged.
    const double gain = 9.8642503602;
    for (int id = 0; id < 5; ++id) {
        SCOPED_TRACE(id);
        const RecordingDemodulator* r = recorder(d.channel(id));
        ASSERT_EQ(r->Blocks.size(), 2u);
        const bool raw = id >= 2;
        const std::vector<double>& second = r->Blocks[1].samples;
        if (raw) {
            EXPECT_EQ(second.size(), 4096u);
            for (double s : second)
                ASSERT_EQ(s, 0.05);
        } else {
            EXPECT_EQ(second.size(), 2048u);
            for (double s : second)
                ASSERT_NEAR(s, 0.05 * gain, 1e-9);
        }
        // The spectrum a channel receives comes from the previous tick, so the first tick hands on
        // all zeros.
        for (double bin : r->Blocks[0].spectrum)
            ASSERT_EQ(bin, 0.0) << "the first tick hands on the zero spectrum";
    }
}

TEST_F(RxDisplay, ChannelsGetThePreviousTicksSpectrumAndASineLandsInItsBin) {
    ReceiveDisplay d;
    QSignalSpy plotted(&d, &CRxDisplay::startPlotting);
    std::vector<double> firstSpectrum;
    // This first handler copies the very first plotted spectrum, from the 500 Hz tick. Channel 0's
    // second block can then be compared with it at the end.
    QObject::connect(&d, &CRxDisplay::startPlotting, [&](double* spectrum, bool) {
        if (firstSpectrum.empty())
            firstSpectrum.assign(spectrum, spectrum + 2048);
    });
    for (double f : {500.0, 1001.29, 2000.0}) {
        SCOPED_TRACE(f);
        std::vector<double> block(4096);
        for (int i = 0; i < 4096; ++i)
            block[std::size_t(i)] = 0.1 * std::sin(2 * M_PI * f * (i + 4096) / 11025.0);
        d.queue(block);
        d.queue(block);
        double* spectrum = nullptr;
        auto c = QObject::connect(&d, &CRxDisplay::startPlotting,
                                  [&](double* s, bool) { spectrum = s; });
        d.process_rxdata();
        d.process_rxdata();
        QObject::disconnect(c);
        ASSERT_NE(spectrum, nullptr);
        // The peak search covers bins 1 to 1023 and skips bin 0.
        int peak = 1;
        for (int k = 1; k < 1024; ++k)
            if (spectrum[k] > spectrum[peak])
                peak = k;
        // 2.69165 is 11025 / 4096, the hertz per bin. 500 Hz lies at bin 185.8, so a peak at 186
        // passes; 1001.29 Hz lies at bin 372.0.
        EXPECT_LE(std::abs(peak - f / 2.69165), 0.5);
    }
    const RecordingDemodulator* r = recorder(d.channel(0));
    ASSERT_GE(r->Blocks.size(), 2u);
    // Channel 0's second block is expected to carry the spectrum the display plotted on the first
    // tick.
    EXPECT_EQ(r->Blocks[1].spectrum, firstSpectrum);
}

// After a break every channel starts as on a display that has received nothing: a new
// demodulator gets the first block the filter makes from the new audio alone and a zero
// spectrum, whatever was received before.
TEST_F(RxDisplay, ReceptionStartedAnewFeedsEveryChannelAsAFreshDisplayDoes) {
    auto heard = [](int i) { return 0.1 * std::cos(0.7 * i); };
    std::vector<RecordingDemodulator::Block> wanted;
    {
        ReceiveDisplay reference;
        reference.addRxWindow(1500, MFSK16, "m");
        reference.queue(heard);
        reference.process_rxdata();
        for (int id = 0; id < 2; ++id)
            wanted.push_back(recorder(reference.channel(id))->Blocks.at(0));
    }

    ReceiveDisplay d;
    d.addRxWindow(1500, MFSK16, "m");
    // Three blocks of a 1000 Hz sine fill the filter history and the previous spectrum. A restart
    // that kept either would then give blocks different from the reference.
    d.queue([](int i) { return 0.3 * std::sin(2 * M_PI * 1000.0 * i / 11025.0); }, 3);
    for (int b = 0; b < 3; ++b)
        d.process_rxdata();
    QSignalSpy replaced(&d, &CRxDisplay::activeDemodulatorReplaced);
    // Starting the loop restarts reception on the BlockSource, whose open always succeeds.
    // Stopping the timer leaves the explicit process_rxdata calls as the only ticks.
    ASSERT_TRUE(d.start_process_loop());
    d.timer()->stop();
    EXPECT_EQ(replaced.count(), 1) << "the active channel's phase points went with it";
    d.queue(heard);
    d.process_rxdata();
    for (int id = 0; id < 2; ++id) {
        SCOPED_TRACE(id);
        const RecordingDemodulator* now = recorder(d.channel(id));
        ASSERT_EQ(now->Blocks.size(), 1u);
        // Matching samples and spectrum mean the restart cleared the filter state and the previous
        // spectrum. Matching block counts mean each channel got a new demodulator with no earlier
        // blocks.
        EXPECT_EQ(now->Blocks[0].samples, wanted[std::size_t(id)].samples);
        EXPECT_EQ(now->Blocks[0].spectrum, wanted[std::size_t(id)].spectrum);
    }
}

TEST_F(RxDisplay, OverloadOnlyOnPositiveSamplesAboveTheLimit) {
    struct Case {
        const char* what;
        int index;
        double value;
        bool overload;
    };
    // Overload is expected only for a sample strictly above 0.77; a -5.0 sample of larger
    // magnitude does not count. Indices 10 and 4095 show that both halves of the 4096-sample block
    // are checked.
    const Case cases[] = {
        {"quiet", 0, 0.5, false},
        {"large negative", 100, -5.0, false},
        {"exactly at the limit", 3000, 0.77, false},
        {"just above, first half", 10, 0.7700001, true},
        {"just above, second half", 4095, 0.7700001, true},
    };
    ReceiveDisplay d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other samples sit at 0.1, below the limit, so only the changed sample decides the
        // outcome.
        std::vector<double> block(4096, 0.1);
        block[std::size_t(c.index)] = c.value;
        d.queue(block);
        // A spy is made for each case, so at(0) is this tick's emission; its second argument is
        // the overload flag.
        QSignalSpy plotted(&d, &CRxDisplay::startPlotting);
        d.process_rxdata();
        ASSERT_EQ(plotted.count(), 1);
        EXPECT_EQ(plotted.at(0).at(1).toBool(), c.overload);
    }
}

TEST_F(RxDisplay, TickSyncsTheActiveChannelWithTheControls) {
    ReceiveDisplay d;
    CRxChannel* active = d.channel(0);
    recorder(active)->SquelchValue = 63;
    recorder(active)->IMD = -24.5f;
    // The tick is expected to copy the threshold, squelch switch and AFC width from the controls
    // to the active channel. It also copies the squelch level and IMD from the demodulator to the
    // controls.
    d.squelch()->setThreshold(35);
    d.squelch()->setSquelchState(true);
    d.RxFreq->setAFCWide(false);
    active->setRxFrequency(1234.6); // as the AFC would
    QSignalSpy imd(&d, &CRxDisplay::new_IMD);
    d.queue([](int) { return 0.0; });
    d.process_rxdata();
    EXPECT_EQ(d.squelch()->Slider->squelchLevel(), 63);
    EXPECT_EQ(active->getThreshold(), 35);
    EXPECT_TRUE(active->getSquelchState());
    EXPECT_FALSE(active->getAFCWide());
    // The selector shows whole hertz, so 1234.6 appears as 1234. The channel keeps the fraction,
    // and the demodulator stays tuned to its construction frequency of 1000 Hz.
    EXPECT_EQ(d.RxFreq->FrequencyBox->value(), 1234);
    EXPECT_EQ(active->getRxFrequency(), 1234.6) << "the selector shows it, the AFC keeps it";
    EXPECT_EQ(active->demodulator()->getTunedFrequency(), 1000.0);
    ASSERT_EQ(imd.count(), 1);
    EXPECT_EQ(imd.at(0).at(0).toFloat(), -24.5f);
}

TEST_F(RxDisplay, KeepsTheChannelFrequencyInsideTheSelectorsRange) {
    ReceiveDisplay d;
    // The test expects a selector range of 300 to 2500 Hz. A tick pulls a channel that drifted to
    // 120 Hz back to 300. New windows at 100 and 4000 Hz are clamped to 300 and 2500, and the
    // selector follows the new active channel.
    d.RxFreq->setFrequency(300);
    EXPECT_EQ(d.channel(0)->getRxFrequency(), 300.0);
    d.channel(0)->setRxFrequency(120.0); // wandered off while the selector shows 300
    d.queue([](int) { return 0.0; });
    d.process_rxdata();
    EXPECT_EQ(d.channel(0)->getRxFrequency(), 300.0);

    d.addRxWindow(100, BPSK, "low");
    EXPECT_EQ(d.channel(1)->getRxFrequency(), 300.0);
    d.addRxWindow(4000, BPSK, "high");
    EXPECT_EQ(d.channel(2)->getRxFrequency(), 2500.0);
    EXPECT_EQ(d.RxFreq->FrequencyBox->value(), 2500);
}

TEST_F(RxDisplay, AddedChannelBecomesActiveWithTheTriggerAppliedWhenArmed) {
    ReceiveDisplay d;
    QSignalSpy active(&d, &CRxDisplay::newActiveChannel);
    // The added channel becomes the active tab. An unarmed trigger box leaves its trigger off.
    d.addRxWindow(1500, QPSK, "Rx 2");
    EXPECT_EQ(settings.ActiveChannel, d.channel(1));
    EXPECT_EQ(d.tabs()->currentIndex(), 1);
    EXPECT_EQ(d.tabs()->tabText(1), "Rx 2");
    EXPECT_GE(active.count(), 1);
    EXPECT_FALSE(d.channel(1)->pane()->getTriggerStatus());

    // Once the box is armed, every channel added later takes its text and on state.
    d.triggerBox()->TriggerText->setText("DL1ABC");
    d.triggerBox()->Activate->setChecked(true);
    d.addRxWindow(1700, BPSK, "Rx 3");
    EXPECT_TRUE(d.channel(2)->pane()->getTriggerStatus());
    EXPECT_EQ(d.channel(2)->pane()->getTriggerText(), "DL1ABC");
}

TEST_F(RxDisplay, SwitchingChannelsLoadsItsControlsAndSwapsTheContactRecord) {
    ReceiveDisplay d;
    // The display is shown so that tab clicks and pane visibility behave as on screen.
    d.show();
    d.addRxWindow(1500, BPSK, "Rx 2");
    CRxChannel* second = d.channel(1);
    second->setAFC(false);
    second->setAFCWide(false);
    second->setSquelch(true);
    second->setThreshold(72);
    second->pane()->activateTrigger("QRZ");
    // CurrentQso is the record being edited. A tab switch is expected to park it in the channel
    // being left and to load the entered channel's parked record.
    settings.CurrentQso->RemoteCallsign = "G4XYZ"; // being edited on the second channel

    CRxChannel* first = d.channel(0);
    first->setRxFrequency(888.8);
    first->setAFC(true);
    first->setAFCWide(true);
    first->setSquelch(false);
    first->setThreshold(20);
    QsoInfo parked;
    parked.RemoteCallsign = "DL1ABC";
    first->setQsoData(parked);

    // Clicking tab 0 loads the first channel's switches, threshold and frequency into the
    // controls; 888.8 Hz shows as 888.
    QTest::mouseClick(d.tabs(), Qt::LeftButton, {}, d.tabs()->tabRect(0).center());
    EXPECT_EQ(settings.ActiveChannel, first);
    EXPECT_TRUE(d.RxFreq->State());
    EXPECT_TRUE(d.RxFreq->getAFCWide());
    EXPECT_EQ(d.RxFreq->FrequencyBox->value(), 888);
    EXPECT_FALSE(d.squelch()->getSquelchState());
    EXPECT_EQ(d.squelch()->getThreshold(), 20);
    EXPECT_FALSE(d.triggerBox()->Activate->isChecked());
    EXPECT_EQ(settings.CurrentQso->RemoteCallsign, "DL1ABC");
    EXPECT_EQ(second->getQsoData().RemoteCallsign, "G4XYZ");
    EXPECT_TRUE(first->pane()->isVisible());
    EXPECT_FALSE(second->pane()->isVisible());

    QTest::mouseClick(d.tabs(), Qt::LeftButton, {}, d.tabs()->tabRect(1).center());
    EXPECT_EQ(settings.ActiveChannel, second);
    EXPECT_FALSE(d.RxFreq->State());
    EXPECT_FALSE(d.RxFreq->getAFCWide());
    EXPECT_EQ(d.RxFreq->FrequencyBox->value(), 1500);
    EXPECT_TRUE(d.squelch()->getSquelchState());
    EXPECT_EQ(d.squelch()->getThreshold(), 72);
    EXPECT_TRUE(d.triggerBox()->Activate->isChecked());
    EXPECT_EQ(d.triggerBox()->TriggerText->text(), "QRZ");
    EXPECT_EQ(settings.CurrentQso->RemoteCallsign, "G4XYZ");
    EXPECT_EQ(first->getQsoData().RemoteCallsign, "DL1ABC");
    EXPECT_FALSE(second->getAFC()) << "loading the AFC switch keeps the channel's own value";
}

TEST_F(RxDisplay, TriggerInTheTickBringsItsChannelToTheFront) {
    settings.RxTxStatus = STATUS_RECEIVING;
    ReceiveDisplay d;
    d.show();
    d.triggerBox()->TriggerText->setText("cq");
    // Clicking Activate arms the trigger on the active channel 0 with "cq".
    QTest::mouseClick(d.triggerBox()->Activate, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(d.channel(0)->pane()->getTriggerStatus());
    d.addRxWindow(1500, BPSK, "Rx 2");
    EXPECT_EQ(settings.ActiveChannel, d.channel(1));
    // The upper-case CQ is expected to match the lower-case trigger text. Firing brings channel 0
    // to the front and disarms the switch, while channel 1 still gets its block.
    recorder(d.channel(0))->Decoded = "xx CQ";
    d.queue([](int) { return 0.0; });
    d.process_rxdata();
    EXPECT_EQ(settings.ActiveChannel, d.channel(0));
    EXPECT_EQ(d.tabs()->currentIndex(), 0);
    EXPECT_FALSE(d.triggerBox()->Activate->isChecked()) << "a trigger that fired is disarmed";
    EXPECT_EQ(recorder(d.channel(1))->Blocks.size(), 1u) << "later channels still get the tick";
}

TEST_F(RxDisplay, TabLabelsTakeTheChannelColours) {
    // Counts strongly red pixels: red above 150 with green and blue below 90.
    auto reddish = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    ReceiveDisplay d;
    d.addRxWindow(1500, BPSK, "Second");
    d.show();
    EXPECT_EQ(reddish(d.tabs()->grab().toImage()), 0);
    // The one-colour list is expected to colour only the first tab; tab 1 lies beyond the list.
    std::vector<QColor> colours{QColor(255, 0, 0)};
    d.setColorList(&colours);
    const QImage coloured = d.tabs()->grab().toImage();
    const QRect first = d.tabs()->tabRect(0);
    const QRect second = d.tabs()->tabRect(1);
    EXPECT_GT(reddish(coloured.copy(first)), 0);
    EXPECT_EQ(reddish(coloured.copy(second)), 0) << "a tab beyond the list keeps the normal colour";
}

TEST_F(RxDisplay, PlacesControlsAndTheActivePaneByPercentages) {
    ReceiveDisplay d;
    d.show();
    // Positions follow the 1000 by 300 size. For example, the recording box sits at x 10 and y 15
    // (1% and 5%) and is 180 by 75 (18% and 25%). The pane fills from y 45 below the tab bar to
    // the bottom edge.
    EXPECT_EQ(d.RecordingBox->geometry(), QRect(10, 15, 180, 75));
    EXPECT_EQ(d.triggerBox()->geometry(), QRect(10, 93, 180, 99));
    EXPECT_EQ(d.RxFreq->geometry(), QRect(10, 195, 180, 99));
    EXPECT_EQ(d.squelch()->geometry(), QRect(200, 15, 100, 270));
    EXPECT_EQ(d.tabs()->geometry(), QRect(310, 15, 680, 30));
    EXPECT_EQ(d.channel(0)->pane()->geometry(), QRect(310, 45, 680, 255));
}

TEST_F(RxDisplay, SourceThatCannotBeOpenedIsReportedAndNotStarted) {
    struct Case {
        bool demo;
        int type;
        const char* message;
    };
    const Case cases[] = {
        {true, 0, "Error, Could not open Demofile"},
        {true, 1, "Error, Could not open Demofile"},
        {false, 0, "No Inputdevice available or Inputdevice not selected"},
    };
    // A plain CRxDisplay has no BlockSource, so start_process_loop must open the source that the
    // settings describe.
    CRxDisplay d(nullptr, "RxDisplay");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        settings.DemoMode = c.demo;
        settings.DemoTypeNumber = c.type;
        // The demo file name is never created in the temporary home, so both demo types fail to
        // open it. The third case uses live input with InputDevice -1.
        settings.DemoFile = Home.file("missing.file");
        settings.InputDevice = -1;
        // A fresh catcher for each case takes the modal message. The display must report the error
        // and stay not receiving.
        ModalCatcher catcher;
        EXPECT_FALSE(d.start_process_loop());
        EXPECT_TRUE(catcher.caught());
        EXPECT_EQ(catcher.caption(), "Kestro");
        EXPECT_TRUE(catcher.text().startsWith(c.message)) << catcher.text().toStdString();
        EXPECT_FALSE(d.isReceiving());
    }
}
