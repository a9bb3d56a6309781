#include "symbols/symbol_tables.h"

#include "data/varexallg.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <cstddef>
#include <utility>

namespace varex {

namespace {

using T = TLayoutTable;

// A separation point shows its state only.
void TrennState(int n) {
    SetTrennSymbolStatus(n, std::as_const(TrennTab)[n].Status);
}

constexpr TSymbolTableRow kSymbolTables[] = {
    {T::Bloecke, ArToBlock, nullptr},    {T::Melder, nullptr, nullptr},
    {T::Weichen, ArToWeiche, nullptr},   {T::Strecken, ArToStrecke, nullptr},
    {T::Zuege, nullptr, nullptr},        {T::Signale, ArToSignal, nullptr},
    {T::Strassen, nullptr, nullptr},     {T::Sonstige, ArToSonst, nullptr},
    {T::BahnUG, ArToBahnUG, nullptr},    {T::Gleise, ArToGleis, nullptr},
    {T::Trenn, ArToTrenn, TrennState},   {T::TastenBefehle, nullptr, nullptr},
    {T::Sondertasten, nullptr, nullptr}, {T::Stellpult, nullptr, nullptr},
    {T::ZugSpeicher, nullptr, nullptr},  {T::Schalter, nullptr, nullptr},
};

static_assert(OnePerTableInOrder(kSymbolTables),
              "the rows stand in the order of TLayoutTable, one for each");

} // namespace

const TSymbolTableRow& SymbolTable(TLayoutTable table) {
    return kSymbolTables[static_cast<std::size_t>(table)];
}

} // namespace varex
