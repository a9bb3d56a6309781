// The operating-state file's reader under any input: BLoad onto a loaded layout, alone and
// together with the layout, the trains and blocks checked, the state saved and read again.
#include "data/betriebsdaten.h"
#include "data/block_tab.h"
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/zug_tab.h"
#include "platform/filereplace.h"
#include "support/fixture_layout.h"
#include "support/reader_checks.h"
#include "support/recording_layout_windows.h"
#include "support/scripted_prompter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

namespace varex::test {

namespace {

std::string N(long long v) {
    return std::to_string(v);
}

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool SameBytes(const void* a, const void* b, std::size_t n) {
    return std::memcmp(a, b, n) == 0;
}

// What the trains and blocks must be after an accepted operating state.
std::string CheckTrains(bool keep) {
    // Holds for each block the train found in it, 0 for none. Block numbers start at 1, hence the
    // extra element.
    std::array<int, MaxBloecke + 1> zugImBlock{};
    for (int i = 1; i <= MaxZuege; ++i) {
        const TvarexZug& z = ZugTab[i];
        // This range check has to come first, because Ort is used as an index into zugImBlock here
        // and into BlockTab further down.
        if (z.Ort < 0 || z.Ort > MaxBloecke) {
            return "Zug " + N(i) + " steht in Block " + N(z.Ort);
        }
        if (z.NrFpl.len > z.NrFpl.capacity) {
            return "Zug " + N(i) + ": Zugnummer mit Länge " + N(z.NrFpl.len);
        }
        // Ort 0 means the train stands in no block, so any number of trains may have it.
        if (z.Ort > 0) {
            if (zugImBlock[static_cast<std::size_t>(z.Ort)] != 0) {
                return "zwei Züge in Block " + N(z.Ort);
            }
            zugImBlock[static_cast<std::size_t>(z.Ort)] = i;
        }
    }
    if (keep) {
        return {}; // the blocks stay as the layout file holds them
    }
    // First direction: a block in use that names a train must name one that stands there. The
    // range of r.Zug is tested before it indexes ZugTab.
    for (int b = 1; b <= MaxBloecke; ++b) {
        const TvarexBlock& r = BlockTab[b];
        if (!BlockInUse(b) || r.Zug == 0) {
            continue;
        }
        if (r.Zug < 1 || r.Zug > MaxZuege || ZugTab[r.Zug].Ort != b) {
            return "Block " + N(b) + " nennt Zug " + N(r.Zug) + ", der nicht dort steht";
        }
    }
    // Second direction: the block of a train must name it back. This is asked only for blocks in
    // use and for train numbers longer than two characters, so the seed train "12" in block 9 is
    // exempt while "815" in block 3 is not.
    for (int i = 1; i <= MaxZuege; ++i) {
        const TvarexZug& z = ZugTab[i];
        if (z.Ort > 0 && BlockInUse(z.Ort) && z.NrFpl.size() > 2 && BlockTab[z.Ort].Zug != i) {
            return "Zug " + N(i) + " steht in Block " + N(z.Ort) + ", der ihn nicht nennt";
        }
    }
    return {};
}

class BetriebsdatenCheck : public ReaderCheck {
public:
    // The fixture layout is built, turned into file bytes and cleared again, so that LoadData
    // starts from an empty layout and the tables hold what a real load leaves. The copies taken at
    // the end are the state that Restore brings back before each check.
    BetriebsdatenCheck() : folder_("bda_check") {
        // The layout the operating state goes onto, loaded with its symbols.
        FixtureLayout();
        const std::string layout = BuildLayoutFile();
        EmptyLayout();
        const std::string path = folder_.Path("anlage.dat");
        std::ofstream(path, std::ios::binary)
            .write(layout.data(), static_cast<std::streamsize>(layout.size()));
        ScriptedPrompter prompter;
        LoadData(path, false, windows_);
        blocks_ = BlockTab;
        trains_ = ZugTab;
    }
    // The destructor's body runs before the members are destroyed, so the layout is emptied while
    // windows_, on whose views its symbols live, still exists.
    ~BetriebsdatenCheck() override { EmptyLayout(); }

    std::vector<MutSeed> Seeds() override {
        std::vector<MutSeed> seeds;
        // Seed writes whatever the global tables hold at that moment, so they are reset before the
        // first seed, changed for the second, and reset again before returning.
        Restore();
        seeds.push_back(Seed("keine Züge", 0));
        // Trains in blocks with symbols (7 and 3), one in a block without (9), one held and out
        // of service, number texts of every length.
        const struct {
            int zug, ort;
            const char* nr;
            int vsoll, ri, inAkt, halt;
        } placed[] = {{5, 7, "4711", 50, 1, 0, 0},
                      {6, 3, "815", 30, 2, 0, 1},
                      {7, 9, "12", 0, 1, 1, 1},
                      {400, 600, "123456", 80, 2, 0, 0}};
        for (const auto& p : placed) {
            TvarexZug& z = ZugTab[p.zug];
            z.Ort = static_cast<std::int16_t>(p.ort);
            z.NrFpl = p.nr;
            z.Vsoll = static_cast<std::int16_t>(p.vsoll);
            z.RiSoll = static_cast<std::int16_t>(p.ri);
            z.InAkt = static_cast<std::uint8_t>(p.inAkt);
            z.bHalt = static_cast<std::uint8_t>(p.halt);
        }
        seeds.push_back(Seed("vier Züge", 4711));
        Restore();
        return seeds;
    }

    Verdict Check(std::string_view input) override {
        Verdict v;
        // An input accepted earlier may have changed the tables. Without this reset, the
        // comparison with the copies after a refusal would blame the wrong file.
        Restore();
        const std::string path = folder_.Path("anlage.bda");
        std::remove(path.c_str());
        std::ofstream(path, std::ios::binary)
            .write(input.data(), static_cast<std::streamsize>(input.size()));
        // By turns: alone onto the loaded layout or with it, and the question about another
        // version answered Yes or No.
        const bool keep = (turn_ & 1) != 0;
        const MsgResult answer = (turn_ & 2) != 0 ? MsgResult::No : MsgResult::Yes;
        ++turn_;
        const std::string flag = keep ? " (mit der Anlage)" : " (allein)";
        ScriptedPrompter prompter(answer);
        BLoadResult r;
        try {
            r = BLoad(path, keep);
        } catch (const std::exception& e) {
            // A bad file has to be refused through the result and a message, so an exception
            // leaving BLoad is a fault in itself.
            v.fault = "BLoad" + flag + ": " + e.what();
            return v;
        }
        v.accepted = r.loaded;
        if (!r.loaded) {
            // A refusal must leave both tables exactly as they were, so they are compared byte for
            // byte with the copies and not field by field.
            if (!SameBytes(std::as_const(BlockTab).data(), blocks_.data(),
                           sizeof(TvarexBlock) * TBlockTab::length) ||
                !SameBytes(std::as_const(ZugTab).data(), std::as_const(trains_).data(),
                           sizeof(TvarexZug) * TZugTab::length)) {
                v.fault = "abgewiesene Datei hat Tabellen verändert" + flag;
            } else if (prompter.messages.size() != 1 ||
                       !(StartsWith(prompter.messages[0],
                                    "Betriebsdaten: Die Datei ist beschädigt und wird nicht "
                                    "geladen. ") ||
                         (StartsWith(prompter.messages[0], "Betriebsdaten: Die Datei ist ") &&
                          input.size() != kBetriebsdatenBytes) ||
                         (prompter.messages[0] == kBetriebsdatenFalscheVersion &&
                          answer == MsgResult::No))) {
                v.fault = "abgewiesen ohne passende Meldung" + flag + ": " +
                          (prompter.messages.empty() ? std::string("keine") : prompter.messages[0]);
            }
            return v;
        }
        // With keep the blocks are left out of the check, but the trains' places and number
        // lengths are still tested.
        if (std::string f = CheckTrains(keep); !f.empty()) {
            v.fault = "angenommen, aber" + flag + ": " + f;
            return v;
        }
        // Saved again, the state reads again.
        try {
            // The values read back are not compared; the rebuilt state only has to be readable
            // without an exception.
            ReadBetriebsdaten(BuildBetriebsdaten(r.zaehler));
        } catch (const std::exception& e) {
            v.fault = "wieder gesichert" + flag + ": " + e.what();
        }
        return v;
    }

private:
    void Restore() {
        BlockTab = blocks_;
        ZugTab = trains_;
    }

    static MutSeed Seed(const std::string& name, std::uint16_t zaehler) {
        MutSeed seed{name, BuildBetriebsdaten(zaehler), {}};
        // Twelve train entries are offered for targeted changes: i from 0 to 7 gives entries 4 to
        // 11, and i from 8 to 11 gives the last four, MaxZuege - 4 to MaxZuege - 1. Entry k starts
        // at byte 23 + k * kBetrZugBytes, and each contributes three fields.
        for (std::size_t i = 0; i < 12; ++i) {
            const std::size_t entry = 23 + (i < 8 ? i + 4 : MaxZuege - 12 + i) * kBetrZugBytes;
            seed.fields.push_back({entry + 2, 2, 0, 0});  // Ort
            seed.fields.push_back({entry + 4, 1, 0, 0});  // length of NrFpl
            seed.fields.push_back({entry + 13, 2, 0, 0}); // RiSoll
        }
        return seed;
    }

    RecordingLayoutWindows windows_; // the symbols of the layout live on its views
    TempFolder folder_;
    // The tables as they were right after the layout was loaded; they are not changed after
    // construction.
    TBlockTab blocks_;
    TZugTab trains_;
    unsigned turn_ = 0;
};

} // namespace

// Creating the check already loads the layout into the global tables, and destroying it empties
// them.
std::unique_ptr<ReaderCheck> MakeBetriebsdatenCheck() {
    return std::make_unique<BetriebsdatenCheck>();
}

} // namespace varex::test
