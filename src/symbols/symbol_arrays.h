#pragma once
// The symbol arrays: one growable array per symbol class, and the fixed array of the
// separation points. The classes are only declared here; each kind's header defines its
// classes, and code that reaches into an array includes that header.
//
// Slots: blocks, turnouts and single-track lines at the record's Index - 1 (Index not above 0:
// no symbols; TTableRow::SymbolPlace says it); signals, other elements, level crossings and plain
// tracks at the table index; separation points at their number 1 to 30. The detail and overview
// symbol of an element share the slot. Lengths equal the counts (AnzHGleise, AnzWeichen,
// AnzStrecken, AnzSignale, ...).
//
// The arrays own their symbols: freeing an entry, shortening or clearing an array frees the
// symbols (the symbol leaves its view). Every access by index is range-checked (RangeError);
// At() also treats an empty entry as a range error, operator[] returns null for it.
// Read and written under the layout lock.
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/graphic_control.h"

#include <memory>
#include <utility>
#include <vector>

namespace varex {

class THauptgleis;
class THauptgleisB;
class TWeiche;
class TWeicheB;
class TSignal;
class TSignalB;
class TSonst;
class TSonstB;
class TStrecke;
class TStreckeB;
class TBahnUG;
class TBahnUGB;
class TGleis;
class TGleisB;
class TTrenn;

// What both kinds of symbol array build on their own operator[] (the symbol in slot i, or null
// when the slot is empty) and Set (a symbol put into slot i, freeing the one that was there).
template <typename Array, typename T> class SymbolSlots {
public:
    // The symbol in slot i; an empty slot is a range error too.
    T& At(long long i) const {
        T* symbol = static_cast<const Array&>(*this)[i];
        if (symbol == nullptr) {
            throw RangeError();
        }
        return *symbol;
    }
    // Creates a symbol in slot i (freeing the one that was there).
    template <typename... Args> T& Emplace(long long i, Args&&... args) {
        return static_cast<Array&>(*this).Set(i, std::make_unique<T>(std::forward<Args>(args)...));
    }
};

template <typename T> class SymbolArray : public SymbolSlots<SymbolArray<T>, T> {
public:
    static constexpr int maxLength = 32767;

    int Length() const { return static_cast<int>(items_.size()); }
    bool InRange(long long i) const { return i >= 0 && i < Length(); }
    // New entries are empty; entries beyond the new length are freed.
    void SetLength(long long n) {
        if (n < 0 || n > maxLength) {
            throw RangeError();
        }
        Changing();
        items_.resize(static_cast<std::size_t>(n));
    }
    // The symbol in slot i, or null when the slot is empty.
    T* operator[](long long i) const { return static_cast<T*>(items_[Slot(i)].get()); }
    // Puts a symbol into slot i, freeing the one that was there.
    T& Set(long long i, std::unique_ptr<T> symbol) {
        auto& slot = items_[Slot(i)];
        Changing();
        slot = std::move(symbol);
        return static_cast<T&>(*slot);
    }
    // Lengthens the array by one slot holding the symbol.
    T& Append(std::unique_ptr<T> symbol) {
        SetLength(Length() + 1);
        return Set(Length() - 1, std::move(symbol));
    }
    // Frees the symbol of slot i; the slot stays, empty.
    void Free(long long i) {
        Changing();
        items_[Slot(i)].reset();
    }
    // Frees the symbol of slot i and moves the later slots down.
    void Remove(long long i) {
        Changing();
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Slot(i)));
    }
    void Clear() {
        Changing();
        items_.clear();
    }
    // Counts every change of the slots (a symbol put in, freed, the length changed); the
    // symbols' own fields are not counted.
    std::uint64_t Generation() const { return generation_.Value(); }

private:
    std::size_t Slot(long long i) const { return CheckedSlot(InRange(i), i); }
    // The slots are about to change (noted in the write journal of a self-check build).
    void Changing() {
#if VAREX_SELF_CHECK
        if (TWriteJournal* journal = TWriteJournal::Open()) {
            journal->Structure(this);
        }
#endif
        generation_.Bump();
    }
    std::vector<std::unique_ptr<TGraphicControl>> items_;
    WriteGeneration generation_;
};

template <typename T, int Lo, int Hi>
class FixedSymbolArray : public SymbolSlots<FixedSymbolArray<T, Lo, Hi>, T> {
public:
    static constexpr int low = Lo;
    static constexpr int high = Hi;
    static bool InRange(long long i) { return i >= Lo && i <= Hi; }
    T* operator[](long long i) const { return static_cast<T*>(items_[i].get()); }
    T& Set(long long i, std::unique_ptr<T> symbol) {
        auto& slot = items_[i];
        slot = std::move(symbol);
        return static_cast<T&>(*slot);
    }
    void Free(long long i) { items_[i].reset(); }
    void Clear() {
        for (auto& slot : items_) {
            slot.reset();
        }
    }

private:
    CheckedArray<std::unique_ptr<TGraphicControl>, Lo, Hi> items_;
};

extern SymbolArray<THauptgleis> SymHGleise;
extern SymbolArray<THauptgleisB> SymHGleiseB;
extern SymbolArray<TWeiche> SymWeichen;
extern SymbolArray<TWeicheB> SymWeichenB;
extern SymbolArray<TSignal> SymSignale;
extern SymbolArray<TSignalB> SymSignaleB;
extern SymbolArray<TSonst> SymSonstige;
extern SymbolArray<TSonstB> SymSonstigeB;
extern SymbolArray<TStrecke> SymStrecken;
extern SymbolArray<TStreckeB> SymStreckenB;
extern SymbolArray<TBahnUG> SymBahnUG;
extern SymbolArray<TBahnUGB> SymBahnUGB;
extern SymbolArray<TGleis> SymGleise;
extern SymbolArray<TGleisB> SymGleiseB;
extern FixedSymbolArray<TTrenn, 1, 30> SymTrenn;

// "Alles schliessen": frees every symbol; the arrays get length 0, SymTrenn's entries empty.
void FreeAllSymbols();

} // namespace varex
