// The WAV playback module (see gui/wav_playback.h): one sound effect per file, made on its
// first sound and kept.
#include "gui/wav_playback.h"

#include <QSoundEffect>
#include <QUrl>

#include <map>
#include <memory>

namespace varex {
namespace {

class SoundEffects : public WavPlayback {
public:
    void Play(const QString& path) override {
        auto& effect = effects_[path];
        if (!effect) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(path));
        }
        effect->play();
    }

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> effects_;
};

} // namespace
} // namespace varex

extern "C" Q_DECL_EXPORT varex::WavPlayback* varex_wav_playback() {
    return new varex::SoundEffects;
}
