#pragma once
// Test support for the converter: a layout data file of the previous version, written field by
// field at the offsets of that version, and an independent model of what the current file must
// hold (taken from the record layouts, not from the converter's code).
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace varex::test {

inline void Put8(std::string& rec, std::size_t off, std::uint8_t v) {
    rec.at(off) = static_cast<char>(v);
}
inline void Put16(std::string& rec, std::size_t off, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    rec.at(off) = static_cast<char>(u & 0xFF);
    rec.at(off + 1) = static_cast<char>(u >> 8);
}
inline void Put32(std::string& rec, std::size_t off, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (std::size_t i = 0; i < 4; ++i) {
        rec.at(off + i) = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
}
inline std::int16_t Get16(std::string_view b, std::size_t off) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(b.at(off)) |
                                     (static_cast<std::uint8_t>(b.at(off + 1)) << 8));
}
inline std::int32_t Get32(std::string_view b, std::size_t off) {
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b.at(off + i))) << (8 * i);
    }
    return static_cast<std::int32_t>(u);
}
// A length-prefixed string of capacity cap: the length byte and the characters; the bytes
// behind them stay as they are.
inline void PutStr(std::string& rec, std::size_t off, std::size_t cap, std::string_view text) {
    const std::size_t n = std::min(text.size(), cap);
    rec.at(off) = static_cast<char>(n);
    rec.replace(off + 1, n, text.substr(0, n));
}

// The previous version's file as records (each a byte image), in file order.
struct AltDatei {
    std::string kopf = std::string("\x16") + "Ver. 1.2 vom 20.06.15 ";
    std::vector<std::string> bloecke = std::vector<std::string>(600, std::string(134, '\0'));
    std::vector<std::string> melder = std::vector<std::string>(512, std::string(8, '\0'));
    std::vector<std::string> weichen = std::vector<std::string>(256, std::string(98, '\0'));
    std::vector<std::string> strecken = std::vector<std::string>(16, std::string(104, '\0'));
    std::vector<std::string> zuege = std::vector<std::string>(400, std::string(204, '\0'));
    std::vector<std::string> signale, strassen, sonstige, bahnue, gleise; // 140, 350, 80, 122, 46
    std::vector<std::string> trenn = std::vector<std::string>(30, std::string(14, '\0'));
    std::vector<std::string> tasten, sonder; // 37, 14
    std::string pult = std::string(222, '\0');
    std::string zugSpeicher = std::string(16, '\0');
    std::vector<std::string> schalter = std::vector<std::string>(2513, std::string(14, '\0'));

    std::string Bytes() const {
        std::string b = kopf;
        auto fest = [&b](const std::vector<std::string>& v) {
            for (const auto& r : v) {
                b += r;
            }
        };
        auto gezaehlt = [&b, &fest](const std::vector<std::string>& v) {
            std::string n(4, '\0');
            Put32(n, 0, static_cast<std::int32_t>(v.size()));
            b += n;
            fest(v);
        };
        fest(bloecke);
        fest(melder);
        fest(weichen);
        fest(strecken);
        fest(zuege);
        gezaehlt(signale);
        gezaehlt(strassen);
        gezaehlt(sonstige);
        gezaehlt(bahnue);
        gezaehlt(gleise);
        fest(trenn);
        gezaehlt(tasten);
        gezaehlt(sonder);
        b += pult;
        b += zugSpeicher;
        fest(schalter);
        return b;
    }
};

// Where the string fields and pad bytes of a record lie.
struct Satzbild {
    std::vector<std::pair<std::size_t, std::size_t>> strings; // offset, capacity
    std::vector<std::size_t> pads;
};

inline Satzbild BildBlock() {
    return {{{102, 3}, {106, 6}, {113, 6}}, {133}};
}
inline Satzbild BildMelder() {
    return {{}, {7}};
}
inline Satzbild BildWeiche() {
    return {{{86, 3}, {90, 6}}, {97}};
}
inline Satzbild BildStrecke() {
    return {{{90, 3}, {94, 8}}, {25, 103}};
}
inline Satzbild BildSignal() {
    return {{{124, 3}, {128, 6}}, {}};
}
inline Satzbild BildStrasse() {
    Satzbild b{{{0, 18}}, {19, 349}};
    for (std::size_t i = 0; i < 20; ++i) {
        b.strings.push_back({68 + 6 * i + 2, 1}); // kind letter of route element i
        b.strings.push_back({188 + 6 * i, 5});    // turnout setting i
    }
    return b;
}
inline Satzbild BildSonst() {
    return {{{24, 3}, {28, 16}, {45, 16}, {62, 16}}, {79}};
}
inline Satzbild BildBahnUG() {
    return {{{106, 3}, {110, 3}, {114, 6}}, {121}};
}
inline Satzbild BildGleis() {
    return {{{36, 3}, {40, 3}}, {45}};
}
inline Satzbild BildTrenn() {
    return {};
}
inline Satzbild BildTastenBefehl() {
    return {{{0, 10}, {11, 25}}, {}};
}
inline Satzbild BildSondertaste() {
    return {{{0, 10}}, {11}};
}
inline Satzbild BildZugSpeicher() {
    return {};
}
inline Satzbild BildSchalter() {
    return {{}, {13}};
}

// A string field as the current file must hold it: length cut to the capacity, that many
// characters, the rest 0.
inline void StrSauber(std::string& ziel, std::size_t zielOff, std::string_view quelle,
                      std::size_t quelleOff, std::size_t cap) {
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::uint8_t>(quelle.at(quelleOff)), cap);
    ziel.at(zielOff) = static_cast<char>(n);
    for (std::size_t i = 0; i < cap; ++i) {
        ziel.at(zielOff + 1 + i) = i < n ? quelle.at(quelleOff + 1 + i) : '\0';
    }
}

inline std::string Sauber(std::string rec, const Satzbild& bild) {
    const std::string alt = rec;
    for (const auto& [off, cap] : bild.strings) {
        StrSauber(rec, off, alt, off, cap);
    }
    for (std::size_t p : bild.pads) {
        rec.at(p) = '\0';
    }
    return rec;
}

// The current train record (212 bytes) for a previous one (204 bytes).
inline std::string ZugNeu(std::string_view alt) {
    std::string neu(212, '\0');
    neu.replace(0, 2, alt.substr(0, 2));       // Num
    StrSauber(neu, 2, alt, 2, 16);             // Name
    StrSauber(neu, 19, alt, 19, 6);            // NrFpl
    StrSauber(neu, 26, alt, 19, 6);            // NrFplAlt from NrFpl
    neu.replace(34, 16, alt.substr(26, 16));   // A .. Max
    neu.replace(50, 15, alt.substr(42, 15));   // InAkt .. Res64
    neu.replace(66, 146, alt.substr(58, 146)); // Ort .. Betr
    return neu;
}

// The current desk record (228 bytes) for a previous one (222 bytes).
inline std::string PultNeu(std::string_view alt) {
    std::string neu(228, '\0');
    neu.replace(0, 212, alt.substr(0, 212)); // DrehA .. Rte
    neu.replace(218, 8, alt.substr(212, 8)); // FstH, LFstH, InAct, LInAct
    neu.at(226) = alt.at(220);               // SigAnz
    return neu;
}

// Every record of the file filled with random bytes; counted sections with the given counts.
inline AltDatei Zufallsdatei(std::uint32_t seed, int signale, int strassen, int sonstige,
                             int bahnue, int gleise, int tasten, int sonder) {
    std::mt19937 rng(seed);
    auto fuellen = [&rng](std::string& r) {
        for (char& c : r) {
            c = static_cast<char>(rng() & 0xFF);
        }
    };
    auto alle = [&fuellen](std::vector<std::string>& v) {
        for (auto& r : v) {
            fuellen(r);
        }
    };
    AltDatei d;
    d.signale.assign(signale, std::string(140, '\0'));
    d.strassen.assign(strassen, std::string(350, '\0'));
    d.sonstige.assign(sonstige, std::string(80, '\0'));
    d.bahnue.assign(bahnue, std::string(122, '\0'));
    d.gleise.assign(gleise, std::string(46, '\0'));
    d.tasten.assign(tasten, std::string(37, '\0'));
    d.sonder.assign(sonder, std::string(14, '\0'));
    for (auto* v :
         {&d.bloecke, &d.melder, &d.weichen, &d.strecken, &d.zuege, &d.signale, &d.strassen,
          &d.sonstige, &d.bahnue, &d.gleise, &d.trenn, &d.tasten, &d.sonder, &d.schalter}) {
        alle(*v);
    }
    fuellen(d.pult);
    fuellen(d.zugSpeicher);
    return d;
}

// The symbol numbers of random records made consistent, as the control program's loader
// checks them: blocks 1, 2 and 3, turnout 1 and line 1 in use with their own slots; views
// within range for every element with symbols and every separation point.
inline void SymbolnummernStimmig(AltDatei& d) {
    const struct {
        std::vector<std::string>* saetze;
        std::size_t index; // offset of Index; Lupe and Beru follow it
        std::size_t inBenutzung;
    } nummeriert[] = {{&d.bloecke, 26, 3}, {&d.weichen, 40, 1}, {&d.strecken, 8, 1}};
    for (const auto& k : nummeriert) {
        for (std::size_t i = 0; i < k.saetze->size(); ++i) {
            std::string& r = (*k.saetze)[i];
            Put16(r, k.index, static_cast<std::int16_t>(i < k.inBenutzung ? i + 1 : 0));
            Put16(r, k.index + 2, static_cast<std::int16_t>(i % 9));
            Put16(r, k.index + 4, static_cast<std::int16_t>(i % 6));
        }
    }
    const struct {
        std::vector<std::string>* saetze;
        std::size_t lupe; // Beru follows it
    } ansichten[] = {{&d.signale, 70}, {&d.sonstige, 2}, {&d.bahnue, 72}, {&d.gleise, 6}};
    for (const auto& k : ansichten) {
        for (std::size_t i = 0; i < k.saetze->size(); ++i) {
            Put16((*k.saetze)[i], k.lupe, static_cast<std::int16_t>(i % 9));
            Put16((*k.saetze)[i], k.lupe + 2, static_cast<std::int16_t>(i % 6));
        }
    }
    for (std::size_t i = 0; i < d.trenn.size(); ++i) {
        Put16(d.trenn[i], 6, static_cast<std::int16_t>(i % 9));
    }
}

// A random file whose symbol numbers the control program's loader takes.
inline AltDatei StimmigeZufallsdatei(std::uint32_t seed, int signale, int strassen, int sonstige,
                                     int bahnue, int gleise, int tasten, int sonder) {
    AltDatei d = Zufallsdatei(seed, signale, strassen, sonstige, bahnue, gleise, tasten, sonder);
    SymbolnummernStimmig(d);
    return d;
}

// The current file that the previous file d must become, built from the record layouts.
inline std::string ErwarteteDatei(const AltDatei& d) {
    std::string b = std::string("\x16") + "Ver. 1.2 vom 14.09.15 ";
    auto fest = [&b](const std::vector<std::string>& v, const Satzbild& bild) {
        for (const auto& r : v) {
            b += Sauber(r, bild);
        }
    };
    auto anzahl = [&b](std::size_t n) {
        std::string s(4, '\0');
        Put32(s, 0, static_cast<std::int32_t>(n));
        b += s;
    };
    auto gezaehlt = [&](const std::vector<std::string>& v, const Satzbild& bild) {
        anzahl(v.size());
        fest(v, bild);
    };
    fest(d.bloecke, BildBlock());
    fest(d.melder, BildMelder());
    fest(d.weichen, BildWeiche());
    fest(d.strecken, BildStrecke());
    for (const auto& z : d.zuege) {
        b += ZugNeu(z);
    }
    gezaehlt(d.signale, BildSignal());
    gezaehlt(d.strassen, BildStrasse());
    gezaehlt(d.sonstige, BildSonst());
    gezaehlt(d.bahnue, BildBahnUG());
    gezaehlt(d.gleise, BildGleis());
    fest(d.trenn, BildTrenn());
    anzahl(d.tasten.size());
    for (std::size_t i = 0; i < d.tasten.size(); ++i) {
        b += i == 0 ? std::string(37, '\0') : Sauber(d.tasten[i], BildTastenBefehl());
    }
    gezaehlt(d.sonder, BildSondertaste());
    b += PultNeu(d.pult);
    b += Sauber(d.zugSpeicher, BildZugSpeicher());
    for (std::size_t i = 0; i < d.schalter.size(); ++i) {
        std::string s = Sauber(d.schalter[i], BildSchalter());
        if (i == 1000) {
            s.at(12) = 1; // bEin
        }
        b += s;
    }
    return b;
}

} // namespace varex::test
