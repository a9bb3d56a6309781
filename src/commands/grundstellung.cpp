#include "commands/grundstellung.h"
#include "data/program_events.h"

#include "data/field_rules.h"
#include "data/layout_tables.h"
#include "data/signal_tab.h"
#include "engine/command_list.h"
#include "engine/panel_leds.h"
#include "engine/panel_sink.h"
#include "engine/route_labels.h"
#include "platform/layout_lock.h"
#include "symbols/symbol_tables.h"

#include <exception>
#include <utility>
#include <vector>

namespace varex {

namespace {

// Runs the refresh of one element's symbols; keeps the first error for the end.
class Auffrischen {
public:
    template <typename F> void operator()(F&& refresh) {
        try {
            refresh();
        } catch (...) {
            if (!first_) {
                first_ = std::current_exception();
            }
        }
    }
    void Melden() const {
        if (first_) {
            std::rethrow_exception(first_);
        }
    }

private:
    std::exception_ptr first_;
};

// A signal's stop aspect is queued once its symbols show the basic position.
void SignalHp0(int i) {
    QueueSignal(0, i);
}

// The tables that take the basic position, in this order, with what follows an element's
// refresh.
struct TBasicRow {
    TLayoutTable table;
    void (*then)(int i);
};
constexpr TBasicRow kBasicOrder[] = {
    {TLayoutTable::Signale, SignalHp0}, {TLayoutTable::Bloecke, nullptr},
    {TLayoutTable::Gleise, nullptr},    {TLayoutTable::Weichen, nullptr},
    {TLayoutTable::Strassen, nullptr},  {TLayoutTable::Strecken, nullptr},
    {TLayoutTable::BahnUG, nullptr},    {TLayoutTable::Trenn, nullptr},
};

// Every element in use of the table: the fields' basic position (the records' field tables),
// the symbols showing it, the LEDs the tables mark going out.
void TableGrundstellen(const TBasicRow& basic, Auffrischen& auffrischen) {
    const TTableRow& table = Table(basic.table);
    const TSymbolTableRow& symbols = SymbolTable(basic.table);
    table.ForEachInUse([&](int i) {
        void* record = table.write(i);
        table.apply(record, TOccasion::Basic, i);
        if (symbols.refresh != nullptr) {
            auffrischen([&symbols, i] { symbols.RefreshState(i); });
        }
        if (basic.then != nullptr) {
            basic.then(i);
        }
        for (int led : LedsOffAtBasic(table.Fields(), record)) {
            SetValidLed(led, false);
        }
    });
}

void FahrpultLeeren() {
    for (PanelControl label : {PanelControl::ZugF1, PanelControl::ZugF2, PanelControl::ZugF3}) {
        SetCabLabel(label, "");
    }
    for (int i = 0; i <= 6; ++i) {
        SetCabLabel(FstFolgeLabel(i), "");
    }
}

} // namespace

void FormsignaleHalt() {
    LayoutGuard guard(LayoutLock());
    for (int i = 0; i < SignalTab.Length(); ++i) {
        const TvarexSignal& s = std::as_const(SignalTab)[i];
        if (s.FHp0 > 0) {
            QueueSignal(0, i);
        }
        if (s.FVr0 > 0) {
            QueueSignal(5, i);
        }
        if (s.FSh0 > 0) {
            QueueSignal(8, i);
        }
    }
}

void Grundstellen() {
    LayoutGuard guard(LayoutLock());
    Auffrischen auffrischen;
    for (const TBasicRow& basic : kBasicOrder) {
        TableGrundstellen(basic, auffrischen);
    }
    FahrpultLeeren();
    auffrischen.Melden();
    NoteProgramEvent(ProgramEvent::BasicPosition);
}

std::vector<TLayoutTable> BasicPositionTables() {
    std::vector<TLayoutTable> tables;
    for (const TBasicRow& basic : kBasicOrder) {
        tables.push_back(basic.table);
    }
    return tables;
}

} // namespace varex
