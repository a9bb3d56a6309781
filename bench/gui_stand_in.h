#pragma once
// A thread that stands in for the GUI thread of the program, for the engine's benchmarks: it is
// the installed PanelSink (every effect posted to it, as the main window's sink posts them)
// and the symbols' view (every symbol created on it), it is woken by the posts and by the
// symbols' repaint requests, and then, as the GUI does, runs the posted effects and "repaints"
// the marked symbols under the layout lock, in slices of the view's lock slice (on a canvas
// that draws nothing).
#include "data/layoutwindows.h"
#include "engine/panel_sink.h"
#include "platform/graphic_control.h"
#include "platform/post_queue.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace varex::bench {

class GuiStandIn {
public:
    GuiStandIn();
    ~GuiStandIn(); // stops first
    GuiStandIn(const GuiStandIn&) = delete;
    GuiStandIn& operator=(const GuiStandIn&) = delete;

    // The thread ends: it is no longer the sink or woken by repaint requests, and when Stop
    // returns it paints no symbol any more. Whoever frees the symbols it was given calls this
    // first: its repaint holds the marked symbols across its lock slices, so a symbol freed
    // between two slices would be painted after it is gone. Stopping twice is harmless.
    void Stop();

    // The layout's windows: every view is the stand-in's one view.
    LayoutWindows& Windows() { return windows_; }
    // Wake-ups so far (posted effects and repaint requests) and holds of the layout lock.
    std::size_t Wakes() const { return posts_.Wakes() + refreshWakes_.load(); }
    std::size_t LockHolds() const { return lockHolds_.load(); }
    // Effects posted so far.
    std::size_t Effects() const { return effects_.load(); }

private:
    class View : public TControlHost {
    public:
        void InsertControl(TGraphicControl& control) override;
        void RemoveControl(TGraphicControl& control) override;
        std::vector<TGraphicControl*> controls;
    };
    class Views : public NoLayoutWindows {
    public:
        explicit Views(View& view) : view_(view) {}
        TControlHost* LupenFlaeche(int) override { return &view_; }
        TControlHost* BeruFlaeche(int) override { return &view_; }

    private:
        View& view_;
    };
    class Sink : public PanelSink {
    public:
        explicit Sink(GuiStandIn& gui) : gui_(gui) {}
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
        void PlaceCommand(CommandSource source, const std::string& text) override;
        void Record(const EngineRecord& record) override;

    private:
        void Show(PanelControl control, std::string value);
        GuiStandIn& gui_;
    };

    void Post(std::function<void()> call);
    void Notify();
    void Run();
    void Repaint();

    View view_;
    Views windows_{view_};
    Sink sink_{*this};
    PostQueue posts_{[this] { Notify(); }};
    std::map<int, std::string> shown_; // what each control shows (GUI thread)
    std::mutex mutex_;
    std::condition_variable woken_;
    bool wake_ = false;
    bool stop_ = false;
    std::atomic<std::size_t> refreshWakes_{0};
    std::atomic<std::size_t> lockHolds_{0};
    std::atomic<std::size_t> effects_{0};
    std::thread thread_;
};

} // namespace varex::bench
