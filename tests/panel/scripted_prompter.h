#pragma once
// A prompter for the window tests: records every text and answers from a script (default:
// Yes/OK for questions, no input, no file).
#include "platform/prompter.h"

#include <deque>
#include <string>
#include <vector>

namespace varex::test {

class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter() { SetPrompter(this); }
    ~ScriptedPrompter() override { SetPrompter(nullptr); }
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    MsgResult MessageDlg(const std::string& text, MsgKind, MsgButtons) override {
        messages.push_back(text);
        if (answers.empty()) {
            return MsgResult::Yes;
        }
        MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileName(const FileDialogOptions&, std::string&) override { return false; }
    bool SaveFileName(const FileDialogOptions&, std::string&) override { return false; }

    std::vector<std::string> messages;
    std::deque<MsgResult> answers;
};

} // namespace varex::test
