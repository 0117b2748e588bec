#ifndef KESTRO_TEST_FAKEDEVICELIST_H
#define KESTRO_TEST_FAKEDEVICELIST_H

#include "AudioDeviceList.h"

#include <QString>
#include <utility>
#include <vector>

// A fixed device list in place of the audio library's. A negative input count stands for a
// device the library has no description for (no channels, no name).
class FakeDeviceList : public AudioDeviceList {
public:
    struct Device {
        QString name;
        int inputs;
        int outputs;
    };

    explicit FakeDeviceList(std::vector<Device> devices) : Devices(std::move(devices)) {}

    int deviceCount() const override { return static_cast<int>(Devices.size()); }
    bool deviceChannels(int index, int& in, int& out) const override {
        if (!described(index))
            return false;
        in = Devices[index].inputs;
        out = Devices[index].outputs;
        return true;
    }
    QString deviceName(int index) const override {
        return described(index) ? Devices[index].name : QString();
    }

private:
    bool described(int index) const {
        return index >= 0 && index < deviceCount() && Devices[index].inputs >= 0;
    }

    std::vector<Device> Devices;
};

#endif
