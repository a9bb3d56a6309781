/*
 * Turns the running state of all trains into a file image of fixed size and back. A save builds
 * the image from the train table under the layout lock and writes it after releasing the lock. A
 * load reads and checks the whole file first, asks the user if the version differs, and only then
 * changes the train and block tables under the lock. A damaged file therefore leaves both tables
 * untouched.
 */
#include "data/betriebsdaten.h"
#include "data/program_events.h"

#include "data/block_tab.h"
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/saved_state.h"
#include "data/zug_tab.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

namespace varex {

namespace {

constexpr std::size_t kHeader = 23;

std::string HeaderBytes() {
    std::string h(1, static_cast<char>(BetriebsVersion.size()));
    h += BetriebsVersion;
    return h;
}

// Works on the unsigned value so that the shift yields the plain high byte; -1 is written as FF
// FF.
void PutInt16(std::string& out, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
}

std::uint16_t GetUInt16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// A train's entry in the file: its fields one behind the other without the record's padding, in
// the order of these rows, each as the record holds it (little-endian numbers, a text's length
// byte and its characters). The compiler holds the rows to the record: every member once, in
// order, the file's 17 bytes.
struct TBetrZugField {
    // Position in the record only; the position in the file is the running sum of the sizes before
    // it.
    std::size_t offset;
    std::size_t size;
};
#define VAREX_BETR_FIELD(m)                                                                        \
    TBetrZugField {                                                                                \
        offsetof(TvarexBetrZug, m), sizeof(TvarexBetrZug::m)                                       \
    }
constexpr TBetrZugField kBetrZugFields[] = {
    VAREX_BETR_FIELD(Num),   VAREX_BETR_FIELD(Ort),    VAREX_BETR_FIELD(NrFpl),
    VAREX_BETR_FIELD(Vsoll), VAREX_BETR_FIELD(RiSoll), VAREX_BETR_FIELD(InAkt),
    VAREX_BETR_FIELD(bHalt),
};
#undef VAREX_BETR_FIELD

// Swapped rows fail because an offset falls below the end of the row before, and a missing row
// fails because the byte sum falls short of 17.
constexpr bool EveryMemberOnceInOrder() {
    std::size_t bytes = 0;
    std::size_t end = 0;
    for (const TBetrZugField& f : kBetrZugFields) {
        if (f.offset < end || f.size == 0) {
            return false;
        }
        end = f.offset + f.size;
        bytes += f.size;
    }
    // the rows cover the record but for its padding (one byte before Vsoll), and the file's entry
    return bytes == kBetrZugBytes && sizeof(TvarexBetrZug) == kBetrZugBytes + 1 &&
           end == sizeof(TvarexBetrZug);
}
static_assert(EveryMemberOnceInOrder(), "the rows name every member of TvarexBetrZug in order");
static_assert(std::endian::native == std::endian::little, "the file's numbers are little-endian");

[[noreturn]] void Damaged(const std::string& why) {
    throw DataFileError("Betriebsdaten: Die Datei ist beschädigt und wird nicht geladen. " + why);
}

} // namespace

// A train in no block is written in one fixed form, numbered by its table position, so leftovers
// in its record do not make two images differ.
TvarexBetrZug BetrZugOf(const TvarexZug& z, int num) {
    TvarexBetrZug e;
    if (z.Ort < 1) {
        e.Num = static_cast<std::int16_t>(num);
        e.Ort = 0;
        // Clears the characters as well as the length byte, since packing copies the whole field.
        std::memset(static_cast<void*>(&e.NrFpl), 0, sizeof e.NrFpl);
        e.Vsoll = 0;
        e.RiSoll = 0;
        e.InAkt = 1;
        e.bHalt = 1;
        return e;
    }
    e.Num = z.Num;
    e.Ort = z.Ort;
    e.NrFpl = z.NrFpl; // all seven bytes, tail included
    // A damaged length byte (a layout file's) counts as the capacity, and is written so, so
    // that the file reads again.
    e.NrFpl.len = static_cast<std::uint8_t>(z.NrFpl.size());
    e.Vsoll = z.Vsoll;
    e.RiSoll = z.RiSoll;
    e.InAkt = z.InAkt;
    e.bHalt = z.bHalt;
    return e;
}

namespace {

// The entry's fields one after the other, each copy of a constant length (a save and every load
// pack 400 entries).
template <std::size_t... I>
void PackBetrZug(char* to, const char* record, std::index_sequence<I...> /*fields*/) {
    // The comma fold runs left to right, so the write position advances in the order of the rows
    // and the padding byte is never copied.
    std::size_t at = 0;
    ((std::memcpy(to + at, record + kBetrZugFields[I].offset, kBetrZugFields[I].size),
      at += kBetrZugFields[I].size),
     ...);
}

void PackBetrZug(char* to, const TvarexBetrZug& e) {
    PackBetrZug(to, reinterpret_cast<const char*>(&e),
                std::make_index_sequence<std::size(kBetrZugFields)>{});
}

} // namespace

TvarexBetrZug ReadBetrZug(std::string_view bytes, std::size_t at) {
    // The first test keeps the subtraction in the second from wrapping. Only the space is checked
    // here; the values are checked by ReadBetriebsdaten.
    if (at > bytes.size() || bytes.size() - at < kBetrZugBytes) {
        throw RangeError();
    }
    TvarexBetrZug e;
    char* record = reinterpret_cast<char*>(&e);
    for (const TBetrZugField& f : kBetrZugFields) {
        // Copied bytewise because entries are 17 bytes long, so fields can lie at odd positions:
        // train 1 starts at 23, train 2 at 40.
        std::memcpy(record + f.offset, bytes.data() + at, f.size);
        at += f.size;
    }
    return e;
}

// The caller holds the layout lock, as the train table is read here. The image is 23 header bytes,
// 400 entries of 17 bytes and a 2-byte counter, 6825 in all.
std::string BuildBetriebsdaten(std::uint16_t zaehler) {
    std::string out;
    out.reserve(kBetriebsdatenBytes);
    out += HeaderBytes();
    const std::size_t first = out.size();
    out.resize(first + MaxZuege * kBetrZugBytes);
    for (int i = 1; i <= MaxZuege; ++i) {
        PackBetrZug(out.data() + first + static_cast<std::size_t>(i - 1) * kBetrZugBytes,
                    BetrZugOf(std::as_const(ZugTab)[i], i));
    }
    // The cast keeps the bit pattern: 40000 is stored as 40 9C and GetUInt16 reads 40000 again.
    PutInt16(out, static_cast<std::int16_t>(zaehler));
    return out;
}

// Returns a fully checked result or throws. A foreign version text does not throw; it is only
// flagged in versionOk, and the caller decides.
TBetriebsdaten ReadBetriebsdaten(std::string_view bytes) {
    if (bytes.empty()) {
        throw DataFileError("Betriebsdaten: Die Datei ist leer und wird nicht geladen.");
    }
    // The exact length is what keeps every offset used below inside the file.
    if (bytes.size() != kBetriebsdatenBytes) {
        throw DataFileError("Betriebsdaten: Die Datei ist " +
                            IntToStr(static_cast<long long>(bytes.size())) + " Bytes lang statt " +
                            IntToStr(static_cast<long long>(kBetriebsdatenBytes)) +
                            " und wird nicht geladen.");
    }
    TBetriebsdaten d;
    d.versionOk = bytes.substr(0, kHeader) == HeaderBytes();
    // The train standing in each block: a block holds one train.
    std::array<int, MaxBloecke + 1> zugImBlock{};
    for (int i = 1; i <= MaxZuege; ++i) {
        const TvarexBetrZug e =
            ReadBetrZug(bytes, kHeader + static_cast<std::size_t>(i - 1) * kBetrZugBytes);
        // Must come before the lookup in zugImBlock, which is indexed by this value. 0 means the
        // train stands in no block, which any number of trains may share.
        if (e.Ort < 0 || e.Ort > MaxBloecke) {
            Damaged("Zug " + IntToStr(i) + " steht in Block " + IntToStr(e.Ort) + ".");
        }
        if (e.Ort > 0) {
            int& erster = zugImBlock[static_cast<std::size_t>(e.Ort)];
            if (erster != 0) {
                Damaged("Zug " + IntToStr(erster) + " und Zug " + IntToStr(i) +
                        " stehen beide in Block " + IntToStr(e.Ort) + ".");
            }
            erster = i;
        }
        // BetrZugOf limits the length when saving, so a file written here passes this test.
        if (e.NrFpl.len > e.NrFpl.capacity) {
            Damaged("Die Zugnummer von Zug " + IntToStr(i) + " ist zu lang.");
        }
        d.zuege[static_cast<std::size_t>(i - 1)] = e;
    }
    d.zaehler = GetUInt16(bytes, kBetriebsdatenBytes - 2);
    return d;
}

// The caller holds the layout lock and passes data that ReadBetriebsdaten accepted, since block
// numbers are used as indexes. With keepRunState the trains still take over the file's values, but
// no block is emptied or occupied.
BLoadResult ApplyBetriebsdaten(const TBetriebsdaten& daten, bool keepRunState) {
    BLoadResult r;
    r.loaded = true;
    r.zaehler = daten.zaehler;
    std::vector<int> bloecke;

    // Trains that leave the block they stood in: first all departures, then all placings, so
    // that a train placed into a block another train leaves keeps it.
    if (!keepRunState) {
        for (int i = 1; i <= MaxZuege; ++i) {
            const int alt = std::as_const(ZugTab)[i].Ort;
            const int neu = daten.zuege[static_cast<std::size_t>(i - 1)].Ort;
            // Reads the old block before the second loop overwrites Ort. A block that names
            // another train is left alone. If train 5 goes from block 10 to 12 and train 7 from 12
            // to 20, blocks 10 and 12 are emptied here.
            if (alt >= 1 && alt <= MaxBloecke && alt != neu && BlockInUse(alt) &&
                std::as_const(BlockTab)[alt].Zug == i) {
                BlockVerlassen(BlockTab[alt]);
                bloecke.push_back(alt);
            }
        }
    }

    for (int i = 1; i <= MaxZuege; ++i) {
        const TvarexBetrZug& e = daten.zuege[static_cast<std::size_t>(i - 1)];
        TvarexZug& z = ZugTab[i];
        z.Ort = e.Ort;
        z.Vsoll = e.Vsoll;
        z.RiSoll = e.RiSoll;
        z.InAkt = e.InAkt;
        z.bHalt = e.bHalt;
        // A text of two characters or fewer does not replace the one the train already has.
        if (e.NrFpl.size() > 2) {
            z.NrFpl = e.NrFpl.view();
        }
        // Counted before the skip below, so trains count even with keepRunState or in a block that
        // is not in use.
        if (e.InAkt == 0 && e.Ort > 0) {
            ++r.aktiveZuege;
        }
        if (keepRunState || e.Ort < 1 || !BlockInUse(e.Ort)) {
            continue;
        }
        TvarexBlock& b = BlockTab[e.Ort];
        // From here the train takes its stop and brake values from the block it is placed in, not
        // from the file, which does not hold them.
        z.Block[1] = e.Ort;
        z.BremsV = b.BPv;
        z.BremsR = b.BPr;
        z.HaltV = b.HPv;
        z.HaltR = b.HPr;
        z.HaltBV = e.Ort;
        z.HaltBR = e.Ort;
        b.Stat = 1;
        // Tests the train's text, not the entry's, so a text kept from the table also reaches the
        // block.
        if (z.NrFpl.size() > 2) {
            b.ZugNr = z.NrFpl.view();
            b.Zug = static_cast<std::int16_t>(i);
        }
        bloecke.push_back(e.Ort);
    }
    // A block left by one train and taken by another is listed twice: 10, 12, 12, 20 becomes 10,
    // 12, 20.
    std::sort(bloecke.begin(), bloecke.end());
    bloecke.erase(std::unique(bloecke.begin(), bloecke.end()), bloecke.end());
    r.bloecke = std::move(bloecke);
    return r;
}

void BSave(const std::string& path, std::uint16_t zaehler) {
    std::string image;
    {
        // The lock covers only the building of the image, so the control thread does not wait for
        // the disk.
        LayoutGuard guard(LayoutLock());
        image = BuildBetriebsdaten(zaehler);
    }
    ReplaceFile(path, image, kBetriebsdatenBackupExt);
    // Follows the replacement, so an exception from it leaves the noted image as it was.
    NoteBetriebImage(image);
    NoteProgramEvent(ProgramEvent::Saved, path);
}

BLoadResult BLoad(const std::string& path, bool keepRunState) {
    if (!keepRunState) {
        LayoutGuard guard(LayoutLock());
        // Without any track there is nothing to place trains on; with keepRunState no block is
        // touched, so the test is left out.
        if (AnzHGleise == 0) {
            GetPrompter().ShowMessage(kBetriebsdatenOhneAnlage);
            return {};
        }
    }
    TBetriebsdaten daten;
    try {
        daten = ReadBetriebsdaten(ReadWholeFile(path));
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
        return {};
    }
    // The question appears only for a differing version, and anything but Yes ends the load before
    // a table is changed.
    if (!daten.versionOk && GetPrompter().MessageDlg(kBetriebsdatenFalscheVersion, MsgKind::Warning,
                                                     MsgButtons::YesNo) != MsgResult::Yes) {
        return {};
    }
    BLoadResult result;
    {
        LayoutGuard guard(LayoutLock());
        // The trains placed into their blocks are part of the load, not a change of the layout,
        // unless the layout had changed already.
        const bool layoutSaved = !LayoutChangedSinceSaved();
        result = ApplyBetriebsdaten(daten, keepRunState);
        if (result.loaded) {
            // Notes an image built from the tables, not the file's bytes. The two can differ, for
            // example where a short number text was not taken over.
            NoteBetriebImage(BuildBetriebsdaten(result.zaehler));
            if (layoutSaved) {
                NoteLayoutNow();
            }
        }
    }
    if (result.loaded) {
        NoteProgramEvent(ProgramEvent::StateLoaded, path);
    }
    return result;
}

} // namespace varex
