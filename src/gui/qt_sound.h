#pragma once
// The Qt side of SoundPlayer: WAV files played asynchronously, by file name alone, from the
// current folder. The playback module (gui/wav_playback.h) is loaded on the first sound whose
// file exists; a missing file, or a missing module, plays nothing.
#include "platform/prompter.h"

#include <memory>
#include <string>

class QLibrary;

namespace varex {

class WavPlayback;

class QtSoundPlayer : public SoundPlayer {
public:
    // modulePath: the playback module; empty: the module in the program's folder.
    explicit QtSoundPlayer(std::string modulePath = {});
    ~QtSoundPlayer() override;
    // May be called from any thread; the sound starts on the GUI thread.
    void Play(const std::string& fileName) override;
    // A sound has found the module and its player.
    bool ModuleLoaded() const { return playback_ != nullptr; }

private:
    void PlayOnGui(const std::string& fileName);
    // The module's player, loaded on the first call; null when it cannot be loaded.
    WavPlayback* Playback();

    std::string modulePath_;
    bool loadTried_ = false;
    std::unique_ptr<QLibrary> library_;
    std::unique_ptr<WavPlayback> playback_; // goes before its module
};

} // namespace varex
