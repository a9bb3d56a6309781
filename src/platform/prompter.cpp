#include "platform/prompter.h"

#include <atomic>
#include <cstdio>

namespace varex {

namespace {

class StderrPrompter : public Prompter {
public:
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    MsgResult MessageDlg(const std::string& text, MsgKind, MsgButtons buttons) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        switch (buttons) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
            return MsgResult::Cancel;
        case MsgButtons::YesNo:
            break;
        }
        return MsgResult::No;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileName(const FileDialogOptions&, std::string&) override { return false; }
    bool SaveFileName(const FileDialogOptions&, std::string&) override { return false; }
};

class SilentPlayer : public SoundPlayer {
public:
    void Play(const std::string&) override {}
};

std::atomic<Prompter*> prompter{nullptr};
std::atomic<SoundPlayer*> player{nullptr};

} // namespace

Prompter& GetPrompter() {
    static StderrPrompter fallback;
    Prompter* p = prompter.load();
    return p != nullptr ? *p : fallback;
}

void SetPrompter(Prompter* p) {
    prompter.store(p);
}

SoundPlayer& GetSoundPlayer() {
    static SilentPlayer fallback;
    SoundPlayer* p = player.load();
    return p != nullptr ? *p : fallback;
}

void SetSoundPlayer(SoundPlayer* p) {
    player.store(p);
}

} // namespace varex
