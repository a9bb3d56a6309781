#include "data/datafile.h"
#include "data/program_events.h"

#include "data/config.h"
#include "data/layout_hold.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/name_tables.h"
#include "data/saved_state.h"
#include "data/tastenbefehle.h"
#include "data/varexallg.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace varex {

namespace {

const std::string kWrongVersion = "Datendatei: Falsche Dateiversion";
const std::string kEmptyFile = "Datendatei: Die Datei ist leer und wird nicht geladen.";

// Record size of each section; for fixed sections the number of records.
struct SectionShape {
    std::size_t recordSize;
    std::size_t fixedRecords; // 0: a growable section with its int32 count
};

constexpr std::array<SectionShape, kDataFileSections + 1> kShapes = {{
    {0, 0},                                         // unused
    {kHeaderBytes, 1},                              // 1 header
    {sizeof(TvarexBlock), TBlockTab::length},       // 2
    {sizeof(TvarexMelder), TMelderTab::length},     // 3
    {sizeof(TvarexWeiche), TWeichenTab::length},    // 4
    {sizeof(TvarexStrecke), TStreckenTab::length},  // 5
    {sizeof(TvarexZug), TZugTab::length},           // 6
    {sizeof(TvarexSignal), 0},                      // 7
    {sizeof(TvarexStrasse), 0},                     // 8
    {sizeof(TvarexSonst), 0},                       // 9
    {sizeof(TvarexBahnUG), 0},                      // 10
    {sizeof(TvarexGleis), 0},                       // 11
    {sizeof(TvarexTrenn), TTrennTab::length},       // 12
    {sizeof(TvarexTastenBefehl), 0},                // 13
    {sizeof(TvarexSondertaste), 0},                 // 14
    {sizeof(TvarexPult), 1},                        // 15
    {sizeof(TvarexZugSpeicher), 1},                 // 16
    {sizeof(TvarexSchalter), TSchalterTab::length}, // 17
}};

constexpr std::size_t EmptyFileSize() {
    std::size_t n = 0;
    for (int s = 1; s <= kDataFileSections; ++s) {
        n += kShapes[s].fixedRecords == 0 ? 4 : kShapes[s].recordSize * kShapes[s].fixedRecords;
    }
    return n;
}
static_assert(EmptyFileSize() == kEmptyLayoutFileBytes);

std::string HeaderBytes() {
    std::string h(1, static_cast<char>(BetriebsVersion.size()));
    h += BetriebsVersion;
    return h;
}

std::int32_t ReadInt32(std::string_view bytes, std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

[[noreturn]] void Damaged(const std::string& why) {
    throw DataFileError("Datendatei ist beschädigt: " + why);
}

LayoutFileSections CheckLayoutStructure(std::string_view bytes) {
    if (bytes.empty()) {
        throw DataFileError(kEmptyFile);
    }
    if (bytes.size() < kHeaderBytes || bytes.substr(0, kHeaderBytes) != HeaderBytes()) {
        throw DataFileError(kWrongVersion);
    }
    LayoutFileSections s;
    std::size_t at = 0;
    for (int section = 1; section <= kDataFileSections; ++section) {
        const SectionShape& shape = kShapes[section];
        s.offset[section] = at;
        std::size_t need;
        if (shape.fixedRecords > 0) {
            need = shape.recordSize * shape.fixedRecords;
        } else {
            if (bytes.size() - at < 4) {
                Damaged("Die Datei endet vor Abschnitt " + IntToStr(section) + ".");
            }
            const std::int32_t n = ReadInt32(bytes, at);
            if (n < 0 || n > std::numeric_limits<std::int16_t>::max()) {
                Damaged("ungültige Anzahl " + IntToStr(n) + " in Abschnitt " + IntToStr(section) +
                        ".");
            }
            s.count[section] = n;
            need = 4 + static_cast<std::size_t>(n) * shape.recordSize;
        }
        if (bytes.size() - at < need) {
            if (shape.fixedRecords > 0) {
                Damaged("Die Datei endet in Abschnitt " + IntToStr(section) + ".");
            }
            Damaged("Die Anzahl " + IntToStr(s.count[section]) + " in Abschnitt " +
                    IntToStr(section) + " passt nicht zur Dateilänge.");
        }
        at += need;
    }
    if (at != bytes.size()) {
        Damaged("Die Datei ist um " + IntToStr(static_cast<long long>(bytes.size() - at)) +
                " Bytes zu lang.");
    }
    s.size = at;
    return s;
}

// Where record i (0-based) of a section begins: element i of a fixed section, or of a growable
// one behind its count.
std::size_t RecordStart(const LayoutFileSections& s, int section, std::size_t i) {
    return s.offset[section] + (kShapes[section].fixedRecords == 0 ? 4 : 0) +
           i * kShapes[section].recordSize;
}

// A field of a record, read where it lies in the image (at: the record's start plus the
// field's offset); the records themselves are not copied.
template <typename F> F ReadFieldAt(std::string_view bytes, std::size_t at) {
    F v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

// "Block 12": the element a message names.
std::string ElementName(const char* kind, long long number) {
    return std::string(kind) + " " + IntToStr(number);
}

[[noreturn]] void OutOfRange(const char* kind, long long number, const char* field, long long value,
                             long long lo, long long hi) {
    Damaged(ElementName(kind, number) + ", Feld " + field + ": " + IntToStr(value) +
            " liegt nicht im Bereich " + IntToStr(lo) + " bis " + IntToStr(hi) + ".");
}

inline void CheckField(const char* kind, long long number, const char* field, long long value,
                       long long lo, long long hi) {
    if (value < lo || value > hi) [[unlikely]] {
        OutOfRange(kind, number, field, value, lo, hi);
    }
}

// "A, B und C"
std::string Aufzaehlung(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            out += i + 1 == names.size() ? " und " : ", ";
        }
        out += names[i];
    }
    return out;
}

// Blocks, turnouts or lines in use (Index not 0): Index within 1..number in use (their
// symbol slot), the views in range. Elements that share a slot go to shared.
template <typename T>
void CheckNumberedKind(std::string_view bytes, const LayoutFileSections& s, int section,
                       const char* kind, std::vector<std::string>& shared) {
    const std::size_t n = kShapes[section].fixedRecords;
    auto index = [&](std::size_t i) {
        return ReadFieldAt<decltype(T::Index)>(bytes,
                                               RecordStart(s, section, i) + offsetof(T, Index));
    };
    int inUse = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (index(i) != 0) {
            ++inUse;
        }
    }
    std::vector<int> owners(static_cast<std::size_t>(inUse) + 1, 0);
    bool sharing = false;
    for (std::size_t i = 0; i < n; ++i) {
        const auto slot = index(i);
        if (slot == 0) {
            continue;
        }
        const long long number = static_cast<long long>(i + 1);
        const std::size_t at = RecordStart(s, section, i);
        CheckField(kind, number, "Index", slot, 1, inUse);
        CheckField(kind, number, "Lupe",
                   ReadFieldAt<decltype(T::Lupe)>(bytes, at + offsetof(T, Lupe)), 0, kLupeLast);
        CheckField(kind, number, "Beru",
                   ReadFieldAt<decltype(T::Beru)>(bytes, at + offsetof(T, Beru)), 0, kBeruLast);
        sharing = ++owners[static_cast<std::size_t>(slot)] > 1 || sharing;
    }
    if (!sharing) {
        return;
    }
    // The elements of each shared slot, in the file's order.
    std::vector<std::vector<std::string>> names(owners.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto slot = static_cast<std::size_t>(index(i));
        if (slot != 0 && owners[slot] > 1) {
            names[slot].push_back(ElementName(kind, static_cast<long long>(i + 1)));
        }
    }
    for (std::size_t slot = 1; slot < names.size(); ++slot) {
        if (names[slot].size() > 1) {
            shared.push_back(Aufzaehlung(names[slot]) + " (Index " +
                             IntToStr(static_cast<long long>(slot)) + ")");
        }
    }
}

// Elements of a growable section: their views in range.
template <typename T>
void CheckViews(std::string_view bytes, const LayoutFileSections& s, int section,
                const char* kind) {
    for (std::int32_t i = 0; i < s.count[section]; ++i) {
        const std::size_t at = RecordStart(s, section, static_cast<std::size_t>(i));
        CheckField(kind, i, "Lupe", ReadFieldAt<decltype(T::Lupe)>(bytes, at + offsetof(T, Lupe)),
                   0, kLupeLast);
        CheckField(kind, i, "Beru", ReadFieldAt<decltype(T::Beru)>(bytes, at + offsetof(T, Beru)),
                   0, kBeruLast);
    }
}

// Every number of the file's records that the symbol creation uses as a slot or view.
std::string CheckElements(std::string_view bytes, const LayoutFileSections& s) {
    std::vector<std::string> shared;
    CheckNumberedKind<TvarexBlock>(bytes, s, 2, "Block", shared);
    CheckNumberedKind<TvarexWeiche>(bytes, s, 4, "Weiche", shared);
    CheckNumberedKind<TvarexStrecke>(bytes, s, 5, "Strecke", shared);
    CheckViews<TvarexSignal>(bytes, s, 7, "Signal");
    CheckViews<TvarexSonst>(bytes, s, 9, "Sonstiges Element");
    CheckViews<TvarexBahnUG>(bytes, s, 10, "Bahnübergang");
    CheckViews<TvarexGleis>(bytes, s, 11, "Gleis");
    // Separation points in use: slots 1.. up to the first free one, on a detail view.
    for (std::size_t i = 0; i < kShapes[12].fixedRecords; ++i) {
        const std::size_t at = RecordStart(s, 12, i);
        if (ReadFieldAt<decltype(TvarexTrenn::VBlock)>(bytes, at + offsetof(TvarexTrenn, VBlock)) ==
            0) {
            break;
        }
        CheckField(
            "Trennstelle", static_cast<long long>(i + 1), "Lupe",
            ReadFieldAt<decltype(TvarexTrenn::Lupe)>(bytes, at + offsetof(TvarexTrenn, Lupe)), 0,
            kLupeLast);
    }
    if (shared.empty()) {
        return {};
    }
    std::string text =
        "Datendatei: Diese Elemente haben denselben Index und teilen sich ein Symbol: ";
    for (std::size_t i = 0; i < shared.size(); ++i) {
        text += (i > 0 ? "; " : "") + shared[i];
    }
    return text + ".";
}

} // namespace

void CheckKeptRunState(std::string_view bytes, const LayoutFileSections& s) {
    std::array<std::size_t, MaxBloecke + 1> zugImBlock{};
    for (std::size_t i = 0; i < kShapes[6].fixedRecords; ++i) {
        const auto ort = ReadFieldAt<decltype(TvarexZug::Ort)>(bytes, RecordStart(s, 6, i) +
                                                                          offsetof(TvarexZug, Ort));
        CheckField("Zug", static_cast<long long>(i + 1), "Ort", ort, 0, MaxBloecke);
        if (ort > 0) {
            std::size_t& erster = zugImBlock[static_cast<std::size_t>(ort)];
            if (erster != 0) {
                Damaged("Zug " + IntToStr(static_cast<long long>(erster)) + " und Zug " +
                        IntToStr(static_cast<long long>(i + 1)) + " stehen beide in Block " +
                        IntToStr(ort) + ".");
            }
            erster = i + 1;
        }
    }
}

LayoutFileSections CheckLayoutFile(std::string_view bytes) {
    LayoutFileSections s = CheckLayoutStructure(bytes);
    s.sharedSlots = CheckElements(bytes, s);
    return s;
}

std::size_t LayoutFileSize() {
    std::size_t size = kHeaderBytes;
    for (const TTableRow& t : AllTables()) {
        size += (t.shape == TTableShape::Growable ? 4 : 0) + t.image().size();
    }
    return size;
}

std::string BuildLayoutFile() {
    std::string out;
    AppendLayoutFile(out);
    return out;
}

void ForEachLayoutFilePart(const std::function<void(std::string_view, bool)>& part) {
    part(HeaderBytes(), true);
    for (const TTableRow& t : AllTables()) {
        const std::string_view records = t.image();
        if (t.shape == TTableShape::Growable) {
            const auto n = static_cast<std::int32_t>(records.size() / t.recordSize);
            part(std::string_view(reinterpret_cast<const char*>(&n), sizeof n), true);
        }
        part(records, t.shape != TTableShape::Single);
    }
}

void AppendLayoutFile(std::string& out) {
    out.reserve(out.size() + LayoutFileSize());
    ForEachLayoutFilePart([&out](std::string_view bytes, bool) { out += bytes; });
}

namespace {

// The tables from a checked image, row by row in the file's order; each record takes the rules
// of the load right after it is copied in, while it is in the cache (the rules of one table
// depend on no other table). A growable section with count 0 leaves its table as it was (the
// rules still apply to it).
void ApplyTables(std::string_view bytes, const LayoutFileSections& s, LayoutWindows& windows,
                 TLoadRules rules) {
    for (const TTableRow& t : AllTables()) {
        const int section = SectionOf(t.table);
        const SectionShape& shape = kShapes[section];
        if (shape.fixedRecords == 0 && s.count[section] <= 0) {
            LoadRules(t, rules);
            continue;
        }
        const std::size_t n = shape.fixedRecords > 0 ? shape.fixedRecords
                                                     : static_cast<std::size_t>(s.count[section]);
        t.replace(bytes.substr(RecordStart(s, section, 0), n * shape.recordSize), rules);
        if (t.loaded != nullptr) {
            t.loaded(rules);
        }
    }
    // The editor's grids show the push-button rows (row 0: the column titles) and the special
    // buttons (row 0: the header row).
    windows.TasterTableLoaded();
    const int sondertasten = SectionOf(TLayoutTable::Sondertasten);
    if (s.count[sondertasten] > 0) {
        windows.SetSoTastRowCount(SondertastenTab.Length());
        for (int i = 1; i < SondertastenTab.Length(); ++i) {
            const TvarexSondertaste& row = std::as_const(SondertastenTab)[i];
            windows.SetSoTastRow(i, Win1252ToUtf8(row.Bez.view()), IntToStr(row.Num));
        }
    }
}

} // namespace

void ApplyLayoutFile(std::string_view bytes, const LayoutFileSections& s, LayoutWindows& windows) {
    ApplyTables(bytes, s, windows, TLoadRules::None);
}

bool LoadData(const std::string& path, bool keepRunState, LayoutWindows& windows) {
    windows.SetLoadCommandsEnabled(false);
    std::string bytes;
    LayoutFileSections sections;
    try {
        bytes = ReadWholeFile(path);
        sections = CheckLayoutFile(bytes);
        if (keepRunState) {
            CheckKeptRunState(bytes, sections);
        }
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
        windows.SetLoadCommandsEnabled(true);
        return false;
    }
    {
        LayoutGuard guard(LayoutLock());
        ForgetLayoutNote();
        ApplyTables(bytes, sections, windows,
                    keepRunState ? TLoadRules::EveryLoad : TLoadRules::WithoutState);
        windows.CreateSymbols();
        windows.SetSbIndicator(SBZaehler > 0);
        windows.NameTablesChanged();
        EditGeaendert = 0;
        // All that a save writes comes from the file now (a layout is loaded only where none
        // is), the trains of the operating state too.
        NoteLayoutNow();
        NoteTrainsNow();
    }
    windows.SetSaveCommandsEnabled(true);
    SetCurrentLayoutFile(path, windows);
    NoteProgramEvent(ProgramEvent::LayoutLoaded, path);
    if (!sections.sharedSlots.empty()) {
        GetPrompter().ShowMessage(sections.sharedSlots);
    }
    return true;
}

bool LoadData(const std::string& path, bool keepRunState) {
    return LoadData(path, keepRunState, GetLayoutWindows());
}

void SetCurrentLayoutFile(const std::string& path, LayoutWindows& windows) {
    windows.SetMainCaption("Varex-Rudova - " + ExtractFileName(path));
    DatenDatei = path;
    // One program per layout (data/layout_hold.h).
    if (const std::string lookOnly = HoldLayout(path); !lookOnly.empty()) {
        GetPrompter().ShowMessage(lookOnly);
    }
}

void SaveData(const std::string& path) {
    std::string image;
    {
        LayoutGuard guard(LayoutLock());
        image = BuildLayoutFile();
    }
    // The image reads back as written. The numbers in the records are not checked here: what
    // the tables hold is saved, so that nothing is lost.
    CheckLayoutStructure(image);
    ReplaceFile(path, image, ".BAK");
    NoteLayoutImage(image);
    NoteProgramEvent(ProgramEvent::Saved, path);
}

} // namespace varex
