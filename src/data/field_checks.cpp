/*
 * Tests the numbers stored in one layout record and turns each fault into a line of report text.
 * CheckRecord picks the rows worth checking, sorts them by place and hands each value with its
 * range and label to TCheckOut::Check. That calls CheckValue, which judges the number against the
 * channel counts and the layout tables, and passes a line to the virtual Line only when a fault
 * comes back. Nothing here changes a record or a table.
 */
#include "data/field_checks.h"

#include "data/block_tab.h"
#include "data/field_rules.h"
#include "data/layout_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "platform/convert.h"

#include <algorithm>
#include <vector>

namespace varex {

namespace {

using enum ReportColour;
using R = TCheckRange;

// These texts stand between the element's number and the field's label with nothing added, so the
// blanks at both ends are part of the wording.
constexpr const char* kBlock = " enthält einen ungültigen Block in ";
constexpr const char* kBlockMissing = " fehlt der Blockeintrag in ";
constexpr const char* kMelder = " enthält einen ungültigen Melder in ";
constexpr const char* kLed = " enthält eine ungültige Led in ";
constexpr const char* kTaster = " enhält einen ungültigen Taster in ";
constexpr const char* kSignalMissing = " enthält keinen Signaleintrag in ";
constexpr const char* kSignal = " enthält einen ungültiges Signal in ";
constexpr const char* kWeiche = " enthält eine ungültige Weiche in ";
constexpr const char* kSpule = " enthält eine ungültige Spule in ";
constexpr const char* kFst = " enthält ungültige Fst in ";

// There is no lower bound, so 0 and negative numbers pass as an empty entry. With blockAnzahl 64
// and hBlockAnzahl 16, 1..128 and 257..272 pass while 129 is a fault.
bool Taster(int value, const ChannelCounts& c, bool schalter) {
    return value <= 2 * c.blockAnzahl || (value >= 257 && value <= 256 + c.hBlockAnzahl) ||
           (value >= 1001 && value <= 1000 + c.taster1Anzahl) ||
           (value >= 2001 && value <= 2000 + c.taster2Anzahl) ||
           (schalter && value >= 513 && value <= 1000);
}

// A passing value gives a default fault, whose null text makes it test false.
TCheckFault Fault(bool passes, ReportColour colour, const char* text) {
    return passes ? TCheckFault{} : TCheckFault{colour, text};
}

// The rows of a record that are checked, in their order.
std::vector<const TRecordField*> CheckedRows(std::span<const TRecordField> fields) {
    std::vector<const TRecordField*> rows;
    for (const TRecordField& f : fields) {
        if (Checked(f)) {
            rows.push_back(&f);
        }
    }
    // The sort must be stable: rows with the same place keep the order they have in the record.
    std::stable_sort(rows.begin(), rows.end(), [](const TRecordField* a, const TRecordField* b) {
        return a->check.label.place < b->check.label.place;
    });
    return rows;
}

// The label of a field's fault: its own, or a blank and the field's name.
std::string Label(const TRecordField& f, int leaf) {
    const TRefLabel& label = f.check.label;
    if (!label.Listed()) {
        return std::string(" ") + f.name + (Leaves(f) > 1 ? EntryNumber(f, leaf) : "");
    }
    std::string text = label.prefix;
    if (label.number == TLabelNumber::Entry) {
        text += EntryNumber(f, leaf);
    }
    return text + label.suffix;
}

} // namespace

// Some ranges settle one special case and then call this function again with a plainer range, so
// the limits and texts stay in one place.
TCheckFault CheckValue(TCheckRange range, int value, const ChannelCounts& c) {
    switch (range) {
    case R::OfKind:
    case R::None:
        return {};
    case R::Block:
        // The limits are tested first, so IsElement is asked only about numbers from 1 up to the
        // last one below ErsterPaternosterBlock.
        return Fault(value >= 1 && value < ErsterPaternosterBlock &&
                         IsElement(TLayoutTable::Bloecke, value),
                     Red, kBlock);
    case R::BlockGiven:
        return value <= 0 ? TCheckFault{} : CheckValue(R::Block, value, c);
    case R::BlockAlle:
        if (IsElement(TLayoutTable::Bloecke, value)) {
            return {};
        }
        return {Red, value <= 0 ? kBlockMissing : kBlock};
    case R::MBlock:
        return Fault(value <= c.blockAnzahl, Maroon, kBlock);
    case R::HBlock:
        return Fault(value >= 201 && value <= 200 + c.hBlockAnzahl, Maroon, kBlock);
    case R::BlockLink:
        // 200 still counts as MBlock and is a fault with 64 blocks; 201 goes to HBlock and needs
        // at least one auxiliary block.
        return CheckValue(value <= 200 ? R::MBlock : R::HBlock, value, c);
    case R::Melder:
        return Fault(value <= c.melderAnzahl, Maroon, kMelder);
    case R::Led:
        return Fault(value <= c.led1Anzahl || (value >= 1001 && value <= 1000 + c.led2Anzahl) ||
                         (value >= 2001 && value <= 2000 + c.led3Anzahl),
                     Fuchsia, kLed);
    case R::Taster:
        return Fault(Taster(value, c, false), Purple, kTaster);
    case R::TasterOrSchalter:
        return Fault(Taster(value, c, true), Purple, kTaster);
    case R::Signal:
        if (value == -1) {
            return {Red, kSignalMissing};
        }
        return Fault(value <= AnzSignale, Blue, kSignal);
    case R::SignalGiven:
        // Negative numbers are caught here, so -1 never reaches the missing-entry fault of Signal.
        return value < 0 ? TCheckFault{} : CheckValue(R::Signal, value, c);
    case R::Weiche:
        return Fault(value <= 0 || (value <= 255 && IsElement(TLayoutTable::Weichen, value)), Red,
                     kWeiche);
    case R::Spule:
        return Fault(value <= c.signalAnzahl, Red, kSpule);
    case R::Fst:
        // Unlike the ranges with only an upper limit, this one also refuses numbers that are too
        // low: -1 passes, -2 is a fault.
        return Fault(value >= -1 && value <= AnzStrassen, Red, kFst);
    }
    return {};
}

// A range named by the row wins over the kind, so a row with None switches off the check its kind
// would bring. OfKind itself is never returned.
TCheckRange RangeOf(const TRecordField& f) {
    if (f.check.range != R::OfKind) {
        return f.check.range;
    }
    switch (f.ref.kind) {
    case TRefKind::Block:
        return R::BlockGiven;
    case TRefKind::Melder:
        return R::Melder;
    case TRefKind::Weiche:
        return R::Weiche;
    case TRefKind::Signal:
        return R::SignalGiven;
    case TRefKind::Strasse:
        return R::Fst;
    case TRefKind::Led:
        return R::Led;
    case TRefKind::Taster:
        return R::Taster;
    case TRefKind::Spule:
        return R::Spule;
    case TRefKind::Schalter:
        return R::TasterOrSchalter;
    default:
        return R::None;
    }
}

bool Checked(const TRecordField& f) {
    // Tested before the type, so even a text or nested record row is checked when it brings its
    // own function.
    if (f.check.own != nullptr) {
        return true;
    }
    return f.type != TFieldType::Text && f.type != TFieldType::Record && RangeOf(f) != R::None;
}

void TCheckOut::Check(TCheckRange range, int value, int number, std::string_view label) {
    if (const TCheckFault fault = CheckValue(range, value, counts_)) {
        std::string line(element_);
        line += IntToStr(number);
        line += fault.text;
        line += label;
        Line(fault.colour, std::move(line));
    }
}

void TCheckOut::Fault(ReportColour colour, int number, std::string_view text) {
    std::string line(element_);
    line += IntToStr(number);
    line += text;
    Line(colour, std::move(line));
}

void CheckRecord(std::span<const TRecordField> fields, const void* record, int element,
                 TCheckOut& out) {
    for (const TRecordField* f : CheckedRows(fields)) {
        // The condition also guards a row's own check, since it is asked before either path is
        // taken.
        if (f->check.when != nullptr && !f->check.when(record)) {
            continue;
        }
        if (f->check.own != nullptr) {
            f->check.own(record, element, out);
            continue;
        }
        // Each array entry is judged separately, so a field with four entries can give up to four
        // lines.
        for (int leaf = 0; leaf < Leaves(*f); ++leaf) {
            out.Check(RangeOf(*f), static_cast<int>(Number(*f, record, leaf)), element,
                      Label(*f, leaf));
        }
    }
}

} // namespace varex
