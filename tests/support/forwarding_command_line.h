#pragma once
// A command line in front of another: passes everything on to it, so that a test overrides only
// what it watches or changes.
#include "symbols/framework.h"

#include <string>

namespace varex::test {

class ForwardingCommandLine : public CommandLine {
public:
    explicit ForwardingCommandLine(CommandLine& real) : real_(real) {}
    std::string Text() const override { return real_.Text(); }
    void Change(const Edit& edit) override { real_.Change(edit); }
    void SetVerarbEnabled(bool enabled) override { real_.SetVerarbEnabled(enabled); }
    void SetCancelEnabled(bool enabled) override { real_.SetCancelEnabled(enabled); }
    std::string Prompt() const override { return real_.Prompt(); }
    void SetPrompt(const std::string& text) override { real_.SetPrompt(text); }
    std::string Info() const override { return real_.Info(); }
    void SetInfo(const std::string& text) override { real_.SetInfo(text); }
    void SetInfoCounter(int seconds) override { real_.SetInfoCounter(seconds); }

    // The command line everything goes on to.
    CommandLine& Real() const { return real_; }

private:
    CommandLine& real_;
};

} // namespace varex::test
