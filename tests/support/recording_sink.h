#pragma once
// A PanelSink for tests: records every call as one line of text, in order, and keeps the
// latest state of each control so tests can ask for it.
#include "engine/panel_sink.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace varex::test {

class RecordingSink : public PanelSink {
public:
    // Lines look like "lbInfo text=Thread ok", "lbVQ font=red", "btnQuit enabled=1",
    // "Image2 visible=1", "pRed height=14", "StatBar[5]=20112", "run btnNotHaltClick",
    // "error Threadfehler: Tasten", "sound abgw.wav", "FstFolge0 color=red", "btnRangier down=1",
    // "ZugTempoSoll position=50", "grdZug[7,1]=012", "iFoto photo=/path/Z7.jpg".
    void SetText(PanelControl control, const std::string& text) override;
    void SetFontColor(PanelControl control, PanelColor color) override;
    void SetEnabled(PanelControl control, bool enabled) override;
    void SetVisible(PanelControl control, bool visible) override;
    void SetHeight(PanelControl control, int height) override;
    void SetColor(PanelControl control, PanelColor color) override;
    void SetDown(PanelControl control, bool down) override;
    void SetPosition(PanelControl control, int position) override;
    void SetTrainCell(int train, int column, const std::string& text) override;
    void ShowPhoto(const std::string& path) override;
    void SetStatusPanel(int panel, const std::string& text) override;
    void RunHandler(PanelHandler handler) override;
    void ShowError(const std::string& text) override;
    void PlaySound(const std::string& fileName) override;
    // Recorded as the text of lbEin ("lbEin text=..."); the source goes to PlacedBy.
    void PlaceCommand(CommandSource source, const std::string& text) override;
    // The sources of the placed commands, in order.
    std::vector<CommandSource> PlacedBy() const;
    // Kept apart from the calls: the journal's records, in order.
    void Record(const EngineRecord& record) override;
    std::vector<EngineRecord> Records() const;

    std::vector<std::string> Calls() const;
    void Clear();
    // Whether a line equal to the given one was recorded.
    bool Has(const std::string& line) const;
    // Latest text of a control ("" when never written) and of a status-bar panel.
    std::string Text(PanelControl control) const;
    std::string StatusPanel(int panel) const;
    // The latest value of a recorded line by the part before its "=" ("lbStop visible",
    // "grdZug[7,2]", "iFoto photo"); empty when never recorded.
    std::string State(const std::string& key) const;
    // How many recorded lines equal the given one.
    int Count(const std::string& line) const;

private:
    void Add(const std::string& line);
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::map<PanelControl, std::string> texts_;
    std::map<int, std::string> panels_;
    std::map<std::string, std::string> states_;
    std::vector<CommandSource> placedBy_;
    std::vector<EngineRecord> records_;
};

// Installs a sink for the life of the object.
class ScopedSink {
public:
    explicit ScopedSink(PanelSink& sink) { SetPanelSink(&sink); }
    ~ScopedSink() { SetPanelSink(nullptr); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;
};

} // namespace varex::test
