/*
 * Defines the program-wide settings record and fills its lists of audio devices. setupDevices
 * counts the devices with input and with output channels in a first walk, allocates the id arrays,
 * and records the ids in a second walk.
 */
#include "Parameter.h"

#include "AudioDeviceList.h"

Parameter settings;

// CurrentQso starts as a fresh record and Callsign as an empty string, so neither is null; both
// device choices start at -1.
Parameter::Parameter()
    : MinimumWindowWidth(640), MinimumWindowHeight(540), StatusBarHeight(20), Callsign(""),
      DemoFile(), DemoFileFilter{QStringLiteral("*.wav"), QStringLiteral("*.out")},
      DemoTypeNumber(0), PTTDevice(QStringLiteral("none")), QsoFile(QStringLiteral("QSOData.adif")),
      DemoMode(true), Timeoffset(-2), InputDevice(-1), OutputDevice(-1), InputVolume(50),
      OutputVolume(50), Slashed0(false), Font(nullptr), SoundAvailable(0), InputDeviceIds(),
      NumberOfInputDevices(0), OutputDeviceIds(), NumberOfOutputDevices(0), SerialPort(-1),
      NumberOfRxChannels(1), FirstRxChannel(nullptr), ActiveChannel(nullptr),
      CurrentQso(std::make_shared<QsoInfo>()), RxTxStatus(STATUS_IDLE) {}

void Parameter::setupDevices(const AudioDeviceList& devices) {
    if (SoundAvailable == 0)
        return;
    InputDevice = -1;
    OutputDevice = -1;
    NumberOfInputDevices = 0;
    NumberOfOutputDevices = 0;
    // reset drops only this record's reference, so copies made earlier keep the old arrays.
    InputDeviceIds.reset();
    OutputDeviceIds.reset();

    const int count = devices.deviceCount();
    if (count < 1)
        return;

    int inputs = 0;
    int outputs = 0;
    for (int i = 0; i < count; ++i) {
        int in = 0;
        int out = 0;
        if (!devices.deviceChannels(i, in, out))
            continue;
        // Example: devices with channels (2,0), (0,2) and (1,1) give InputDeviceIds {0,2} and
        // OutputDeviceIds {1,2}.
        inputs += in > 0;
        outputs += out > 0;
    }
    if (inputs > 0)
        InputDeviceIds.reset(new int[inputs]);
    if (outputs > 0)
        OutputDeviceIds.reset(new int[outputs]);

    // Second walk: a device that changed its mind between the walks must not overrun.
    for (int i = 0; i < count; ++i) {
        int in = 0;
        int out = 0;
        if (!devices.deviceChannels(i, in, out))
            continue;
        if (in > 0 && NumberOfInputDevices < inputs)
            InputDeviceIds[NumberOfInputDevices++] = i;
        if (out > 0 && NumberOfOutputDevices < outputs)
            OutputDeviceIds[NumberOfOutputDevices++] = i;
    }
}
