/*
 * Turns the short step lists of tests into entries of the train-run table. AddRun appends and
 * fills a run inside one ChangeZugLaeufe call, and the index it returns is what RunStepAt takes to
 * reach a step afterwards.
 */
#include "support/train_runs.h"

#include "data/zuglaeufe_tab.h"
#include "data/zuglauf_datei.h"
#include "platform/checked.h"

namespace varex::test {

int AddRun(int num, const std::vector<TStepSpec>& steps) {
    int index = -1;
    ChangeZugLaeufe([&](GrowTable<TvarexZNummer>& runs) {
        TvarexZNummer& run = runs.Append();
        run.Num = num;
        // The steps get their room before the loop writes them by index; an empty list gives a run
        // of length 0.
        run.ZLauf.SetLength(static_cast<long long>(steps.size()));
        run.ZLaufAnzahl = ToInt16(static_cast<long long>(steps.size()));
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const TStepSpec& spec = steps[i];
            TvarexZLauf& step = run.ZLauf[static_cast<long long>(i)];
            step.Typ = spec.typ;
            step.Block = ToInt16(spec.block);
            step.Code = ToInt16(spec.code);
            step.Tempo = ToInt16(spec.tempo);
            step.Halt = ToInt16(spec.halt);
            step.Ri = spec.ri;
            step.Zeit = spec.zeit;
            step.Fpl = spec.fpl;
            step.Bezeichnung = spec.bez;
            step.Gleis = spec.gleis;
        }
        // Taken inside the change, where the run just appended is the last one.
        index = runs.Length() - 1;
    });
    return index;
}

TvarexZLauf& RunStepAt(int r, int i) {
    return ZugLaeufe[r].ZLauf[i];
}

} // namespace varex::test
