/*
 * Plays a sound through a player made by a module that is loaded at run time. Play brings each
 * request to the GUI thread, where PlayOnGui checks the file and Playback loads the module, so the
 * loading state is changed on that thread alone and needs no lock.
 */
#include "gui/qt_sound.h"

#include "gui/wav_playback.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QThread>

#include <utility>

namespace varex {

QtSoundPlayer::QtSoundPlayer(std::string modulePath) : modulePath_(std::move(modulePath)) {}

// Defined here, where the types behind the two unique_ptr members are complete.
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::Play(const std::string& fileName) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    if (QThread::currentThread() == app->thread()) {
        PlayOnGui(fileName);
    } else {
        // The caller does not wait, so the name is captured by copy.
        QMetaObject::invokeMethod(
            app, [this, fileName] { PlayOnGui(fileName); }, Qt::QueuedConnection);
    }
}

void QtSoundPlayer::PlayOnGui(const std::string& fileName) {
    QFileInfo file(QDir::current(), QString::fromUtf8(fileName.c_str()));
    if (!file.exists()) {
        return;
    }
    if (WavPlayback* playback = Playback()) {
        playback->Play(file.absoluteFilePath());
    }
}

WavPlayback* QtSoundPlayer::Playback() {
    if (loadTried_) {
        return playback_.get();
    }
    // Set before the attempt, so that a failed load is not repeated at every sound.
    loadTried_ = true;
    const QString path =
        modulePath_.empty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(kWavPlaybackModule)
            : QString::fromStdString(modulePath_);
    auto library = std::make_unique<QLibrary>(path);
    auto make = reinterpret_cast<WavPlaybackFactory>(library->resolve(kWavPlaybackEntry));
    if (make == nullptr) {
        return nullptr;
    }
    library_ = std::move(library);
    playback_.reset(make());
    return playback_.get();
}

} // namespace varex
