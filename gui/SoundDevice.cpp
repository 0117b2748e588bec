/*
 * Picks the sink by settings: the sound card keyed through the serial port, or a demo reader.
 */
#include "SoundDevice.h"

#include "CSound.h"
#include "Parameter.h"
#include "TextInput.h"
#include "WaveInput.h"

Input* SoundDevice::create() {
    if (!settings.DemoMode)
        return new CSound(settings.SerialPort);
    // Demo type 0 is a wave file; any other type is text.
    if (settings.DemoTypeNumber == 0)
        return new WaveInput(-1);
    return new TextInput(-1);
}
