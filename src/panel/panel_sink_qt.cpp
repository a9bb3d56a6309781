/*
 * Carries the engine's requests for the panel to the Qt widgets. The registration calls fill maps
 * keyed by control or handler, and each effect looks its target up there when it is applied.
 * Nearly every effect is packed into a closure and handed to OnGui, which runs it at once on the
 * GUI thread or posts it there; only the engine's part of a split handler runs on the calling
 * thread. One mutex guards the maps and the single routines, and it is held only for storing or
 * looking up, never while a routine or widget is called. A routine registered for a control goes
 * before a widget registered for it, and a target that was not registered makes the effect do
 * nothing, except that a placed command falls back to the text of lbEin.
 */
#include "panel/panel_sink_qt.h"

#include "data/program_events.h"
#include "gui/gui_posts.h"
#include "gui/in_front.h"
#include "platform/convert.h"
#include "platform/post_queue.h"
#include "platform/prompter.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QThread>

namespace varex {

// Green is the half-bright (0, 128, 0) and Lime the full (0, 255, 0), so the two must not be
// swapped for Qt::green, which is the full one. The return behind the switch answers black for a
// value that matches no enumerator.
QColor ToQColor(PanelColor color) {
    switch (color) {
    case PanelColor::Black:
        return QColor(Qt::black);
    case PanelColor::White:
        return QColor(Qt::white);
    case PanelColor::Red:
        return QColor(Qt::red);
    case PanelColor::Yellow:
        return QColor(Qt::yellow);
    case PanelColor::Green:
        return QColor(0, 128, 0);
    case PanelColor::Lime:
        return QColor(0, 255, 0);
    case PanelColor::Blue:
        return QColor(0, 0, 255);
    case PanelColor::Navy:
        return QColor(0, 0, 128);
    case PanelColor::Teal:
        return QColor(0, 128, 128);
    case PanelColor::Silver:
        return QColor(192, 192, 192);
    case PanelColor::Gray:
        return QColor(128, 128, 128);
    case PanelColor::BtnFace:
        return QColor(240, 240, 240);
    }
    return QColor(Qt::black);
}

QtPanelSink::QtPanelSink(QObject* context) : context_(context) {
    InstallGuiPosts();
}

// A second registration for the same control replaces the first. The map holds a QPointer, so a
// widget destroyed later reads as null and need not be taken out.
void QtPanelSink::Register(PanelControl control, QWidget* widget) {
    std::lock_guard lock(mutex_);
    widgets_[control] = widget;
}

void QtPanelSink::RegisterText(PanelControl control, std::function<void(const QString&)> write) {
    std::lock_guard lock(mutex_);
    textWriters_[control] = std::move(write);
}

void QtPanelSink::RegisterPlacedCommand(std::function<void(CommandSource, const QString&)> place) {
    std::lock_guard lock(mutex_);
    placeCommand_ = std::move(place);
}

void QtPanelSink::RegisterRecord(std::function<void(const EngineRecord&)> take) {
    std::lock_guard lock(mutex_);
    record_ = std::move(take);
}

void QtPanelSink::RegisterEnabled(PanelControl control, std::function<void(bool)> write) {
    std::lock_guard lock(mutex_);
    enabledWriters_[control] = std::move(write);
}

void QtPanelSink::RegisterPosition(PanelControl control, std::function<void(int)> write) {
    std::lock_guard lock(mutex_);
    positionWriters_[control] = std::move(write);
}

void QtPanelSink::RegisterHandler(PanelHandler handler, std::function<void()> run) {
    std::lock_guard lock(mutex_);
    handlers_[handler] = std::move(run);
}

// A handler registered here goes before one set with RegisterHandler for the same key: RunHandler
// asks this map first and does not look further.
void QtPanelSink::RegisterSplitHandler(PanelHandler handler,
                                       std::function<WindowPart()> enginePart) {
    std::lock_guard lock(mutex_);
    splitHandlers_[handler] = std::move(enginePart);
}

void QtPanelSink::SetStatusBar(std::function<void(int, const QString&)> write) {
    std::lock_guard lock(mutex_);
    statusBar_ = std::move(write);
}

// Returns null both for a control that was never registered and for one whose widget has been
// destroyed. The lock covers the lookup only, so the result is to be used on the GUI thread,
// within the closure that asked for it.
QWidget* QtPanelSink::Widget(PanelControl control) const {
    std::lock_guard lock(mutex_);
    auto it = widgets_.find(control);
    return it == widgets_.end() ? nullptr : it->second.data();
}

// The test on the context stands for the window only. The closures passed in capture this, so the
// sink has to live as long as posts for a living context can still run.
void QtPanelSink::OnGui(std::function<void()> f) {
    QObject* context = context_.data();
    if (context == nullptr) {
        return;
    }
    // A call on the GUI thread does not queue, so it takes effect before posts of the control
    // thread that are still waiting.
    if (QThread::currentThread() == context->thread()) {
        f();
        return;
    }
    // Dropped when the window has gone before the GUI thread comes to it.
    GuiPosts().Post([context = context_, f = std::move(f)] {
        if (!context.isNull()) {
            f();
        }
    });
}

void QtPanelSink::PlaceCommand(CommandSource source, const std::string& text) {
    const QString value = QString::fromStdString(text);
    OnGui([this, source, value] {
        // The routine is copied under the lock and called after it is released. std::mutex is not
        // recursive: a routine that called back into the sink with the lock held would block
        // itself.
        std::function<void(CommandSource, const QString&)> place;
        {
            std::lock_guard lock(mutex_);
            place = placeCommand_;
        }
        if (place) {
            place(source, value);
        } else {
            // This already runs on the GUI thread, so SetText applies the text at once and the
            // command keeps its place in the order of the calls.
            SetText(PanelControl::lbEin, value.toStdString());
        }
    });
}

void QtPanelSink::Record(const EngineRecord& record) {
    // The record is captured by copy, because a posted closure runs after the caller's reference
    // may have ended.
    OnGui([this, record] {
        // A fault goes to the program's events with its line alone and never reaches the routine
        // of RegisterRecord.
        if (record.kind == EngineRecord::Kind::Fault) {
            NoteProgramEvent(ProgramEvent::Fault, record.line);
            return;
        }
        std::function<void(const EngineRecord&)> take;
        {
            std::lock_guard lock(mutex_);
            take = record_;
        }
        if (take) {
            take(record);
        }
    });
}

void QtPanelSink::SetText(PanelControl control, const std::string& text) {
    const QString value = QString::fromStdString(text);
    // The text goes to the first target that fits: a registered routine, then a QLabel, then a
    // button. Any other widget is left as it is, and a null widget fails both casts, so it needs
    // no test of its own.
    OnGui([this, control, value] {
        std::function<void(const QString&)> write;
        {
            std::lock_guard lock(mutex_);
            auto it = textWriters_.find(control);
            if (it != textWriters_.end()) {
                write = it->second;
            }
        }
        if (write) {
            write(value);
            return;
        }
        QWidget* w = Widget(control);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(value);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setText(value);
        }
    });
}

void QtPanelSink::SetFontColor(PanelControl control, PanelColor color) {
    OnGui([this, control, color] {
        if (QWidget* w = Widget(control)) {
            QPalette palette = w->palette();
            // Labels draw their text with WindowText and buttons with ButtonText; setting both
            // serves either kind without asking which one is registered.
            palette.setColor(QPalette::WindowText, ToQColor(color));
            palette.setColor(QPalette::ButtonText, ToQColor(color));
            w->setPalette(palette);
        }
    });
}

void QtPanelSink::SetEnabled(PanelControl control, bool enabled) {
    OnGui([this, control, enabled] {
        std::function<void(bool)> write;
        {
            std::lock_guard lock(mutex_);
            auto it = enabledWriters_.find(control);
            if (it != enabledWriters_.end()) {
                write = it->second;
            }
        }
        if (write) {
            write(enabled);
        } else if (QWidget* w = Widget(control)) {
            w->setEnabled(enabled);
        }
    });
}

void QtPanelSink::SetVisible(PanelControl control, bool visible) {
    OnGui([this, control, visible] {
        if (QWidget* w = Widget(control)) {
            w->setVisible(visible);
        }
    });
}

void QtPanelSink::SetHeight(PanelControl control, int height) {
    OnGui([this, control, height] {
        if (QWidget* w = Widget(control)) {
            // Fixes the minimum and the maximum height together, so the layout cannot stretch or
            // shrink the widget afterwards.
            w->setFixedHeight(height);
        }
    });
}

void QtPanelSink::SetColor(PanelControl control, PanelColor color) {
    OnGui([this, control, color] {
        if (QWidget* w = Widget(control)) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, ToQColor(color));
            palette.setColor(QPalette::Button, ToQColor(color));
            // A plain child widget does not paint its Window colour by itself; without this the
            // new palette colour could stay invisible on a label.
            w->setAutoFillBackground(true);
            w->setPalette(palette);
        }
    });
}

void QtPanelSink::SetDown(PanelControl control, bool down) {
    OnGui([this, control, down] {
        if (auto* button = qobject_cast<QAbstractButton*>(Widget(control))) {
            // Qt ignores setChecked on a button that is not checkable, so a button used here must
            // have been made checkable.
            button->setChecked(down);
        }
    });
}

void QtPanelSink::SetPosition(PanelControl control, int position) {
    OnGui([this, control, position] {
        std::function<void(int)> write;
        {
            std::lock_guard lock(mutex_);
            auto it = positionWriters_.find(control);
            if (it != positionWriters_.end()) {
                write = it->second;
            }
        }
        QWidget* w = Widget(control);
        if (write) {
            write(position);
        } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
            bar->setValue(position);
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
            // Keeps valueChanged from firing, so that a position shown by the engine is not taken
            // for a move of the slider by the operator.
            const QSignalBlocker blocker(slider);
            slider->setValue(position);
        }
    });
}

void QtPanelSink::SetTrainCell(int train, int column, const std::string& text) {
    const QString value = QString::fromStdString(text);
    OnGui([this, train, column, value] {
        auto* grid = qobject_cast<QTableWidget*>(Widget(PanelControl::grdZug));
        // Column 0 is the key that the search below compares, so a write to it changes the number
        // by which the row is found next time.
        if (grid == nullptr || column < 0 || column >= grid->columnCount()) {
            return;
        }
        // The row is looked up when the write is applied: the list may have been sorted or
        // changed since the control thread asked for it.
        for (int row = 1; row < grid->rowCount(); ++row) {
            const QTableWidgetItem* key = grid->item(row, 0);
            // Row 0 is passed over and the first empty key ends the list. With the keys 12, 7 and
            // an empty one in rows 1 to 3, train 7 is written in row 2, while train 9 stops at row
            // 3 and writes nothing.
            if (key == nullptr || key->text().isEmpty()) {
                return;
            }
            if (StrToIntDef(key->text().toStdString(), 0) == train) {
                if (QTableWidgetItem* cell = grid->item(row, column)) {
                    cell->setText(value);
                } else {
                    // A cell that was never filled has no item yet. The table takes ownership of
                    // the new one.
                    grid->setItem(row, column, new QTableWidgetItem(value));
                }
                return;
            }
        }
    });
}

void QtPanelSink::ShowPhoto(const std::string& path) {
    const QString file = QString::fromStdString(path);
    OnGui([this, file] {
        auto* box = qobject_cast<QLabel*>(Widget(PanelControl::iFoto));
        if (box == nullptr) {
            return;
        }
        QPixmap picture;
        // An empty path or a file that does not load clears the box, so the photo shown before
        // does not stay up for the wrong request.
        if (!file.isEmpty() && picture.load(file)) {
            box->setPixmap(picture);
        } else {
            box->clear();
        }
    });
}

void QtPanelSink::SetStatusPanel(int panel, const std::string& text) {
    const QString value = QString::fromStdString(text);
    OnGui([this, panel, value] {
        std::function<void(int, const QString&)> write;
        {
            std::lock_guard lock(mutex_);
            write = statusBar_;
        }
        if (write) {
            write(panel, value);
        }
    });
}

void QtPanelSink::RunHandler(PanelHandler handler) {
    std::function<WindowPart()> enginePart;
    {
        std::lock_guard lock(mutex_);
        auto it = splitHandlers_.find(handler);
        if (it != splitHandlers_.end()) {
            enginePart = it->second;
        }
    }
    if (enginePart) {
        // Runs on the calling thread without the lock, so the engine's part may report effects
        // through this sink. The window part is handed to OnGui only after it returns and so comes
        // behind those effects.
        WindowPart windowPart = enginePart();
        if (windowPart) {
            OnGui(std::move(windowPart));
        }
        return;
    }
    // A plain handler is looked up when the closure runs, not when it is asked for, so the
    // registration valid at that moment counts.
    OnGui([this, handler] {
        std::function<void()> run;
        {
            std::lock_guard lock(mutex_);
            auto it = handlers_.find(handler);
            if (it != handlers_.end()) {
                run = it->second;
            }
        }
        if (run) {
            run();
        }
    });
}

void QtPanelSink::ShowError(const std::string& text) {
    const QString value = QString::fromStdString(text);
    OnGui([this, value] {
        // Opened without a local event loop: neither thread waits for it. In front of the
        // program's windows; it takes their input until it is answered.
        auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Fehler"), value,
                                    QMessageBox::Ok, qobject_cast<QWidget*>(context_.data()));
        // No pointer to the box is kept, so it has to delete itself when it is closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        PrepareInFront(*box);
        box->show();
        NoteProgramEvent(ProgramEvent::Fault, value.toStdString());
    });
}

void QtPanelSink::PlaySound(const std::string& fileName) {
    OnGui([fileName] { GetSoundPlayer().Play(fileName); });
}

} // namespace varex
