#pragma once
// A prompter for tests: installs itself for its life, records every text shown or asked, and
// answers from a script: questions from `answers`, then `defaultAnswer`; file dialogs from
// `files` (none left: cancelled), recording what they were asked with; input boxes are
// cancelled.
#include "platform/prompter.h"

#include <deque>
#include <string>
#include <vector>

namespace varex::test {

class ScriptedPrompter : public Prompter {
public:
    explicit ScriptedPrompter(MsgResult defaultAnswer = MsgResult::Yes)
        : defaultAnswer(defaultAnswer) {
        SetPrompter(this);
    }
    ~ScriptedPrompter() override { SetPrompter(nullptr); }
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    MsgResult MessageDlg(const std::string& text, MsgKind, MsgButtons) override {
        messages.push_back(text);
        if (answers.empty()) {
            return defaultAnswer;
        }
        MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileName(const FileDialogOptions& options, std::string& path) override {
        return AnswerFile(options, path);
    }
    bool SaveFileName(const FileDialogOptions& options, std::string& path) override {
        return AnswerFile(options, path);
    }

    std::vector<std::string> messages;
    std::deque<MsgResult> answers;
    MsgResult defaultAnswer;
    std::deque<std::string> files; // answers of the file dialogs; empty: cancelled
    std::vector<FileDialogOptions> dialogs;

private:
    bool AnswerFile(const FileDialogOptions& options, std::string& path) {
        dialogs.push_back(options);
        if (files.empty()) {
            return false;
        }
        path = files.front();
        files.pop_front();
        return true;
    }
};

} // namespace varex::test
