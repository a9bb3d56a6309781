#pragma once
// The rows of the push-button command table that the layout's elements produce, without a
// window: the special buttons by name, the key of a button pair, one generator per element
// kind, the ordered insertion of a row among the keys of the table, the commands that
// "Tastertabelle löschen" takes for generated, the check of a key typed by hand, and the edit
// of the table that the grid tTaster follows row for row.
//
// A key is eight digits: the element's button with four digits, then the second (group)
// button with four digits. A row whose key would need a number outside 0..9999 is not made.
// Commands are UTF-8, as the grid tTaster shows them. The generators read the tables and are
// called under the layout lock.
#include "data/tastenbefehle.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace varex::vedit {

// The number of the special button named name: the last of the rows 1 .. of SondertastenTab
// with exactly that name; 0 when there is none (0 counts as not configured).
int SonderTaste(std::string_view name);

// The key of the pair first, second; none when a number lies outside 0..9999.
std::optional<std::string> TasterSchluessel(int first, int second);

// The rows of one element, in the order they are inserted.
std::vector<TTasterZeile> bTasterZeilen(int block);    // "#F," and the block number
std::vector<TTasterZeile> wTasterZeilen(int turnout);  // "WU,", "WUS,", "WUE,"
std::vector<TTasterZeile> sTasterZeilen(int signal);   // signal index: "SBE," .. "FA,"
std::vector<TTasterZeile> fTasterZeilen(int route);    // route index: its name
std::vector<TTasterZeile> uTasterZeilen(int crossing); // crossing index: "UDE," .. "UAS,"
std::vector<TTasterZeile> ekTasterZeilen(int other);   // index of an uncoupler: "EK,"
std::vector<TTasterZeile> tTasterZeilen(int schalter); // switch number: "#S," on and off

// The rows of every element, in the order of "Tastertabelle erstellen": blocks with symbols
// (Index above 0) and a button, turnouts with symbols and a throw button, signals with a button,
// routes with a first button, crossings with a button, uncouplers, switches in use (switch 0
// included).
std::vector<TTasterZeile> AlleTasterZeilen();

// Whether a command is one that a generator makes: it begins with one of the generators'
// command words or holds "." or "-" (a route name).
bool ErzeugterBefehl(std::string_view command);

// A key typed by hand: the text with "0" put in front up to eight characters, when it is at
// most eight digits and both buttons lie in 1..2512; none otherwise.
std::optional<std::string> HandSchluessel(std::string_view text);
// The refusal of a key typed by hand.
inline constexpr const char* kHandSchluesselFehler =
    "Unzulässiger Schlüssel: zwei Tasternummern von 1 bis 2512 mit je vier Ziffern, z.B. "
    "00051013";

// The keys of the table's rows 1 .. n in table order, for inserting rows in key order.
class TTasterKeys {
public:
    explicit TTasterKeys(std::vector<std::string> keys);
    int Count() const { return static_cast<int>(keys_.size()); }
    // The ordered insertion of key: -1 when a row has that key already (the row present keeps
    // its command) or the table is full; otherwise the grid row (1 .. Count() + 1) the new
    // row takes: before the first row whose key, read as a number, is greater, or after the
    // last. The key is then counted among the rows.
    int Insert(const std::string& key);

private:
    std::vector<std::string> keys_;
    std::vector<std::optional<long long>> numbers_;
    std::unordered_set<std::string> present_;
};

// One row put in by an edit: the row number it took at that moment (later insertions before it
// move it down), and the row as the table holds it.
struct TTasterEinfuegung {
    int row = 0;
    TTasterZeile zeile;
};

// An edit of TastenBefehlTab: its rows taken as they stand, with the title row in row 0
// (TastenBefehlZeilen), changed, and put back whole by Publish. Each change says where it put
// or took rows, in order, so that the grid tTaster, which shows the table, follows it with the
// same insertions and removals (and keeps its current row on the row it was on). The rows are
// Windows-1252 and cut to what the table holds (key 10, command 25 characters).
class TTasterEdit {
public:
    TTasterEdit(); // under the layout lock, held until Publish
    // The ordered insertion of rows (commands UTF-8, as the generators make them; TTasterKeys):
    // the insertions in order; a row whose key is present, or that would overfill the table,
    // is left out.
    std::vector<TTasterEinfuegung> Insert(const std::vector<TTasterZeile>& rows);
    // Takes out row row (1 ..); false, with nothing changed, for the title row or a row the
    // table does not have.
    bool Remove(int row);
    // Takes out every row whose command a generator makes (ErzeugterBefehl), from the last to
    // row 1: their numbers in that order.
    std::vector<int> RemoveGenerated();
    // The rows put in as the table (PublishTastenBefehle).
    void Publish() const;

private:
    std::vector<TTasterZeile> rows_;
};

} // namespace varex::vedit
