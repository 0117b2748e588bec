/*
 * Tests drive the general-settings dialog through its widgets and read the outcome with
 * getSettings, set against the global settings object. Before each test the fixture installs
 * static hooks on the dialog class: a volume recorder, a fake sound-device list and a device root
 * inside a temporary home. Each test sets fields of settings before it constructs a dialog,
 * because the dialog reads them when it is built. getSettings hands back a Parameter and leaves
 * settings untouched. applyEdits copies only the fields the dialog shows into a target, so the
 * caller decides when the edits take effect.
 */
#include "GeneralSettings.h"
#include "DesignFont.h"
#include "FakeDeviceList.h"
#include "Parameter.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "TypeText.h"
#include "WidgetDriving.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One call made to the volume hook; equality compares every member, the float exactly, so
// expectations must hold the very same float values.
struct VolumeCall {
    int device;
    bool input;
    float volume;
    bool operator==(const VolumeCall& o) const {
        return device == o.device && input == o.input && volume == o.volume;
    }
};

// Calls in the order they arrived; SetUp clears it, and so do tests before the step they check.
std::vector<VolumeCall> volumeCalls;

// Stands in as the volume control and always reports 0.
int recordVolume(int device, bool input, float volume) {
    volumeCalls.push_back({device, input, volume});
    return 0;
}

// googletest uses this to print mismatched calls readably.
void PrintTo(const VolumeCall& c, std::ostream* os) {
    *os << "{" << c.device << (c.input ? " in " : " out ") << c.volume << "}";
}

// Devices 0 (input only), 1 (output only) and 2 (both): inputs 0 and 2, outputs 1 and 2.
const FakeDeviceList Devices({{"Microphone", 2, 0}, {"Speakers", 0, 2}, {"Headset", 1, 1}});

// Each test gets fresh settings, an empty call record and its own temporary home.
class GeneralSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        settings = Parameter();
        volumeCalls.clear();
        // The hooks go in before any dialog is built, since a dialog reaches them as soon as it
        // opens.
        GeneralSettings::setVolumeControl(recordVolume);
        GeneralSettings::setDeviceList(&Devices);
        // Serial-device scanning then sees only the files that makeDevices creates under the
        // temporary home.
        GeneralSettings::setDeviceRoot(Home.path() + QStringLiteral("/dev/"));
    }
    void TearDown() override {
        // Clearing the hooks keeps dialogs in other test files away from this recorder, this
        // device list and a directory that no longer exists.
        GeneralSettings::setVolumeControl(nullptr);
        GeneralSettings::setDeviceList(nullptr);
        GeneralSettings::setDeviceRoot(QString());
        settings = Parameter();
    }

    // input and output are rows of the input and output lists, not device numbers; -1 means none.
    // With Devices, input 1 is Headset, device 2.
    void withDevices(int input, int output) {
        settings.SoundAvailable = 1;
        settings.setupDevices(Devices);
        settings.InputDevice = input;
        settings.OutputDevice = output;
    }

    void makeDevices(const QStringList& names) {
        for (const QString& name : names) {
            // mkpath creates parent directories first, so nested names such as usb/tts/0 can be
            // written.
            QDir(Home.path()).mkpath(QFileInfo(QStringLiteral("dev/") + name).path());
            Home.write(QStringLiteral("dev/") + name, "");
        }
    }

    // The temporary home starts without a configuration file.
    TempHome Home{TempHome::WithoutConfig};
};

} // namespace

TEST_F(GeneralSettingsTest, ShowsTheSettingsItEdits) {
    settings.Callsign = QStringLiteral("DL2ABC");
    settings.Timeoffset = -1;
    settings.Slashed0 = true;
    settings.DemoMode = true;
    settings.DemoTypeNumber = 0;
    settings.PTTDevice = QStringLiteral("/dev/ttyUSB3");
    settings.QsoFile = QStringLiteral("mylog.adif");
    // minimumSize and the other sizes below hold only at this font.
    const DesignFont design; // the sizes are those of the first-start font
    GeneralSettings dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Kestro General Settings");
    EXPECT_EQ(dialog.objectName(), "GeneralSettings");
    EXPECT_EQ(dialog.minimumSize(), QSize(650, 450));
    EXPECT_EQ(dialog.Callsign->text(), "DL2ABC");
    EXPECT_EQ(dialog.UTC->value(), -1);
    EXPECT_TRUE(dialog.SlashedZero->isChecked());
    EXPECT_TRUE(dialog.Demomode->isChecked());
    // DemoTypeNumber 0 shows as the Wav choice.
    EXPECT_TRUE(dialog.Wav->isChecked());
    EXPECT_EQ(dialog.SelectedDevice->text(), "/dev/ttyUSB3");
    EXPECT_EQ(dialog.QsoFile->text(), "mylog.adif");
    EXPECT_EQ(dialog.AvailableDevices->item(0)->text(), "None");
    EXPECT_TRUE(dialog.Fileformat->isVisible());
    EXPECT_FALSE(dialog.InputSection->isVisible());
    EXPECT_FALSE(dialog.OutputSection->isVisible());
    EXPECT_EQ(dialog.buttonOk->text(), "&Ok");
    EXPECT_FALSE(dialog.buttonOk->isDefault());

    // Demo mode off by a click: the sound devices take the file type's place.
    clickRadio(dialog.Demomode);
    // Checked state and visibility are read after the click, so they show the dialog reacting to
    // the toggle itself.
    EXPECT_FALSE(dialog.Demomode->isChecked());
    EXPECT_FALSE(dialog.Fileformat->isVisible());
    EXPECT_TRUE(dialog.InputSection->isVisible());
    EXPECT_TRUE(dialog.OutputSection->isVisible());
}

// The spin box holds -14 to 14; stored values beyond that are clamped, e.g. 20 to 14, and
// getSettings returns the clamped value.
TEST_F(GeneralSettingsTest, UtcOffsetReachesFourteenHoursEitherWay) {
    const struct {
        int stored;
        int shown;
    } cases[] = {{14, 14}, {-14, -14}, {13, 13}, {20, 14}, {-20, -14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.Timeoffset = c.stored;
        GeneralSettings dialog;
        EXPECT_EQ(dialog.UTC->value(), c.shown);
        EXPECT_EQ(dialog.getSettings().Timeoffset, c.shown);
    }
}

TEST_F(GeneralSettingsTest, DeviceListsShowTheLibrarysNamesAndTheSelection) {
    // Input row 1 is Headset; no output is selected.
    withDevices(1, -1);
    const DesignFont font; // the lists' height is drawn up for the first-start font
    GeneralSettings dialog;
    EXPECT_EQ(rows(dialog.InputDeviceList), (QStringList{"Microphone", "Headset"}));
    EXPECT_EQ(rows(dialog.OutputDeviceList), (QStringList{"Speakers", "Headset"}));
    EXPECT_EQ(dialog.InputDeviceList->currentRow(), 1);
    EXPECT_EQ(dialog.OutputDeviceList->currentRow(), -1);
    // 60 pixels at the first-start font only.
    EXPECT_EQ(dialog.InputDeviceList->height(), 60);
}

TEST_F(GeneralSettingsTest, LevelsReachTheHighlightedDeviceAtOnce) {
    withDevices(1, -1);
    settings.InputVolume = 50;
    settings.OutputVolume = 40;
    GeneralSettings dialog;
    dialog.show();
    // Opening sets the selected input device to its level; no output device is selected.
    EXPECT_EQ(volumeCalls, (std::vector<VolumeCall>{{2, true, 0.5f}}));

    volumeCalls.clear();
    // Row 0 of the inputs is device 0, so 30 arrives as {0, in, 0.3}; output row 1 is device 2, so
    // 99 arrives as {2, out, 0.99}.
    clickRow(dialog.InputDeviceList, 0);
    dialog.Input->setValue(30);
    clickRow(dialog.OutputDeviceList, 1);
    dialog.Output->setValue(99);
    EXPECT_EQ(volumeCalls, (std::vector<VolumeCall>{{0, true, 0.3f}, {2, false, 0.99f}}));

    const Parameter p = dialog.getSettings();
    // getSettings reports list rows (0 and 1), while the hook was given device numbers (0 and 2).
    EXPECT_EQ(p.InputDevice, 0);
    EXPECT_EQ(p.OutputDevice, 1);
    EXPECT_EQ(p.InputVolume, 30);
    EXPECT_EQ(p.OutputVolume, 99);
    // The dialog never writes the global settings; the caller applies the result.
    EXPECT_EQ(settings.InputVolume, 50) << "settings wait for the caller";
}

TEST_F(GeneralSettingsTest, LevelsWithoutADeviceAreOnlyStored) {
    const struct {
        const char* what;
        bool sound;
    } cases[] = {{"no audio library", false}, {"none selected", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings = Parameter();
        if (c.sound)
            withDevices(-1, -1);
        settings.InputVolume = 120;
        volumeCalls.clear();
        GeneralSettings dialog;
        // A stored 120 is clamped to the spin box maximum of 99.
        EXPECT_EQ(dialog.Input->value(), 99);
        dialog.Output->setValue(20);
        // With no device there is no one to receive a level, so the value is only kept.
        EXPECT_TRUE(volumeCalls.empty());
        EXPECT_EQ(dialog.getSettings().InputVolume, 99);
        EXPECT_EQ(dialog.getSettings().OutputVolume, 20);
    }
}

TEST_F(GeneralSettingsTest, SerialDevicesThatExistAreOfferedAfterNone) {
    // Names that match no serial pattern, here sda and null, are left out; the rest are listed
    // with full paths.
    makeDevices({"ttyS10", "ttyS2", "ttyUSB0", "ttyACM1", "cu.usbserial-A1", "tty.usbserial-B",
                 "usb/tts/0", "sda", "null"});
    GeneralSettings dialog;
    const QString dev = Home.path() + QStringLiteral("/dev/");
    // None comes first, then ttyUSB, ttyACM and ttyS names, with ttyS2 before ttyS10, then the
    // named serial and usb/tts paths.
    const QStringList expected = {
        "None",           dev + "ttyUSB0",         dev + "ttyACM1",         dev + "ttyS2",
        dev + "ttyS10",   dev + "cu.usbserial-A1", dev + "tty.usbserial-B", dev + "cu.usbserial-A1",
        dev + "usb/tts/0"};
    EXPECT_EQ(rows(dialog.AvailableDevices).join('\n').toStdString(),
              expected.join('\n').toStdString());
    // The default Parameter's device stays in the field; no list row has been chosen.
    EXPECT_EQ(dialog.SelectedDevice->text(), "none") << "filling the list changes no choice";
}

TEST_F(GeneralSettingsTest, ThePttDeviceIsChosenFromTheListOrTyped) {
    makeDevices({"ttyUSB0"});
    GeneralSettings dialog;
    dialog.show();
    // Row 0 is None, so row 1 is the only file made here.
    clickRow(dialog.AvailableDevices, 1);
    EXPECT_EQ(dialog.getSettings().PTTDevice, Home.path() + "/dev/ttyUSB0");
    clickRow(dialog.AvailableDevices, 0);
    EXPECT_EQ(dialog.getSettings().PTTDevice, "None");
    dialog.SelectedDevice->clear();
    typeText(dialog.SelectedDevice, QStringLiteral("/dev/rfcomm0"));
    // A typed path is taken as it stands, even if no such device file exists.
    EXPECT_EQ(dialog.getSettings().PTTDevice, "/dev/rfcomm0");
}

// The stored demo file is cleared only when demo mode is switched on or the demo type changes;
// switching demo off keeps it, ready for the next time demo mode is used.
TEST_F(GeneralSettingsTest, TheDemoFileIsForgottenOnlyWhenModeOrTypeChange) {
    struct Case {
        const char* what;
        bool demoBefore;
        int typeBefore;
        bool clickDemo;
        bool clickText;
        bool demoAfter;
        int typeAfter;
        const char* file;
    };
    const Case cases[] = {
        {"call sign only", true, 0, false, false, true, 0, "demo.wav"},
        {"other type", true, 0, false, true, true, 1, ""},
        {"demo switched on", false, 0, true, false, true, 0, ""},
        {"demo switched off", true, 1, true, false, false, 1, "demo.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.DemoMode = c.demoBefore;
        settings.DemoTypeNumber = c.typeBefore;
        settings.DemoFile = QStringLiteral("demo.wav");
        GeneralSettings dialog;
        dialog.show();
        // Every case edits the callsign, showing that an unrelated edit alone keeps the demo file.
        typeText(dialog.Callsign, QStringLiteral("X"));
        if (c.clickDemo)
            clickRadio(dialog.Demomode);
        if (c.clickText)
            clickRadio(dialog.Text);
        const Parameter p = dialog.getSettings();
        EXPECT_EQ(p.Callsign, "X");
        EXPECT_EQ(p.DemoMode, c.demoAfter);
        EXPECT_EQ(p.DemoTypeNumber, c.typeAfter);
        EXPECT_EQ(p.DemoFile, c.file);
    }
}

// Status and channel count change while the dialog is open; applyEdits must leave them as they are
// now and copy only the dialog's own fields.
TEST_F(GeneralSettingsTest, EditsCarryOnlyTheFieldsTheDialogShows) {
    settings.RxTxStatus = STATUS_TRANSMITTING;
    settings.NumberOfRxChannels = 1;
    GeneralSettings dialog;
    dialog.show();
    typeText(dialog.Callsign, QStringLiteral("OE3XYZ"));
    clickRadio(dialog.SlashedZero);
    dialog.QsoFile->clear();
    typeText(dialog.QsoFile, QStringLiteral("other.adif"));
    // What happens meanwhile elsewhere: the transmission ends, a channel is added.
    settings.RxTxStatus = STATUS_RECEIVING;
    settings.NumberOfRxChannels = 2;
    GeneralSettings::applyEdits(dialog.getSettings(), settings);
    EXPECT_EQ(settings.Callsign, "OE3XYZ");
    EXPECT_TRUE(settings.Slashed0);
    EXPECT_EQ(settings.QsoFile, "other.adif");
    EXPECT_EQ(settings.RxTxStatus, STATUS_RECEIVING);
    EXPECT_EQ(settings.NumberOfRxChannels, 2);
}

// Tabbing onto a list makes a row current without the operator choosing it; none of the stored
// choices may change because of that.
TEST_F(GeneralSettingsTest, TabbingThroughTheDeviceListsKeepsTheStoredDevices) {
    makeDevices({"ttyUSB0", "ttyUSB1"});
    const QString usb0 = Home.path() + "/dev/ttyUSB0";
    const QString usb1 = Home.path() + "/dev/ttyUSB1";
    enum List { Ptt, In, Out };
    struct Case {
        const char* what;
        List list;
        QString ptt;
        int input;
        int output;
        int currentRow;   // of the list when the dialog opens
        QString pttAfter; // after the operator's own choice on the list
        int deviceAfter;  // likewise for a sound list
    };
    // PTT rows list None, then usb0, then usb1. A stored path that is not among the listed paths
    // leaves no row current, so a click on row 0 gives None.
    const Case cases[] = {
        {"PTT device present", Ptt, usb0, -1, -1, 1, usb1, -1},
        {"PTT device gone", Ptt, "/dev/ttyUSB0", -1, -1, -1, "None", -1},
        {"PTT None", Ptt, "None", -1, -1, 0, usb0, -1},
        {"input device", In, "/dev/ttyUSB0", 1, -1, 1, QString(), 0},
        {"no input device chosen", In, "/dev/ttyUSB0", -1, 1, -1, QString(), 0},
        {"output device", Out, "/dev/ttyUSB0", -1, 0, 0, QString(), 1},
        {"no output device chosen", Out, "/dev/ttyUSB0", 1, -1, -1, QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withDevices(c.input, c.output);
        settings.DemoMode = false;
        settings.PTTDevice = c.ptt;
        GeneralSettings dialog;
        // Indexed by List, so the order here must match Ptt, In, Out.
        QListWidget* const lists[] = {dialog.AvailableDevices, dialog.InputDeviceList,
                                      dialog.OutputDeviceList};
        QListWidget* const list = lists[c.list];
        dialog.show();
        dialog.activateWindow();
        // Key clicks move focus only in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(list->currentRow(), c.currentRow);

        dialog.Callsign->setFocus();
        int tabs = 0;
        // The 30-Tab limit turns a list that is outside the tab chain into a failed ASSERT instead
        // of an endless loop.
        while (QApplication::focusWidget() != list && tabs < 30) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ++tabs;
        }
        ASSERT_EQ(QApplication::focusWidget(), list) << "no Tab reaches the list";
        // The field must still show the stored device when the list takes focus.
        EXPECT_EQ(dialog.SelectedDevice->text(), c.ptt) << "at Tab " << tabs;
        // On through the rest of the dialog, then OK.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // OK after the whole tour must hand back exactly the stored devices.
        QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const Parameter kept = dialog.getSettings();
        EXPECT_EQ(kept.PTTDevice, c.ptt);
        EXPECT_EQ(kept.InputDevice, c.input);
        EXPECT_EQ(kept.OutputDevice, c.output);

        // The operator's own choice still counts: a key from the stored row, or a click on
        // the first row, which the Tab made current without choosing it.
        dialog.show();
        // From the stored row, a key chooses a neighbour: Up for the input list, from row 1 to row
        // 0, and Down otherwise. With no row current, a click on row 0 is the choice.
        if (c.currentRow >= 0) {
            list->setFocus();
            QTest::keyClick(list, c.list == In ? Qt::Key_Up : Qt::Key_Down);
        } else {
            clickRow(list, 0);
        }
        const Parameter chosen = dialog.getSettings();
        if (c.list == Ptt)
            EXPECT_EQ(chosen.PTTDevice, c.pttAfter);
        else
            EXPECT_EQ(c.list == In ? chosen.InputDevice : chosen.OutputDevice, c.deviceAfter);
    }
}

TEST_F(GeneralSettingsTest, AListWithoutDevicesSaysSoAndOffersNothingToChoose) {
    const FakeDeviceList outputOnly({{"Speakers", 0, 2}});
    const struct {
        const char* what;
        // With nullptr, SoundAvailable stays 0 even though the fixture's device list is still
        // installed.
        const FakeDeviceList* library; // nullptr: the audio library did not start
        QStringList inputs;
        QStringList outputs;
    } cases[] = {
        {"no audio library", nullptr, {"no input device found"}, {"no output device found"}},
        {"an output device only", &outputOnly, {"no input device found"}, {"Speakers"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings = Parameter();
        if (c.library != nullptr) {
            settings.SoundAvailable = 1;
            settings.setupDevices(*c.library);
            GeneralSettings::setDeviceList(c.library);
        }
        settings.DemoMode = false;
        volumeCalls.clear();
        // The placeholder line must fit at this font, the narrowest the lists get.
        const DesignFont design; // the narrowest the lists get
        GeneralSettings dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Lets the lists lay out their rows so the scroll bar range below is up to date.
        QApplication::processEvents(); // the lists lay out their rows
        EXPECT_EQ(rows(dialog.InputDeviceList), c.inputs);
        EXPECT_EQ(rows(dialog.OutputDeviceList), c.outputs);
        EXPECT_TRUE(dialog.InputDeviceList->isVisible());
        // A maximum of 0 means the placeholder text fits without horizontal scrolling.
        EXPECT_EQ(dialog.InputDeviceList->horizontalScrollBar()->maximum(), 0)
            << "the line is read whole, without scrolling";

        // A click on the line and every key on it choose nothing.
        clickRow(dialog.InputDeviceList, 0);
        dialog.InputDeviceList->setFocus();
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_Space})
            QTest::keyClick(dialog.InputDeviceList, key);
        // Neither the click nor any of the keys may select the placeholder or make it current.
        EXPECT_TRUE(dialog.InputDeviceList->selectedItems().isEmpty());
        EXPECT_EQ(dialog.InputDeviceList->currentRow(), -1);
        dialog.Input->setValue(30);
        dialog.Output->setValue(20);
        // No device is chosen, so the level changes reach no one.
        EXPECT_TRUE(volumeCalls.empty());

        QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const Parameter p = dialog.getSettings();
        // OK still reports no device, while the levels are kept.
        EXPECT_EQ(p.InputDevice, -1);
        EXPECT_EQ(p.OutputDevice, -1);
        EXPECT_EQ(p.InputVolume, 30);
        EXPECT_EQ(p.OutputVolume, 20);
    }
}
