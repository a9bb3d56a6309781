#pragma once
// The WAV playback module: a library of its own (libvarex_wav.so beside the program) that
// QtSoundPlayer loads on the first sound, so that Qt Multimedia and the sound system's
// libraries are not loaded with the program at its start.
#include <QString>

namespace varex {

class WavPlayback {
public:
    virtual ~WavPlayback() = default;
    // Plays the WAV file (an absolute path) asynchronously; called on the GUI thread.
    virtual void Play(const QString& path) = 0;
};

// The module's one exported function, which makes its player.
using WavPlaybackFactory = WavPlayback* (*)();
inline constexpr const char* kWavPlaybackEntry = "varex_wav_playback";
// The module's file name.
inline constexpr const char* kWavPlaybackModule = "libvarex_wav.so";

} // namespace varex
