#pragma once
// The consistency check "Fehler suchen" on one record, by its rows (record_fields.h): every
// reference field whose row holds it to a range (of its kind, or one the row names) is checked,
// its fault written as one line: the element label, the element's number, the range's fault and
// the field's label, joined without separators (the labels carry their own blanks): "Block 12
// enthält einen ungültigen Melder in  HPv". A row may instead name a check of its own that writes
// its lines itself (a block's main block, a route's elements). The order is the rows': those
// without a place first in record order, then the placed ones by place.
//
// What each range lets pass:
//   Block        a block 1..455 that is in use          Red     " enthält einen ungültigen Block in
//   " BlockGiven   0 and below, else as Block BlockAlle    a block 1..600 that is in use; 0 and
//   below are a missing entry ("fehlt der
//                Blockeintrag in"), above 600 no block
//   MBlock       up to the block cards' blocks           Maroon  " enthält einen ungültigen Block
//   in " HBlock       201 .. 200 + the auxiliary blocks       Maroon BlockLink    up to 200 as
//   MBlock, above as HBlock Melder       up to the detector cards' detectors     Maroon  " enthält
//   einen ungültigen Melder in " Led          0 and below, up to the first chain, 1001.. and 2001..
//   on the second and third
//                                                        Fuchsia " enthält eine ungültige Led in "
//   Taster       up to twice the block cards' blocks, 257.. on the auxiliary block cards, 1001..
//                and 2001.. on the button chains         Purple  " enhält einen ungültigen Taster
//                in "
//   TasterOrSchalter  as Taster, or a switch 513..1000
//   Signal       -1 is a missing entry (Red " enthält keinen Signaleintrag in "), above the
//                count (the count itself passes)         Blue    " enthält einen ungültiges Signal
//                in "
//   SignalGiven  below 0 passes, else as Signal
//   Weiche       0 and below, or a turnout 1..255 in use Red     " enthält eine ungültige Weiche in
//   " Spule        up to the coil outputs                  Red     " enthält eine ungültige Spule
//   in " Fst          -1 .. the count of routes               Red     " enthält ungültige Fst in "
// The ranges of the kinds: Block Block, Melder Melder, Weiche Weiche, Signal SignalGiven, Strasse
// Fst, Led Led, Taster Taster, Spule Spule, Schalter TasterOrSchalter; the other kinds have none.
// Nothing the tables hold is read outside a table: a number is looked up only within its range.
#include "data/config.h"
#include "data/record_fields.h"

#include <span>
#include <string>
#include <string_view>

namespace varex {

// The platform's named colours of the report.
enum class ReportColour { Navy, Red, Maroon, Fuchsia, Purple, Blue, Teal, Green, Black };

// What a range finds wrong with a value: the line's colour and the text between the element's
// number and the field's label; text null: nothing.
struct TCheckFault {
    ReportColour colour = ReportColour::Red;
    const char* text = nullptr;
    explicit operator bool() const { return text != nullptr; }
};

// The fault of a value in a range, against the cards' channel counts and the tables.
TCheckFault CheckValue(TCheckRange range, int value, const ChannelCounts& counts);

// The range a field is held to: its row's, or its kind's (None: not checked).
TCheckRange RangeOf(const TRecordField& field);

// Where the checks of one element write their lines.
class TCheckOut {
public:
    TCheckOut(const ChannelCounts& counts, std::string_view element)
        : counts_(counts), element_(element) {}
    virtual ~TCheckOut() = default;
    TCheckOut(const TCheckOut&) = delete;
    TCheckOut& operator=(const TCheckOut&) = delete;

    const ChannelCounts& Counts() const { return counts_; }
    // The label of the elements ("Block ").
    std::string_view Element() const { return element_; }

    // One line of the report.
    virtual void Line(ReportColour colour, std::string text) = 0;
    // A value in a range: element label, number, the fault, the field's label, when it faults.
    void Check(TCheckRange range, int value, int number, std::string_view label);
    // A line of a check of its own: element label and number, then text.
    void Fault(ReportColour colour, int number, std::string_view text);

private:
    const ChannelCounts& counts_;
    std::string_view element_;
};

// Every check of the record's rows, in their order; element is the element's number or index.
void CheckRecord(std::span<const TRecordField> fields, const void* record, int element,
                 TCheckOut& out);

// Whether a row is checked (a range or a check of its own).
bool Checked(const TRecordField& field);

} // namespace varex
