#ifndef KESTRO_SOUNDDEVICE_H
#define KESTRO_SOUNDDEVICE_H

class Input;

namespace SoundDevice {

// The sound card, or in demo mode the wave or text file, as settings name it; it keys PTT
// through the serial line in settings.
Input* create();

} // namespace SoundDevice

#endif
