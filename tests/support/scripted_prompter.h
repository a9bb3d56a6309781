#pragma once
// A prompter for tests: installs itself for its life, records every text shown or asked, and
// answers from a script: questions from `answers`, then `defaultAnswer`; file dialogs from
// `files` (none left: cancelled), recording what they were asked with; input boxes from
// `inputs` (none left, or an empty optional: cancelled), recording caption and prompt.
#include "platform/prompter.h"

#include <deque>
#include <functional>
#include <optional>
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
    MsgResult MessageDlgDefault(const std::string& text, MsgKind kind, MsgButtons buttons,
                                MsgResult defaultButton) override {
        defaults.push_back(defaultButton);
        return MessageDlg(text, kind, buttons);
    }
    bool InputQuery(const std::string& caption, const std::string& prompt,
                    std::string& value) override {
        queries.push_back(caption + "|" + prompt);
        if (inputs.empty()) {
            return false;
        }
        std::optional<std::string> answer = inputs.front();
        inputs.pop_front();
        if (!answer) {
            return false;
        }
        value = *answer;
        return true;
    }
    bool OpenFileName(const FileDialogOptions& options, std::string& path) override {
        return AnswerFile(options, path);
    }
    bool SaveFileName(const FileDialogOptions& options, std::string& path) override {
        return AnswerFile(options, path);
    }

    std::vector<std::string> messages;
    std::deque<MsgResult> answers;
    MsgResult defaultAnswer;
    // The default buttons named by MessageDlgDefault, in order.
    std::vector<MsgResult> defaults;
    std::deque<std::optional<std::string>> inputs;
    std::vector<std::string> queries; // "caption|prompt" of every input box
    std::deque<std::string> files;    // answers of the file dialogs; empty: cancelled
    std::vector<FileDialogOptions> dialogs;
    // Runs while a file dialog is open, before it is answered (what goes on meanwhile).
    std::function<void()> whileFileDialog;

private:
    bool AnswerFile(const FileDialogOptions& options, std::string& path) {
        dialogs.push_back(options);
        if (whileFileDialog) {
            whileFileDialog();
        }
        if (files.empty()) {
            return false;
        }
        path = files.front();
        files.pop_front();
        return true;
    }
};

} // namespace varex::test
