#include "AddRxWindow.h"
#include "CLedButton.h"
#include "CRxChannel.h"
#include "CRxWindow.h"
#include "ChannelColours.h"
#include "ControlPanel.h"
#include "FocusLineEdit.h"
#include "Kestro.h"
#include "ModalCatcher.h"
#include "ModeMenu.h"
#include "MyTabBar.h"
#include "Parameter.h"
#include "QSOData.h"
#include "SpectrumDisplay.h"
#include "SpectrumScale.h"
#include "TempHome.h"
#include "WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Each test starts from default parameters in a temporary home with the main window shown and
// exposed. Dialog helpers register a handler with whenShown before triggering the action that
// opens the dialog, since the handler acts on the dialog that action shows.
class ChannelCommands : public testing::Test {
protected:
    void SetUp() override {
        // Parameters are reset before the window is built, so it starts from defaults.
        settings = Parameter();
        Window = std::make_unique<Kestro>();
        Window->resize(900, 700);
        Window->show();
        // The window must be exposed before the clicks and grabs in the tests can reach it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
    void TearDown() override {
        Window.reset();
        // Parameters are reset again so the next test gets defaults.
        settings = Parameter();
    }

    QAction* action(const char* name) { return Window->findChild<QAction*>(name); }
    MyTabBar* tabs() { return Window->findChild<MyTabBar*>(); }
    // Reads the first label of the status bar, the one that shows "Ready" and the receive or
    // transmit mode.
    QString message() { return Window->statusBar()->findChildren<QLabel*>()[0]->text(); }
    QSOData* form() { return Window->findChild<QSOData*>("QSOData"); }
    void clickTab(int index) {
        // Clicks the centre of the tab, so the switch goes through the tab bar's mouse handling as
        // a user's would.
        QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(index).center());
    }
    void changeMode(int mode) {
        whenShown<ModeMenu>([=](ModeMenu* d) {
            clickRow(d->RxMode, mode);
            QTest::mouseClick(d->buttonOk, Qt::LeftButton);
        });
        action("Change_Rx_Mode")->trigger();
    }
    // Replaces the line's text and presses Return to commit it.
    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Adds a channel through the menu, typing title and frequency and clicking the mode.
    void addChannel(const QString& title, int mode, int frequency) {
        whenShown<AddRxWindow>([=](AddRxWindow* d) {
            d->TitleText->setFocus();
            // selectAll makes the typed title replace the proposed one. The frequency below is
            // entered the same way.
            d->TitleText->selectAll();
            QTest::keyClicks(d->TitleText, title);
            clickRow(d->RxMode, mode);
            d->Frequency->setFocus();
            d->Frequency->selectAll();
            QTest::keyClicks(d->Frequency, QString::number(frequency));
            QTest::mouseClick(d->buttonOk, Qt::LeftButton);
        });
        action("add_Rx_Window")->trigger();
    }
    void addDefaultChannel() {
        // Accepts whatever the dialog proposes.
        whenShown<AddRxWindow>(
            [](AddRxWindow* d) { QTest::mouseClick(d->buttonOk, Qt::LeftButton); });
        action("add_Rx_Window")->trigger();
    }

    // Files the program writes in a test, such as the contact log, are looked up through Home.
    TempHome Home;
    std::unique_ptr<Kestro> Window;
};

} // namespace

TEST_F(ChannelCommands, AddedChannelHasTheTypedModeFrequencyAndTitleAndIsActive) {
    CRxChannel* first = settings.ActiveChannel;
    addChannel(QStringLiteral("Beacon"), RTTY, 1500);

    CRxChannel* added = settings.ActiveChannel;
    // The added channel is linked after the first, has ID 1, becomes active and shows its pane
    // while the first pane is hidden.
    ASSERT_NE(added, first);
    EXPECT_EQ(first->getNextChannel(), added);
    EXPECT_EQ(added->getID(), 1);
    EXPECT_EQ(added->getModulationType(), RTTY);
    EXPECT_DOUBLE_EQ(added->getRxFrequency(), 1500.0);
    EXPECT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(1), "Beacon");
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_TRUE(added->pane()->isVisible());
    EXPECT_FALSE(first->pane()->isVisible());
    EXPECT_EQ(settings.NumberOfRxChannels, 2);
    EXPECT_EQ(message(), "Ready");

    // The next dialog proposes the next number.
    QString proposed;
    whenShown<AddRxWindow>([&](AddRxWindow* d) {
        proposed = d->TitleText->text();
        QTest::mouseClick(d->buttonCancel, Qt::LeftButton);
    });
    action("add_Rx_Window")->trigger();
    // With two channels present, the dialog proposes "Rx 3".
    EXPECT_EQ(proposed, "Rx 3");
}

namespace {

// The colour most pixels of an image have: the ground its text and lines stand on.
QColor commonest(const QImage& image) {
    // Counts every pixel colour. If counts tie, max_element returns the first maximum, which is
    // the lowest QRgb in map order.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                  })->first);
}

// Pixels of an image within a small colour difference of `colour`.
int pixelsLike(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += ChannelColours::difference(image.pixelColor(x, y), colour) < 12 ? 1 : 0;
    return count;
}

bool sameHue(const QColor& a, const QColor& b) {
    // hsvHue is -1 for greys, so two greys match and a grey never matches a coloured pixel.
    // Otherwise the difference is taken around the circle: 359 and 1 differ by 2 and count as the
    // same hue.
    if (a.hsvHue() < 0 || b.hsvHue() < 0)
        return a.hsvHue() == b.hsvHue();
    const int d = std::abs(a.hsvHue() - b.hsvHue());
    return std::min(d, 360 - d) <= 2;
}

} // namespace

TEST_F(ChannelCommands, DefaultColoursFollowThePaletteAndReadOnPaneTabAndTrace) {
    constexpr int Added = 11; // palette entries 0, 51, ..., 255, 50, ..., 49
    for (int n = 1; n <= Added; ++n)
        addChannel(QStringLiteral("Rx %1").arg(n + 1), BPSK, 450 + 150 * n);
    const ColorList& colours = Window->colorList();
    ASSERT_EQ(colours.size(), std::size_t(Added + 1));

    // The grounds as painted: a row of the pane, the selected tab and an unselected one.
    QLineEdit* row = settings.ActiveChannel->pane()->findChild<QLineEdit*>();
    const QColor paneGround = commonest(row->grab().toImage());
    // The last tab added is the selected one, and tab 0 is unselected.
    const QColor tabGrounds[] = {commonest(tabs()->grab(tabs()->tabRect(Added)).toImage()),
                                 commonest(tabs()->grab(tabs()->tabRect(0)).toImage())};

    std::vector<CRxChannel*> channels;
    for (CRxChannel* c = settings.FirstRxChannel; c != nullptr; c = c->getNextChannel())
        channels.push_back(c);
    ASSERT_EQ(channels.size(), colours.size());
    // Channel n takes palette entry 51 n modulo 256.
    const QColor entries[Added + 1] = {
        {0, 0, 0},       // 0
        {0, 0, 204},     // 51
        {0, 152, 255},   // 102
        {100, 255, 156}, // 153
        {255, 255, 48},  // 204
        {255, 255, 255}, // 255
        {0, 0, 200},     // 50
        {0, 148, 255},   // 101
        {96, 255, 160},  // 152
        {255, 255, 44},  // 203
        {255, 255, 248}, // 254
        {0, 0, 196},     // 49
    };
    for (int n = 0; n <= Added; ++n) {
        const QColor entry = entries[n];
        const QColor shown = colours[std::size_t(n)];
        SCOPED_TRACE(QStringLiteral("channel %1, palette %2, shown %3")
                         .arg(n)
                         .arg(entry.name(), shown.name())
                         .toStdString());
        // The colour shown must read on the pane and on both tab grounds. It must keep the entry's
        // hue and never be lighter than the entry.
        EXPECT_GE(ChannelColours::contrast(shown, paneGround), ChannelColours::TextContrast);
        for (const QColor& ground : tabGrounds)
            EXPECT_GE(ChannelColours::contrast(shown, ground), ChannelColours::TextContrast);
        EXPECT_TRUE(sameHue(shown, entry));
        EXPECT_LE(ChannelColours::luminance(shown), ChannelColours::luminance(entry));
        // An entry with contrast of at least 5 on the pane ground is shown unchanged.
        if (ChannelColours::contrast(entry, paneGround) >= 5.0) {
            EXPECT_EQ(shown, entry) << "a legible entry is used as it is";
        }
        if (n > 0) {
            const QLineEdit* text = channels[std::size_t(n)]->pane()->findChild<QLineEdit*>();
            EXPECT_EQ(text->palette().color(QPalette::Text), shown);
        }
    }
    // Palette entries that read on white as they are, and those that did not.
    EXPECT_EQ(colours[1], QColor(0, 0, 204));
    EXPECT_NE(colours[4], QColor(255, 255, 48));
    EXPECT_NE(colours[5], QColor(255, 255, 255));

    // Each marker line stands out from the white trace area and from the trace colours.
    auto* spectrum = Window->findChild<SpectrumDisplay*>("SpectrumDisplay");
    std::vector<double> silence(2048, 0.0);
    // Plotting silence paints the trace area so the marker lines can be grabbed.
    spectrum->startPlot(silence.data(), false);
    const QImage trace = spectrum->widget(0)->grab().toImage();
    for (int n = 0; n <= Added; ++n) {
        SCOPED_TRACE(n);
        // Maps the channel frequency onto the trace width over 100 to 2500 Hz. Row 5 is then read
        // in that column.
        const int x = SpectrumScale::markerColumn(channels[std::size_t(n)]->getRxFrequency(),
                                                  trace.width(), 100, 2500);
        const QColor line = trace.pixelColor(x, 5);
        EXPECT_GE(ChannelColours::contrast(line, Qt::white), ChannelColours::MarkerContrast);
        for (QColor traceColour : {QColor(Qt::blue), QColor(Qt::red)})
            EXPECT_GE(ChannelColours::difference(line, traceColour),
                      ChannelColours::MarkerDifference)
                << line.name().toStdString();
        EXPECT_TRUE(sameHue(line, colours[std::size_t(n)])) << line.name().toStdString();
    }
}

TEST_F(ChannelCommands, CancelledDialogsChangeNothing) {
    CRxChannel* channel = settings.ActiveChannel;
    whenShown<AddRxWindow>([](AddRxWindow* d) {
        // The mode is chosen before Cancel, yet nothing may change.
        clickRow(d->RxMode, QPSK);
        QTest::mouseClick(d->buttonCancel, Qt::LeftButton);
    });
    action("add_Rx_Window")->trigger();
    EXPECT_EQ(tabs()->count(), 1);
    EXPECT_EQ(Window->colorList().size(), 1u);
    EXPECT_EQ(settings.NumberOfRxChannels, 1);
    EXPECT_EQ(settings.ActiveChannel, channel);

    whenShown<ModeMenu>([](ModeMenu* d) {
        clickRow(d->RxMode, RTTY);
        QTest::mouseClick(d->buttonCancel, Qt::LeftButton);
    });
    action("Change_Rx_Mode")->trigger();
    // The channel keeps its default mode, BPSK.
    EXPECT_EQ(channel->getModulationType(), BPSK);

    whenShown<QColorDialog>([](QColorDialog* d) {
        d->setCurrentColor(Qt::red);
        d->reject();
    });
    action("ColorSettings")->trigger();
    // The rejected red leaves colour 0 black.
    EXPECT_EQ(Window->colorList()[0], QColor(0, 0, 0));
}

TEST_F(ChannelCommands, ModeChangeTakesTheRttyOptionsAndTheNextDialogShowsThem) {
    CRxChannel* channel = settings.ActiveChannel;
    bool optionsHidden = false;
    whenShown<ModeMenu>([&](ModeMenu* d) {
        // Parity and stop-bit choices are hidden while the channel is BPSK.
        optionsHidden = d->Parity->isHidden() && d->Stopbits->isHidden();
        clickRow(d->RxMode, RTTY);
        clickRadio(d->Even);
        clickRadio(d->Two);
        clickRadio(d->Reverse);
        d->RTTYSpacing->setFocus();
        d->RTTYSpacing->selectAll();
        QTest::keyClicks(d->RTTYSpacing, QStringLiteral("85"));
        QTest::mouseClick(d->buttonOk, Qt::LeftButton);
    });
    action("Change_Rx_Mode")->trigger();
    EXPECT_TRUE(optionsHidden) << "a BPSK channel has no RTTY options to show";
    ASSERT_EQ(channel->getModulationType(), RTTY);
    // An RTTY channel has no phase data for the scope.
    EXPECT_EQ(channel->getPhasePointer(), nullptr);
    auto* options = static_cast<ExtraParameter*>(channel->getParameter(PARAM_EXTRA));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->reverse, 0);
    // Even parity is stored as 2, and two stop bits as 2. With Reverse clicked, reverse is stored
    // as 0.
    EXPECT_EQ(options->parity, 2);
    EXPECT_EQ(options->spacing, 85);
    EXPECT_EQ(options->stopbits, 2);

    // RTTY to the second receiver: the dialog carries the options to the new demodulator.
    ExtraParameter shown;
    whenShown<ModeMenu>([&](ModeMenu* d) {
        // The dialog opens showing the options stored on the channel.
        shown = d->getParameter();
        clickRow(d->RxMode, RTTY2);
        QTest::mouseClick(d->buttonOk, Qt::LeftButton);
    });
    action("Change_Rx_Mode")->trigger();
    EXPECT_EQ(shown.parity, 2);
    EXPECT_EQ(shown.spacing, 85);
    ASSERT_EQ(channel->getModulationType(), RTTY2);
    // Switching to RTTY2 keeps every option the RTTY channel had.
    options = static_cast<ExtraParameter*>(channel->getParameter(PARAM_EXTRA));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->reverse, 0);
    EXPECT_EQ(options->parity, 2);
    EXPECT_EQ(options->spacing, 85);
    EXPECT_EQ(options->stopbits, 2);
}

TEST_F(ChannelCommands, ChosenColourGoesToListPaneAndTabLabelAsChosen) {
    addDefaultChannel();
    // A dark red, and a light yellow that the defaults would never give.
    for (const QColor chosen : {QColor(200, 0, 0), QColor(255, 255, 48)}) {
        SCOPED_TRACE(chosen.name().toStdString());
        const QColor before = Window->colorList()[1];
        QColor offered;
        whenShown<QColorDialog>([&](QColorDialog* d) {
            // The dialog opens with the channel's current colour.
            offered = d->currentColor();
            d->setCurrentColor(chosen);
            d->accept();
        });
        action("ColorSettings")->trigger();
        EXPECT_EQ(offered, before);
        // A chosen colour is used as chosen, even the light yellow that readable would have
        // changed.
        EXPECT_EQ(Window->colorList()[1], chosen);
        const QLineEdit* row = settings.ActiveChannel->pane()->findChild<QLineEdit*>();
        EXPECT_EQ(row->palette().color(QPalette::Text), chosen);
        const QImage tab = tabs()->grab(tabs()->tabRect(1)).toImage();
        // More than 5 tab pixels near the chosen colour show that the label is drawn in it.
        EXPECT_GT(pixelsLike(tab, chosen), 5) << "the label is drawn in the chosen colour";
    }
    // Changing channel 1's colour leaves channel 0 black.
    EXPECT_EQ(Window->colorList()[0], QColor(0, 0, 0));
}

TEST_F(ChannelCommands, TabClickShowsTheNewChannelsModeOnlyWhileReceiving) {
    addChannel(QStringLiteral("Rx 2"), MFSK16, 1200);
    CRxChannel* second = settings.ActiveChannel;
    clickTab(0);
    EXPECT_EQ(settings.ActiveChannel, settings.FirstRxChannel);
    // While idle the status reads "Ready" whatever mode the channel has.
    EXPECT_EQ(message(), "Ready");

    // Receiving from a text demo file of silence.
    QFile silence(Home.file("silence.txt"));
    ASSERT_TRUE(silence.open(QIODevice::WriteOnly));
    // A two-line demo file of zeros gives silent input, so receiving can start.
    silence.write("0\n0\n");
    silence.close();
    settings.DemoMode = true;
    // Demo type 1 reads the samples from a text file.
    settings.DemoTypeNumber = 1;
    settings.DemoFile = silence.fileName();
    auto* button = Window->findChild<CLedButton*>("RXTX");
    button->click();
    ASSERT_EQ(button->getstatus(), STATUS_RECEIVING);
    clickTab(1);
    // While receiving, the status names the active channel's mode.
    EXPECT_EQ(message(), "Receiving MFSK16");
    clickTab(0);
    EXPECT_EQ(message(), "Receiving BPSK");

    // The transmission keeps the mode it started in.
    button->click();
    ASSERT_EQ(button->getstatus(), STATUS_TRANSMITTING);
    clickTab(1);
    EXPECT_EQ(settings.ActiveChannel, second);
    // The transmission started on the BPSK channel. Switching to the MFSK16 channel makes it
    // active, but the status keeps BPSK.
    EXPECT_EQ(message(), "Transmitting BPSK");

    // "Clear active RX Channel" follows the active channel.
    second->updateRx('a');
    settings.FirstRxChannel->updateRx('b');
    // Only the active channel's pane is cleared. The first channel keeps its "b".
    action("Clear_Rx_Window")->trigger();
    EXPECT_EQ(second->pane()->rowText(0), "");
    EXPECT_EQ(settings.FirstRxChannel->pane()->rowText(0), "b");
}

TEST_F(ChannelCommands, CommandsDoNothingWithoutAnActiveChannel) {
    // As during shut-down, after File/Exit restored the parameters saved before any channel.
    CRxChannel* channel = settings.ActiveChannel;
    settings.ActiveChannel = nullptr;
    // The catcher records any modal dialog, and the short wait lets a queued dialog appear before
    // the check.
    ModalCatcher catcher;
    action("ColorSettings")->trigger();
    action("Change_Rx_Mode")->trigger();
    QTest::qWait(30);
    EXPECT_FALSE(catcher.caught());
    settings.ActiveChannel = channel;
}

TEST_F(ChannelCommands, ModeChangePointsThePhaseScopeAtTheNewDemodulatorOrOff) {
    auto* scope = Window->findChild<SpectrumDisplay*>("SpectrumDisplay");
    CRxChannel* channel = settings.ActiveChannel;
    for (int mode : {QPSK, MFSK16, BPSK}) {
        SCOPED_TRACE(mode);
        whenShown<ModeMenu>([=](ModeMenu* d) {
            clickRow(d->RxMode, mode);
            QTest::mouseClick(d->buttonOk, Qt::LeftButton);
        });
        action("Change_Rx_Mode")->trigger();
        ASSERT_EQ(channel->getModulationType(), mode);
        // The scope's phase pointer always equals the channel's. It is null only for MFSK16.
        EXPECT_EQ(scope->phasePointer(), channel->getPhasePointer());
        EXPECT_EQ(scope->phasePointer() == nullptr, mode == MFSK16);
    }
}

TEST_F(ChannelCommands, ContactFormSitsInTheControlPanelAtItsPlace) {
    auto* panel = Window->findChild<ControlPanel*>("Control");
    ASSERT_NE(panel, nullptr);
    QSOData* qso = form();
    ASSERT_NE(qso, nullptr);
    EXPECT_EQ(panel->QsoForm, qso);
    EXPECT_EQ(qso->parentWidget(), panel);
    EXPECT_TRUE(qso->isVisible());
    // The form's own size limits clamp the panel's place for it; it never gets less than
    // its fields need.
    const struct {
        QSize panel;
        QRect form;
    } cases[] = {{{1000, 300}, {373, 6, 250, 200}}, {{500, 150}, {191, 3, 249, 200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel.width());
        panel->resize(c.panel);
        EXPECT_EQ(ControlPanel::placement(c.panel.width(), c.panel.height()).form.topLeft(),
                  c.form.topLeft());
        EXPECT_EQ(qso->geometry(), c.form);
    }
}

TEST_F(ChannelCommands, SwitchingChannelsSwapsTheContactShownInTheForm) {
    type(form()->RemoteCallsign, QStringLiteral("DL1ABC"));
    type(form()->OPName, QStringLiteral("Hans"));
    addDefaultChannel();
    // A new channel starts with an empty contact.
    EXPECT_EQ(form()->RemoteCallsign->text(), "");
    EXPECT_EQ(form()->OPName->text(), "");
    type(form()->RemoteCallsign, QStringLiteral("G4XYZ"));

    clickTab(0);
    // Returning to a channel brings its own contact back into the form and into the working
    // record.
    EXPECT_EQ(form()->RemoteCallsign->text(), "DL1ABC");
    EXPECT_EQ(form()->OPName->text(), "Hans");
    EXPECT_EQ(form()->workingRecord().RemoteCallsign, "DL1ABC");
    clickTab(1);
    EXPECT_EQ(form()->RemoteCallsign->text(), "G4XYZ");
    EXPECT_EQ(form()->OPName->text(), "");
}

TEST_F(ChannelCommands, LoggedModeFollowsTheActiveChannelsMode) {
    auto loggedMode = [this](const QString& call) {
        // Types the call and presses Save, which appends a record to the ADIF log in the temporary
        // home. The log ends with a newline, so the last record is the second-to-last piece of the
        // split. The MODE field, such as "<MODE:5>PSK31", is cut out up to the next tag.
        type(form()->RemoteCallsign, call);
        QTest::mouseClick(form()->Save, Qt::LeftButton);
        QFile log(Home.file(QStringLiteral("QSOData.adif")));
        const QList<QByteArray> lines =
            log.open(QIODevice::ReadOnly) ? log.readAll().split('\n') : QList<QByteArray>();
        const QByteArray last = lines.size() >= 2 ? lines[lines.size() - 2] : QByteArray();
        const int at = last.indexOf("<MODE:");
        return at < 0 ? QByteArray() : last.mid(at, last.indexOf("<", at + 1) - at);
    };
    // A BPSK channel is logged as PSK31, and QPSK further down as QPSK31.
    EXPECT_EQ(loggedMode(QStringLiteral("DL1ABC")), "<MODE:5>PSK31");
    changeMode(RTTY);
    EXPECT_EQ(loggedMode(QStringLiteral("DL2ABC")), "<MODE:4>RTTY");

    addChannel(QStringLiteral("Rx 2"), MFSK16, 1200);
    EXPECT_EQ(loggedMode(QStringLiteral("G4XYZ")), "<MODE:6>MFSK16");
    changeMode(QPSK);
    EXPECT_EQ(loggedMode(QStringLiteral("G4XYA")), "<MODE:6>QPSK31");
    clickTab(0);
    // Back on the first channel, its own RTTY mode is logged.
    EXPECT_EQ(loggedMode(QStringLiteral("DL3ABC")), "<MODE:4>RTTY");
}
