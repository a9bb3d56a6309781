#pragma once
// What the command words need of the main window beyond the command line: the cab's train, the
// train list's selection, the reply line and the uncoupler timer. The main window implements
// it; tests install a stand-in. Texts are UTF-8. Called on the GUI thread with the layout lock
// held by the command processor.
#include <string>

namespace varex {

class CommandPanel {
public:
    virtual ~CommandPanel() = default;
    // The train the cab shows and acts on (the tag of its train label; 0 = none).
    virtual int CabTrain() const = 0;
    // Selects the row of the train in the train list grdZug, when it has one; the cab is left
    // as it is (the command fills it).
    virtual void SelectListRow(int train) = 0;
    // The train of the train list's selected row (0 = none).
    virtual int SelectedListTrain() const = 0;
    // The reply line lbVQ.
    virtual void SetReply(const std::string& text) = 0;
    // Starts the one-shot uncoupler timer for ms milliseconds.
    virtual void StartUncouplerTimer(int ms) = 0;
};

// A stand-in with no train and no timer.
class NoCommandPanel : public CommandPanel {
public:
    int CabTrain() const override { return 0; }
    void SelectListRow(int) override {}
    int SelectedListTrain() const override { return 0; }
    void SetReply(const std::string&) override {}
    void StartUncouplerTimer(int) override {}
};

// The installed panel; without one, a NoCommandPanel.
CommandPanel& GetCommandPanel();
void SetCommandPanel(CommandPanel* panel);

} // namespace varex
