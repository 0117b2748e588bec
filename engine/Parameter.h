#ifndef KESTRO_PARAMETER_H
#define KESTRO_PARAMETER_H

#include "ModemTypes.h"
#include "QsoInfo.h"

#include <QString>
#include <memory>

class AudioDeviceList;
class CRxChannel;
class QFont;

// The operating record every part of the program reads and writes directly. Copies share
// the device lists, the channel pointers, the contact record and the font.
class Parameter {
public:
    Parameter();
    Parameter(const Parameter& other) = default;
    Parameter& operator=(const Parameter& other) = default;
    ~Parameter() = default;

    // Fills the device words from the audio library; does nothing unless SoundAvailable.
    void setupDevices(const AudioDeviceList& devices);

    int MinimumWindowWidth;
    int MinimumWindowHeight;
    int StatusBarHeight;
    QString Callsign;
    QString DemoFile;
    QString DemoFileFilter[2];
    int DemoTypeNumber;
    int SerialPort;
    QString PTTDevice;
    QString QsoFile;
    bool DemoMode;
    int Timeoffset;
    int SoundAvailable;
    std::shared_ptr<int[]> InputDeviceIds;
    int InputDevice;
    int NumberOfInputDevices;
    std::shared_ptr<int[]> OutputDeviceIds;
    int OutputDevice;
    int NumberOfOutputDevices;
    int InputVolume;
    int OutputVolume;
    bool Slashed0;
    int NumberOfRxChannels;
    CRxChannel* FirstRxChannel;
    CRxChannel* ActiveChannel;
    std::shared_ptr<QsoInfo> CurrentQso;
    BUTTONSTATUS RxTxStatus;
    QFont* Font;
};

extern Parameter settings;

#endif
