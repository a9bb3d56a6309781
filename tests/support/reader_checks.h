#pragma once
// What every file reader must do with any input, as one check per reader that the mutation
// tests and the fuzz targets (fuzz/) share:
// - it never crashes, reads or writes outside a table, or runs into undefined behaviour (the
//   sanitizers of the test and fuzz builds see to that part);
// - a refused input changes no table and names the fault in a German message;
// - an accepted input leaves the tables consistent: every count within its table, every number
//   that the symbols and the engine use as a slot, view or index within its range;
// - saving what was read gives a file that the reader accepts again.
//
// Each check starts from the valid files that the program's own writers make (its seeds),
// keeps its files in a temporary folder of its own and removes it when it goes. Checks of the
// Qt-free readers live here; the converter's, the graphical timetable's and the push-button
// tables' (read into the editor's grids) live beside their tests (tests/converter,
// tests/timetable, tests/editor).
#include "support/mutator.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varex::test {

// What one input did.
struct Verdict {
    bool accepted = false;
    std::string fault; // empty: the reader behaved as it must; otherwise what went wrong
};

class ReaderCheck {
public:
    virtual ~ReaderCheck() = default;
    // Valid files made by the program's writers; each must be accepted.
    virtual std::vector<MutSeed> Seeds() = 0;
    // Runs the reader on one input and checks what it did.
    virtual Verdict Check(std::string_view input) = 0;
    // Text files get the text mutations as well.
    virtual bool Text() const { return false; }
    // The most lines the reader takes, when it has such a limit: now and then an input goes
    // about that far.
    virtual std::size_t ManyLines() const { return 0; }
};

// The layout data file (LoadData, with the symbol creation and its painting), and the byte image
// that ApplyLayoutFile and BuildLayoutFile give back. bothFlags: every input is loaded with and
// without the operating state and its image checked (else by turns and now and then). Every
// sixteenth accepted load is also saved through SaveData (which makes its file safe on the
// disk first, and so takes its time); every one is checked as the image SaveData writes.
std::unique_ptr<ReaderCheck> MakeLayoutFileCheck(bool bothFlags = false);
// The operating-state file (BLoad alone onto a loaded layout, and with it).
std::unique_ptr<ReaderCheck> MakeBetriebsdatenCheck();
// The train-run file (LoadZlf).
std::unique_ptr<ReaderCheck> MakeZuglaufCheck();
// The grid row text file as the timetable layout and the automatic route table keep it
// (ReadZeilenDatei), with the lookup of the automatic route table on what was read.
std::unique_ptr<ReaderCheck> MakeZeilenDateiCheck();
// The ini file (TIniFile, ReadConfig and ApplyConfig, WriteConfig).
std::unique_ptr<ReaderCheck> MakeIniFileCheck();
// The text-to-number conversions (StrToInt, StrToIntDef, TryStrToInt, StrToFloat and their
// kin, FormatFloat, Copy, Pos), the input being the text.
std::unique_ptr<ReaderCheck> MakeConvertCheck();
// A saved recording of the flight recorder (the headless replay check, ReplayHeadless).
std::unique_ptr<ReaderCheck> MakeRecordingCheck();

// Runs count mutations of the seeds (after the seeds themselves) through a check (a tenth of them
// under ThreadSanitizer, which finds nothing more in these single-threaded runs). For a longer
// search by hand, VAREX_MUTATIONS=<factor> multiplies count and VAREX_MUTATION_SEED=<n> is
// added to seed; the tests run without them.
struct MutationResult {
    int inputs = 0;
    int accepted = 0;
    int refused = 0;
    std::vector<std::string> faults; // each with the mutation that made the input
};
MutationResult RunMutations(ReaderCheck& check, int count, std::uint32_t seed);
// The first faults of a result, one per line, for a failure message.
std::string FaultReport(const MutationResult& result, std::size_t max = 5);

} // namespace varex::test
