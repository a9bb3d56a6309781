// The push-button command rows of the layout's elements, their ordered insertion and the
// check of a key typed by hand.
#include "editor/taster_table.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "data/sonst_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/tastenbefehl_tab.h"
#include "data/weichen_tab.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace varex::vedit {

namespace {

// Turns the button numbers stored in the layout's records into key and command pairs, and merges
// such pairs into an edited copy of the command table. A row function reads one record and passes
// its button numbers through Add, which drops pairs that make no key; AlleTasterZeilen joins the
// results for the whole layout. TTasterEdit holds the rows with the title at index 0, lets
// TTasterKeys find the place for a new key, and hands the rows over in Publish. Since a key
// already present is refused, the order in which rows are offered decides which command a doubly
// used pair gets.
constexpr int kLetzteTaste = 2512; // buttons 1..512, 1001..1512, 2001..2512

template <std::size_t N> std::string Text(const PString<N>& s) {
    return Win1252ToUtf8(s.view());
}

// The rows of a growable table that its count covers.
template <class T> int Used(const GrowTable<T>& table, int count) {
    return std::clamp(count, 0, table.Length());
}

// Adds the row first, second with command when both numbers make a key.
void Add(std::vector<TTasterZeile>& rows, int first, int second, std::string command) {
    if (std::optional<std::string> key = TasterSchluessel(first, second)) {
        rows.push_back({std::move(*key), std::move(command)});
    }
}

// The numeric value of a key for ordering, or nothing when it is blank or holds anything but
// digits. The limit of 18 digits keeps the sum below from overflowing a long long.
std::optional<long long> Number(std::string_view key) {
    const std::string t = Trim(key);
    if (t.empty() || t.size() > 18 ||
        !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    long long v = 0;
    for (char c : t) {
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

// Returns 0 when no entry has the name, and callers take 0 as "no such button". The scan starts at
// entry 1 and does not stop at a match, so of several entries with the same name the last one
// counts.
int SonderTaste(std::string_view name) {
    int number = 0;
    for (int i = 1; i < Used(SondertastenTab, AnzSondertasten); ++i) {
        if (std::as_const(SondertastenTab)[i].Bez.view() == name) {
            number = std::as_const(SondertastenTab)[i].Num;
        }
    }
    return number;
}

// The upper limit holds each number to four digits, the width HandSchluessel gives each half of a
// key. Zero is accepted here, so callers that need a real button test for it themselves.
std::optional<std::string> TasterSchluessel(int first, int second) {
    if (first < 0 || first > 9999 || second < 0 || second > 9999) {
        return std::nullopt;
    }
    return TasterPaarKey(first, second);
}

std::vector<TTasterZeile> bTasterZeilen(int block) {
    std::vector<TTasterZeile> rows;
    const TvarexBlock& b = std::as_const(BlockTab)[block];
    const int stern = Stellpult.ZB[10]; // the keypad key "*"
    if (b.Tast > 0 && stern > 0) {
        Add(rows, b.Tast, stern, "#F," + IntToStr(block));
    }
    return rows;
}

std::vector<TTasterZeile> wTasterZeilen(int turnout) {
    std::vector<TTasterZeile> rows;
    const TvarexWeiche& w = std::as_const(WeichenTab)[turnout];
    // One button throws both ways; a turnout with two throw buttons gets no rows.
    if (w.WGT <= 0 || w.WTr != w.WTl || w.WTr <= 0) {
        return rows;
    }
    const std::string bez = Text(w.Bereich) + "W" + IntToStr(turnout);
    // Turnout 12 with Bereich "A" gives "WU,AW12" here, and "WUS,AW12" and "WUE,AW12" below.
    Add(rows, w.WTr, w.WGT, "WU," + bez);
    const int sperren = SonderTaste("WSpT");
    const int entsperren = SonderTaste("WESpT");
    // Locking and unlocking go in as a pair: with only one of the two group buttons defined,
    // neither row is made.
    if (sperren > 0 && entsperren > 0) {
        Add(rows, w.WTr, sperren, "WUS," + bez);
        Add(rows, w.WTr, entsperren, "WUE," + bez);
    }
    return rows;
}

std::vector<TTasterZeile> sTasterZeilen(int signal) {
    std::vector<TTasterZeile> rows;
    const TvarexSignal& s = std::as_const(SignalTab)[signal];
    if (s.Taster <= 0) {
        return rows;
    }
    const std::string bez = Text(s.Bereich) + Text(s.Bez);
    const bool block = s.Typ == 2 || s.Typ == 3; // block signals
    // These two rows need both group buttons of the signal itself and a positive Auto; they do not
    // depend on Typ.
    if (s.SBET > 0 && s.SBRT > 0 && s.Auto > 0) {
        Add(rows, s.Taster, s.SBET, "SBE," + bez);
        Add(rows, s.Taster, s.SBRT, "SBA," + bez);
    }
    // The limits on Typ differ from row to row, so a signal can get some rows without the others.
    // Typ 2, for example, gets "BS,", "BE,", "HAGT," and "BHA," but no "FA,", while Typ 8 skips
    // this block and the next and still gets "FA,".
    if (s.Typ < 6) {
        const int sperren = SonderTaste("LsSpT");
        const int entsperren = SonderTaste("LsESpT");
        if (sperren > 0 && entsperren > 0) {
            Add(rows, s.Taster, sperren, (block ? "BS," : "SS,") + bez);
            Add(rows, s.Taster, entsperren, (block ? "BE," : "SE,") + bez);
        }
        const int haltGruppe = SonderTaste("HaGT");
        if (haltGruppe > 0) {
            Add(rows, s.Taster, haltGruppe, "HAGT," + bez);
        }
    }
    const int fht = SonderTaste("FHT");
    if (s.Typ < 5 && fht > 0) {
        Add(rows, s.Taster, fht, (block ? "BHA," : "FHA,") + bez);
    }
    const int frt = SonderTaste("FRT");
    if ((s.Typ == 0 || s.Typ == 1 || s.Typ == 4 || s.Typ == 8) && frt > 0) {
        Add(rows, s.Taster, frt, "FA," + bez);
    }
    return rows;
}

std::vector<TTasterZeile> fTasterZeilen(int route) {
    std::vector<TTasterZeile> rows;
    const TvarexStrasse& f = std::as_const(StrassenTab)[route];
    if (f.Tast1 > 0 && f.Tast2 > 0) {
        // The command is the bare Kennung with no command word before it, unlike the rows of the
        // other elements.
        Add(rows, f.Tast1, f.Tast2, Text(f.Kennung));
    }
    return rows;
}

std::vector<TTasterZeile> uTasterZeilen(int crossing) {
    std::vector<TTasterZeile> rows;
    const TvarexBahnUG& u = std::as_const(BahnUGTab)[crossing];
    if (u.Taster <= 0) {
        return rows;
    }
    const std::string bez = Text(u.Bereich) + "U" + Text(u.Bez);
    // One crossing row: the command word with the designation, keyed with a group button.
    auto uTasterZeile = [&](const char* wort, int gruppe) {
        if (gruppe > 0) {
            Add(rows, u.Taster, gruppe, wort + bez);
        }
    };
    // Permanent closing belongs to the crossing that is its own master or has none.
    if (u.Master == u.Index || u.Master == -1) {
        uTasterZeile("UDE,", SonderTaste("DET"));
        uTasterZeile("UDA,", SonderTaste("DELT"));
    }
    uTasterZeile("UA,", SonderTaste("AufT"));
    uTasterZeile("UE,", SonderTaste("ZuT"));
    uTasterZeile("UAE,", SonderTaste("ASpT"));
    uTasterZeile("UAS,", SonderTaste("LT"));
    return rows;
}

std::vector<TTasterZeile> ekTasterZeilen(int other) {
    std::vector<TTasterZeile> rows;
    const TvarexSonst& o = std::as_const(SonstTab)[other];
    // An uncoupler keeps its two buttons in the overview position fields.
    if (o.Typ == 6 && (o.PosXB > 0 || o.PosYB > 0)) {
        Add(rows, o.PosXB, o.PosYB, "EK," + Text(o.Bereich) + Text(o.KeyText));
    }
    return rows;
}

std::vector<TTasterZeile> tTasterZeilen(int schalter) {
    std::vector<TTasterZeile> rows;
    const TvarexSchalter& t = SchalterTab[schalter];
    // All three buttons must be set, since the on and off rows share TastA. Switch 7 gives
    // "#S,7.1" for on and "#S,7.0" for off.
    if (t.TastA > 0 && t.TastEin > 0 && t.TastAus > 0) {
        Add(rows, t.TastA, t.TastEin, "#S," + IntToStr(schalter) + ".1");
        Add(rows, t.TastA, t.TastAus, "#S," + IntToStr(schalter) + ".0");
    }
    return rows;
}

// The sequence of the loops is a ranking: when two elements yield the same key,
// TTasterEdit::Insert keeps the row that comes first, so a block wins over a turnout and a turnout
// over a signal. Blocks and turnouts count from 1, the growable tables and the switches from 0.
std::vector<TTasterZeile> AlleTasterZeilen() {
    std::vector<TTasterZeile> rows;
    auto take = [&rows](std::vector<TTasterZeile> more) {
        rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
    };
    for (int n = 1; n <= MaxBloecke; ++n) {
        if (HasSymbol(TLayoutTable::Bloecke, n) && std::as_const(BlockTab)[n].Tast > 0) {
            take(bTasterZeilen(n));
        }
    }
    for (int n = 1; n <= MaxWeichen; ++n) {
        if (HasSymbol(TLayoutTable::Weichen, n) && std::as_const(WeichenTab)[n].WTr > 0) {
            take(wTasterZeilen(n));
        }
    }
    for (int i = 0; i < Used(SignalTab, AnzSignale); ++i) {
        if (std::as_const(SignalTab)[i].Taster > 0) {
            take(sTasterZeilen(i));
        }
    }
    for (int i = 0; i < Used(StrassenTab, AnzStrassen); ++i) {
        if (std::as_const(StrassenTab)[i].Tast1 > 0) {
            take(fTasterZeilen(i));
        }
    }
    for (int i = 0; i < Used(BahnUGTab, AnzBahnUG); ++i) {
        if (std::as_const(BahnUGTab)[i].Taster > 0) {
            take(uTasterZeilen(i));
        }
    }
    for (int i = 0; i < Used(SonstTab, AnzSonstige); ++i) {
        if (std::as_const(SonstTab)[i].Typ == 6) {
            take(ekTasterZeilen(i));
        }
    }
    for (int n = 0; n <= MaxSchalter; ++n) {
        if (SchalterDefined(n)) {
            take(tTasterZeilen(n));
        }
    }
    return rows;
}

// Decides by the text alone whether RemoveGenerated takes a row out, so a new command word in a
// row function needs an entry here unless its commands contain a dot or hyphen.
bool ErzeugterBefehl(std::string_view command) {
    static constexpr std::array<std::string_view, 23> kWords{
        "FA,", "SS,", "SE,", "BS,", "BE,", "#F,", "WU,", "WUE", "WUS", "BHA", "SBE", "SBA",
        "UE,", "UA,", "UAE", "UAS", "UDA", "UDE", "EK,", "#S,", "FHA", "FAE", "HAGT"};
    for (std::string_view word : kWords) {
        if (command.starts_with(word)) {
            return true;
        }
    }
    // Route rows carry no command word, so a dot or hyphen in the Kennung is what marks them. A
    // command typed by hand that contains either character counts as generated too.
    return command.find_first_of(".-") != std::string_view::npos;
}

std::optional<std::string> HandSchluessel(std::string_view text) {
    const std::string t = Trim(text);
    if (t.empty() || t.size() > 8 ||
        !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    // Pads on the left, so leading zeros may be left out: "120034" becomes "00120034", buttons 12
    // and 34. The length check above also keeps 8 - t.size() from wrapping around, as it is
    // unsigned.
    const std::string key = std::string(8 - t.size(), '0') + t;
    const int first = StrToInt(key.substr(0, 4));
    const int second = StrToInt(key.substr(4, 4));
    if (first < 1 || first > kLetzteTaste || second < 1 || second > kLetzteTaste) {
        return std::nullopt;
    }
    return key;
}

// keys_ and numbers_ run in parallel, with entry i of both belonging to table row i + 1. The loop
// reads keys_ because the parameter has already been moved from.
TTasterKeys::TTasterKeys(std::vector<std::string> keys) : keys_(std::move(keys)) {
    for (const std::string& key : keys_) {
        numbers_.push_back(Number(key));
        present_.insert(key);
    }
}

// Returns the table row for the new key, or -1 when the key is present or the table is full. With
// keys 00010005 and 00030001, inserting 00020007 finds index 1 and returns row 2.
int TTasterKeys::Insert(const std::string& key) {
    // The table holds the title row and at most 32766 rows beside it.
    if (present_.contains(key) || Count() + 2 > GrowTable<TvarexTastenBefehl>::maxLength) {
        return -1;
    }
    const std::optional<long long> number = Number(key);
    // The default place is the end, which is where a key without a numeric value stays. A numeric
    // key goes before the first larger number; existing keys without a value are passed over, and
    // nothing already there is reordered.
    std::size_t at = keys_.size();
    if (number) {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (numbers_[i] && *numbers_[i] > *number) {
                at = i;
                break;
            }
        }
    }
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), key);
    numbers_.insert(numbers_.begin() + static_cast<std::ptrdiff_t>(at), number);
    present_.insert(key);
    return static_cast<int>(at) + 1;
}

TTasterEdit::TTasterEdit() : rows_(TastenBefehlZeilen()) {}

// Each returned position holds at the moment of its own insertion, so a caller repeating the
// changes elsewhere must apply them in the returned order. Rows with a key already present are
// skipped, and the existing command stays.
std::vector<TTasterEinfuegung> TTasterEdit::Insert(const std::vector<TTasterZeile>& rows) {
    std::vector<std::string> keys;
    keys.reserve(rows_.size());
    // Skips the title row, so that the positions TTasterKeys returns are indexes into rows_.
    for (std::size_t i = 1; i < rows_.size(); ++i) {
        keys.push_back(rows_[i].Taste);
    }
    TTasterKeys order(std::move(keys));
    std::vector<TTasterEinfuegung> done;
    for (const TTasterZeile& row : rows) {
        // The row as the table will hold it: Windows-1252, cut to the record's strings.
        decltype(TvarexTastenBefehl::Taste) key{};
        key = Utf8ToWin1252(row.Taste);
        decltype(TvarexTastenBefehl::Befehl) command{};
        command = Utf8ToWin1252(row.Befehl);
        TTasterZeile zeile{key.str(), command.str()};
        const int at = order.Insert(zeile.Taste);
        if (at < 0) {
            continue;
        }
        // This copies zeile, which is moved from only in the next line; the two steps cannot be
        // swapped.
        rows_.insert(rows_.begin() + at, zeile);
        done.push_back({at, std::move(zeile)});
    }
    return done;
}

bool TTasterEdit::Remove(int row) {
    // Row 0 is the title and cannot be removed.
    if (row < 1 || row >= static_cast<int>(rows_.size())) {
        return false;
    }
    rows_.erase(rows_.begin() + row);
    return true;
}

std::vector<int> TTasterEdit::RemoveGenerated() {
    std::vector<int> removed;
    // Runs from the bottom up so that an erase does not shift rows still to be tested. The result
    // is therefore descending: if rows 2 and 5 go, it is 5, 2, and can be applied to another list
    // in that order without adjusting the numbers.
    for (int r = static_cast<int>(rows_.size()) - 1; r >= 1; --r) {
        if (ErzeugterBefehl(rows_[static_cast<std::size_t>(r)].Befehl)) {
            rows_.erase(rows_.begin() + r);
            removed.push_back(r);
        }
    }
    return removed;
}

// Insert, Remove and RemoveGenerated change only rows_; their result reaches the table through
// this call.
void TTasterEdit::Publish() const {
    PublishTastenBefehle(rows_);
}

} // namespace varex::vedit
