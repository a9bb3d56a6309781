#include "gui_stand_in.h"

#include "platform/layout_lock.h"
#include "support/null_canvas.h"

#include <algorithm>
#include <chrono>

namespace varex::bench {

namespace {

// As the view panel's paint: symbols drawn under the lock until this much time has passed.
constexpr std::chrono::microseconds kLockSlice{250};

} // namespace

void GuiStandIn::View::InsertControl(TGraphicControl& control) {
    controls.push_back(&control);
}

void GuiStandIn::View::RemoveControl(TGraphicControl& control) {
    controls.erase(std::remove(controls.begin(), controls.end(), &control), controls.end());
}

GuiStandIn::GuiStandIn() {
    thread_ = std::thread([this] { Run(); });
    SetRefreshWakeHook([this] {
        refreshWakes_ += 1;
        Notify();
    });
    SetPanelSink(&sink_);
}

GuiStandIn::~GuiStandIn() {
    Stop();
}

void GuiStandIn::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    SetPanelSink(nullptr);
    SetRefreshWakeHook(nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    woken_.notify_one();
    thread_.join();
}

void GuiStandIn::Notify() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wake_ = true;
    }
    woken_.notify_one();
}

void GuiStandIn::Post(std::function<void()> call) {
    if (std::this_thread::get_id() == thread_.get_id()) {
        call();
    } else {
        effects_ += 1;
        posts_.Post(std::move(call));
    }
}

void GuiStandIn::Run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            woken_.wait(lock, [this] { return wake_ || stop_; });
            if (stop_) {
                return;
            }
            wake_ = false;
        }
        posts_.Drain();
        if (TakeRefreshWake()) {
            Repaint();
        }
    }
}

void GuiStandIn::Repaint() {
    std::vector<TGraphicControl*> marked;
    {
        LayoutGuard guard(LayoutLock());
        lockHolds_ += 1;
        for (TGraphicControl* c : view_.controls) {
            if (c->TakeRefreshMark()) {
                marked.push_back(c);
            }
        }
    }
    std::size_t next = 0;
    while (next < marked.size()) {
        LayoutGuard guard(LayoutLock());
        lockHolds_ += 1;
        const auto end = std::chrono::steady_clock::now() + kLockSlice;
        while (next < marked.size()) {
            TGraphicControl& c = *marked[next++];
            test::NullCanvas canvas(c.CanvasState());
            c.Paint(canvas);
            if (std::chrono::steady_clock::now() >= end) {
                break;
            }
        }
    }
}

void GuiStandIn::Sink::Show(PanelControl control, std::string value) {
    gui_.Post([this, control, value = std::move(value)] {
        gui_.shown_[static_cast<int>(control)] = value;
    });
}

void GuiStandIn::Sink::SetText(PanelControl control, const std::string& text) {
    Show(control, text);
}
void GuiStandIn::Sink::PlaceCommand(CommandSource, const std::string& text) {
    Show(PanelControl::lbEin, text);
}
void GuiStandIn::Sink::Record(const EngineRecord& record) {
    // Passed to the GUI thread as the window's sink passes it.
    gui_.Post([record] { (void)record; });
}
void GuiStandIn::Sink::SetFontColor(PanelControl control, PanelColor color) {
    Show(control, ColorName(color));
}
void GuiStandIn::Sink::SetEnabled(PanelControl control, bool enabled) {
    Show(control, enabled ? "enabled" : "disabled");
}
void GuiStandIn::Sink::SetVisible(PanelControl control, bool visible) {
    Show(control, visible ? "visible" : "hidden");
}
void GuiStandIn::Sink::SetHeight(PanelControl control, int height) {
    Show(control, std::to_string(height));
}
void GuiStandIn::Sink::SetColor(PanelControl control, PanelColor color) {
    Show(control, ColorName(color));
}
void GuiStandIn::Sink::SetDown(PanelControl control, bool down) {
    Show(control, down ? "down" : "up");
}
void GuiStandIn::Sink::SetPosition(PanelControl control, int position) {
    Show(control, std::to_string(position));
}
void GuiStandIn::Sink::SetTrainCell(int train, int column, const std::string& text) {
    gui_.Post([this, train, column, text] { gui_.shown_[1000 + train * 4 + column] = text; });
}
void GuiStandIn::Sink::ShowPhoto(const std::string& path) {
    Show(PanelControl::iFoto, path);
}
void GuiStandIn::Sink::SetStatusPanel(int panel, const std::string& text) {
    gui_.Post([this, panel, text] { gui_.shown_[-1 - panel] = text; });
}
void GuiStandIn::Sink::RunHandler(PanelHandler handler) {
    gui_.Post([this, handler] { gui_.shown_[-100] = HandlerName(handler); });
}
void GuiStandIn::Sink::ShowError(const std::string& text) {
    gui_.Post([this, text] { gui_.shown_[-101] = text; });
}
void GuiStandIn::Sink::PlaySound(const std::string& fileName) {
    gui_.Post([this, fileName] { gui_.shown_[-102] = fileName; });
}

} // namespace varex::bench
