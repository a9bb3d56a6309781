/*
 * Holds a layout for this program and keeps one text saying why operation is refused, which
 * HoldLayout sets or clears, ReleaseLayout clears and LayoutLookOnly returns.
 */
#include "data/layout_hold.h"

#include "platform/filereplace.h"
#include "platform/held_files.h"

namespace varex {

namespace {

// The message while only looking at a layout another program has open; GUI thread.
std::string& LookOnly() {
    static std::string text;
    return text;
}

} // namespace

std::string HoldLayout(const std::string& path) {
    const LockResult result = HoldLayoutFiles(path);
    // Held means held by another program, named in holder; with any other outcome nothing is
    // refused, even if no lock was had.
    if (result.outcome != LockResult::Outcome::Held) {
        LookOnly().clear();
        return {};
    }
    const std::string holder = HolderText(result.holder);
    const std::string name = ExtractFileName(path);
    LookOnly() = "Kein Betrieb: die Anlage „" + name + "“ hat " + holder +
                 " geöffnet; hier ist sie nur zum Ansehen geladen.";
    return "Die Anlage „" + name + "“ hat schon " + holder +
           " geöffnet. Hier ist sie nur zum Ansehen geladen: Betrieb und Sichern sind gesperrt.";
}

void ReleaseLayout() {
    ReleaseLayoutFiles();
    LookOnly().clear();
}

std::string LayoutLookOnly() {
    return LookOnly();
}

} // namespace varex
