/*
 * Sets a sound device's capture or playback volume through the ALSA simple mixer. setDeviceVolume
 * turns a library device id into its ALSA name, controlName turns that into a control name, and
 * setControlVolume opens a mixer on it. It then picks one volume element with volumeElement and
 * writes the level with setElementVolume. Each call opens and closes its own mixer, so no mixer
 * state outlasts a call.
 */
#include "AlsaMixer.h"

#include "DeviceVolume.h"

#include <alsa/asoundlib.h>
#include <cmath>
#include <portaudio.h>

namespace {
// Element names tried first, in order, before any element with a volume of that direction.
constexpr const char* PlaybackNames[] = {"Master", "PCM", "Speaker", "Headphone"};
constexpr const char* CaptureNames[] = {"Capture", "Mic", "Line"};

bool hasVolume(snd_mixer_elem_t* elem, bool isInput) {
    return isInput ? snd_mixer_selem_has_capture_volume(elem) != 0
                   : snd_mixer_selem_has_playback_volume(elem) != 0;
}

// Gives the name's position in the list, or the list's length for an unlisted name. Unlisted names
// therefore rank below every listed one but still beat the starting rank of volumeElement.
template <std::size_t N> int rankIn(const std::string& name, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i])
            return static_cast<int>(i);
    }
    return static_cast<int>(N);
}

// The best-named element with a volume of that direction, else the first such element.
snd_mixer_elem_t* volumeElement(snd_mixer_t* mixer, bool isInput) {
    snd_mixer_elem_t* best = nullptr;
    int bestRank = 1000;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e != nullptr;
         e = snd_mixer_elem_next(e)) {
        if (!snd_mixer_selem_is_active(e) || !hasVolume(e, isInput))
            continue;
        const std::string name = snd_mixer_selem_get_name(e);
        const int rank = isInput ? rankIn(name, CaptureNames) : rankIn(name, PlaybackNames);
        // The strict comparison keeps the earliest element among equal ranks. For example, with no
        // listed playback name present, the first active element with a playback volume wins at
        // rank 4.
        if (rank < bestRank) {
            best = e;
            bestRank = rank;
        }
    }
    return best;
}

bool setElementVolume(snd_mixer_elem_t* elem, int channel, bool isInput, float volume) {
    long low = 0;
    long high = 0;
    if (isInput)
        snd_mixer_selem_get_capture_volume_range(elem, &low, &high);
    else
        snd_mixer_selem_get_playback_volume_range(elem, &low, &high);
    // Maps 0..1 linearly onto the element's range: a range of 0..87 at 0.5 gives 43.5, rounded to
    // 44.
    const long value = low + std::lround(volume * static_cast<double>(high - low));
    if (channel == 0) {
        return (isInput ? snd_mixer_selem_set_capture_volume_all(elem, value)
                        : snd_mixer_selem_set_playback_volume_all(elem, value)) == 0;
    }
    // Channel 1 becomes ALSA channel id 0 (front left) and channel 2 becomes id 1 (front right).
    const auto alsaChannel = static_cast<snd_mixer_selem_channel_id_t>(channel - 1);
    const bool mono =
        isInput ? snd_mixer_selem_is_capture_mono(elem) : snd_mixer_selem_is_playback_mono(elem);
    // A mono element has its one channel as the left one only.
    if (mono ? channel != 1
             : !(isInput ? snd_mixer_selem_has_capture_channel(elem, alsaChannel)
                         : snd_mixer_selem_has_playback_channel(elem, alsaChannel)))
        return false;
    const auto target = mono ? SND_MIXER_SCHN_MONO : alsaChannel;
    return (isInput ? snd_mixer_selem_set_capture_volume(elem, target, value)
                    : snd_mixer_selem_set_playback_volume(elem, target, value)) == 0;
}
} // namespace

std::string AlsaMixer::controlName(const std::string& deviceName) {
    const std::size_t hw = deviceName.rfind("(hw:");
    if (hw == std::string::npos)
        return deviceName;
    // For "Card (hw:1,0)" the cut runs from just past the parenthesis up to the comma, giving
    // "hw:1". With neither a comma nor a closing parenthesis, the rest of the name is kept.
    const std::size_t end = deviceName.find_first_of(",)", hw);
    return deviceName.substr(hw + 1, end == std::string::npos ? std::string::npos : end - hw - 1);
}

int AlsaMixer::setControlVolume(const std::string& control, int channel, bool isInput,
                                float volume) {
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return VolumeResult::InternalError;
    bool done = false;
    if (snd_mixer_attach(mixer, control.c_str()) == 0 &&
        snd_mixer_selem_register(mixer, nullptr, nullptr) == 0 && snd_mixer_load(mixer) == 0) {
        snd_mixer_elem_t* elem = volumeElement(mixer, isInput);
        done = elem != nullptr && setElementVolume(elem, channel, isInput, volume);
    }
    // Reached on every path after a successful open, including when attach, register or load
    // fails.
    snd_mixer_close(mixer);
    return done ? VolumeResult::NoError : VolumeResult::InternalError;
}

int AlsaMixer::setDeviceVolume(int deviceId, int channel, bool isInput, float volume) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(deviceId);
    if (info == nullptr)
        return VolumeResult::InternalError;
    const PaHostApiInfo* api = Pa_GetHostApiInfo(info->hostApi);
    // Only devices of the ALSA host have a mixer name here; any other host gives InternalError.
    if (api == nullptr || api->type != paALSA || info->name == nullptr)
        return VolumeResult::InternalError;
    return setControlVolume(controlName(info->name), channel, isInput, volume);
}
