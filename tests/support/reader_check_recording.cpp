// The saved recording's reader under any input: the headless replay check of
// "--wiedergabe FILE --pruefen" on it. It must never crash or throw; a file it refuses (exit code
// 2) is named with a German message that begins "Aufzeichnung" (or the platform's file message).
#include "commands/flight_link.h"
#include "data/varexhard.h"
#include "engine/engine_state.h"
#include "engine/vaction.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "support/manual_clock.h"
#include "support/reader_checks.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace varex::test {

namespace {

class RecordingCheck : public ReaderCheck {
public:
    RecordingCheck() : folder_("recording_check") {}

    std::vector<MutSeed> Seeds() override {
        // A few cycles of the empty layout in simulation, recorded and saved.
        ManualClock clock;
        ScopedClock scoped(clock);
        SimulatedPortIo noPorts;
        TvarexHard hard(&noPorts);
        std::filesystem::remove_all(folder_.Path("minuten")); // (the seed's run alone)
        {
            trdAction thread(hard);
            TFlightRecording recording(thread, hard,
                                       {folder_.Path("minuten") + "/", 30, "Test", "Leer.dat"});
            for (int i = 0; i < 12; ++i) {
                clock.Advance(21);
                thread.Cycle();
            }
        }
        const std::string file = folder_.Path("seed.vaz");
        SaveRecordingFile(folder_.Path("minuten") + "/", file, "Test");
        return {MutSeed{"zwölf Zyklen", ReadWholeFile(file), {}, true}};
    }

    Verdict Check(std::string_view input) override {
        Verdict v;
        const std::string path = folder_.Path("eingabe.vaz");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(input.data(), static_cast<std::streamsize>(input.size()));
        std::ostringstream out, err;
        int rc = 0;
        try {
            rc = ReplayHeadless(path, out, err);
        } catch (const std::exception& e) {
            v.fault = std::string("ReplayHeadless: ") + e.what();
            return v;
        }
        v.accepted = rc != 2;
        if (rc == 2 && err.str().rfind("Aufzeichnung", 0) != 0) {
            v.fault = "abgewiesen ohne deutsche Meldung: " + err.str();
        } else if (rc == 0 && out.str().find("gleich: ") == std::string::npos) {
            v.fault = "gleich ohne Meldung: " + out.str();
        } else if (rc == 1 && out.str().find("Unterschied in Zyklus ") == std::string::npos) {
            v.fault = "Unterschied ohne Zyklus: " + out.str();
        }
        return v;
    }

private:
    TempFolder folder_;
};

} // namespace

std::unique_ptr<ReaderCheck> MakeRecordingCheck() {
    return std::make_unique<RecordingCheck>();
}

} // namespace varex::test
