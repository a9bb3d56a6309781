#pragma once
// The Qt side of SoundPlayer: WAV files played asynchronously, by file name alone, from the
// current folder. A missing file plays nothing.
#include "platform/prompter.h"

#include <map>
#include <memory>
#include <string>

class QSoundEffect;

namespace varex {

class QtSoundPlayer : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    // May be called from any thread; the sound starts on the GUI thread.
    void Play(const std::string& fileName) override;

private:
    void PlayOnGui(const std::string& fileName);
    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
};

} // namespace varex
