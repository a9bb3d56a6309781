#pragma once
// The operator's journal ("Betriebsprotokoll"): a text file beside the layout file, with the
// layout's base name and the extension ".protokoll" ("Beispiel.dat" -> "Beispiel.protokoll"),
// only ever appended to. UTF-8, one line per entry, fields separated by " | ":
//
//   Varex-Rudova Betriebsprotokoll | Version 1 | Anlage Beispiel.dat | #5c0f1e2d3a4b6978
//   000001 | 16.12.2026 07:58:35 | Programmstart | | Programm | | Version 1.2.0.0 | | #...
//   000002 | 16.12.2026 08:01:12 | geprüft | mit Zählung | Tastatur | FHA,20N1 | FHA,20N1 KF... |
//   0041>0042 | #...
//
// The first line names the layout. Every entry: its number, the time to the second (the
// program's clock), what happened (`art`), the release ("mit Zählung", "ohne Zählung" or empty),
// the source, the command line, the reply (or the file, the fault's text, ...), the counter "ZW"
// ("0041>0042" at a counted check, "0042" where the journal notes the counter as it stands), and
// the check value: the first 16 hex digits of SHA-256 over the check value of the line before,
// a line end and the line up to its check value. A line edited, removed or cut short breaks the
// chain there and is found by its place. In a field "\" is written "\\", "|" as "\|", a line
// end as "\n", other control characters as "\xHH".
//
// UTF-8 rather than the layout files' Windows-1252: the journal keeps the texts the operator was
// shown as they were (a fault's text, a path), any editor today reads it so, and no older
// program reads it.
//
// The journal is never rewritten: damage found when it is read stays in it, and the entry
// "Protokollbruch" that follows notes the lines found damaged ("Zeile 42, 57"); a later reading
// takes the damage it notes as told. An entry "Anlage übernommen" names the layout a journal of
// another layout is kept for from there on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varex {

inline constexpr const char* kProtokollExt = ".protokoll";
inline constexpr const char* kProtokollTitel = "Varex-Rudova Betriebsprotokoll";
inline constexpr const char* kProtokollVersion = "Version 1";

// The names of the entries' kinds that the journal itself reads back.
inline constexpr const char* kArtGeprueft = "geprüft";
inline constexpr const char* kArtZaehlwerk = "Zählwerk";
inline constexpr const char* kArtBruch = "Protokollbruch";
inline constexpr const char* kArtUebernommen = "Anlage übernommen";
inline constexpr const char* kArtFortsetzung = "Fortsetzung";
inline constexpr const char* kArtNachtrag = "Nachtrag";
inline constexpr const char* kArtUngueltig = "ungültig";
inline constexpr const char* kArtStoerung = "Störung";
inline constexpr const char* kMitZaehlung = "mit Zählung";
inline constexpr const char* kOhneZaehlung = "ohne Zählung";

struct ProtokollEintrag {
    long nr = 0;
    std::string zeit; // "dd.mm.yyyy hh:nn:ss"
    std::string art;
    std::string freigabe;
    std::string quelle;
    std::string befehl;
    std::string antwort;
    std::string zw;
    // Read: its line in the file (1-based), whether its check value holds, and the value (its
    // 16 hex digits as a number).
    long zeile = 0;
    bool geprueft = true;
    std::uint64_t pruefwert = 0;

    // "ZW" after the entry (the number behind ">" or the number alone); none without one.
    std::optional<int> ZwNach() const;
    // "ZW" before a counted check (the number before ">").
    std::optional<int> ZwVor() const;
    // The day of `zeit`, "dd.mm.yyyy".
    std::string Tag() const { return zeit.substr(0, 10); }
};

// "0042": a counter value as "ZW" shows it (four digits).
std::string ZwText(int zw);
// The later of two counter values (0 .. 9999) in the order "ZW" counts them, from 9999 on to
// 0000: the one the other reaches in fewer than 5,000 counts (a when they are 5,000 apart).
// So after 9998 the journal's 0001 is later, three counts on.
int ZwSpaeter(int a, int b);

// The check value of a line: 16 hex digits over the check value before and the line's text.
std::string Pruefwert(std::string_view vorher, std::string_view text);

// The journal's path for a layout file.
std::string ProtokollPfad(const std::string& layoutPath);

// One place of damage: the line and what is wrong with it (German).
struct ProtokollSchaden {
    long zeile = 0;
    std::string text;
};

// The first places of damage with what is wrong ("Zeile 42: unlesbar ..."), between them
// `trenner`, and how many more there are ("und 12 weitere Zeilen").
std::string SchadensStellen(const std::vector<ProtokollSchaden>& schaeden,
                            std::string_view trenner);

// Reads a journal line by line, checking the chain: from the start of a file, or continuing
// from where an earlier reading stopped (the reader keeps what it needs to go on). Only whole
// lines are read; the bytes of a line not ended yet wait for the next call (or count as cut off,
// see Abgeschnitten).
class ProtokollLeser {
public:
    // A reader that only follows the chain keeps no entries (the journal's writer).
    explicit ProtokollLeser(bool eintraegeBehalten = true) : behalten_(eintraegeBehalten) {}

    // Reads the bytes that follow what was read so far.
    void Weiter(std::string_view bytes);

    // The entries read, in file order (also those whose check value does not hold).
    const std::vector<ProtokollEintrag>& Eintraege() const { return eintraege_; }
    std::vector<ProtokollEintrag>& Eintraege() { return eintraege_; }
    // Every damage found, and those that no later "Protokollbruch" notes.
    const std::vector<ProtokollSchaden>& Schaeden() const { return schaeden_; }
    // `ab`: only those from that index of Schaeden() on.
    std::vector<ProtokollSchaden> NeueSchaeden(std::size_t ab = 0) const;
    // Whether the first line is a journal's header; the layout it names (or the last one an
    // entry "Anlage übernommen" named).
    bool KopfGelesen() const { return kopf_; }
    const std::string& Anlage() const { return anlage_; }
    // "ZW" as the last entry that notes it leaves it (none: no entry has).
    std::optional<int> Zw() const { return zw_; }

    // To go on with the chain: the last check value and number, the lines and bytes read.
    const std::string& LetzterPruefwert() const { return pruefwert_; }
    long LetzteNr() const { return nr_; }
    // The highest entry number any line bears, a damaged or cut one too: the next entry's
    // number follows it, so that no number is given twice.
    long HoechsteNr() const { return hoechste_; }
    long Zeilen() const { return zeilen_; }
    std::int64_t Bytes() const { return bytes_; }
    // The bytes taken so far, a line not ended yet with them: where the next call goes on.
    std::int64_t Gelesen() const { return bytes_ + static_cast<std::int64_t>(rest_.size()); }
    // Bytes after the last line end: a line cut off (as a crash leaves it) when nothing follows.
    bool Abgeschnitten() const { return !rest_.empty(); }
    // The end of a reading of the whole file: bytes after the last line end are its last line.
    // A line that lacks only its line end (as an editor that drops the final one leaves it)
    // reads as the whole line it is; anything else there is a line cut off, damage. Either
    // counts as a line read, and the file then lacks its line end (ZeilenendeFehlt), which the
    // next append writes first.
    void Ende();
    bool ZeilenendeFehlt() const { return offen_; }

private:
    void Zeile(std::string_view line);
    // Splits a line's fields into felder_: where its check value begins, none for a line that
    // is not written as the journal writes its lines.
    std::optional<std::size_t> Felder(std::string_view line);
    // Whether the line reads whole, its check value holding.
    bool Ganz(std::string_view line);

    std::vector<ProtokollEintrag> eintraege_;
    std::vector<ProtokollSchaden> schaeden_;
    // The lines entries "Protokollbruch" note.
    std::vector<long> bestaetigt_;
    std::vector<std::string> felder_; // the fields of the line being read (kept for its room)
    std::string pruefwert_;
    std::string anlage_;
    std::optional<int> zw_;
    std::string rest_;
    long nr_ = 0;
    long hoechste_ = 0;
    long zeilen_ = 0;
    std::int64_t bytes_ = 0;
    bool kopf_ = false;
    bool offen_ = false;
    bool behalten_ = true;
};

// The link between the journals of one layout saved under a new name ("Speichern unter"): the
// old journal ends with an entry "Fortsetzung" that names the new one ("fortgesetzt in „…“"),
// and the new one has an entry "Fortsetzung" that names the old one, its last entry and that
// entry's check value:
//
//   000001 | ... | Fortsetzung |  | Programm | Nr. 000123 #5c0f1e2d3a4b6978 |
//   fortgesetzt aus „/home/bahn/daten/Beispiel.protokoll“ | 0042 | #...
//
// (journals written before the number and check value were named hold the path alone).
inline constexpr const char* kFortgesetztAus = "fortgesetzt aus „";
inline constexpr const char* kFortgesetztIn = "fortgesetzt in „";
struct ProtokollVorgaenger {
    std::string pfad;
    long nr = 0;           // 0: not named
    std::string pruefwert; // 16 hex digits; empty: not named
};
// The command field of the new journal's entry.
std::string VorgaengerBefehl(long nr, const std::string& pruefwert);
// The link an entry holds (none: it is no entry "Fortsetzung" of a new journal).
std::optional<ProtokollVorgaenger> VorgaengerVon(const ProtokollEintrag& e);

// A layout's whole story across its journals: the entries of the journal at `pfad` and, in
// front of each of its entries "Fortsetzung" that names an older journal, the entries of that
// one up to the entry named (and so on, back to the first). A journal used twice (saved under
// a new name and back) gives each entry once.
struct ProtokollGeschichte {
    std::vector<ProtokollEintrag> eintraege; // oldest first
    std::vector<int> datei;                  // each entry's journal: an index into dateien
    std::vector<std::string> dateien;        // 0: the journal at pfad; then the older ones
    std::vector<std::string> hinweise;       // what could not be followed (German)
};
// eigene: the entries read from pfad. lesen: a file's bytes (false: not there);
// an older journal not at the path named is looked for under its name in pfad's folder.
ProtokollGeschichte Geschichte(const std::string& pfad, std::vector<ProtokollEintrag> eigene,
                               const std::function<bool(const std::string&, std::string&)>& lesen);

// A whole journal file's bytes read and checked (see ProtokollLeser::Ende for its last line).
ProtokollLeser LiesProtokoll(std::string_view bytes);

// The header line (with its line end) of a new journal for the layout file named `anlage`.
std::string ProtokollKopf(const std::string& anlage, std::string* pruefwert = nullptr);
// An entry's line (with its line end), chained to the check value before; its number is the
// entry's.
std::string ProtokollZeile(const ProtokollEintrag& e, std::string_view vorher,
                           std::string* pruefwert = nullptr);

// The line numbers an entry "Protokollbruch" notes ("Zeile 42, 57" -> 42, 57).
std::vector<long> BruchZeilen(std::string_view befehl);
// The entry number a "Nachtrag" or "ungültig" names ("Nr. 000123" -> 123); 0 for none.
long BezugNr(std::string_view befehl);

// The entries as CSV for a spreadsheet: Windows-1252, ";" between fields, a title row, every
// field in quotes; the reason column from `gruende` (by index, may be shorter).
std::string ProtokollCsv(const std::vector<const ProtokollEintrag*>& eintraege,
                         const std::vector<std::string>& gruende);

} // namespace varex
