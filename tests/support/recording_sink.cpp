/*
 * Turns each call on the panel into a line of text and passes it to Add, which appends it to the
 * call list and updates a lookup of latest values. Control texts, status panels, command sources
 * and journal records also go into containers of their own. The public methods take the mutex
 * themselves, so an engine thread can write while a test thread asks, and the queries return
 * copies that later calls do not change.
 */
#include "support/recording_sink.h"

#include <algorithm>

namespace varex::test {

// The caller must hold mutex_, since nothing is locked here.
void RecordingSink::Add(const std::string& line) {
    calls_.push_back(line);
    // Splits at the first "=", so a value may contain more of them: "lbInfo text=a=b" is kept
    // under "lbInfo text" as "a=b". A line without one, such as "run btnNotHaltClick", goes into
    // the call list only.
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) {
        states_[line.substr(0, eq)] = line.substr(eq + 1);
    }
}

void RecordingSink::SetText(PanelControl control, const std::string& text) {
    std::lock_guard lock(mutex_);
    texts_[control] = text;
    Add(std::string(ControlName(control)) + " text=" + text);
}

void RecordingSink::SetFontColor(PanelControl control, PanelColor color) {
    std::lock_guard lock(mutex_);
    Add(std::string(ControlName(control)) + " font=" + ColorName(color));
}

void RecordingSink::SetEnabled(PanelControl control, bool enabled) {
    std::lock_guard lock(mutex_);
    Add(std::string(ControlName(control)) + " enabled=" + (enabled ? "1" : "0"));
}

void RecordingSink::SetVisible(PanelControl control, bool visible) {
    std::lock_guard lock(mutex_);
    Add(std::string(ControlName(control)) + " visible=" + (visible ? "1" : "0"));
}

void RecordingSink::SetHeight(PanelControl control, int height) {
    std::lock_guard lock(mutex_);
    Add(std::string(ControlName(control)) + " height=" + std::to_string(height));
}

void RecordingSink::SetColor(PanelControl control, PanelColor color) {
    std::lock_guard lock(mutex_);
    Add(std::string(ControlName(control)) + " color=" + ColorName(color));
}

void RecordingSink::SetDown(PanelControl control, bool down) {
    std::lock_guard lock(mutex_);
    Add(std::string(ControlName(control)) + " down=" + (down ? "1" : "0"));
}

void RecordingSink::SetPosition(PanelControl control, int position) {
    std::lock_guard lock(mutex_);
    Add(std::string(ControlName(control)) + " position=" + std::to_string(position));
}

void RecordingSink::SetTrainCell(int train, int column, const std::string& text) {
    std::lock_guard lock(mutex_);
    Add("grdZug[" + std::to_string(train) + "," + std::to_string(column) + "]=" + text);
}

void RecordingSink::ShowPhoto(const std::string& path) {
    std::lock_guard lock(mutex_);
    Add("iFoto photo=" + path);
}

void RecordingSink::SetStatusPanel(int panel, const std::string& text) {
    std::lock_guard lock(mutex_);
    panels_[panel] = text;
    Add("StatBar[" + std::to_string(panel) + "]=" + text);
}

void RecordingSink::RunHandler(PanelHandler handler) {
    std::lock_guard lock(mutex_);
    Add(std::string("run ") + HandlerName(handler));
}

void RecordingSink::ShowError(const std::string& text) {
    std::lock_guard lock(mutex_);
    Add("error " + text);
}

void RecordingSink::PlaySound(const std::string& fileName) {
    std::lock_guard lock(mutex_);
    Add("sound " + fileName);
}

void RecordingSink::PlaceCommand(CommandSource source, const std::string& text) {
    // Must come before the lock below: SetText locks the same mutex, which is not recursive, so
    // calling it with the lock held would deadlock.
    SetText(PanelControl::lbEin, text);
    std::lock_guard lock(mutex_);
    placedBy_.push_back(source);
}

std::vector<CommandSource> RecordingSink::PlacedBy() const {
    std::lock_guard lock(mutex_);
    return placedBy_;
}

void RecordingSink::Record(const EngineRecord& record) {
    std::lock_guard lock(mutex_);
    records_.push_back(record);
}

std::vector<EngineRecord> RecordingSink::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<std::string> RecordingSink::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Starts a new stretch of recording without forgetting the panel: Has and Count see only later
// calls, while Text, StatusPanel and State still answer with values set before. The sources in
// PlacedBy stay as well.
void RecordingSink::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    records_.clear();
}

// The key must match the part before "=" exactly, as in "lbStop visible". A value recorded as
// empty gives the same answer as a key never seen; Has with the whole line, such as "lbEin text=",
// tells them apart.
std::string RecordingSink::State(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = states_.find(key);
    return it == states_.end() ? std::string() : it->second;
}

// Compares whole lines, so "btnQuit enabled" does not count "btnQuit enabled=1".
int RecordingSink::Count(const std::string& line) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), line));
}

bool RecordingSink::Has(const std::string& line) const {
    std::lock_guard lock(mutex_);
    return std::find(calls_.begin(), calls_.end(), line) != calls_.end();
}

std::string RecordingSink::Text(PanelControl control) const {
    std::lock_guard lock(mutex_);
    auto it = texts_.find(control);
    return it == texts_.end() ? std::string() : it->second;
}

std::string RecordingSink::StatusPanel(int panel) const {
    std::lock_guard lock(mutex_);
    auto it = panels_.find(panel);
    return it == panels_.end() ? std::string() : it->second;
}

} // namespace varex::test
