// The field tables of the layout's records: one row per field (record_fields.h says what a row
// holds). Reading a row from left to right: the field; its default (for a growable table its
// value in a new element), what the editor's page shows when cleared where that is not the
// default (Cleared, ClearKeeps) and the range the page lets the operator type (Range, in the
// record's units); its value after a load without the operating state, on every load, at the
// basic position, and whether a deleted train takes the default again; what it refers to with
// the lines of the reports; its column in the element list.
#include "data/record_fields.h"

#include "data/field_plan.h"

#include "data/field_checks.h"
#include "data/fst_element_kind.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/varexallg.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <cstddef>
#include <cstdlib>

namespace varex {

namespace {

using K = TRefKind;

// ---- rules that are not plain values

// A block of 40 pixels or more shows its track name as long as no train stands in it.
void ZugNrFromTrack(TvarexBlock& b) {
    // The test includes 40: a block with Len 40 gets its track name, one with 39 keeps the text it
    // had. The rule does not look for a train itself; it stands in the Load column of ZugNr, and
    // Zug is set to 0 on the same occasion.
    if (b.Len >= 40) {
        b.ZugNr = b.Gleis.view();
    }
}
// At the basic position an announced train is forgotten with its direction.
void ZugRiOfAnnounced(TvarexBlock& b) {
    // The condition reads ZugVor, which ZugVorForgotten sets to 0 on the same occasion, so this
    // rule has to run first. With ZugVor 12 and ZugRi 1 the direction becomes 0 and then the
    // announcement 0; the other way round ZugVor would be 0 already and the direction would stay.
    // Without an announcement ZugRi keeps its value.
    if (b.ZugVor > 0) {
        b.ZugRi = 0;
    }
}
// The second half of the pair with ZugRiOfAnnounced: it takes away the value that rule tests, so
// its row stands after the one of ZugRi in kBlock. A load without the operating state does not
// need the pair, as both rows then take a plain 0.
void ZugVorForgotten(TvarexBlock& b) {
    if (b.ZugVor > 0) {
        b.ZugVor = 0;
    }
}

// A plain value in a row cannot depend on another field, so a speed that starts at the train's own
// Min needs a function. A train with Min 200 gets Vsoll 200 after a load without the operating
// state, not the 0 that a new train has.
void VsollMin(TvarexZug& z) {
    z.Vsoll = z.Min;
}
// Each of these rules writes just the field in whose row it stands. Min has to hold its loaded
// value when they run; none of them changes it, so their order among themselves does not matter.
void VSollKMin(TvarexZug& z) {
    z.VSollK = z.Min;
}
// Vist takes Min as well and not 0, so after a load without the operating state it agrees with
// Vsoll, VSollK and VsollR, and no difference between them is left over from the saved state.
void VistMin(TvarexZug& z) {
    z.Vist = z.Min;
}
// The row of VsollR has this rule for the load but no OnDelete, unlike the rows of Vsoll, VSollK
// and Vist: deleting a train leaves VsollR as it was.
void VsollRMin(TvarexZug& z) {
    z.VsollR = z.Min;
}
// A train in shunting mode starts at its lowest speed.
void VsollMinWhenShunting(TvarexZug& z) {
    // This one is an EveryLoad rule, so it also acts when the operating state is kept: a train
    // saved with bRng 1, Vsoll 600 and Min 200 comes back with Vsoll 200, while one with bRng 0
    // keeps its 600. On a load without the operating state bRng is reset to 0 and VsollMin gives
    // the same value, so the two rules cannot contradict each other.
    if (z.bRng != 0) {
        z.Vsoll = z.Min;
    }
}

// A substitute signal that was on comes back ready (1).
void Zs1MReady(TvarexSignal& s) {
    // The page allows 0 to 2. A 2 becomes 1, a 1 stays 1, and 0 stays 0, so a signal that did not
    // have it on does not gain it by the load. The row has no value for the basic position, which
    // therefore leaves Zs1M alone.
    if (s.Zs1M > 0) {
        s.Zs1M = 1;
    }
}
// The same step for Zs7M, in a function of its own because a rule belongs to one row and writes
// that row's field. Here too 0 has to stay 0.
void Zs7MReady(TvarexSignal& s) {
    if (s.Zs7M > 0) {
        s.Zs7M = 1;
    }
}

// A separation point that changes the direction shows 2, one that does not 1.
void TrennStatusOfTyp(TvarexTrenn& t) {
    // Status follows from Typ, so it is worked out afresh both on a load without the operating
    // state and at the basic position, and a stored Status does not count there. Of the types the
    // page allows, 0 gives 1, and 1 and 2 both give 2.
    t.Status = t.Typ == 0 ? 1 : 2;
}

// A converted train keeps its train-number text as the saved one, as the editor does.
void NrFplAltOfNrFpl(TvarexZug& z) {
    // This reads NrFpl, so the converted record must hold its NrFpl already when the rule runs;
    // otherwise the text from before the conversion would be taken. It is the Added value of
    // NrFplAlt, a field that the previous record did not have.
    z.NrFplAlt = z.NrFpl;
}

// ---- references that depend on the record

// A route element names a block (its kind is a block kind), a track or a level crossing.
TRefKind KindOfElement(const TvarexFstElement& e) {
    // Num alone does not say what it names: 5 can be a block, a track or a level crossing. The
    // kind of the element decides in which table the number is looked up, so it has to be worked
    // out before the number is used as a reference.
    const FstElementKind kind = KindOf(e);
    // The only test that covers several kinds at once: whatever IsBlockKind accepts leads to the
    // block table. The two tests after it compare with one kind each.
    if (IsBlockKind(kind)) {
        return K::Block;
    }
    if (kind == FstElementKind::Gleis) {
        return K::Gleis;
    }
    if (kind == FstElementKind::BahnUG) {
        return K::BahnUG;
    }
    // With None the number counts as no reference, so an element of some other kind is not taken
    // for a user of a block, track or crossing that happens to have the same number. The three
    // kinds returned above are the ones the row of Num in kFstElement lists; a new kind has to be
    // entered in both places.
    return K::None;
}

// The overview fields of an uncoupler (other element of type 6) hold its buttons and its LED.
bool IsUncoupler(const TvarexSonst& s) {
    // For the other types PosXB, PosYB and LenB are not button or LED numbers. Without this
    // condition an element whose PosXB is 10, the value the page sets when cleared, would be
    // reported as a user of button 10.
    return s.Typ == 6;
}

// A route's turnout setting names a turnout: the number before its position letter (and before
// a trailing digit 1 to 9); a setting of fewer than two characters names none.
int TurnoutOfSettingText(std::string_view text, int numbers[2]) {
    // Handed over as true and read after the call: it tells whether the number part of the text
    // really was a number.
    bool ok = true;
    // numbers[0] is written before it is known whether the text names a turnout at all. A caller
    // may therefore read only as many entries as the result says, and none when the result is 0 or
    // -1.
    numbers[0] = TurnoutOfSetting(text, ok);
    if (!ok) {
        // A result of -1 means that the number part is no number, which is different from 0, a
        // setting that names no turnout.
        return -1;
    }
    // The length is tested last, so a short text whose number part is rejected gives -1 and not 0.
    // A text of 12 and a position letter has three characters and gives 1, with 12 in numbers[0].
    return text.size() < 2 ? 0 : 1;
}

// A push-button key names its two buttons with four digits each.
int ButtonsOfKey(std::string_view key, int numbers[2]) {
    // Counts the halves that were numbers; it is also the next free place in numbers, so it can
    // reach 2 at most, which is the size of the array.
    int count = 0;
    // Copy counts characters from 1, so the halves start at 1 and 5. The key 12340567 gives 1234
    // and 567. TastenBefehlLine cuts the key at the same places, and the two must stay in step.
    for (int from : {1, 5}) {
        int button = 0;
        // A half that is no number is passed over and does not spoil the other one. If just the
        // second half is a number, it lands in numbers[0] and the result is 1: the place in the
        // array does not tell which half a button came from.
        if (TryStrToInt(Copy(key, from, 4), button)) {
            numbers[count++] = button;
        }
    }
    // 0 when neither half is a number, as in a title row of plain words; such a row then names no
    // button.
    return count;
}

// Makes the whole report line for a row of kSondertaste, whose text for Users is therefore empty.
// The record holds its text in Windows-1252 and the report lines are UTF-8, so the designation has
// to be converted before it is joined to the rest.
std::string SondertasteLine(const TvarexSondertaste& row) {
    return "Sondertaste " + Win1252ToUtf8(row.Bez.view());
}

// Makes the report line for a key that names two buttons, so the same line serves whichever of the
// two is looked for. Like SondertasteLine it replaces the empty text for Users in the row.
std::string TastenBefehlLine(const TvarexTastenBefehl& row) {
    const std::string key(row.Taste.view());
    // The halves are shown as stored and not as numbers, so leading zeros stay: the key 00120345
    // gives "Tastenkombi 0012 / 0345", then four blanks and the command. Each piece from the
    // record is converted on its own.
    return "Tastenkombi " + Win1252ToUtf8(Copy(key, 1, 4)) + " / " +
           Win1252ToUtf8(Copy(key, 5, 4)) + "    " + Win1252ToUtf8(row.Befehl.view());
}

// ---- ends of lists

bool ElementEndsList(const TvarexFstElement& e) {
    // Only a negative number ends the list; an element with number 0 still belongs to it.
    // CheckElementsOfRoute stops by the same test, so the list and the check see the same
    // elements.
    return e.Num < 0;
}
// A setting of one character does not end the list, although it names no turnout.
// CheckSettingsOfRoute does not use this end: it passes over empty settings and looks at all 20
// places.
bool SettingEndsList(const PString<5>& setting) {
    return setting.empty();
}
// 0 stands for no LED, so the first 0 ends the list, and LEDs entered behind a gap are not shown
// with it.
bool LedEndsList(const std::int16_t& led) {
    return led == 0;
}

// ---- list cells

// The block list's name column: area, "G" and the track name (as the list has always shown it;
// the designation is "30B1").
std::string BlockTrackCell(const TvarexBlock& b) {
    // With the values of a new block, area 10 and track name 1, the cell reads 10G1. Both parts
    // are texts and are joined as stored.
    return b.Bereich.str() + "G" + b.Gleis.str();
}
// The letter W sets a turnout apart from a track of the same area and name: 10W1 is the turnout
// and 10G1 the track or block.
std::string WeicheBezCell(const TvarexWeiche& w) {
    return w.Bereich.str() + "W" + w.Weiche.str();
}
// Built like the block's cell, with the same letter G; a plain track and a block with the same
// area and name therefore show the same text, each in its own list.
std::string GleisBezCell(const TvarexGleis& g) {
    return g.Bereich.str() + "G" + g.Bez.str();
}
// No letter stands between the two parts here: area 10 and designation A give 10A. A signal whose
// Bez is empty shows just its area.
std::string SignalBezCell(const TvarexSignal& s) {
    return s.Bereich.str() + s.Bez.str();
}
// The number comes first and the letter follows without a blank, so number 12 with the letter X
// would read 12X. The route list uses this cell for each element from column 101 on, up to the end
// that ElementEndsList finds.
std::string ElementCell(const TvarexFstElement& e) {
    return IntToStr(e.Num) + e.Typ.str();
}
// Operating time in seconds as hours, minutes and seconds (3725 gives 1:02:05).
std::string BetrCell(const TvarexZug& z) {
    return HoursMinutesSeconds(z.Betr);
}
// Max is held in tenths of the unit shown. The page allows 300 to 1200, so the cell shows 30 to
// 120. The division drops the remainder: 1205 would show 120.
std::string MaxCell(const TvarexZug& z) {
    return IntToStr(z.Max / 10);
}
// Held in tenths like Max: the default 200 shows as 20, and a Min below 10 shows as 0.
std::string MinCell(const TvarexZug& z) {
    return IntToStr(z.Min / 10);
}

// ---- the consistency check's own checks ("Fehler suchen", data/field_checks.h)

using enum ReportColour;

// Tells whether block n is in use, not whether a card provides it; those are separate questions in
// CheckMainBlock. The callers have sorted out 0 and negative numbers, which stand for no block,
// before they ask.
bool BlockIn(int n) {
    return IsElement(TLayoutTable::Bloecke, n);
}

// A block beyond the block cards is an auxiliary block (its main block one on the cards) or a
// pseudo block (beyond the auxiliary blocks; its main block no pseudo block), and one of type 0
// without a main block is a fault; a block on the cards has no main block.
void CheckMainBlock(const TvarexBlock& r, int b, TCheckOut& out) {
    // The number ranges follow from the two counts. With 64 blocks on the cards and 20 auxiliary
    // blocks, 1 to 64 are card blocks, 65 to 200 do not exist, 201 to 220 are auxiliary blocks and
    // 221 onwards are pseudo blocks.
    const int blocks = out.Counts().blockAnzahl;
    const int lastHBlock = 200 + out.Counts().hBlockAnzahl;
    const std::string n = IntToStr(b);
    const int h = r.HBlock;
    // A number in the gap between the last card block and 200 gets this one line, and its main
    // block is not looked at any further.
    if (r.Num > blocks && r.Num <= 200) {
        out.Line(Red, "Blocknummer " + n + " exsistiert hardwaremäßig nicht");
    } else if (r.Num > blocks) {
        // Without a main block only type 0 is reported; a block beyond the cards with another type
        // may do without one. This comes before the split into auxiliary and pseudo blocks and so
        // holds for both.
        if (h < 1) {
            if (r.Typ == 0) {
                out.Line(Red, "In Block " + n + " fehlt ein gültiger Hauptblock");
            }
        } else if (r.Num > lastHBlock) {
            // The main block of a pseudo block may be a card block or an auxiliary block. With 20
            // auxiliary blocks a main block 220 passes and 221 is reported. Whether the main block
            // is in use is not asked here.
            if (h > lastHBlock) {
                out.Line(Red, "Der Hauptblock in Block " + n + " ist ein Pseudoblock");
            }
        } else if (h > blocks) {
            // For an auxiliary block the main block must lie on the cards: with 64 of them 65 is
            // reported, even when such a block is in use.
            out.Line(Red, "In Block " + n + " fehlt ein gültiger Hauptblock");
        } else if (!BlockIn(h)) {
            // Reached only with a main block from 1 to the last card block, so the question
            // whether it is in use is put for a number the cards do provide. At most one line
            // comes out for a block.
            out.Line(Red, "Der Hauptblock in Block " + n + " existiert nicht");
        }
    } else if (h != 0) {
        // The block itself is on the cards here, and any value other than 0 is reported, a
        // negative one too. The line is black, not red like the other lines of this check.
        out.Line(Black, "In Hauptblock " + n + " darf kein Hauptblock stehen");
    }
}

// The alternative block is one of the block cards' blocks, or no card block at all.
void CheckAltBlock(const TvarexBlock& r, int b, TCheckOut& out) {
    // With 64 blocks on the cards this catches 65 to 200, the numbers no card provides. 0 for no
    // alternative block, 1 to 64, and everything above 200 pass, and whether the block is in use
    // is not asked.
    if (r.AltBlk > out.Counts().blockAnzahl && r.AltBlk <= 200) {
        out.Line(Red, "Alt.-Block " + IntToStr(b) + " exsistiert hardwaremäßig nicht");
    }
}

// A track's block is a block in use before the storage yard.
void CheckBlockOfTrack(const TvarexGleis& g, int i, TCheckOut& out) {
    // 0 and the -1 that the page also allows mean no block and are passed over. A number from
    // ErsterPaternosterBlock on is refused whether or not that block is in use; BlockIn is asked
    // only below it.
    if (g.Block > 0 && (g.Block >= ErsterPaternosterBlock || !BlockIn(g.Block))) {
        out.Line(Red, "Blocknummer " + IntToStr(i) + " exsistiert nicht");
    }
}

// A turnout's block link is checked when it is given and no detector reports the turnout; the
// links of the crossing (the second block and detector) only on a turnout of a kind with a
// crossing (below 10: from 10 on they name the partner turnout).
bool BlockWithoutDetector(const TvarexWeiche& w) {
    // The detector has precedence over the block link. With Block 12 and Melder 0 the block is
    // checked; with Block 12 and Melder 40 only the detector is, through DetectorGiven.
    return w.Block > 0 && w.Melder == 0;
}
// The counterpart of BlockWithoutDetector for the row of Melder: of these two conditions at most
// one holds for a turnout. A turnout with neither link given meets neither and gets no line for
// them.
bool DetectorGiven(const TvarexWeiche& w) {
    return w.Melder > 0;
}
// The same precedence as for the first block, with the kind as a further condition. On a turnout
// of type 12 a BlockD of 7 is the partner turnout 7, and checking it as a block would report
// faults that are none.
bool CrossingBlockWithoutDetector(const TvarexWeiche& w) {
    return w.BlockD > 0 && w.Typ < 10 && w.MelderD == 0;
}
// Also bound to types below 10, for the same reason: from 10 on the value is a turnout's number
// and must not be held against the range of the detectors.
bool CrossingDetectorGiven(const TvarexWeiche& w) {
    return w.MelderD > 0 && w.Typ < 10;
}
// The detector that starts a signal's automatic route, when one is given.
bool AutoDetectorGiven(const TvarexSignal& s) {
    // A new signal has -1 here and the page accepts 0 as the lowest number; both mean that no
    // detector is given and must not reach the range check.
    return s.FstAuM > 0;
}

// Block 0 means that the signal has no block link, and it gives no line. Otherwise the block only
// has to be in use; on which side of the card blocks it lies does not matter here. The number in
// the line is the signal's.
void CheckBlockOfSignal(const TvarexSignal& s, int n, TCheckOut& out) {
    if (s.Block > 0 && !BlockIn(s.Block)) {
        out.Line(Red, "In Signal " + IntToStr(n) + " existiert der Block nicht");
    }
}
// Routes count from 0, so the last valid number is one below AnzStrassen: with 50 routes 49 passes
// and 50 is reported. That is also why no route is written as -1 and not as 0.
void CheckAutoRoute(const TvarexSignal& s, int n, TCheckOut& out) {
    if (s.FstAuto >= 0 && s.FstAuto >= AnzStrassen) {
        out.Line(Red, "In Signal " + IntToStr(n) + " existiert die Auto-Fst. nicht");
    }
}
// Held against the number of blocks on the cards alone: with 64 of them 64 passes and 65 is
// reported. -1 and 0 mean that no block is given. An auxiliary block has a field of its own, which
// CheckAutoHBlock looks at.
void CheckAutoBlock(const TvarexSignal& s, int n, TCheckOut& out) {
    if (s.FstAuB > 0 && s.FstAuB > out.Counts().blockAnzahl) {
        out.Line(Red, "In Signal " + IntToStr(n) + " existiert der FstAuto-Block nicht");
    }
}
// Auxiliary blocks are numbered from 201 on, so the count is added to 200: with 20 of them 220
// passes and 221 is reported. Values up to 200, the default -1 included, are passed over.
void CheckAutoHBlock(const TvarexSignal& s, int n, TCheckOut& out) {
    if (s.FstAuHB > 200 && s.FstAuHB > 200 + out.Counts().hBlockAnzahl) {
        out.Line(Red, "In Signal " + IntToStr(n) + " existiert der FstAuto-HBlock nicht");
    }
}

// A route's separation point has both its blocks; the block of the direction change (RiWe) is
// then a block on the cards or an auxiliary block.
void CheckSeparationOfRoute(const TvarexStrasse& r, int n, TCheckOut& out) {
    // Without a separation point RiWe is not looked at either: its block has a meaning only
    // together with the point. The row of RiWe in kStrasse is marked Unchecked because this
    // function takes care of it.
    if (r.Trenn <= 0) {
        return;
    }
    // The order of the conditions matters: the number is compared with MaxTrenn first, so that the
    // table is indexed only with a number it has. A block number of 0 on either side means that
    // the separation point is not filled in. std::as_const makes this a read through the table's
    // const access.
    if (r.Trenn > MaxTrenn || std::as_const(TrennTab)[r.Trenn].VBlock == 0 ||
        std::as_const(TrennTab)[r.Trenn].NBlock == 0) {
        out.Fault(Red, n, " enthält eine ungültige Trennstelle");
    } else if (r.RiWe > 0) {
        // Reached only when the separation point is in order, so that a route with a bad point
        // gets one line and not a second one about RiWe. A RiWe of 0 means that no block is named.
        out.Check(TCheckRange::Block, r.RiWe, n, " in RiWe");
    }
}
// 0 stands for a route without a line. The test asks for a line in use and not just for a number
// in range, so a line that was deleted later is found as well.
void CheckLineOfRoute(const TvarexStrasse& r, int n, TCheckOut& out) {
    if (r.Strecke > 0 && !IsElement(TLayoutTable::Strecken, r.Strecke)) {
        out.Fault(Red, n, " enthält eine ungültige Eingl. Strecke");
    }
}
// Only the upper limit is tested; the -1 that the cleared page leaves and 0 give no line. The line
// is teal, as for the tracks and crossings among a route's elements.
void CheckCrossingOfRoute(const TvarexStrasse& r, int n, TCheckOut& out) {
    if (r.AnBU > AnzBahnUG) {
        out.Fault(Teal, n, " enthält einen ungültigen Anrückmelder BÜ");
    }
}
// Each element up to the end of the list has its letter and names an element of its kind.
void CheckElementsOfRoute(const TvarexStrasse& r, int n, TCheckOut& out) {
    for (int k = 1; k <= 20; ++k) {
        // Positions count from 1 in the report and from 0 in the array: position 1 is Elemente[0]
        // and position 20 is Elemente[19].
        const TvarexFstElement& e = r.Elemente[k - 1];
        // The first negative number ends the list, so whatever an earlier, longer list left behind
        // it is not reported.
        if (e.Num < 0) {
            break;
        }
        const std::string pos = IntToStr(k);
        const FstElementKind kind = KindOf(e);
        // The missing letter is tested before the kind, so it gets a line of its own and not the
        // one for a letter that is not known.
        if (e.Typ.empty()) {
            out.Fault(Red, n, " Eintrag im Überblock fehlt in Pos " + pos);
        } else if (IsBlockKind(kind)) {
            // Block elements go through the shared range check, which words its own line. For
            // tracks and crossings only the upper limit is tested, in the branches below.
            out.Check(TCheckRange::Block, e.Num, n, " Überblock " + pos);
        } else if (kind == FstElementKind::Gleis) {
            if (e.Num > AnzGleise) {
                out.Fault(Teal, n, " enthält ein ungültiges Gleis in Pos " + pos);
            }
        } else if (kind == FstElementKind::BahnUG) {
            // The number of crossings is the limit here, the number of tracks in the branch above.
            // With 10 crossings an element with number 11 is reported and one with 10 is not.
            if (e.Num > AnzBahnUG) {
                out.Fault(Teal, n, " enthält einen ungültigen BÜ in Pos " + pos);
            }
        } else {
            out.Fault(Red, n, " Ungültiges Kennzeichen im Überblock fehlt in Pos " + pos);
        }
    }
}
// Every turnout setting of more than one character names a turnout 1..255 in use (a number
// part that is no number too is reported).
void CheckSettingsOfRoute(const TvarexStrasse& r, int n, TCheckOut& out) {
    // All 20 places are looked at. An empty setting does not stop the loop, so a faulty setting
    // behind a gap is found too, although the route list ends at the gap.
    for (int k = 1; k <= 20; ++k) {
        const std::string_view setting = r.Weiche[k - 1].view();
        // Empty and one-character settings name no turnout, as in TurnoutOfSettingText, so both
        // places have to keep the same limit.
        if (setting.size() <= 1) {
            continue;
        }
        bool ok = true;
        // The number is meaningful only while ok is true, which is why ok is tested first in the
        // next condition.
        const int turnout = TurnoutOfSetting(setting, ok);
        // The conditions run from left to right, so IsElement is asked only about a number from 1
        // to 255. The text of 300 and a letter stops at the upper limit, and an unused turnout 40
        // only at the last condition.
        if (!ok || turnout < 1 || turnout > 255 || !IsElement(TLayoutTable::Weichen, turnout)) {
            out.Fault(Green, n, " enthält eine ungültige Weiche in Pos " + IntToStr(k));
        }
    }
}

// ---- the tables

#define F(m) VAREX_RECORD_FIELD(TvarexBlock, m)
// The rows follow the record; the numbers in them set other orders. Those of List are the columns,
// 1 to 29, so Gleis stands third in the list though its row comes late. Those of Checked and
// CheckedBy are the places in the check's report, 1 to 23, from the main block to the departure
// routes. A new column or check needs a number that is still free. Signal and route fields use -1
// for none, as 0 is a valid route number.
constexpr TRecordField kBlock[] = {
    F(Num).Default(kSlotNumber).ClearKeeps().List(1, "Nr"),
    F(HBlock)
        .CheckedBy<CheckMainBlock>(1)
        .Default(0)
        .Range(0, 455)
        .Refers(K::Block)
        .Links("Hauptblock ")
        .List(2, "HBlk"),
    F(Tast)
        .Checked(" Taster", 14)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Taster)
        .Users("Taster in Block-Nr. ")
        .List(6, "Ta"),
    F(BLed)
        .Checked(" Belegt-Led", 12)
        .Default(0)
        .Range(0, 2800)
        .Refers(K::Led)
        .Users("BLed in Block-Nr. ")
        .List(7, "BLed"),
    F(FLed)
        .Checked(" Fahrstr.-Led", 13)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("FLed in Block-Nr. ")
        .List(8, "FLed"),
    F(vKorrV).Default(0).Range(-5, 5).List(9, "vKoV"),
    F(vKorrR).Default(0).Range(-5, 5).List(10, "vKoR"),
    F(GLen).Default(0).Range(0, 300),
    F(HPv)
        .Checked(" HPv", 4)
        .Default(0)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Haltmelder vorw. ", "", 1)
        .Users("Melder HPv in Block-Nr. ")
        .List(13, "HPv"),
    F(HPr)
        .Checked(" HPr", 5)
        .Default(0)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Haltmelder rückw. ", "", 2)
        .Users("Melder HPr in Block-Nr. ")
        .List(14, "HPr"),
    F(BPv)
        .Checked(" BPv", 6)
        .Default(0)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Bremsmelder vorw. ", "", 5)
        .Users("Melder BPv in Block-Nr. ")
        .List(15, "BPv"),
    F(BPr)
        .Checked(" BPr", 7)
        .Default(0)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Bremsmelder rückw. ", "", 6)
        .Users("Melder BPr in Block-Nr. ")
        .List(16, "BPr"),
    F(Zug).Default(0).NoRange().Load(0).Refers(K::Zug),
    F(Index).Default(0).ClearKeeps().List(5, "Idx"),
    F(Lupe).Default(1).ClearKeeps().Range(0, 8).List(25, "Lupe"),
    F(Beru).Default(1).ClearKeeps().Range(0, 8).List(26, "Beru"),
    F(Xpos).Default(10).NoRange(),
    F(Ypos).Default(10).NoRange(),
    F(Len).Default(100).NoRange(),
    F(XposB).Default(10).NoRange(),
    F(YposB).Default(10).NoRange(),
    F(LenB).Default(100).NoRange(),
    F(Typ).Default(0).Range(0, 3).List(4, "Typ"),
    F(Stat).Default(0).NoRange().Load(0).Basic(0),
    F(ZugStat).Default(0).NoRange().Load(0).Basic(0),
    F(SigV)
        .Checked(TCheckRange::SignalGiven, " Signal vorw.", 2)
        .Default(-1)
        .Range(-1, 999)
        .Refers(K::Signal)
        .Links("Block ", " in Vorwärtsrichtung")
        .List(21, "SigV"),
    F(SigR)
        .Checked(TCheckRange::SignalGiven, " Signal rückw.", 3)
        .Default(-1)
        .Range(-1, 999)
        .Refers(K::Signal)
        .Links("Block ", " in Rückwärtsrichtung")
        .List(22, "SigR"),
    F(RiSig).Default(0).NoRange().Load(0).Basic(0),
    F(FstStart)
        .NoRange()
        .Unchecked()
        .Default(-1)
        .Load(-1)
        .Basic(-1)
        .Refers(K::Strasse)
        .Links("Block ", " Start Fst"),
    F(FstZiel)
        .NoRange()
        .Unchecked()
        .Default(-1)
        .Load(-1)
        .Basic(-1)
        .Refers(K::Strasse)
        .Links("Block ", " Ziel Fst"),
    F(AusFstV)
        .Checked(" AwFstV", 20)
        .Default(-1)
        .Range(-1, 999)
        .Refers(K::Strasse)
        .Links("Block ", " Auto ausweichen vorw.")
        .List(23, "AFstV"),
    F(AusFstR)
        .Checked(" AwFstR", 21)
        .Default(-1)
        .Range(-1, 999)
        .Refers(K::Strasse)
        .Links("Block ", " Auto ausweichen rückw.")
        .List(24, "AFstR"),
    F(SAwFstV)
        .Checked(" SAwFstV", 15)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Schalter)
        .Users("Ausweichschalter vw in Block-Nr. "),
    F(SAwFstR)
        .Checked(" SAwFstR", 16)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Schalter)
        .Users("Ausweichschalter rw in Block-Nr. "),
    F(HBzug).Default(0).NoRange().Load(0).Basic(0).Refers(K::Zug),
    F(ZugRi).Default(0).ClearKeeps().NoRange().Load(0).Basic<ZugRiOfAnnounced>(),
    F(ZugVor).Default(0).NoRange().Load(0).Basic<ZugVorForgotten>().Refers(K::Zug),
    F(HPvK)
        .Checked(" HPvK", 8)
        .Default(0)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Haltmelder vorw. kurz ", "", 3)
        .Users("Melder HPvK in Block-Nr. ")
        .List(17, "HPvK"),
    F(HPrK)
        .Checked(" HPrK", 9)
        .Default(0)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Haltmelder rückw. kurz ", "", 4)
        .Users("Melder HPrK in Block-Nr. ")
        .List(18, "HPrK"),
    F(BPvK)
        .Checked(" BPvK", 10)
        .Default(0)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Bremsmelder vorw. kurz ", "", 7)
        .Users("Melder BPvK in Block-Nr. ")
        .List(19, "BPvK"),
    F(BPrK)
        .Checked(" BPrK", 11)
        .Default(0)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Bremsmelder rückw. kurz ", "", 8)
        .Users("Melder BPrK in Block-Nr. ")
        .List(20, "BPrK"),
    F(FaFstV)
        .Checked(" Ausf-FstV", 22)
        .Default(-1)
        .Range(-1, 999)
        .Refers(K::Strasse)
        .Links("Block ", " Auto Ausfahrt vorw."),
    F(FaFstR)
        .Checked(" Ausf-FstR", 23)
        .Default(-1)
        .Range(-1, 999)
        .Refers(K::Strasse)
        .Links("Block ", " Auto Ausfahrt rückw."),
    F(SFaFstV)
        .Checked(" SAusf-FstV", 17)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Schalter)
        .Users("Auto-Schalter vw in Block-Nr. "),
    F(SFaFstR)
        .Checked(" SAusf-FstR", 18)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Schalter)
        .Users("Auto-Schalter rw in Block-Nr. "),
    F(FaPause).Default(0).Range(0, 60),
    F(AltBlk).CheckedBy<CheckAltBlock>(19).Default(0).Range(0, 455).Refers(K::Block).Links(
        "Alt-Block "),
    F(VmaxV).Default(0).Range(0, 100).List(11, "vMaxV"),
    F(VmaxR).Default(0).Range(0, 100).List(12, "vMaxR"),
    F(ZugParken).Default(0).NoRange().Load(0).Refers(K::Zug),
    F(Res100).Default(0),
    F(Bereich).Default("10"),
    F(Gleis).Default("1").List<BlockTrackCell>(3, "Bez"),
    F(ZugNr).Default("1").Load<ZugNrFromTrack>(),
    F(KUvs).Default(0),
    F(VsM).Default(0).Load(0).Basic(0),
    F(Invert).Default(0).ListFlag(27, "Inv"),
    F(ZFMvo).Default(0).Load(0).Basic(0),
    F(ZFMru).Default(0).Load(0).Basic(0),
    F(Res125).Default(0).Basic(0),
    F(Res126).Default(0).Basic(0),
    F(Simple).Default(0).ListFlag(28, "Gls"),
    F(NoZNr).Default(0).ListFlag(29, "NoZ"),
    F(ZielFrei).Default(0),
    F(FaErledigt).Default(0),
    F(ZPark).Default(0).Load(0),
    F(Res132).Default(0),
    VAREX_RECORD_PAD(TvarexBlock, Pad133),
};
#undef F
// What survives which occasion can be read from the rows: Zug and ZugParken are cleared by a load
// without the operating state but stay at the basic position, while HBzug, Stat and ZugStat are
// cleared by both. FstStart and FstZiel go back to -1 both times, since a 0 there would name route
// 0.
VAREX_CHECK_FIELDS(kBlock, TvarexBlock);

// F always stands for the record whose table follows; it is undefined behind the table, so the
// next one can define it for its own type. In this table no row has a value for a load, the basic
// position or a deletion: Belegt is set to 0 only as the default.
#define F(m) VAREX_RECORD_FIELD(TvarexMelder, m)
// The detector list's first column is the detector's number; the fields follow it.
constexpr TRecordField kMelder[] = {
    F(Num).Default(kSlotNumber).List(1, "Num"),
    F(Ledan)
        .Checked(" Ledan", 1)
        .Default(0)
        .ClearKeeps()
        .Range(0, 2800)
        .Refers(K::Led)
        .Users("Ledan in Melder-Nr. ")
        .List(2, "Lan"),
    F(Ledaus)
        .Checked(" Ledaus", 2)
        .Default(0)
        .ClearKeeps()
        .Range(0, 2800)
        .Refers(K::Led)
        .Users("Ledaus in Melder-Nr. ")
        .List(3, "Laus"),
    F(Belegt).Default(0).ClearKeeps(),
    VAREX_RECORD_PAD(TvarexMelder, Pad7),
};
#undef F
VAREX_CHECK_FIELDS(kMelder, TvarexMelder);

// The LED rows carry two orders: the check's report takes the rows by their places 5 to 16, the
// report of an LED's users by places 1 to 12. The second pairs route and occupied LED for each
// position: fLedR 1, bLedR 2, fLedL 3, bLedL 4, then the same for the track LEDs, the LEDs at the
// point end, and WSpM and WVrM last.
#define F(m) VAREX_RECORD_FIELD(TvarexWeiche, m)
// Liegt goes to 0 on every load, even when the operating state is kept, while Stat, VrMa, ShMa and
// Fst are reset only by a load without it and at the basic position. Links and bSpM are reset by
// such a load but not at the basic position. Fst takes -1, since 0 is a route's number.
constexpr TRecordField kWeiche[] = {
    F(Num).Default(kSlotNumber).ClearKeeps().List(1, "Nr"),
    F(fLedR)
        .Checked(" Fst. Lage rechts", 5)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("fLedR in Weiche-Nr. ", 1)
        .List(9, "FLre"),
    F(fLedL)
        .Checked(" Fst. Lage links", 6)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("fLedL in Weiche-Nr. ", 3)
        .List(11, "FLli"),
    F(Block)
        .Checked(TCheckRange::BlockLink, " Blocklink", 1)
        .CheckedWhen<BlockWithoutDetector>()
        .Default(0)
        .Range(0, 600)
        .Refers(K::Block)
        .Links("Weiche ")
        .List(5, "Blk"),
    F(Melder)
        .Checked(" Melderlink", 3)
        .CheckedWhen<DetectorGiven>()
        .Default(0)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Weiche ")
        .Users("Melder in Weiche-Nr. ")
        .List(6, "Mel"),
    F(bLedR)
        .Checked(" Belegt Lage rechts", 7)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("bLedR in Weiche-Nr. ", 2)
        .List(10, "BLre"),
    F(bLedL)
        .Checked(" Belegt Lage links", 8)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("bLedL in Weiche-Nr. ", 4)
        .List(12, "BLli"),
    F(BlockD)
        .Checked(TCheckRange::BlockLink, " Blocklink D", 2)
        .CheckedWhen<CrossingBlockWithoutDetector>()
        .Default(0)
        .Range(0, 600)
        .Refers(K::Block)
        .Links("Weiche ", " im Feld Kreuzung")
        .List(7, "Blk"),
    F(MelderD)
        .Checked(" Melderlink D", 4)
        .CheckedWhen<CrossingDetectorGiven>()
        .Default(0)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Weiche ", " im Feld Kreuzung")
        .Users("DMelder in Weiche-Nr. ")
        .List(8, "Mel"),
    F(fgLedR)
        .Checked(" Fst. Gleis Lage rechts", 9)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("fgLedR in Weiche-Nr. ", 5)
        .List(13, "FGre"),
    F(fgLedL)
        .Checked(" Fst. Gleis Lage links", 10)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("fgLedL in Weiche-Nr. ", 7)
        .List(15, "FGli"),
    F(bgLedR)
        .Checked(" Belegt Gleis Lage rechts", 11)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("bgLedR in Weiche-Nr. ", 6)
        .List(14, "BGre"),
    F(bgLedL)
        .Checked(" Belegt Gleis Lage links", 12)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("bgLedL in Weiche-Nr. ", 8)
        .List(16, "BGli"),
    F(fLedS)
        .Checked(" Fst. Gleis Spitze", 13)
        .Default(0)
        .Range(0, 2800)
        .Refers(K::Led)
        .Users("fLedS in Weiche-Nr. ", 9)
        .List(17, "FSp"),
    F(bLedS)
        .Checked(" Belegt Gleis Spitze", 14)
        .Default(0)
        .Range(0, 2800)
        .Refers(K::Led)
        .Users("bLedS in Weiche-Nr. ", 10)
        .List(18, "BSp"),
    F(WGT)
        .Checked("WGT", 17)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Taster)
        .Users("WGT in Weiche-Nr. ")
        .List(21, "WGT"),
    F(WTr)
        .Checked("Taster rechts", 18)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Taster)
        .Users("WTr in Weiche-Nr. ")
        .List(22, "Tre"),
    F(WTl)
        .Checked("Taster links", 19)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Taster)
        .Users("WTl in Weiche-Nr. ")
        .List(23, "Tli"),
    F(WSpM)
        .Checked(" Sperrmelder", 15)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("WSpM in Weiche-Nr. ", 11)
        .List(19, "WSp"),
    F(WVrM)
        .Checked(" Verriegelungsmelder", 16)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("WVrM in Weiche-Nr. ", 12)
        .List(20, "WVs"),
    F(Index).Default(0).ClearKeeps().List(4, "Idx"),
    F(Lupe).Default(1).ClearKeeps().Range(0, 8).List(24, "Lupe"),
    F(Beru).Default(1).ClearKeeps().Range(0, 8).List(25, "Beru"),
    F(PosX).Default(50).NoRange(),
    F(PosY).Default(50).NoRange(),
    F(PosH).Default(1).NoRange(),
    F(LenM).Default(20).NoRange(),
    F(LenG).Default(60).NoRange(),
    F(LenA).Default(60).NoRange(),
    F(PosXB).Default(50).NoRange(),
    F(PosYB).Default(50).NoRange(),
    F(PosHB).Default(1).NoRange(),
    F(LenMB).Default(20).NoRange(),
    F(LenGB).Default(60).NoRange(),
    F(LenAB).Default(60).NoRange(),
    F(Typ).Default(0).Range(0, 14).List(3, "Typ"),
    F(Stat).Default(0).NoRange().Load(0).Basic(0),
    F(VrMa).Default(0).ClearKeeps().NoRange().Load(0).Basic(0),
    F(ShMa).Default(0).ClearKeeps().NoRange().Load(0).Basic(0),
    F(Fst).NoRange().Unchecked().Default(-1).Load(-1).Basic(-1).Refers(K::Strasse),
    F(Invert).Default(0).ListFlag(26, "Inv"),
    F(Mittel).Default(0).ListFlag(27, "Mit"),
    F(Links).Default(0).Load(0),
    F(Liegt).Default(0).Load(0).EveryLoad(0).Basic(0),
    F(bSpM).Default(0).Load(0),
    F(bShM).Default(0).Load(0).Basic(0),
    F(Bereich).Default("10"),
    F(Weiche).Default(kSlotText).ClearKeeps().List<WeicheBezCell>(2, "Bez"),
    VAREX_RECORD_PAD(TvarexWeiche, Pad97),
};
#undef F
VAREX_CHECK_FIELDS(kWeiche, TvarexWeiche);

// Lines appear in the reports and in the check, but no row has a List, so the table gives no
// columns for an element list.
#define F(m) VAREX_RECORD_FIELD(TvarexStrecke, m)
// A is for members that are arrays and F for single ones. An array row speaks for all its entries:
// EntryLine puts the number of the entry into the check's line for Block, whereas a single field
// has a fixed text.
#define A(m) VAREX_RECORD_ARRAY(TvarexStrecke, m)
// VoRu is the only state the rows reset to 0 on a load without the operating state; the three LED
// fields act at the basic position alone. LSpM is marked Unchecked, so it gets no line from the
// check but still counts as a user of its LED.
constexpr TRecordField kStrecke[] = {
    F(Tast1)
        .Checked(" Taster 1", 1)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Taster)
        .Users("Taster1 in Strecke-Nr. "),
    F(Tast2)
        .Checked(" Taster 2", 2)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Taster)
        .Users("Taster2 in Strecke-Nr. "),
    F(Led1)
        .Checked(" Led 1", 3)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("Led1 in Strecke-Nr. "),
    F(Led2)
        .Checked(" Led 2", 4)
        .Default(0)
        .Range(0, 2800)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("Led2 in Strecke-Nr. "),
    F(Index).Default(0).Cleared(""),
    F(Lupe).Default(1).Range(0, 8),
    F(Beru).Default(1).Range(0, 8),
    F(PosX).Default(50).NoRange(),
    F(PosY).Default(50).NoRange(),
    F(PosXB).Default(50).NoRange(),
    F(PosYB).Default(50).NoRange(),
    F(VoRu).Default(0).NoRange().Load(0).Basic(0),
    F(Invert).Default(0),
    VAREX_RECORD_PAD(TvarexStrecke, Pad25),
    A(Block)
        .Checked(TCheckRange::BlockGiven, EntryLine(" Block Nr.", "", 5))
        .Default(0)
        .Refers(K::Block)
        .Links("Eingl. Strecke "),
    A(Res58).Default(0),
    F(LSpM).Unchecked().Default(0).Range(0, 2800).Basic(kLedOff).Refers(K::Led).Users(
        "LSpM in Strecke-Nr. "),
    F(Bereich).Default("10"),
    F(Bez).Default(kSlotText).Cleared("1"),
    VAREX_RECORD_PAD(TvarexStrecke, Pad103),
};
#undef F
#undef A
VAREX_CHECK_FIELDS(kStrecke, TvarexStrecke);

// For many fields the cleared page differs from a new train: a new one gets working values such as
// Min 200, Sch 30 or Hp2 60, the cleared page the lower limit of the range, here 0, 10 and 30.
// Rows with OnDelete take the default again when the train is deleted; Num, Betr and the TimerR
// and TimerV fields have none and stay.
#define F(m) VAREX_RECORD_FIELD(TvarexZug, m)
// The arrays Str, Block and Korr are emptied entry by entry on a load without the operating state
// and on deletion. Str takes -1 as its empty value because 0 is a valid route, Block and Korr take
// 0.
#define A(m) VAREX_RECORD_ARRAY(TvarexZug, m)
// The train list's header names stand one column left of their fields from "Max" on (files
// written so far have this header): "Max" heads the operating time, "Länge" the braking.
constexpr TRecordField kZug[] = {
    F(Num).Default(kSlotNumber).List(1, "Regler"),
    F(Name).Default("").Cleared("Name").OnDelete().List(2, "Name"),
    F(NrFpl).Default("").OnDelete().List(3, "Num"),
    F(NrFplAlt).Added<NrFplAltOfNrFpl>(),
    VAREX_RECORD_PAD(TvarexZug, Pad33).Added(0),
    F(A).Default(10).Cleared(1).Range(1, 30).OnDelete().List(10, "b"),
    F(B).Default(5).Cleared(1).Range(1, 30).OnDelete().List(11, "c"),
    F(C).Default(1).Cleared(0).Range(0, 20).OnDelete().List(12, "L\xE4nge"),
    F(Sch).Default(30).Cleared(10).Range(10, 90).OnDelete().List(7, "Hp2"),
    F(Hp2).Default(60).Cleared(30).Range(30, 99).OnDelete().List(8, "Hp3"),
    F(Hp3).Default(70).Cleared(30).Range(30, 99).OnDelete().List(9, "a"),
    F(Min).Default(200).Cleared(0).Range(0, 500).OnDelete().List<MinCell>(6, "S"),
    F(Max).Default(1200).Range(300, 1200).OnDelete().List<MaxCell>(5, "Min"),
    F(InAkt).Default(0).OnDelete(),
    F(bHalt).Default(1).Cleared(0),
    F(bStop).Default(1).Cleared(0).OnDelete(),
    F(bBrems).Default(1).Cleared(0).OnDelete(),
    F(bRng).Default(0).Load(0).OnDelete(),
    F(bKU).Default(0).Load(0).OnDelete(),
    F(bHp2).Default(0).OnDelete(),
    F(bHp3).Default(0).OnDelete(),
    F(bRiWe).Default(0).OnDelete(),
    F(bNoth).Default(0).OnDelete(),
    F(bFpl).Default(0),
    F(bRoute).Default(0),
    F(bFstH).Cleared(0),
    F(Res63),
    F(Res64).Load(0),
    VAREX_RECORD_PAD(TvarexZug, Pad65),
    F(Ort).Default(0).NoRange().Load(0).OnDelete().Refers(K::Block).Links("Im Block steht Zug "),
    F(Vsoll).Default(0).NoRange().Load<VsollMin>().EveryLoad<VsollMinWhenShunting>().OnDelete(),
    F(VSollK).Default(0).NoRange().Load<VSollKMin>().OnDelete(),
    F(Vist).Default(0).NoRange().Load<VistMin>().OnDelete(),
    F(VsollR).Default(0).NoRange().Load<VsollRMin>(),
    F(RiSoll).Default(0).NoRange().Load(0).OnDelete(),
    F(RiIst).Default(0).NoRange().Load(0).OnDelete(),
    F(BremsV).Default(0).NoRange().Load(0).OnDelete().Refers(K::Melder),
    F(HaltV).Default(0).NoRange().Load(0).OnDelete().Refers(K::Melder),
    F(BremsR).Default(0).NoRange().Load(0).OnDelete().Refers(K::Melder),
    F(HaltR).Default(0).NoRange().Load(0).OnDelete().Refers(K::Melder),
    F(HaltBV).Default(0).NoRange().Load(0).OnDelete().Refers(K::Block),
    F(HaltBR).Default(0).NoRange().Load(0).OnDelete().Refers(K::Block),
    F(TimerR).Default(0).Range(0, 1000),
    F(TimerV).Default(0).Range(0, 1000),
    F(Pos).Default(0).NoRange(),
    F(LaufFst).Default(0).Refers(K::Strasse).DeleteLine("Zug ", " Fahrstrasse des Zuglaufs", 3),
    F(Len).Cleared(0).Range(0, 300),
    F(SB1sig).Cleared(-1).Range(-1, 999).Refers(K::Signal).DeleteLine("Zug ",
                                                                      " Signal für Vorzugsgleis 1"),
    F(SB1str)
        .Cleared(-1)
        .Range(-1, 999)
        .Refers(K::Strasse)
        .DeleteLine("Zug ", " Fahrstrasse für Vorzugsgleis 1", 1),
    F(SB2sig).Cleared(-1).Range(-1, 999).Refers(K::Signal).DeleteLine("Zug ",
                                                                      " Signal für Vorzugsgleis 2"),
    F(SB2str)
        .Cleared(-1)
        .Range(-1, 999)
        .Refers(K::Strasse)
        .DeleteLine("Zug ", " Fahrstrasse für Vorzugsgleis 2", 2),
    F(Res110).Load(0),
    F(Res112).Load(0),
    A(Str)
        .Default(-1)
        .Load(-1)
        .OnDelete()
        .Refers(K::Strasse)
        .Links(ElementEntryLine("Fahrstrasse ", " für Zug ")),
    A(Block).Default(0).Load(0).OnDelete().Refers(K::Block).Links(
        "Block steht in der Blockliste von Zug "),
    A(Korr).Default(0).Load(0).OnDelete(),
    F(VRk).Default(0).Range(-30, 30),
    F(Betr).Default(0).List<BetrCell>(4, "Max"),
};
#undef F
#undef A
// The header "Länge" is written with the Windows-1252 byte E4, while the report lines are UTF-8. A
// hexadecimal escape takes in all hex digits that follow it; here an n follows, which is none, but
// before a letter from a to f the literal would have to be split. The rows marked Added, NrFplAlt
// and Pad33, are the 8 bytes the assertions below account for: A stands at 34 now and stood at 26.
VAREX_CHECK_FIELDS(kZug, TvarexZug);
// The previous version's train record: no NrFplAlt, the fields after NrFpl 8 bytes earlier.
static_assert(PreviousSize(kZug) == 204 && PreviousOffset(kZug, "A") == 26 &&
              PreviousOffset(kZug, "Pad65") == 57 && PreviousOffset(kZug, "Betr") == 200);

// The list places 1 onwards and 101 onwards are two lines of the same signal, so Bez at 1 has Idx
// at 101 below it and Blk at 2 belongs to the first line. The places of the checks run from 1 to
// 36. In the references of a route the automatic one comes first, then the departing and the
// arriving one.
#define F(m) VAREX_RECORD_FIELD(TvarexSignal, m)
// Signals are a growable table: the defaults are the values of a new signal (the editor page
// gives it its views, area and name). The signal list has two lines per signal (places 1..,
// 101..).
constexpr TRecordField kSignal[] = {
    F(Index).Default(kSlotNumber).ClearKeeps().EveryLoad(kSlotNumber).List(101, "Idx"),
    F(Block)
        .Cleared(0)
        .Range(0, 600)
        .CheckedBy<CheckBlockOfSignal>(1)
        .Refers(K::Block)
        .Links("Signal ", " im Feld Block")
        .List(2, "Blk"),
    F(Taster)
        .Cleared(0)
        .Range(0, 2512)
        .Checked(" Taster", 30)
        .Refers(K::Taster)
        .Users("Taster in Signal-Nr. ")
        .List(5, "Ta"),
    F(LHp0)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Hp0-Led", 2)
        .Refers(K::Led)
        .Users("LHp0 in Signal-Nr. ")
        .List(8, "LHp0"),
    F(LHp1)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Hp1-Led", 3)
        .Refers(K::Led)
        .Users("LHp1 in Signal-Nr. ")
        .List(9, "LHp1"),
    F(LHp2)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Hp2-Led", 4)
        .Refers(K::Led)
        .Users("LHp2 in Signal-Nr. ")
        .List(10, "LHp2"),
    F(Res12),
    F(LSh0)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Sh0-Led", 8)
        .Refers(K::Led)
        .Users("LSh0 in Signal-Nr. ")
        .List(11, "LSh0"),
    F(LSh1)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Sh1-Led", 9)
        .Refers(K::Led)
        .Users("LSh1 in Signal-Nr. ")
        .List(12, "LSh1"),
    F(Res18),
    F(LVrRO)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Vr-Led ro", 12)
        .Refers(K::Led)
        .Users("LVrRO in Signal-Nr. ")
        .List(14, "LVrro"),
    F(LVrRU)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Vr-Led ru", 13)
        .Refers(K::Led)
        .Users("LVrRU in Signal-Nr. ")
        .List(16, "LVrru"),
    F(LVrLO)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Vr-Led lo", 14)
        .Refers(K::Led)
        .Users("LVrLO in Signal-Nr. ")
        .List(13, "LVrlo"),
    F(LVrLU)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Vr-Led lu", 15)
        .Refers(K::Led)
        .Users("LVrLU in Signal-Nr. ")
        .List(15, "LVrlu"),
    F(PHp0)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Hp0-Led Pult", 5)
        .Refers(K::Led)
        .Users("PHp0 in Signal-Nr. ")
        .List(108, "PHp0"),
    F(PHp1)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Hp1-Led Pult", 6)
        .Refers(K::Led)
        .Users("PHp1 in Signal-Nr. ")
        .List(109, "PHp1"),
    F(PHp2)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Hp2-Led Pult", 7)
        .Refers(K::Led)
        .Users("PHp2 in Signal-Nr. ")
        .List(110, "PHp2"),
    F(PSh0)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Sh0-Led Pult", 10)
        .Refers(K::Led)
        .Users("PSh0 in Signal-Nr. ")
        .List(111, "PSh0"),
    F(PSh1)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Sh1-Led Pult", 11)
        .Refers(K::Led)
        .Users("PSh1 in Signal-Nr. ")
        .List(112, "PSh1"),
    F(PVr0)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Vr0-Led Pult", 16)
        .Refers(K::Led)
        .Users("PVr0 in Signal-Nr. ")
        .List(113, "PVr0"),
    F(PVr1)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Vr1-Led Pult", 17)
        .Refers(K::Led)
        .Users("PVr1 in Signal-Nr. ")
        .List(114, "PVr1"),
    F(PSpM).List(106, "SpM"),
    F(FHp0)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Spule Hp0", 21)
        .Refers(K::Spule)
        .Users("Spule Hp0 in Signal-Nr. ")
        .List(17, "FHp0"),
    F(FHp1)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Spule Hp1", 22)
        .Refers(K::Spule)
        .Users("Spule Hp1 in Signal-Nr. ")
        .List(18, "FHp1"),
    F(FHp2)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Spule Hp2", 23)
        .Refers(K::Spule)
        .Users("Spule Hp2 in Signal-Nr. ")
        .List(19, "FHp2"),
    F(FSh0)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Spule Sh0", 24)
        .Refers(K::Spule)
        .Users("Spule Sh0 in Signal-Nr. ")
        .List(20, "FSh0"),
    F(FSh1)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Spule Sh1", 25)
        .Refers(K::Spule)
        .Users("Spule Sh1 in Signal-Nr. ")
        .List(120, "FSh1"),
    F(FVr0)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Spule Vr0", 26)
        .Refers(K::Spule)
        .Users("Spule Vr0 in Signal-Nr. ")
        .List(117, "FVr0"),
    F(FVr1)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Spule Vr1", 27)
        .Refers(K::Spule)
        .Users("Spule Vr1 in Signal-Nr. ")
        .List(118, "FVr1"),
    F(FVr2)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Spule Vr2", 28)
        .Refers(K::Spule)
        .Users("Spule Vr2 in Signal-Nr. ")
        .List(119, "FVr2"),
    F(SBET)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" SBET", 31)
        .Refers(K::Taster)
        .Users("SBET in Signal-Nr. ")
        .List(104, "SBET"),
    F(SBRT)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" SBRT", 32)
        .Refers(K::Taster)
        .Users("SBRT in Signal-Nr. ")
        .List(105, "SBRT"),
    F(PAuto)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" SB-Auto-Led", 19)
        .Refers(K::Led)
        .Users("PAuto in Signal-Nr. ", 1)
        .List(7, "Auto"),
    F(PFuM)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" FÜM-Led", 18)
        .Basic(kLedOff)
        .Refers(K::Led)
        .Users("PFuM in Signal-Nr. ")
        .List(6, "FuM"),
    F(PsSpM)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Sperrmelder-Led", 20)
        .Refers(K::Led)
        .Users("PsSpM in Signal-Nr. "),
    F(Lupe).Cleared(1).Range(0, 8),
    F(Beru).Cleared(1).Range(0, 8),
    F(PosX).Default(50).NoRange(),
    F(PosY).Default(50).NoRange(),
    F(Len).Default(30).NoRange(),
    F(PosXB).Default(50).NoRange(),
    F(PosYB).Default(50).NoRange(),
    F(LenB).Default(30).NoRange(),
    F(PosGl).Cleared(0).Range(0, 8).List(4, "Ri"),
    F(Typ).Cleared(0).Range(0, 9).List(3, "Typ"),
    F(Status).Cleared(0).NoRange().Load(0).Basic(0),
    F(Wert).Cleared(0).NoRange().Load(0).Basic(0),
    F(WertV).Cleared(0).NoRange().Basic(0),
    F(Farbe).Cleared(0).Range(0, 4).List(25, "VrAH"),
    F(Auto).Cleared(0).Range(0, 2).List(107, "SBAu"),
    F(Zs1M).Cleared(0).Range(0, 2).Load<Zs1MReady>().List(21, "Z1M"),
    F(Zs7M).Cleared(0).Range(0, 2).Load<Zs7MReady>().List(121, "Z7M"),
    F(FstZiel)
        .NoRange()
        .Unchecked()
        .Default(-1)
        .Load(-1)
        .Basic(-1)
        .Refers(K::Strasse)
        .Links("Fahrstrasse ", " ankommend", 3),
    F(FstStart)
        .NoRange()
        .Unchecked()
        .Default(-1)
        .Load(-1)
        .Basic(-1)
        .Refers(K::Strasse)
        .Links("Fahrstrasse ", " abgehend", 2),
    F(FstAuto)
        .CheckedBy<CheckAutoRoute>(33)
        .Default(-1)
        .Range(-1, 999)
        .Refers(K::Strasse)
        .Links("Fahrstrasse ", " für Automatik", 1)
        .List(22, "FAuto"),
    F(FstAuB)
        .CheckedBy<CheckAutoBlock>(34)
        .Default(-1)
        .Range(0, 200)
        .Refers(K::Block)
        .Links("Signal ", " im Feld Auslöser Block")
        .List(23, "B"),
    F(FstAuHB)
        .CheckedBy<CheckAutoHBlock>(35)
        .Default(-1)
        .Range(0, 500)
        .Refers(K::Block)
        .Links("Signal ", " im Feld Auslöser HBlock")
        .List(123, "HB"),
    F(FstAuM)
        .Checked(" Fst-Auto-Melder", 36)
        .CheckedWhen<AutoDetectorGiven>()
        .Default(-1)
        .Range(0, 512)
        .Refers(K::Melder)
        .Links("Signal ", " im Feld Auslöser Melder")
        .Users("Melder in Signal-Nr. ")
        .List(24, "M"),
    F(VLink)
        .Checked(" Vors.-Link", 29)
        .Default(-1)
        .Range(-1, 999)
        .Refers(K::Signal)
        .Links("Signal ", " im Feld Link (Vorsignal)")
        .List(122, "Flink"),
    VAREX_RECORD_ARRAY(TvarexSignal, Res118),
    F(Bereich).Cleared("10"),
    F(Bez).Cleared("").List<SignalBezCell>(1, "Bez"),
    F(FuM).Cleared(0).Load(0).Basic(0),
    F(FuMb).Load(0).Basic(0),
    F(SpM).Cleared(0).Load(0),
    F(VsHp).Cleared(0).ListFlag(125, "VsHp"),
    F(Marke).Cleared(0).Load(0).EveryLoad(0).Basic(0),
};
#undef F
// Index takes the signal's place in the table on every load, so a number in the file that no
// longer fits is replaced. Marke is set to 0 on every load as well. VLink, FstAuto and the route
// fields use -1 for none; WertV is reset only at the basic position, unlike Status and Wert, which
// a load without the operating state also resets.
VAREX_CHECK_FIELDS(kSignal, TvarexSignal);

// This table describes one entry of a route's Elemente. It has to stand before kStrasse, which
// takes it as the table of those entries in a constant expression.
#define F(m) VAREX_RECORD_FIELD(TvarexFstElement, m)
// The target of Num depends on the entry, so the row names a function and the set of kinds it can
// return. Bes is the only field with a value for an occasion: it goes to 0 at the basic position.
constexpr TRecordField kFstElement[] = {
    F(Num)
        .RefersBy<KindOfElement>(Kinds(K::Block) | Kinds(K::Gleis) | Kinds(K::BahnUG))
        .Links("Fahrstrasse ", " im Überblock"),
    F(Typ),
    F(Bes).Basic(0),
};
#undef F
VAREX_CHECK_FIELDS(kFstElement, TvarexFstElement);

// RiWe is Unchecked because CheckSeparationOfRoute reports on it together with Trenn. Zug and
// Aktiv are the route's operating state and go to 0 on a load without that state and at the basic
// position. The signal fields use -1 for none, the block and button fields 0.
#define F(m) VAREX_RECORD_FIELD(TvarexStrasse, m)
// The three array rows start the route's further list lines at 101, 201 and 301, and each has its
// own end: a negative number, an empty text, a 0. An end only limits the list; the check functions
// decide for themselves how far they go. Weiche holds texts, so its row also names the function
// that gets the turnout's number out of them.
#define A(m) VAREX_RECORD_ARRAY(TvarexStrasse, m)
// Routes are a growable table: the defaults are what the editor page sets before it stores its
// own fields into a new route. The route list has four lines per route: the fields, then the
// elements, the turnout settings and the LEDs, each list up to its end.
constexpr TRecordField kStrasse[] = {
    F(Kennung).Cleared("").List(1, "Kennung"),
    VAREX_RECORD_PAD(TvarexStrasse, Pad19),
    F(Num).Default(kSlotNumber).Cleared(1).List(2, "Idx"),
    F(Von)
        .Checked(TCheckRange::BlockAlle, " Von Block (Start)", 1)
        .Default(0)
        .Range(0, 600)
        .Refers(K::Block)
        .Links("Fahrstrasse ", " im Feld von")
        .List(3, "vonB"),
    F(Nach)
        .Checked(TCheckRange::BlockAlle, " Nach Block (Ziel)", 2)
        .Default(0)
        .Range(0, 600)
        .Refers(K::Block)
        .Links("Fahrstrasse ", " im Feld nach")
        .List(4, "nachB"),
    F(Hp).Cleared(0).Range(-1, 2).List(5, "Hp"),
    F(VR).Cleared(0).Range(0, 2).List(7, "Ri"),
    F(RS).Cleared(0).Range(0, 2).List(6, "Rng"),
    F(Tast1)
        .Checked(" Taster 1", 3)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Taster)
        .Users("Taster1 in Fst-Nr. ")
        .List(8, "T1"),
    F(Tast2)
        .Checked(" Taster 2", 4)
        .Default(0)
        .Range(0, 2512)
        .Refers(K::Taster)
        .Users("Taster2 in Fst-Nr. ")
        .List(9, "T2"),
    F(Bfrei1)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" BM frei 1", 5)
        .Refers(K::Melder)
        .Links("Melder1 frei ")
        .Users("Melder Bfrei1 in Fst. ")
        .List(10, "BMf"),
    F(Bfrei2)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" BM frei 2", 6)
        .Refers(K::Melder)
        .Links("Melder2 frei ")
        .Users("Melder Bfrei2 in Fst. ")
        .List(11, "BMf"),
    F(BMv)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" BM vorw.", 7)
        .Refers(K::Melder)
        .Links("Melder vorw. bes. ")
        .Users("Melder BMv in Fst. ")
        .List(12, "BMbV"),
    F(BMr)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" BM rückw.", 8)
        .Refers(K::Melder)
        .Links("Melder rückw. bes. ")
        .Users("Melder BMr in Fst. ")
        .List(13, "BMbR"),
    F(Zug).Default(0).Range(0, 399).Load(0).Basic(0).Refers(K::Zug),
    F(Strecke)
        .Cleared(0)
        .Range(0, 16)
        .CheckedBy<CheckLineOfRoute>(15)
        .Refers(K::Strecke)
        .Links("In Fahrstrasse ")
        .List(18, "EinG"),
    F(Trenn).Cleared(0).Range(0, 30).CheckedBy<CheckSeparationOfRoute>(14).Refers(K::Trenn).List(
        16, "Tren"),
    F(RiWe).Cleared(0).Range(0, 500).Unchecked().Refers(K::Block).List(17, "RiW"),
    F(ZielS)
        .Checked(TCheckRange::Signal, " Signal am Ziel", 10)
        .Default(-1)
        .Range(-1, 999)
        .Refers(K::Signal)
        .Links("Fahrstrasse ", " als Zielsignal", 2)
        .List(15, "SiZ"),
    F(StartS)
        .Checked(TCheckRange::Signal, " Signal am Start", 9)
        .Default(-1)
        .Range(-1, 999)
        .Refers(K::Signal)
        .Links("Fahrstrasse ", " als Startsignal", 1)
        .List(14, "SiS"),
    F(AnBU)
        .Cleared(-1)
        .Range(-1, 512)
        .CheckedBy<CheckCrossingOfRoute>(16)
        .Refers(K::BahnUG)
        .Links("Fahrstrasse ", " Anrückmelder", 1)
        .List(19, "B\xDC"),
    F(VrStart)
        .Cleared(-1)
        .Range(-1, 999)
        .Checked(" Vorsignal am Start", 11)
        .Refers(K::Signal)
        .Links("Fahrstrasse ", " als Vorsignal S", 3),
    F(VrZw)
        .Cleared(-1)
        .Range(-1, 999)
        .Checked(" Vorsignal Zwischen", 12)
        .Refers(K::Signal)
        .Links("Fahrstrasse ", " als Vorsignal Zw", 4),
    F(VrZiel)
        .Cleared(-1)
        .Range(-1, 999)
        .Checked(" Vorsignal am Ziel", 13)
        .Refers(K::Signal)
        .Links("Fahrstrasse ", " als Vorsignal Z", 5),
    F(Res64),
    F(Res66),
    A(Elemente)
        .CheckedBy<CheckElementsOfRoute>(17)
        .Entries(kFstElement)
        .EndsAt<ElementEndsList>()
        .ListEntries<ElementCell>(101),
    A(Weiche)
        .CheckedBy<CheckSettingsOfRoute>(18)
        .Refers(K::Weiche)
        .Numbers(TurnoutOfSettingText)
        .Links("In Fahrstrasse ")
        .Users("Weiche in Fst. ")
        .EndsAt<SettingEndsList>()
        .ListEntries(201),
    A(Led)
        .Checked(TCheckRange::Led, EntryLine(" Led ", "", 19))
        .Refers(K::Led)
        .Users("In Strasse-Nr. ")
        .EndsAt<LedEndsList>()
        .ListEntries(301),
    F(Aktiv).Default(0).Load(0).Basic(0),
    VAREX_RECORD_PAD(TvarexStrasse, Pad349),
};
#undef F
#undef A
// The header "B\xDC" is again a Windows-1252 byte; it ends the literal, so no following letter can
// be drawn into the escape. The check's places run from 1 to 19, with the LEDs last, although
// their row is not the last one of the table.
VAREX_CHECK_FIELDS(kStrasse, TvarexStrasse);

// PosXB, PosYB and LenB carry a reference with a condition, so one and the same field is a plain
// number for most types and a button or an LED for an uncoupler. That is why these rows have
// NoRange: no single range would fit both uses.
#define F(m) VAREX_RECORD_FIELD(TvarexSonst, m)
// Other elements are a growable table: the defaults are the values of a new element.
constexpr TRecordField kSonst[] = {
    F(Index).Default(kSlotNumber).Cleared(1).EveryLoad(kSlotNumber),
    F(Lupe).Cleared(1).Range(0, 8),
    F(Beru).Cleared(1).Range(0, 8),
    F(PosX).Default(50).Cleared(10).NoRange(),
    F(PosY).Default(50).Cleared(10).NoRange(),
    F(Len).Cleared(50).NoRange(),
    F(Hoe).Cleared(0).NoRange(),
    F(PosXB).Cleared(10).NoRange().Refers(K::Taster).When<IsUncoupler>().Users(
        "Taster1 für Entkuppler-Nr. "),
    F(PosYB).Cleared(10).NoRange().Refers(K::Taster).When<IsUncoupler>().Users(
        "Taster2 für Entkuppler-Nr. "),
    F(LenB).Cleared(50).NoRange().Refers(K::Led).When<IsUncoupler>().Users(
        "Led für Entkuppler-Nr. "),
    F(HoeB).Cleared(0).NoRange(),
    F(Typ).Cleared(0).Range(0, 6),
    F(Bereich).Cleared("10"),
    F(KeyText).Cleared("Test"),
    F(Text1).Cleared(""),
    F(Text2).Cleared(""),
    VAREX_RECORD_PAD(TvarexSonst, Pad79),
};
#undef F
// Index is the place in the table and is set anew on every load, so it follows when elements move.
// No row has a value for the basic position, which therefore changes nothing in these elements.
VAREX_CHECK_FIELDS(kSonst, TvarexSonst);

// For the blocks the places are 1 to 6 forward and 7 to 12 backward, each time approach, open and
// close with the auxiliary block behind its block; for the detectors 1 to 3 and 4 to 6. The
// backward rows are marked Unchecked, so the check reports on the forward fields alone, while the
// cross references know both.
#define F(m) VAREX_RECORD_FIELD(TvarexBahnUG, m)
// Level crossings are a growable table: the defaults are the values of a new crossing. The
// cross references list the forward fields, then the backward ones (places).
constexpr TRecordField kBahnUG[] = {
    F(Block)
        .Cleared(0)
        .Range(0, 600)
        .Checked(TCheckRange::BlockAlle, " Block", 1)
        .Refers(K::Block)
        .Links("Bahnübergang "),
    F(Melder)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Melder", 2)
        .Refers(K::Melder)
        .Links("Bahnübergang ")
        .Users("Melder in BÜ-Nr. "),
    F(Taster)
        .Cleared(0)
        .Range(0, 2512)
        .Checked(" Taste", 3)
        .Refers(K::Taster)
        .Users("Taster in BÜ-Nr. "),
    F(LedB)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Anschalt-Led", 4)
        .Refers(K::Led)
        .Users("LedB in BahnUG-Nr. "),
    F(LedUDE)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" UDE-Led", 5)
        .Refers(K::Led)
        .Users("LedUDE in BahnUG-Nr. "),
    F(LedFrei)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Frei-Led", 6)
        .Refers(K::Led)
        .Users("LedFrei in BahnUG-Nr. "),
    F(LedAuto)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Auto-Led", 7)
        .Refers(K::Led)
        .Users("LedAuto in BahnUG-Nr. "),
    F(LedVors)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Vorsicht-Led", 8)
        .Refers(K::Led)
        .Users("LedVors in BahnUG-Nr. "),
    F(LedFHT)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" FHT-Led", 9)
        .Refers(K::Led)
        .Users("LedFHT in BahnUG-Nr. "),
    F(LedErr)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Fehler-Led", 10)
        .Refers(K::Led)
        .Users("LedErr in BahnUG-Nr. "),
    F(Lauf)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Auf-Led-Ausgang", 11)
        .Refers(K::Led)
        .Users("Lauf in BahnUG-Nr. "),
    F(Lzu)
        .Cleared(0)
        .Range(0, 2800)
        .Checked(" Zu-Led-Ausgang", 12)
        .Refers(K::Led)
        .Users("Lzu in BahnUG-Nr. "),
    F(Wauf)
        .Cleared(0)
        .Range(0, 256)
        .Checked(" Auf-Weiche-Ausgang", 13)
        .Refers(K::Weiche)
        .Links("Bahnübergang auf ")
        .Users("Weiche AUF in BÜ-Nr. "),
    F(Wzu)
        .Cleared(0)
        .Range(0, 256)
        .Checked(" Zu-Weiche-Ausgang", 14)
        .Refers(K::Weiche)
        .Links("Bahnübergang zu ")
        .Users("Weiche ZU in BÜ-Nr. "),
    F(Sauf)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Auf-Spule-Ausgang", 15)
        .Refers(K::Spule)
        .Users("Spule AUF in BÜ-Nr. "),
    F(Szu)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Zu-Spule-Ausgang", 16)
        .Refers(K::Spule)
        .Users("Spule ZU in BÜ-Nr. "),
    F(ABlock)
        .Cleared(0)
        .Range(0, 500)
        .Checked(TCheckRange::MBlock, " Anrück-Block", 17)
        .Refers(K::Block)
        .Links("Anrückblock ", "", 1),
    F(AHBlock)
        .Cleared(0)
        .Range(0, 500)
        .Checked(TCheckRange::MBlock, " Anrück-HBlock", 20)
        .Refers(K::Block)
        .Links("Anrückhilfsblock ", "", 2),
    F(AMelder)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Anrück-Melder", 23)
        .Refers(K::Melder)
        .Links("Anrückmelder ", "", 1)
        .Users("Melder Anr. in BÜ-Nr. ", 1),
    F(ZuBlock)
        .Cleared(0)
        .Range(0, 500)
        .Checked(TCheckRange::MBlock, " Zu-Block", 19)
        .Refers(K::Block)
        .Links("Zu-Block ", "", 5),
    F(ZuHBlock)
        .Cleared(0)
        .Range(0, 500)
        .Checked(TCheckRange::MBlock, " Zu-HBlock", 22)
        .Refers(K::Block)
        .Links("Zu-Hilfsblock ", "", 6),
    F(ZuMelder)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Zu-Melder", 25)
        .Refers(K::Melder)
        .Links("Zu-Melder ", "", 3)
        .Users("Melder Zu in BÜ-Nr. ", 3),
    F(AufBlock)
        .Cleared(0)
        .Range(0, 500)
        .Checked(TCheckRange::MBlock, " Auf-Block", 18)
        .Refers(K::Block)
        .Links("Auf-Block ", "", 3),
    F(AufHBlock)
        .Cleared(0)
        .Range(0, 500)
        .Checked(TCheckRange::MBlock, " Auf-HBlock", 21)
        .Refers(K::Block)
        .Links("Auf-Hilfsblock ", "", 4),
    F(AufMelder)
        .Cleared(0)
        .Range(0, 512)
        .Checked(" Auf-Melder", 24)
        .Refers(K::Melder)
        .Links("Auf-Melder ", "", 2)
        .Users("Melder Auf in BÜ-Nr. ", 2),
    F(ABlockR).Cleared(0).Range(0, 500).Unchecked().Refers(K::Block).Links("Anrückblock ", "", 7),
    F(AHBlockR).Cleared(0).Range(0, 500).Unchecked().Refers(K::Block).Links("Anrückhilfsblock ", "",
                                                                            8),
    F(AMelderR)
        .Cleared(0)
        .Range(0, 512)
        .Unchecked()
        .Refers(K::Melder)
        .Links("Anrückmelder ", "", 4)
        .Users("Melder Anr. rw in BÜ-Nr. ", 4),
    F(ZuBlockR).Cleared(0).Range(0, 500).Unchecked().Refers(K::Block).Links("Zu-Block ", "", 11),
    F(ZuHBlockR).Cleared(0).Range(0, 500).Unchecked().Refers(K::Block).Links("Zu-Hilfsblock ", "",
                                                                             12),
    F(ZuMelderR)
        .Cleared(0)
        .Range(0, 512)
        .Unchecked()
        .Refers(K::Melder)
        .Links("Zu-Melder ", "", 6)
        .Users("Melder Zu rw in BÜ-Nr. ", 6),
    F(AufBlockR).Cleared(0).Range(0, 500).Unchecked().Refers(K::Block).Links("Auf-Block ", "", 9),
    F(AufHBlockR)
        .Cleared(0)
        .Range(0, 500)
        .Unchecked()
        .Refers(K::Block)
        .Links("Auf-Hilfsblock ", "", 10),
    F(AufMelderR)
        .Cleared(0)
        .Range(0, 512)
        .Unchecked()
        .Refers(K::Melder)
        .Links("Auf-Melder ", "", 5)
        .Users("Melder Auf rw in BÜ-Nr. ", 5),
    F(Anr).Cleared(0).NoRange(),
    F(Index).Default(kSlotNumber).Cleared(1).EveryLoad(kSlotNumber),
    F(Lupe).Cleared(1).Range(0, 8),
    F(Beru).Cleared(1).Range(0, 8),
    F(PosX).Default(50).NoRange(),
    F(PosY).Default(50).NoRange(),
    F(Len).Default(60).NoRange(),
    F(LenM).Default(20).NoRange(),
    F(PosXB).Default(50).NoRange(),
    F(PosYB).Default(50).NoRange(),
    F(LenB).Default(50).NoRange(),
    F(LenMB).Default(20).NoRange(),
    F(Status).Default(0).NoRange().Load(0).Basic(0),
    F(Sicher).Default(0).NoRange().Load(0).Basic(0),
    F(Typ).Default(0).Range(0, 255),
    F(Master).Default(-1).Range(-1, 99).Refers(K::BahnUG).DeleteLine("Bahnübergang ",
                                                                     " im Feld Master"),
    F(Offen).Default(0).Range(0, 99),
    F(Dauer).Cleared(0),
    F(Auto).Cleared(0),
    F(DauerBlk).Default(0),
    F(VorsBlk).Default(0),
    F(Bereich).Cleared("10"),
    F(Bez).Cleared(""),
    F(km).Default("1,00").Cleared("1,000"),
    VAREX_RECORD_PAD(TvarexBahnUG, Pad121),
};
#undef F
// Status and Sicher are reset by a load without the operating state and at the basic position;
// Auto and Offen are not. Master uses -1 for none, because crossings may be numbered from 0 on its
// page, and its line is meant for the deletion of the crossing it names.
VAREX_CHECK_FIELDS(kBahnUG, TvarexBahnUG);

// Block and Melder may be -1 as well as 0; CheckBlockOfTrack takes both for no block. Index shows
// 0 when the page is cleared, but a new track has its place in the table, and every load sets it
// so again. Status and VsM are the state that a load without the operating state and the basic
// position reset.
#define F(m) VAREX_RECORD_FIELD(TvarexGleis, m)
// Plain tracks are a growable table: the defaults are the values of a new track.
constexpr TRecordField kGleis[] = {
    F(Block)
        .CheckedBy<CheckBlockOfTrack>(1)
        .Default(0)
        .Range(-1, 600)
        .Refers(K::Block)
        .Links("Gleis ")
        .List(4, "Blk"),
    F(Melder)
        .Checked(" Melder", 2)
        .Default(0)
        .Range(-1, 512)
        .Refers(K::Melder)
        .Links("Gleis ")
        .Users("Melder in Gleis-Nr. ")
        .List(5, "Mel"),
    F(Index).Default(kSlotNumber).Cleared(0).EveryLoad(kSlotNumber).List(3, "Idx"),
    F(Lupe).Cleared(1).Range(0, 8).List(6, "Lupe"),
    F(Beru).Cleared(1).Range(0, 8).List(7, "Beru"),
    F(PosX).Default(10).NoRange(),
    F(PosY1).Default(50).NoRange(),
    F(PosY2).Default(10).NoRange(),
    F(Len).Default(20).NoRange(),
    F(Len1).Default(80).NoRange(),
    F(PosXB).Default(10).NoRange(),
    F(PosY1B).Default(50).NoRange(),
    F(PosY2B).Default(10).NoRange(),
    F(LenB).Default(20).NoRange(),
    F(Len1B).Default(80).NoRange(),
    F(Typ).Default(0).Range(0, 8).List(2, "Typ"),
    F(Status).Default(0).NoRange().Load(0).Basic(0),
    F(Res34),
    F(Bereich).Cleared("10"),
    F(Bez).Cleared("").List<GleisBezCell>(1, "Bez"),
    F(VsM).Default(0).Load(0).Basic(0),
    VAREX_RECORD_PAD(TvarexGleis, Pad45),
};
#undef F
VAREX_CHECK_FIELDS(kGleis, TvarexGleis);

// Every row has ClearKeeps, so clearing the page leaves the values standing. Status has 0 as its
// default only: on a load without the operating state and at the basic position TrennStatusOfTyp
// gives 1 or 2, so 0 marks a point that neither has reached yet.
#define F(m) VAREX_RECORD_FIELD(TvarexTrenn, m)
// The separation-point list's first column is the point's number; the fields follow it.
constexpr TRecordField kTrenn[] = {
    F(VBlock)
        .Checked(TCheckRange::BlockAlle, " von", 1)
        .Default(0)
        .ClearKeeps()
        .Range(0, 500)
        .Refers(K::Block)
        .Links("Trennstelle ", " von Block")
        .List(1, "vonB"),
    F(NBlock)
        .Checked(TCheckRange::BlockAlle, " nach", 2)
        .Default(0)
        .ClearKeeps()
        .Range(0, 500)
        .Refers(K::Block)
        .Links("Trennstelle ", " nach Block")
        .List(2, "nachB"),
    F(Typ).Default(0).ClearKeeps().Range(0, 2).List(3, "Typ"),
    F(Lupe).Default(1).ClearKeeps().Range(0, 8).List(4, "Lupe"),
    F(PosX).Default(10).ClearKeeps().NoRange(),
    F(PosY).Default(10).ClearKeeps().NoRange(),
    F(Status).Default(0).ClearKeeps().NoRange().Load<TrennStatusOfTyp>().Basic<TrennStatusOfTyp>(),
};
#undef F
VAREX_CHECK_FIELDS(kTrenn, TvarexTrenn);

// Taste refers to up to two buttons through ButtonsOfKey. The text for Users is empty because
// TastenBefehlLine makes the whole line, and a null header stands where other lists name their
// column. No row has a value for any occasion.
#define F(m) VAREX_RECORD_FIELD(TvarexTastenBefehl, m)
// The push-button list holds every row, the title row included, without a header.
constexpr TRecordField kTastenBefehl[] = {
    F(Taste)
        .Refers(K::Taster)
        .Numbers(ButtonsOfKey)
        .Users("")
        .UsersLine<TastenBefehlLine>()
        .List(1, nullptr),
    F(Befehl).List(2, nullptr),
};
#undef F
VAREX_CHECK_FIELDS(kTastenBefehl, TvarexTastenBefehl);

// Only Num is a reference. Its report line comes from SondertasteLine, which uses Bez of the same
// row, so the line names the button by its designation and not by the number of the row.
constexpr TRecordField kSondertaste[] = {
    VAREX_RECORD_FIELD(TvarexSondertaste, Bez),
    VAREX_RECORD_PAD(TvarexSondertaste, Pad11),
    VAREX_RECORD_FIELD(TvarexSondertaste, Num)
        .Refers(K::Taster)
        .Users("")
        .UsersLine<SondertasteLine>(),
};
VAREX_CHECK_FIELDS(kSondertaste, TvarexSondertaste);

// Buttons and LEDs count their places separately, so place 1 is both DrehA and the LEDs of L. The
// buttons run from 1 to 26 and the LEDs from 1 to 23; a new field takes the next free place of its
// own kind. Without a place of its own it would not have a definite spot in the report.
#define F(m) VAREX_RECORD_FIELD(TvarexPult, m)
// The desk is a single record, so its lines need no record number: FixedLine is a complete text,
// and for the arrays V, L, ZB and S EntryLine adds the number of the entry.
#define A(m) VAREX_RECORD_ARRAY(TvarexPult, m)
// Every field of the desk is 0 by default. The reports of the users of a button or an LED list
// the desk's fields in an order of their own (places).
constexpr TRecordField kPult[] = {
    F(DrehA).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("Drehregler A", 1)),
    F(DrehB).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("Drehregler B", 2)),
    F(DrehTast).Default(0).Range(0, 2512).Refers(K::Taster).Users(
        FixedLine("Drehregler Taster", 3)),
    F(Vplus).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("Taste +", 7)),
    F(Vminus).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("Taste -", 8)),
    F(Rv).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("Richtung vorw.", 5)),
    F(Rr).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("Richtung rückw.", 6)),
    A(V).Default(0).Range(0, 2512).Refers(K::Taster).Users(EntryLine("V-Taste Nr. ", "", 4)),
    A(L).Default(0).Range(0, 2800).Refers(K::Led).Users(EntryLine("Led", " für Tempoanzeige", 1)),
    A(ZB).Default(0).Range(0, 2512).Refers(K::Taster).Users(
        EntryLine("Zehnerblock Taste ", "", 22)),
    A(S).Default(0).Range(0, 2800).Refers(K::Led).Users(EntryLine("Led", " 7-Segmentanzeige", 2)),
    F(GHalt).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("Generalnothalt", 9)),
    F(LGHalt).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led für Generalnothalt", 3)),
    F(EHalt).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("Nothalt", 10)),
    F(LEHalt).Default(0).Range(0, 2800).Refers(K::Led).Users(FixedLine("Led für Nothalt", 15)),
    F(Rangier).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("Rangiertaste", 11)),
    F(LRangier).Default(0).Range(0, 2800).Refers(K::Led).Users(FixedLine("Led für Rangieren", 4)),
    F(LRv).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led für Vorwärts-Richtung", 6)),
    F(LRr).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led für Rückwärts-Richtung", 7)),
    F(Va).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("a-Taste", 13)),
    F(Vb).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("b-Taste", 14)),
    F(Vc).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("c-Taste", 15)),
    F(Vs).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("s-Taste", 16)),
    F(Vmax).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("o-Taste", 18)),
    F(Vmin).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("u-Taste", 19)),
    F(Vhp2).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("hp2-Taste", 20)),
    F(Vhp3).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("hp3-Taste", 21)),
    F(Bfrei).Default(0).Refers(K::Taster).Users(FixedLine("Blockfrei-Taste", 17)),
    F(KU).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("Kurzzug", 12)),
    F(LKU).Default(0).Range(0, 2800).Refers(K::Led).Users(FixedLine("Led für Kurzzug", 5)),
    F(Green).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led Stelltisch Signal Grün", 8)),
    F(Red1).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led Stelltisch Signal Rot1", 9)),
    F(Red2).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led Stelltisch Signal Rot2", 10)),
    F(White).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led Stelltisch Signal Weiss1", 11)),
    F(Yellow).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led Stelltisch Signal Gelb", 12)),
    F(Vyo).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led Stelltisch Vorsignal Gelb oben", 16)),
    F(Vgo).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led Stelltisch Vorsignal Grün oben", 17)),
    F(Vyu).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led Stelltisch Vorsignal Gelb unten", 18)),
    F(Vgu).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led Stelltisch Vorsignal Grün unten", 19)),
    F(Ein).Default(0).Range(0, 1512).Refers(K::Led).Users(FixedLine("Led Stelltisch ein", 13)),
    F(Aus).Default(0).Range(0, 1512).Refers(K::Led).Users(FixedLine("Led Stelltisch aus", 14)),
    F(Rte).Default(0).Range(0, 1512).Refers(K::Taster).Users(FixedLine("Rte-Taste", 23)),
    F(lRte).Default(0).Range(0, 2800).Added(0).Refers(K::Led).Users(FixedLine("Led für Route", 20)),
    F(Fpl).Default(0).Range(0, 1512).Added(0).Refers(K::Taster).Users(FixedLine("Fpl-Taste", 24)),
    F(lFpl).Default(0).Range(0, 2800).Added(0).Refers(K::Led).Users(
        FixedLine("Led für Fahrplan", 21)),
    F(FstH).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("FstH-Taste", 25)),
    F(LFstH).Default(0).Range(0, 2800).Refers(K::Led).Users(
        FixedLine("Led für Fahrstrassen halten", 22)),
    F(InAct).Default(0).Range(0, 2512).Refers(K::Taster).Users(FixedLine("InAct-Taste", 26)),
    F(LInAct).Default(0).Range(0, 2800).Refers(K::Led).Users(FixedLine("Led für Zug inaktiv", 23)),
    F(SigAnz).Default(0),
    VAREX_RECORD_PAD(TvarexPult, Pad227),
};
#undef F
#undef A
// The three rows marked Added are the 6 bytes the assertions below account for. Rte stands at 210
// in both versions; FstH followed it directly at 212 and now comes behind lRte, Fpl and lFpl at
// 218. The 222 bytes of the previous record are the present 228 less those 6.
VAREX_CHECK_FIELDS(kPult, TvarexPult);
// The previous version's control-desk record: no lRte, Fpl, lFpl, the fields after Rte 6 bytes
// earlier.
static_assert(PreviousSize(kPult) == 222 && PreviousOffset(kPult, "Rte") == 210 &&
              PreviousOffset(kPult, "FstH") == 212 && PreviousOffset(kPult, "SigAnz") == 220);

// The rows have defaults and page values only: no reference, no check, and nothing for a load or
// the basic position, so the position and height survive both.
#define F(m) VAREX_RECORD_FIELD(TvarexZugSpeicher, m)
// Lupe is 0 in a new record, whereas most other tables start it at 1. H has to stay between 100
// and 600 on the page, and its default 300 lies inside. Clearing the page keeps all four values.
constexpr TRecordField kZugSpeicher[] = {
    F(Lupe).Default(0).ClearKeeps().Range(0, 8),
    F(X).Default(10).ClearKeeps().NoRange(),
    F(Y).Default(10).ClearKeeps().NoRange(),
    F(H).Default(300).ClearKeeps().Range(100, 600),
};
#undef F
VAREX_CHECK_FIELDS(kZugSpeicher, TvarexZugSpeicher);

#define F(m) VAREX_RECORD_FIELD(TvarexSchalter, m)
// A switch is bound to its LED and up to three buttons, each with a report line of its own. InUse,
// Toggle and bEin have a default but no value for a load or the basic position, so a switch keeps
// its position through both.
constexpr TRecordField kSchalter[] = {
    F(Led).Default(0).Range(0, 2800).Refers(K::Led).Users("Led für Schalter-Nr. "),
    F(Typ).Default(0),
    F(TastA).Default(0).Range(0, 2512).Refers(K::Taster).Users("Taster für Schalter "),
    F(TastEin).Default(0).Range(0, 2512).Refers(K::Taster).Users("Taster ein für Schalter "),
    F(TastAus).Default(0).Range(0, 2512).Refers(K::Taster).Users("Taster aus für Schalter "),
    F(InUse).Default(0),
    F(Toggle).Default(0),
    F(bEin).Default(0),
    VAREX_RECORD_PAD(TvarexSchalter, Pad13),
};
#undef F
VAREX_CHECK_FIELDS(kSchalter, TvarexSchalter);

} // namespace

// The writes of every occasion, worked out from the tables when the program is built.
template <> void ApplyFields<TvarexBlock>(TvarexBlock& record, TOccasion occasion, int slot) {
    // The table is a template argument, which is possible because it is a constexpr array with
    // static storage; only the occasion and the slot are chosen at run time. slot must be the
    // record's place in its table: the rows with kSlotNumber or kSlotText write it into the
    // record, here into Num.
    field_plan::ApplyPlans<TvarexBlock, kBlock>(record, occasion, slot);
}
// For a detector only the default occasion finds values in the table; slot goes into Num.
template <> void ApplyFields<TvarexMelder>(TvarexMelder& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexMelder, kMelder>(record, occasion, slot);
}
// slot is used twice here, as a number in Num and as a text in the name field Weiche. Liegt is the
// one turnout field with a value for every load.
template <> void ApplyFields<TvarexWeiche>(TvarexWeiche& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexWeiche, kWeiche>(record, occasion, slot);
}
// The record has no number field of its own; slot goes into Bez as a text, so a wrong slot shows
// up as a wrong name.
template <> void ApplyFields<TvarexStrecke>(TvarexStrecke& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexStrecke, kStrecke>(record, occasion, slot);
}
// kZug is the only table with OnDelete values, so the deletion occasion matters for trains alone.
// It has no values for the basic position: that occasion leaves the train itself as it is. Vsoll
// is the one field with a value for every load, and only for a train in shunting mode.
template <> void ApplyFields<TvarexZug>(TvarexZug& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexZug, kZug>(record, occasion, slot);
}
// Here slot counts on every load and not just for a new signal, since Index is set from it each
// time. A caller that loads signals has to pass the right place even when the operating state is
// kept.
template <> void ApplyFields<TvarexSignal>(TvarexSignal& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexSignal, kSignal>(record, occasion, slot);
}
// The table has a single value, Bes 0 at the basic position, and no row that uses slot.
template <>
void ApplyFields<TvarexFstElement>(TvarexFstElement& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexFstElement, kFstElement>(record, occasion, slot);
}
// A route's number Num takes slot only as its default; unlike Index of a signal it is not set
// again by a load.
template <> void ApplyFields<TvarexStrasse>(TvarexStrasse& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexStrasse, kStrasse>(record, occasion, slot);
}
// Besides the defaults of a new element the table only has Index, written from slot on every load.
template <> void ApplyFields<TvarexSonst>(TvarexSonst& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexSonst, kSonst>(record, occasion, slot);
}
// Index follows slot on every load; Status and Sicher are the two fields that the basic position
// sets to 0.
template <> void ApplyFields<TvarexBahnUG>(TvarexBahnUG& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexBahnUG, kBahnUG>(record, occasion, slot);
}
// As with signals, slot has to be right on every load, because Index is taken from it again.
template <> void ApplyFields<TvarexGleis>(TvarexGleis& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexGleis, kGleis>(record, occasion, slot);
}
// Typ must hold its final value when this is called for a load or the basic position, since Status
// is worked out from it. No row uses slot.
template <> void ApplyFields<TvarexTrenn>(TvarexTrenn& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexTrenn, kTrenn>(record, occasion, slot);
}
// No row of kTastenBefehl gives a value for an occasion, so the table names nothing to be written
// here, whatever the occasion.
template <>
void ApplyFields<TvarexTastenBefehl>(TvarexTastenBefehl& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexTastenBefehl, kTastenBefehl>(record, occasion, slot);
}
// As with the push-button keys, the table gives no values, and the texts and numbers stay as they
// were read.
template <>
void ApplyFields<TvarexSondertaste>(TvarexSondertaste& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexSondertaste, kSondertaste>(record, occasion, slot);
}
// The desk is configuration: the table has defaults and values for the added fields, but none for
// a load or the basic position, so button and LED numbers are not touched by either. No row uses
// slot.
template <> void ApplyFields<TvarexPult>(TvarexPult& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexPult, kPult>(record, occasion, slot);
}
// Only the default occasion finds values; slot has no use here.
template <>
void ApplyFields<TvarexZugSpeicher>(TvarexZugSpeicher& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexZugSpeicher, kZugSpeicher>(record, occasion, slot);
}
// Only defaults here too: a load without the operating state and the basic position leave bEin as
// it is.
template <> void ApplyFields<TvarexSchalter>(TvarexSchalter& record, TOccasion occasion, int slot) {
    field_plan::ApplyPlans<TvarexSchalter, kSchalter>(record, occasion, slot);
}

// The span refers to the constant table itself, without a copy. The table lives as long as the
// program, so the span may be kept, and it is the same table that ApplyFields works from: a change
// to a row reaches the reports, the lists and the writes together.
template <> std::span<const TRecordField> RecordFields<TvarexBlock>() {
    return kBlock;
}
template <> std::span<const TRecordField> RecordFields<TvarexMelder>() {
    return kMelder;
}
template <> std::span<const TRecordField> RecordFields<TvarexWeiche>() {
    return kWeiche;
}
template <> std::span<const TRecordField> RecordFields<TvarexStrecke>() {
    return kStrecke;
}
template <> std::span<const TRecordField> RecordFields<TvarexZug>() {
    return kZug;
}
template <> std::span<const TRecordField> RecordFields<TvarexSignal>() {
    return kSignal;
}
// Gives the rows of a single element; their offsets count from the start of the element and not of
// the route. Within a route the same table hangs on the row of Elemente.
template <> std::span<const TRecordField> RecordFields<TvarexFstElement>() {
    return kFstElement;
}
template <> std::span<const TRecordField> RecordFields<TvarexStrasse>() {
    return kStrasse;
}
template <> std::span<const TRecordField> RecordFields<TvarexSonst>() {
    return kSonst;
}
template <> std::span<const TRecordField> RecordFields<TvarexBahnUG>() {
    return kBahnUG;
}
template <> std::span<const TRecordField> RecordFields<TvarexGleis>() {
    return kGleis;
}
template <> std::span<const TRecordField> RecordFields<TvarexTrenn>() {
    return kTrenn;
}
template <> std::span<const TRecordField> RecordFields<TvarexTastenBefehl>() {
    return kTastenBefehl;
}
template <> std::span<const TRecordField> RecordFields<TvarexSondertaste>() {
    return kSondertaste;
}
// The rows are those of the present desk record. Offsets of the previous version have to be worked
// out with PreviousOffset and cannot be read from the rows from FstH on.
template <> std::span<const TRecordField> RecordFields<TvarexPult>() {
    return kPult;
}
template <> std::span<const TRecordField> RecordFields<TvarexZugSpeicher>() {
    return kZugSpeicher;
}
template <> std::span<const TRecordField> RecordFields<TvarexSchalter>() {
    return kSchalter;
}

// Turns a byte position in a record into the name of the field it falls into, with the entry for
// an array and the entry's own field where the entry has a table. The name of a pad row can come
// out too, as pads are rows like the others.
std::string FieldNameAt(std::span<const TRecordField> fields, std::size_t offset) {
    const TRecordField* field = nullptr;
    // The loop does not stop at the first hit: it keeps the last row that starts at or before
    // offset. That is the right field only because the rows stand in ascending order of their
    // offsets; a row out of order would give a wrong name.
    for (const TRecordField& f : fields) {
        // The comparison includes equality, so the first byte of a field belongs to that field and
        // not to the one before. The size of the field is not looked at: an offset beyond the end
        // of the record gives the last row's name.
        if (f.offset <= offset) {
            field = &f;
        }
    }
    // Happens with an empty table, or when the first row starts behind offset. The position itself
    // is then the name, so a caller still has something to show.
    if (field == nullptr) {
        return "byte " + std::to_string(offset);
    }
    std::string name = field->name;
    // elementSize is above 0 for array rows only; for a single field the name is complete here.
    // The test also keeps the division below from dividing by 0.
    if (field->elementSize > 0) {
        const std::size_t within = offset - field->offset;
        // With an array at offset 100, entries of 4 bytes and low 1, offset 109 lies 9 bytes
        // inside: 9 / 4 gives entry 2, shown as [3], and the remainder 1 is the place within that
        // entry.
        const std::size_t entry = within / field->elementSize;
        // low is the index of the first entry as the reports count it. The cast makes the sum a
        // signed one, so a low below 0 would not wrap round to a huge number.
        name += "[" + std::to_string(static_cast<long long>(entry) + field->low) + "]";
        if (!field->entryFields.empty()) {
            // The entry's table counts its offsets from the start of the entry, so the remainder
            // is passed on and not the offset in the record. For a route this gives names such as
            // Elemente[3].Typ. The recursion ends at a table whose field has no entry table of its
            // own.
            name += "." + FieldNameAt(field->entryFields, within % field->elementSize);
        }
    }
    return name;
}

} // namespace varex
