/*
 * Defines the global symbol arrays that the placement functions look their symbols up in, with
 * detail and overview symbols in separate arrays, and one function that clears them all.
 */
#include "symbols/symbol_arrays.h"

namespace varex {

SymbolArray<THauptgleis> SymHGleise;
SymbolArray<THauptgleisB> SymHGleiseB;
SymbolArray<TWeiche> SymWeichen;
SymbolArray<TWeicheB> SymWeichenB;
SymbolArray<TSignal> SymSignale;
SymbolArray<TSignalB> SymSignaleB;
SymbolArray<TSonst> SymSonstige;
SymbolArray<TSonstB> SymSonstigeB;
SymbolArray<TStrecke> SymStrecken;
SymbolArray<TStreckeB> SymStreckenB;
SymbolArray<TBahnUG> SymBahnUG;
SymbolArray<TBahnUGB> SymBahnUGB;
SymbolArray<TGleis> SymGleise;
SymbolArray<TGleisB> SymGleiseB;
FixedSymbolArray<TTrenn, 1, 30> SymTrenn;

// The calls repeat the list of definitions by hand, so a new array also needs its Clear call here.
void FreeAllSymbols() {
    SymHGleise.Clear();
    SymHGleiseB.Clear();
    SymWeichen.Clear();
    SymWeichenB.Clear();
    SymSignale.Clear();
    SymSignaleB.Clear();
    SymSonstige.Clear();
    SymSonstigeB.Clear();
    SymStrecken.Clear();
    SymStreckenB.Clear();
    SymBahnUG.Clear();
    SymBahnUGB.Clear();
    SymGleise.Clear();
    SymGleiseB.Clear();
    SymTrenn.Clear();
}

} // namespace varex
