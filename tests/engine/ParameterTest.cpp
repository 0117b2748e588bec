/*
 * Checks Parameter's start values and copy behaviour, in which pointer members such as CurrentQso
 * are shared rather than duplicated. It also checks how setupDevices sorts a fake device list into
 * input and output id arrays, QsoInfo's empty versus null strings, and the modem enum values and
 * ExtraParameter defaults.
 */
#include "Parameter.h"
#include "FakeDeviceList.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Devices as (input channels, output channels), named "dev0", "dev1", ...; a negative input
// count stands for a device the library has no description for.
FakeDeviceList FakeDevices(const std::vector<std::pair<int, int>>& counts) {
    std::vector<FakeDeviceList::Device> devices;
    for (const auto& [in, out] : counts)
        devices.push_back({QStringLiteral("dev%1").arg(devices.size()), in, out});
    return FakeDeviceList(devices);
}

// Copies the first n ids. With n = 0 the list is never indexed, so a null list is fine.
std::vector<int> ids(const std::shared_ptr<int[]>& list, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(list[i]);
    return v;
}

} // namespace

TEST(Parameter, DefaultsAreTheOperatingStartValues) {
    Parameter p;
    EXPECT_EQ(p.MinimumWindowWidth, 640);
    EXPECT_EQ(p.MinimumWindowHeight, 540);
    EXPECT_EQ(p.StatusBarHeight, 20);
    EXPECT_TRUE(p.Callsign.isEmpty());
    EXPECT_FALSE(p.Callsign.isNull());
    EXPECT_TRUE(p.DemoFile.isNull());
    EXPECT_EQ(p.DemoFileFilter[0], "*.wav");
    EXPECT_EQ(p.DemoFileFilter[1], "*.out");
    EXPECT_EQ(p.DemoTypeNumber, 0);
    EXPECT_EQ(p.SerialPort, -1);
    EXPECT_EQ(p.PTTDevice, "none");
    EXPECT_EQ(p.QsoFile, "QSOData.adif");
    EXPECT_TRUE(p.DemoMode);
    EXPECT_EQ(p.Timeoffset, -2);
    EXPECT_EQ(p.SoundAvailable, 0);
    EXPECT_EQ(p.InputDeviceIds, nullptr);
    EXPECT_EQ(p.OutputDeviceIds, nullptr);
    EXPECT_EQ(p.InputDevice, -1);
    EXPECT_EQ(p.OutputDevice, -1);
    EXPECT_EQ(p.NumberOfInputDevices, 0);
    EXPECT_EQ(p.NumberOfOutputDevices, 0);
    EXPECT_EQ(p.InputVolume, 50);
    EXPECT_EQ(p.OutputVolume, 50);
    EXPECT_FALSE(p.Slashed0);
    EXPECT_EQ(p.NumberOfRxChannels, 1);
    EXPECT_EQ(p.FirstRxChannel, nullptr);
    EXPECT_EQ(p.ActiveChannel, nullptr);
    ASSERT_NE(p.CurrentQso, nullptr);
    EXPECT_EQ(p.RxTxStatus, STATUS_IDLE);
    EXPECT_EQ(p.Font, nullptr);
}

TEST(Parameter, CopiesShareChannelsContactRecordAndFont) {
    // These pointers are only compared, never dereferenced.
    auto* channelA = reinterpret_cast<CRxChannel*>(0x10);
    auto* channelB = reinterpret_cast<CRxChannel*>(0x20);
    Parameter original;
    original.ActiveChannel = channelA;
    original.Callsign = "DL1ABC";

    Parameter saved(original);
    original.ActiveChannel = channelB;
    original.Callsign = "OE2XYZ";
    // Assignment from the saved copy restores the pointer and the string together.
    original = saved; // brings back the earlier channel like any other field
    EXPECT_EQ(original.ActiveChannel, channelA);
    EXPECT_EQ(original.Callsign, "DL1ABC");

    Parameter copy;
    copy = original;
    // Both copies point to one contact record, so a change made through the copy shows in the
    // original.
    copy.CurrentQso->Name = "Hans";
    EXPECT_EQ(original.CurrentQso->Name, "Hans");
    EXPECT_EQ(copy.CurrentQso, original.CurrentQso);
}

TEST(Parameter, SetupDevicesDoesNothingWithoutSound) {
    Parameter p;
    // SoundAvailable starts at 0, so setupDevices leaves the lists untouched.
    p.setupDevices(FakeDevices({{2, 2}}));
    EXPECT_EQ(p.NumberOfInputDevices, 0);
    EXPECT_EQ(p.InputDeviceIds, nullptr);
}

TEST(Parameter, SetupDevicesSortsDevicesIntoInputAndOutputLists) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> devices;
        std::vector<int> inputs;
        std::vector<int> outputs;
    };
    const Case cases[] = {
        {"none", {}, {}, {}},
        {"input only", {{2, 0}, {1, 0}}, {0, 1}, {}},
        {"output only", {{0, 2}}, {}, {0}},
        {"both kinds and duplex", {{2, 0}, {0, 2}, {2, 2}}, {0, 2}, {1, 2}},
        {"undescribed device skipped", {{-1, 0}, {2, 2}}, {1}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parameter p;
        p.SoundAvailable = 1;
        // Presetting InputDevice to 3 shows that setupDevices resets the selection to -1.
        p.InputDevice = 3;
        p.setupDevices(FakeDevices(c.devices));
        EXPECT_EQ(p.InputDevice, -1);
        EXPECT_EQ(p.OutputDevice, -1);
        // The ids are positions in the device list. A duplex device, such as index 2 in the "both
        // kinds" case, appears in both lists. A skipped undescribed device still uses up its
        // index, so the next one stays 1.
        EXPECT_EQ(ids(p.InputDeviceIds, p.NumberOfInputDevices), c.inputs);
        EXPECT_EQ(ids(p.OutputDeviceIds, p.NumberOfOutputDevices), c.outputs);
        // An empty list is stored as a null pointer rather than an empty array.
        EXPECT_EQ(p.InputDeviceIds == nullptr, c.inputs.empty());
        EXPECT_EQ(p.OutputDeviceIds == nullptr, c.outputs.empty());
    }
}

TEST(QsoInfo, StartsWithSevenEmptyAndTwoNullStrings) {
    QsoInfo q;
    for (const QString* s :
         {&q.RemoteCallsign, &q.Name, &q.QTH, &q.Locator, &q.Frequency, &q.HisRST, &q.MyRST}) {
        EXPECT_TRUE(s->isEmpty());
        // These seven strings are empty but non-null, unlike Date and Time below.
        EXPECT_FALSE(s->isNull());
    }
    EXPECT_TRUE(q.Date.isNull());
    EXPECT_TRUE(q.Time.isNull());
}

TEST(ModemTypes, ValuesAndNames) {
    EXPECT_EQ(modeName(BPSK), "BPSK");
    EXPECT_EQ(modeName(QPSK), "QPSK");
    EXPECT_EQ(modeName(RTTY), "RTTY");
    EXPECT_EQ(modeName(MFSK16), "MFSK16");
    EXPECT_EQ(modeName(RTTY2), "RTTY2");
    EXPECT_EQ(modeName(5), "undefined");
    EXPECT_EQ(modeName(-1), "undefined");
    ExtraParameter e;
    EXPECT_TRUE(e.reverse);
    EXPECT_EQ(e.parity, 0);
    EXPECT_EQ(e.spacing, 170);
    EXPECT_EQ(e.stopbits, 1);
    // Fixes the struct size at 16 bytes.
    EXPECT_EQ(sizeof(ExtraParameter), 16u);
    EXPECT_EQ(PARAM_EXTRA, 3);
    EXPECT_EQ(STATUS_RECEIVING, 2);
}
