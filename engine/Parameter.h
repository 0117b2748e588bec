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
// the device lists, the channel pointers, the contact record and the font; destroying one
// releases none of them.
class Parameter {
public:
    Parameter();
    Parameter(const Parameter& other) = default;
    Parameter& operator=(const Parameter& other) = default;
    ~Parameter() = default;

    // Fills the device words from the audio library; does nothing unless SoundAvailable.
    void setupDevices(const AudioDeviceList& devices);

    // Settings: the configuration file and the settings dialog.
    int MinimumWindowWidth;    // of the main window's central widget, pixels (640)
    int MinimumWindowHeight;   // pixels (540)
    int StatusBarHeight;       // fixed height of the status bar, pixels (20)
    QString Callsign;          // own call sign; empty, never null, when unset
    QString DemoFile;          // path of the demo input; null until one is chosen
    QString DemoFileFilter[2]; // file-dialog pattern per demo type: "*.wav", "*.out"
    int DemoTypeNumber;        // demo file type: 0 WAV, 1 text
    QString PTTDevice;         // path of the push-to-talk serial device; "None": no keying
    QString QsoFile;           // name of the contact log, relative to the home directory
    bool DemoMode;             // files instead of the sound card
    int Timeoffset;            // hours added to local time to give UTC, -14..14 (-2)
    int InputDevice;           // entry of InputDeviceIds, -1 none
    int OutputDevice;          // entry of OutputDeviceIds, -1 none
    int InputVolume;           // input level, percent 0..100 (50)
    int OutputVolume;          // output level, percent 0..100 (50)
    bool Slashed0;             // show a received zero slashed
    QFont* Font;               // application font, shared; the main window owns it

    // Derived values: the audio library's devices, filled once at start-up.
    int SoundAvailable;                     // 1 when the audio library initialised
    std::shared_ptr<int[]> InputDeviceIds;  // library ids of the devices with input channels,
                                            // ascending; none when there are none
    int NumberOfInputDevices;               // length of InputDeviceIds
    std::shared_ptr<int[]> OutputDeviceIds; // the same for output channels
    int NumberOfOutputDevices;

    // Running state.
    int SerialPort;                      // descriptor of the open PTT device, -1 none
    int NumberOfRxChannels;              // receive channels created so far, 1 or more
    CRxChannel* FirstRxChannel;          // head of the channel chain, shared
    CRxChannel* ActiveChannel;           // the channel the controls act on, shared
    std::shared_ptr<QsoInfo> CurrentQso; // contact record of the active channel, shared
    BUTTONSTATUS RxTxStatus;             // copy of the RX/TX button's state
};

extern Parameter settings;

#endif
