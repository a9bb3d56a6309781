/*
 * Turns requests for turnouts, routes, signals and crossings into digit texts, keeps them in order
 * and hands them out again. The Queue functions take sub-codes from their arguments or the layout
 * tables and end in PushCommand, which checks the element and appends the text; PopCommand removes
 * the front text and splits it back into its three numbers. PushDeferred and MoveDeferredBack
 * carry texts into the second list and back. OpenCommandLists must run first, because pushes have
 * no effect while RunCount is 0.
 */
#include "engine/command_list.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/weichen_tab.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "platform/byte_codec.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "symbols/signal.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace varex {

CommandTextList CommandList;
CommandTextList DeferredList;
std::atomic<int> RunCount{0};

namespace {

// One mutex serves both lists, because PushDeferred and MoveDeferredBack must see them in one
// consistent state. It is not recursive: code that holds it has to go through CommandListAccess,
// since Count, Items and Contains would lock it a second time.
std::mutex& ListLock() {
    static std::mutex lock;
    return lock;
}

// An empty text passes as well, so SplitCommandText tests the length first.
bool IsDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A command must name an element that exists in its table; anything else is refused before a
// text is built, so that no list ever holds a text the dispatcher cannot serve.
void CheckCommand(int Art, int Nummer) {
    switch (Art) {
    case CmdTurnout:
        if (!TWeichenTab::InRange(Nummer)) {
            throw RangeError();
        }
        return;
    case CmdSetRoute:
    case CmdReleaseRoute:
    case CmdCancelRoute:
        if (!StrassenTab.InRange(Nummer)) {
            throw RangeError();
        }
        return;
    case CmdSignal:
        if (!SignalTab.InRange(Nummer)) {
            throw RangeError();
        }
        return;
    case CmdCrossing:
        if (!BahnUGTab.InRange(Nummer)) {
            throw RangeError();
        }
        return;
    // Kinds 5, 8 and 9 end here: CommandText could write them, but no table belongs to them.
    default:
        throw RangeError();
    }
}

} // namespace

// Reaches the bare vectors without locking, so every caller must already hold ListLock.
struct CommandListAccess {
    static std::vector<std::string>& Items(CommandTextList& list) { return list.items_; }
    static const std::vector<std::string>& Items(const CommandTextList& list) {
        return list.items_;
    }
    // Compares whole texts, so only the same kind, sub-code and number count as equal: "1015" and
    // "1025" (turnout 5 right and left) can wait side by side.
    static bool Holds(const CommandTextList& list, const std::string& text) {
        const auto& items = list.items_;
        return std::find(items.begin(), items.end(), text) != items.end();
    }
};

int CommandTextList::Count() const {
    std::lock_guard lock(ListLock());
    return static_cast<int>(items_.size());
}

// Returns a copy made under the lock, which the caller can walk through without blocking the
// queue; the list may have moved on by then.
std::vector<std::string> CommandTextList::Items() const {
    std::lock_guard lock(ListLock());
    return items_;
}

bool CommandTextList::Contains(const std::string& text) const {
    std::lock_guard lock(ListLock());
    return CommandListAccess::Holds(*this, text);
}

// The first three characters have a fixed width, so the number needs no separator: 1, 1, 5 gives
// "1015" and 3, 10, 7 gives "3107".
std::string CommandText(int Art, int Zustand, int Nummer) {
    if (Art < 1 || Art > 9 || Zustand < 0 || Zustand > 99 || Nummer < 0) {
        throw RangeError();
    }
    std::string text = IntToStr(Art);
    if (Zustand <= 9) {
        text += "0";
    }
    text += IntToStr(Zustand);
    text += IntToStr(Nummer);
    return text;
}

void SplitCommandText(const std::string& text, int& Art, int& Zustand, int& Nummer) {
    // Three fixed characters and at least one digit of the number make four the shortest text. The
    // digit test also keeps signs and blanks away from the conversions; whether the kind is one in
    // use is not tested.
    if (text.size() < 4 || !IsDigits(text)) {
        throw EConvertError("'" + text + "' ist kein gültiger ganzzahliger Wert");
    }
    Art = StrToInt(Copy(text, 1, 1));
    Zustand = StrToInt(Copy(text, 2, 2));
    Nummer = StrToInt(Copy(text, 4, static_cast<long long>(text.size())));
}

std::string CommandAnnouncement(int Art, int Zustand, int Nummer) {
    auto signalName = [](const TvarexSignal& s) {
        // The tables hold names in Windows-1252, while the panel texts are built in UTF-8.
        return Win1252ToUtf8(s.Bereich.view()) + Win1252ToUtf8(s.Bez.view());
    };
    switch (Art) {
    case CmdTurnout:
        return "Weiche " + IntToStr(Nummer) + (Zustand == 1 ? " rechts" : " links");
    case CmdSetRoute:
        return "Fst " + Win1252ToUtf8(std::as_const(StrassenTab)[Nummer].Kennung.view()) +
               (Zustand == 1 ? " vorwärts" : " rückwärts");
    case CmdSignal: {
        // Both arrays are indexed by the aspect and must keep the same order and length: aspect 6
        // joins "Formsignal ", the name and " Vr1 schalten".
        static const char* const first[13] = {
            "Signal ",     "Signal ",     "Signal ",     "Signal ",     "Signal ",
            "Formsignal ", "Formsignal ", "Formsignal ", "Formsignal ", "Formsignal ",
            "Vorsignal ",  "Vorsignal ",  "Vorsignal "};
        static const char* const last[13] = {
            " Hp0 schalten", " Hp1 schalten", " Hp2 schalten", " Sh0 schalten", " Sh1 schalten",
            " Vr0 schalten", " Vr1 schalten", " Vr2 schalten", " Sh0 schalten", " Sh1 schalten",
            " Vr0 schalten", " Vr1 schalten", " Vr2 schalten"};
        const std::string name = signalName(std::as_const(SignalTab)[Nummer]);
        // Sub-codes up to 99 can be queued, so this test keeps the index inside the 13 entries.
        if (Zustand < 0 || Zustand > 12) {
            return "Signal " + name;
        }
        return first[Zustand] + name + last[Zustand];
    }
    case CmdReleaseRoute:
        return "Rangierstrasse " +
               Win1252ToUtf8(std::as_const(StrassenTab)[Nummer].Kennung.view()) + " auflösen";
    case CmdCancelRoute:
        return "FST " + Win1252ToUtf8(std::as_const(StrassenTab)[Nummer].Kennung.view()) +
               " FA/FHA";
    case CmdCrossing: {
        const TvarexBahnUG& b = std::as_const(BahnUGTab)[Nummer];
        return "Bahnübergang " + Win1252ToUtf8(b.Bereich.view()) + Win1252ToUtf8(b.Bez.view()) +
               (Zustand == 1 ? " schliessen" : " öffnen");
    }
    default:
        return "";
    }
}

void OpenCommandLists() {
    std::lock_guard lock(ListLock());
    CommandListAccess::Items(CommandList).clear();
    CommandListAccess::Items(DeferredList).clear();
    RunCount.store(1);
}

std::string SaveCommandLists() {
    std::string out;
    SaveCommandLists(out);
    return out;
}

// Both lists are written under one hold of the lock, so a text just being moved back appears in
// exactly one of them. LoadCommandLists relies on this order, CommandList first.
void SaveCommandLists(std::string& out) {
    std::lock_guard lock(ListLock());
    TByteWriter w(out);
    for (const CommandTextList* list : {&CommandList, &DeferredList}) {
        const std::vector<std::string>& items = CommandListAccess::Items(*list);
        w.Unsigned(items.size());
        for (const std::string& text : items) {
            w.Bytes(text);
        }
    }
}

void LoadCommandLists(std::string_view bytes) {
    TByteReader r(bytes);
    // Everything is read into local vectors first, so an exception from the reader leaves both
    // lists as they were. RunCount is not touched; loading does not open the gate.
    std::vector<std::string> lists[2];
    for (std::vector<std::string>& items : lists) {
        const std::uint64_t n = r.Unsigned(100000);
        for (std::uint64_t i = 0; i < n; ++i) {
            items.emplace_back(r.Bytes(64));
        }
    }
    std::lock_guard lock(ListLock());
    CommandListAccess::Items(CommandList) = std::move(lists[0]);
    CommandListAccess::Items(DeferredList) = std::move(lists[1]);
}

void CloseCommandLists() {
    std::lock_guard lock(ListLock());
    RunCount.store(0);
    CommandListAccess::Items(CommandList).clear();
    CommandListAccess::Items(DeferredList).clear();
}

void PushCommand(int Art, int Zustand, int Nummer) {
    // A quick way out that spares the layout lock while nothing runs; the binding test follows
    // under the list lock.
    if (RunCount.load() == 0) {
        return;
    }
    // Held to the end because the announcement reads the tables too. The Queue functions call in
    // here with this lock already held, so it must stay re-enterable.
    LayoutGuard layout(LayoutLock());
    CheckCommand(Art, Nummer);
    const std::string text = CommandText(Art, Zustand, Nummer);
    std::size_t count = 0;
    {
        std::lock_guard lock(ListLock());
        // RunCount is asked again because CloseCommandLists may have run since the first test;
        // without this a text could land in a list already emptied.
        if (RunCount.load() == 0 || CommandListAccess::Holds(CommandList, text)) {
            return;
        }
        auto& items = CommandListAccess::Items(CommandList);
        items.push_back(text);
        count = items.size();
    }
    // The list lock is released by now, so the panel sink is never called while it is held.
    if (ShowErr.load()) {
        GetPanelSink().SetText(PanelControl::lbInfo, "Liste: (" + IntToStr(count) + ")  " +
                                                         CommandAnnouncement(Art, Zustand, Nummer));
        InfoZaehler = 3;
    }
}

void PopCommand(int& Art, int& Zustand, int& Nummer) {
    std::string text;
    {
        std::lock_guard lock(ListLock());
        // An empty list is looked at without counting a write (nearly every cycle asks).
        if (CommandListAccess::Items(std::as_const(CommandList)).empty()) {
            // Kind 0 cannot be confused with a command, as CommandText refuses it.
            Art = 0;
            Zustand = 0;
            Nummer = 0;
            return;
        }
        auto& items = CommandListAccess::Items(CommandList);
        text = items.front();
        items.erase(items.begin());
    }
    // The text is already off the list here, so one that raises EConvertError is not met again on
    // the next call.
    SplitCommandText(text, Art, Zustand, Nummer);
}

void PushDeferred(int Art, int Zustand, int Nummer) {
    if (RunCount.load() == 0) {
        return;
    }
    const std::string text = CommandText(Art, Zustand, Nummer);
    {
        std::lock_guard lock(ListLock());
        // A text already waiting in the CommandList will be tried anyway; parking it too would
        // bring it round twice.
        if (RunCount.load() == 0 || CommandListAccess::Holds(CommandList, text)) {
            return;
        }
        // A text already deferred keeps its place and is not added again, but the status panel
        // still shows it.
        if (!CommandListAccess::Holds(DeferredList, text)) {
            CommandListAccess::Items(DeferredList).push_back(text);
        }
    }
    if (ShowErr.load()) {
        GetPanelSink().SetStatusPanel(5, text);
    }
}

int MoveDeferredBack() {
    std::lock_guard lock(ListLock());
    if (CommandListAccess::Items(std::as_const(DeferredList)).empty()) {
        return -1;
    }
    auto& deferred = CommandListAccess::Items(DeferredList);
    CommandListAccess::Items(CommandList).push_back(deferred.front());
    deferred.erase(deferred.begin());
    // With one text deferred this returns 0, which still means that a text moved; only -1 means
    // that none did.
    return static_cast<int>(deferred.size());
}

bool ClearDeferredList() {
    // The window's "Warteliste leeren": between two cycles, as every window write the cycle
    // reads.
    LayoutGuard layout(LayoutLock());
    std::lock_guard lock(ListLock());
    if (CommandListAccess::Items(std::as_const(DeferredList)).empty()) {
        return false;
    }
    CommandListAccess::Items(DeferredList).clear();
    return true;
}

bool TurnoutSwitchable(int Weiche, int /*Lage*/) {
    LayoutGuard layout(LayoutLock());
    const TvarexWeiche& w = std::as_const(WeichenTab)[Weiche];
    if (w.bSpM != 0) {
        return false;
    }
    // One route holding the turnout (VrMa 1) does not block it; from 2 on it stays as it is.
    return w.VrMa < 2;
}

void QueueTurnout(int Lage, int Weiche) {
    LayoutGuard layout(LayoutLock());
    const TvarexWeiche& w = std::as_const(WeichenTab)[Weiche];
    // The exchange comes before queuing, so text and announcement carry the exchanged position:
    // Lage 1 for an inverted turnout 5 is queued as "1025" and announced as "links".
    if (w.Invert != 0) {
        if (Lage == 1) {
            Lage = 2;
        } else if (Lage == 2) {
            Lage = 1;
        }
    }
    if (Lage == 0) {
        return;
    }
    if (TurnoutSwitchable(Weiche, Lage)) {
        PushCommand(CmdTurnout, Lage, Weiche);
    }
}

void QueueRoute(int Art, int Strasse) {
    LayoutGuard layout(LayoutLock());
    const int vr = std::as_const(StrassenTab)[Strasse].VR;
    if (vr == 0) {
        return;
    }
    PushCommand(Art, vr, Strasse);
}

void QueueSignal(int Bild, int Signal) {
    PushCommand(CmdSignal, Bild, Signal);
}

// For signal 7 with FSh0 above 0 this queues "3007" and then "3087".
void QueueStop(int Signal) {
    QueueSignal(0, Signal);
    if (std::as_const(SignalTab)[Signal].FSh0 > 0) {
        QueueSignal(8, Signal);
    }
}

void QueueCrossing(int Zustand, int BahnUG) {
    PushCommand(CmdCrossing, Zustand, BahnUG);
}

void SignalsToStop(int Ri, int Block) {
    LayoutGuard layout(LayoutLock());
    const TvarexBlock& b = std::as_const(BlockTab)[Block];
    // Any Ri other than 1 takes the backward signal. A negative entry means there is none, while 0
    // is a valid index.
    const int sig = Ri == 1 ? b.SigV : b.SigR;
    if (sig < 0) {
        return;
    }
    // (A signal that already shows stop is only read: the route watch asks for this in every
    // scan for the block behind each train.)
    if (std::as_const(SignalTab)[sig].Wert <= 0) {
        return;
    }
    TvarexSignal& s = SignalTab[sig];
    // Set before anything is queued, so the next call finds the signal at stop and returns early
    // instead of queuing again.
    s.Wert = 0;
    // For types above 5 only the record changes: no symbol is redrawn and no command is queued.
    if (s.Typ > 5) {
        return;
    }
    // The symbols show the stop aspect at once; a signal without symbols (none created yet)
    // has nothing to redraw.
    if (TSignal* d = SymSignale.InRange(sig) ? SymSignale[sig] : nullptr) {
        d->Wert = 0;
        d->Refresh();
    }
    if (TSignalB* o = SymSignaleB.InRange(sig) ? SymSignaleB[sig] : nullptr) {
        o->Wert = 0;
        o->Refresh();
    }
    // Types 4 and 5 need just the one aspect 3; for signal 7 that is "3037".
    if (s.Typ > 3) {
        QueueSignal(3, sig);
        return;
    }
    // For types up to 3 the order is aspect 5, the stop aspects, then aspect 10 for the linked
    // signal. Signal 7 with FVr0 and FSh0 above 0 and VLink 9 gives "3057", "3007", "3087",
    // "3109".
    const int vlink = s.VLink;
    if (s.FVr0 > 0) {
        QueueSignal(5, sig);
    }
    QueueStop(sig);
    if (vlink >= 0) {
        QueueSignal(10, vlink);
    }
}

} // namespace varex
