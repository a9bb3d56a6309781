#include "data/protokoll_datei.h"

#include "platform/convert.h"
#include "platform/filereplace.h"
#include "platform/win1252.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace varex {

namespace {

constexpr std::string_view kTrenner = " | ";
constexpr std::string_view kPruefTrenner = " | #";
constexpr std::size_t kPruefStellen = 16;
constexpr std::string_view kAnlagePrefix = "Anlage ";
constexpr std::size_t kFelder = 8;

void Escape(std::string& out, std::string_view field) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : field) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '|') {
            out += "\\|";
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Splits a line's text (without its check value) into its fields; false for a text that is not
// written as the journal writes it (a backslash before anything else).
bool Split(std::string_view text, std::vector<std::string>& fields) {
    fields.resize(1);
    fields.back().clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            if (i + 1 >= text.size()) {
                return false;
            }
            const char n = text[++i];
            if (n == '\\' || n == '|') {
                fields.back() += n;
            } else if (n == 'n') {
                fields.back() += '\n';
            } else if (n == 'x' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                       HexValue(text[i + 2]) >= 0) {
                fields.back() +=
                    static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
                i += 2;
            } else {
                return false;
            }
        } else if (c == '|') {
            // A separator is " | ": the blank before it is already in the field.
            if (fields.back().empty() || fields.back().back() != ' ' || i + 1 >= text.size() ||
                text[i + 1] != ' ') {
                return false;
            }
            fields.back().pop_back();
            fields.emplace_back();
            fields.back().reserve(32);
            ++i;
        } else {
            fields.back() += c;
        }
    }
    return true;
}

bool IsHex16(std::string_view s) {
    return s.size() == kPruefStellen && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<long> Number(std::string_view s) {
    long n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || n < 0) {
        return std::nullopt;
    }
    return n;
}

std::uint64_t HexNumber(std::string_view s) {
    std::uint64_t n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n, 16);
    return n;
}

std::optional<int> Counter(std::string_view s) {
    if (s.size() != 4) {
        return std::nullopt;
    }
    const std::optional<long> n = Number(s);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

std::string Join(const std::vector<std::string_view>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            text += kTrenner;
        }
        Escape(text, fields[i]);
    }
    return text;
}

std::string Line(const std::string& text, std::string_view vorher, std::string* pruefwert) {
    const std::string p = Pruefwert(vorher, text);
    if (pruefwert != nullptr) {
        *pruefwert = p;
    }
    return text + std::string(kPruefTrenner) + p + "\n";
}

std::string CsvField(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : Utf8ToWin1252(utf8)) {
        if (c == '"') {
            out += "\"\"";
        } else if (c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

std::optional<int> ProtokollEintrag::ZwNach() const {
    const std::size_t gt = zw.find('>');
    return Counter(gt == std::string::npos ? std::string_view(zw)
                                           : std::string_view(zw).substr(gt + 1));
}

std::optional<int> ProtokollEintrag::ZwVor() const {
    const std::size_t gt = zw.find('>');
    return gt == std::string::npos ? std::nullopt : Counter(std::string_view(zw).substr(0, gt));
}

std::string ZwText(int zw) {
    return IntToStrZero(zw, 4);
}

int ZwSpaeter(int a, int b) {
    constexpr int kStellen = 10000;
    const int vor = ((b - a) % kStellen + kStellen) % kStellen;
    return vor > 0 && vor < kStellen / 2 ? b : a;
}

std::string Pruefwert(std::string_view vorher, std::string_view text) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, vorher.size(), reinterpret_cast<const std::uint8_t*>(vorher.data()));
    const std::uint8_t lf = '\n';
    sha256_update(&ctx, 1, &lf);
    sha256_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&ctx, digest.size(), digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < kPruefStellen / 2; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string ProtokollPfad(const std::string& layoutPath) {
    return ChangeFileExt(layoutPath, kProtokollExt);
}

std::string ProtokollKopf(const std::string& anlage, std::string* pruefwert) {
    const std::string a = std::string(kAnlagePrefix) + anlage;
    return Line(Join({kProtokollTitel, kProtokollVersion, a}), "", pruefwert);
}

std::string ProtokollZeile(const ProtokollEintrag& e, std::string_view vorher,
                           std::string* pruefwert) {
    const std::string nr = IntToStrZero(e.nr, 6);
    return Line(Join({nr, e.zeit, e.art, e.freigabe, e.quelle, e.befehl, e.antwort, e.zw}), vorher,
                pruefwert);
}

std::string SchadensStellen(const std::vector<ProtokollSchaden>& schaeden,
                            std::string_view trenner) {
    constexpr std::size_t kStellen = 10;
    std::string text;
    for (std::size_t i = 0; i < schaeden.size() && i < kStellen; ++i) {
        text += (i > 0 ? std::string(trenner) : std::string()) + "Zeile " +
                std::to_string(schaeden[i].zeile) + ": " + schaeden[i].text;
    }
    if (schaeden.size() > kStellen) {
        text += std::string(trenner) + "und " + std::to_string(schaeden.size() - kStellen) +
                " weitere Zeilen";
    }
    return text;
}

std::vector<long> BruchZeilen(std::string_view befehl) {
    std::vector<long> zeilen;
    std::size_t i = 0;
    while (i < befehl.size()) {
        while (i < befehl.size() && (befehl[i] < '0' || befehl[i] > '9')) {
            ++i;
        }
        std::size_t j = i;
        while (j < befehl.size() && befehl[j] >= '0' && befehl[j] <= '9') {
            ++j;
        }
        if (j > i) {
            if (const std::optional<long> n =
                    Number(befehl.substr(i, std::min<std::size_t>(j - i, 12)))) {
                zeilen.push_back(*n);
            }
        }
        i = j;
    }
    return zeilen;
}

long BezugNr(std::string_view befehl) {
    const std::vector<long> n = BruchZeilen(befehl);
    return n.empty() ? 0 : n.front();
}

void ProtokollLeser::Weiter(std::string_view bytes) {
    std::size_t start = 0;
    if (offen_) {
        // The rest of a line cut off: it was read as that line.
        const std::size_t end = bytes.find('\n');
        const std::size_t n = end == std::string_view::npos ? bytes.size() : end + 1;
        bytes_ += static_cast<std::int64_t>(n);
        offen_ = end == std::string_view::npos;
        start = n;
    }
    while (true) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            rest_.append(bytes.substr(start));
            return;
        }
        if (rest_.empty()) {
            Zeile(bytes.substr(start, end - start));
        } else {
            rest_.append(bytes.substr(start, end - start));
            const std::string line = std::move(rest_);
            rest_.clear();
            Zeile(line);
        }
        start = end + 1;
    }
}

namespace {

// The number a line begins with, as an entry's line does ("000013 | "): also of a line that is
// damaged or cut off after its number.
std::optional<long> LeadingNumber(std::string_view line) {
    const std::size_t bar = line.find(kTrenner);
    return bar == std::string_view::npos || bar > 12 ? std::nullopt : Number(line.substr(0, bar));
}

std::string_view OhneCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

std::optional<std::size_t> ProtokollLeser::Felder(std::string_view line) {
    const std::size_t cut = line.rfind(kPruefTrenner);
    if (cut == std::string_view::npos || !IsHex16(line.substr(cut + kPruefTrenner.size())) ||
        !Split(line.substr(0, cut), felder_)) {
        return std::nullopt;
    }
    return cut;
}

bool ProtokollLeser::Ganz(std::string_view line) {
    line = OhneCr(line);
    const std::optional<std::size_t> cut = Felder(line);
    return cut && Pruefwert(zeilen_ == 0 ? std::string_view() : std::string_view(pruefwert_),
                            line.substr(0, *cut)) == line.substr(*cut + kPruefTrenner.size());
}

void ProtokollLeser::Zeile(std::string_view line) {
    ++zeilen_;
    bytes_ += static_cast<std::int64_t>(line.size()) + 1;
    const long at = zeilen_;
    line = OhneCr(line);
    if (const std::optional<long> seen = LeadingNumber(line)) {
        hoechste_ = std::max(hoechste_, *seen);
    }
    const std::optional<std::size_t> gelesen = Felder(line);
    if (!gelesen) {
        schaeden_.push_back({at, at == 1 ? "keine Kopfzeile eines Betriebsprotokolls"
                                         : "unlesbar (kein Eintrag des Protokolls)"});
        return;
    }
    const std::size_t cut = *gelesen;
    std::vector<std::string>& f = felder_;
    const std::string_view text = line.substr(0, cut);
    const std::string stated(line.substr(cut + kPruefTrenner.size()));
    const bool ok =
        Pruefwert(at == 1 ? std::string_view() : std::string_view(pruefwert_), text) == stated;
    if (f.size() == 3 && f[0] == kProtokollTitel) {
        // A header: only the first line is one.
        if (at != 1) {
            schaeden_.push_back({at, "Kopfzeile mitten im Protokoll"});
        } else if (!ok) {
            schaeden_.push_back({at, "Kopfzeile verändert (Prüfwert stimmt nicht)"});
        }
        kopf_ = kopf_ || at == 1;
        if (at == 1 && f[2].rfind(kAnlagePrefix, 0) == 0) {
            anlage_ = f[2].substr(kAnlagePrefix.size());
        }
        pruefwert_ = stated;
        return;
    }
    const std::optional<long> nr = f.size() == kFelder ? Number(f[0]) : std::nullopt;
    if (!nr) {
        schaeden_.push_back({at, "unlesbar (kein Eintrag des Protokolls)"});
        return;
    }
    if (at == 1) {
        schaeden_.push_back({at, "keine Kopfzeile eines Betriebsprotokolls"});
    } else if (!ok && *nr > nr_ + 1) {
        schaeden_.push_back({at, "davor fehlen die Einträge Nr. " + IntToStrZero(nr_ + 1, 6) +
                                     (*nr > nr_ + 2 ? " bis " + IntToStrZero(*nr - 1, 6) : "")});
    } else if (!ok) {
        schaeden_.push_back(
            {at, "Zeile verändert oder Zeile davor entfernt (Prüfwert stimmt nicht)"});
    }
    ProtokollEintrag e{*nr,
                       std::move(f[1]),
                       std::move(f[2]),
                       std::move(f[3]),
                       std::move(f[4]),
                       std::move(f[5]),
                       std::move(f[6]),
                       std::move(f[7]),
                       at,
                       ok && at != 1,
                       HexNumber(stated)};
    if (e.geprueft && e.art == kArtBruch) {
        const std::vector<long> z = BruchZeilen(e.befehl);
        bestaetigt_.insert(bestaetigt_.end(), z.begin(), z.end());
    }
    if (e.geprueft && e.art == kArtUebernommen && e.befehl.rfind(kAnlagePrefix, 0) == 0) {
        anlage_ = e.befehl.substr(kAnlagePrefix.size());
    }
    if (const std::optional<int> zw = e.ZwNach()) {
        zw_ = zw;
    }
    pruefwert_ = stated;
    nr_ = *nr;
    if (behalten_) {
        eintraege_.push_back(std::move(e));
    }
}

void ProtokollLeser::Ende() {
    if (rest_.empty()) {
        return;
    }
    const std::string line = std::move(rest_);
    rest_.clear();
    if (Ganz(line)) {
        Zeile(line);
        bytes_ -= 1; // its line end is not there
    } else {
        ++zeilen_;
        bytes_ += static_cast<std::int64_t>(line.size());
        if (const std::optional<long> seen = LeadingNumber(line)) {
            hoechste_ = std::max(hoechste_, *seen);
        }
        schaeden_.push_back({zeilen_, "unvollständig: das Schreiben wurde unterbrochen"});
    }
    offen_ = true;
}

std::vector<ProtokollSchaden> ProtokollLeser::NeueSchaeden(std::size_t ab) const {
    std::vector<long> told = bestaetigt_;
    std::sort(told.begin(), told.end());
    std::vector<ProtokollSchaden> neu;
    for (std::size_t i = ab; i < schaeden_.size(); ++i) {
        if (!std::binary_search(told.begin(), told.end(), schaeden_[i].zeile)) {
            neu.push_back(schaeden_[i]);
        }
    }
    return neu;
}

std::string VorgaengerBefehl(long nr, const std::string& pruefwert) {
    return "Nr. " + IntToStrZero(nr, 6) + " #" + pruefwert;
}

namespace {

// The path an entry "Fortsetzung" names after `wie` ("fortgesetzt aus „" ... "“").
std::optional<std::string> FortsetzungPfad(const ProtokollEintrag& e, std::string_view wie) {
    const std::size_t zu = e.antwort.rfind("“");
    if (e.art != kArtFortsetzung || e.antwort.rfind(wie, 0) != 0 || zu == std::string::npos ||
        zu < wie.size()) {
        return std::nullopt;
    }
    return e.antwort.substr(wie.size(), zu - wie.size());
}

} // namespace

std::optional<ProtokollVorgaenger> VorgaengerVon(const ProtokollEintrag& e) {
    std::optional<std::string> pfad = FortsetzungPfad(e, kFortgesetztAus);
    if (!pfad) {
        return std::nullopt;
    }
    ProtokollVorgaenger v;
    v.pfad = std::move(*pfad);
    const std::size_t hash = e.befehl.rfind(" #");
    if (e.befehl.rfind("Nr. ", 0) == 0 && hash != std::string::npos &&
        IsHex16(std::string_view(e.befehl).substr(hash + 2))) {
        v.nr = BezugNr(e.befehl);
        v.pruefwert = e.befehl.substr(hash + 2);
    }
    return v;
}

namespace {

// The story's making: each journal read once, each entry given once.
class Erzaehlung {
public:
    Erzaehlung(const std::function<bool(const std::string&, std::string&)>& lesen,
               ProtokollGeschichte& g)
        : lesen_(lesen), g_(g) {}

    int Datei(const std::string& pfad, std::vector<ProtokollEintrag>&& eintraege) {
        g_.dateien.push_back(pfad);
        dateien_.push_back({std::move(eintraege), 0});
        return static_cast<int>(dateien_.size()) - 1;
    }

    // The entries of journal d up to index bis (excluded), each older journal an entry
    // "Fortsetzung" names before it.
    void Bis(int d, std::size_t bis, int tiefe) {
        while (dateien_[static_cast<std::size_t>(d)].gegeben < bis) {
            Teil& t = dateien_[static_cast<std::size_t>(d)];
            const std::size_t i = t.gegeben++;
            if (const std::optional<ProtokollVorgaenger> v = VorgaengerVon(t.eintraege[i])) {
                Vorgaenger(d, *v, tiefe);
            }
            Teil& jetzt = dateien_[static_cast<std::size_t>(d)];
            g_.eintraege.push_back(std::move(jetzt.eintraege[i]));
            g_.datei.push_back(d);
        }
    }

private:
    struct Teil {
        std::vector<ProtokollEintrag> eintraege;
        std::size_t gegeben; // entries before this index are in the story
    };

    // The journal named from journal d: read (once), its entries up to the one named.
    void Vorgaenger(int d, const ProtokollVorgaenger& v, int tiefe) {
        constexpr int kTiefe = 64;
        const std::string von = ExtractFileName(g_.dateien[static_cast<std::size_t>(d)]);
        if (tiefe >= kTiefe) {
            return;
        }
        std::string pfad = v.pfad;
        int alt = Bekannt(pfad);
        if (alt < 0) {
            std::string bytes;
            if (!lesen_(pfad, bytes)) {
                pfad = ExtractFilePath(g_.dateien[0]) + ExtractFileName(v.pfad);
                alt = Bekannt(pfad);
                if (alt < 0 && !lesen_(pfad, bytes)) {
                    g_.hinweise.push_back("Vorgänger „" + v.pfad + "“ (aus „" + von +
                                          "“) nicht gefunden");
                    return;
                }
            }
            if (alt < 0) {
                ProtokollLeser leser;
                leser.Weiter(bytes);
                leser.Ende();
                alt = Datei(pfad, std::move(leser.Eintraege()));
            }
        }
        const std::vector<ProtokollEintrag>& e = dateien_[static_cast<std::size_t>(alt)].eintraege;
        // Up to the entry named; a journal that does not name it, up to its last entry that
        // names the journal it was continued in (or to its end).
        std::size_t bis = e.size();
        if (v.nr > 0) {
            std::size_t i = e.size();
            while (i > 0 && e[i - 1].nr != v.nr) {
                --i;
            }
            if (i == 0) {
                g_.hinweise.push_back("Vorgänger „" + ExtractFileName(pfad) +
                                      "“ hat den Eintrag Nr. " + IntToStrZero(v.nr, 6) +
                                      " nicht, den „" + von + "“ nennt");
            } else {
                bis = i;
                if (e[i - 1].pruefwert != HexNumber(v.pruefwert)) {
                    g_.hinweise.push_back("Vorgänger „" + ExtractFileName(pfad) +
                                          "“ passt nicht: Eintrag Nr. " + IntToStrZero(v.nr, 6) +
                                          " hat einen anderen Prüfwert, als „" + von + "“ nennt");
                }
            }
        } else {
            for (std::size_t i = e.size(); i > 0; --i) {
                const std::optional<std::string> in = FortsetzungPfad(e[i - 1], kFortgesetztIn);
                if (in && ExtractFileName(*in) == von) {
                    bis = i;
                    break;
                }
            }
        }
        Bis(alt, bis, tiefe + 1);
    }

    int Bekannt(const std::string& pfad) const {
        for (std::size_t i = 0; i < g_.dateien.size(); ++i) {
            if (g_.dateien[i] == pfad) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    const std::function<bool(const std::string&, std::string&)>& lesen_;
    ProtokollGeschichte& g_;
    std::vector<Teil> dateien_;
};

} // namespace

ProtokollGeschichte Geschichte(const std::string& pfad, std::vector<ProtokollEintrag> eigene,
                               const std::function<bool(const std::string&, std::string&)>& lesen) {
    ProtokollGeschichte g;
    Erzaehlung erzaehlung(lesen, g);
    const std::size_t n = eigene.size();
    const int d = erzaehlung.Datei(pfad, std::move(eigene));
    erzaehlung.Bis(d, n, 0);
    return g;
}

ProtokollLeser LiesProtokoll(std::string_view bytes) {
    ProtokollLeser leser;
    leser.Weiter(bytes);
    leser.Ende();
    return leser;
}

std::string ProtokollCsv(const std::vector<const ProtokollEintrag*>& eintraege,
                         const std::vector<std::string>& gruende) {
    std::string out = "\"Nr.\";\"Zeit\";\"Art\";\"Freigabe\";\"Quelle\";\"Befehl\";\"Antwort\";"
                      "\"ZW\";\"Grund\"\r\n";
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        const ProtokollEintrag& e = *eintraege[i];
        const std::string grund = i < gruende.size() ? gruende[i] : std::string();
        for (const std::string& f : {IntToStrZero(e.nr, 6), e.zeit, e.art, e.freigabe, e.quelle,
                                     e.befehl, e.antwort, e.zw}) {
            out += CsvField(f) + ";";
        }
        out += CsvField(grund) + "\r\n";
    }
    return out;
}

} // namespace varex
