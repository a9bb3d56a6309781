#pragma once
// A prompter for the control tests: records every message and answers OK.
#include "platform/prompter.h"

#include <string>
#include <vector>

namespace varex::test {

class RecordingPrompter : public Prompter {
public:
    RecordingPrompter() { SetPrompter(this); }
    ~RecordingPrompter() override { SetPrompter(nullptr); }
    RecordingPrompter(const RecordingPrompter&) = delete;
    RecordingPrompter& operator=(const RecordingPrompter&) = delete;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    MsgResult MessageDlg(const std::string& text, MsgKind, MsgButtons) override {
        messages.push_back(text);
        return MsgResult::Ok;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileName(const FileDialogOptions&, std::string&) override { return false; }
    bool SaveFileName(const FileDialogOptions&, std::string&) override { return false; }

    std::vector<std::string> messages;
};

// Counts the default beeps while installed.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;
    int count = 0;
};

} // namespace varex::test
