#include "gui/qt_sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

namespace varex {

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::Play(const std::string& fileName) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    if (QThread::currentThread() == app->thread()) {
        PlayOnGui(fileName);
    } else {
        QMetaObject::invokeMethod(
            app, [this, fileName] { PlayOnGui(fileName); }, Qt::QueuedConnection);
    }
}

void QtSoundPlayer::PlayOnGui(const std::string& fileName) {
    QFileInfo file(QDir::current(), QString::fromUtf8(fileName.c_str()));
    if (!file.exists()) {
        return;
    }
    auto& effect = effects_[fileName];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
    effect->play();
}

} // namespace varex
