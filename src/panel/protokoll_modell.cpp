/*
 * Turns the journal story the window owns into table rows: it keeps a list of indexes into the
 * story's entries, newest first, and copies none of the entries. Setzen and Angehaengt first let
 * Merken extend the lower-case search texts and the reasons, then Filtern rebuilds the index list
 * by asking Passt about every entry. The three setters change one filter and run Filtern again.
 * The views and the exports read through EintragIn, which maps a row back to its entry. Whatever
 * changes the rows stands between beginResetModel and endResetModel, so that attached views drop
 * their old indexes.
 */
#include "panel/protokoll_modell.h"

#include "platform/convert.h"
#include "platform/filereplace.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace varex {

namespace {

// UTF-8 in lower case as the search compares it: the Latin letters and the German umlauts
// (every other character as it is), fast enough for a year's journal.
std::string Klein(std::string utf8) {
    // Changes bytes in place and keeps the length, so the text stays valid UTF-8. 'A' to 'Z' move
    // up by 32; "Ä" is the pair C3 84 and becomes C3 A4, "ä".
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 'A' && c <= 'Z') {
            utf8[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < utf8.size()) {
            const auto n = static_cast<unsigned char>(utf8[i + 1]);
            if (n == 0x84 || n == 0x96 || n == 0x9C) { // Ä Ö Ü
                utf8[i + 1] = static_cast<char>(n + 0x20);
            }
            // The second byte of the pair is done; the loop goes on behind it.
            ++i;
        }
    }
    return utf8;
}

} // namespace

TProtokollModell::TProtokollModell(QObject* parent) : QAbstractTableModel(parent) {}

const char* TProtokollModell::Titel(int spalte) {
    static const char* const kTitel[kSpalten] = {"Nr.",    "Zeit",    "Art", "Freigabe", "Quelle",
                                                 "Befehl", "Antwort", "ZW",  "Grund"};
    return spalte >= 0 && spalte < kSpalten ? kTitel[spalte] : "";
}

bool TProtokollModell::Gezaehlt(const ProtokollEintrag& e) {
    return e.freigabe == kMitZaehlung || e.art == kArtZaehlwerk || e.art == kArtNachtrag ||
           e.art == kArtUngueltig;
}

// An entry whose check failed (geprueft false) counts as a fault whatever its kind.
bool TProtokollModell::Stoerung(const ProtokollEintrag& e) {
    return e.art == kArtStoerung || e.art == kArtBruch || e.art == kArtUebernommen || !e.geprueft;
}

// The filters stay as they are, so a newly loaded story appears under the selection, day and
// search already set. The pointer is kept, not the story; null leaves the table empty.
void TProtokollModell::Setzen(const ProtokollGeschichte* geschichte) {
    beginResetModel();
    geschichte_ = geschichte;
    heuhaufen_.clear();
    gruende_.clear();
    // Must run before Filtern: Passt reads heuhaufen_ by entry index.
    Merken(0);
    Filtern();
    endResetModel();
}

// The journal's index fills the top 16 bits, the entry number the lower 48. Journal 1, entry 5
// gives 0x0001000000000005, which cannot meet entry 5 of journal 0.
std::uint64_t TProtokollModell::Schluessel(int d, long nr) {
    return (static_cast<std::uint64_t>(d) << 48) ^ static_cast<std::uint64_t>(nr);
}

// An entry without a journal index counts as one of journal 0, the journal kept now.
int TProtokollModell::DateiVon(std::size_t i) const {
    return i < geschichte_->datei.size() ? geschichte_->datei[i] : 0;
}

// Returns a reference into gruende_, or to one shared empty string, so that filtering copies no
// texts.
const std::string& TProtokollModell::GruendeVon(std::size_t i) const {
    static const std::string keine;
    const auto g = gruende_.find(Schluessel(DateiVon(i), geschichte_->eintraege[i].nr));
    return g == gruende_.end() ? keine : g->second;
}

// Adds one search text per entry from `ab` on. heuhaufen_[i] belongs to eintraege[i], so `ab` must
// equal the number of entries already taken in; a gap or an overlap would shift the search against
// the entries.
void TProtokollModell::Merken(std::size_t ab) {
    if (geschichte_ == nullptr) {
        return;
    }
    const std::vector<ProtokollEintrag>& eintraege = geschichte_->eintraege;
    for (std::size_t i = ab; i < eintraege.size(); ++i) {
        const ProtokollEintrag& e = eintraege[i];
        // The line breaks keep a search word from matching across the end of one field and the
        // start of the next.
        heuhaufen_.push_back(Klein(e.art + "\n" + e.quelle + "\n" + e.befehl + "\n" + e.antwort));
        if (e.art == kArtNachtrag) {
            // The reason is searched with the entry it names.
            std::string& g = gruende_[Schluessel(DateiVon(i), BezugNr(e.befehl))];
            // Several reasons for one entry are joined in the order of the journal: "Probe", then
            // "Irrtum" gives "Probe; Irrtum".
            g += (g.empty() ? "" : "; ") + e.antwort;
        }
    }
}

void TProtokollModell::Angehaengt(std::size_t ab) {
    if (geschichte_ == nullptr || ab >= geschichte_->eintraege.size()) {
        return;
    }
    Merken(ab);
    // Newest first: the new entries that pass go to the top; a reason changes its entry's row.
    beginResetModel();
    Filtern();
    endResetModel();
}

// The filters are combined: an entry has to pass the selection, the day and the search. An empty
// day or search lets everything through.
bool TProtokollModell::Passt(std::size_t i) const {
    const ProtokollEintrag& e = geschichte_->eintraege[i];
    if (auswahl_ == Auswahl::Gezaehlt && !Gezaehlt(e)) {
        return false;
    }
    if (auswahl_ == Auswahl::Stoerungen && !Stoerung(e)) {
        return false;
    }
    // The day is compared as the beginning of the time: "05.01.2026" passes "05.01.2026 10:00:07".
    if (!tag_.empty() && e.zeit.compare(0, tag_.size(), tag_) != 0) {
        return false;
    }
    // The entry's own text comes first; the reasons are put into lower case only for entries that
    // miss there.
    if (!suche_.empty() && heuhaufen_[i].find(suche_) == std::string::npos) {
        return Klein(GruendeVon(i)).find(suche_) != std::string::npos;
    }
    return true;
}

void TProtokollModell::Filtern() {
    zeilen_.clear();
    if (geschichte_ == nullptr) {
        return;
    }
    // Counts down without an unsigned index passing below zero: three entries are visited as 2, 1,
    // 0, and an empty story not at all.
    for (std::size_t i = geschichte_->eintraege.size(); i-- > 0;) {
        if (Passt(i)) {
            zeilen_.push_back(i);
        }
    }
}

void TProtokollModell::SetAuswahl(Auswahl a) {
    beginResetModel();
    auswahl_ = a;
    Filtern();
    endResetModel();
}

void TProtokollModell::SetTag(const std::string& tag) {
    beginResetModel();
    tag_ = tag;
    Filtern();
    endResetModel();
}

void TProtokollModell::SetSuche(const QString& text) {
    beginResetModel();
    // Lowered by the same function as the search texts, or capitals would not match. Blanks alone
    // become empty, which means no search.
    suche_ = Klein(text.trimmed().toStdString());
    Filtern();
    endResetModel();
}

// The pointer leads into the story's vector, so it must not be kept while entries are appended.
const ProtokollEintrag* TProtokollModell::EintragIn(int row) const {
    if (row < 0 || row >= Angezeigt()) {
        return nullptr;
    }
    return &geschichte_->eintraege[zeilen_[static_cast<std::size_t>(row)]];
}

int TProtokollModell::ZeileVon(long nr) const {
    for (int r = 0; r < Angezeigt(); ++r) {
        // Entry numbers are told apart by journal; the same number in an older journal must not
        // answer here.
        if (DateiVon(zeilen_[static_cast<std::size_t>(r)]) == 0 && EintragIn(r)->nr == nr) {
            return r;
        }
    }
    return -1;
}

// Looks the reasons up by key, so it also answers for an entry the filters hide.
std::string TProtokollModell::GruendeZu(long nr) const {
    const auto g = gruende_.find(Schluessel(0, nr));
    return g == gruende_.end() ? std::string() : g->second;
}

std::string TProtokollModell::GruendeIn(int row) const {
    return EintragIn(row) == nullptr ? std::string()
                                     : GruendeVon(zeilen_[static_cast<std::size_t>(row)]);
}

std::string TProtokollModell::VorgaengerIn(int row) const {
    if (EintragIn(row) == nullptr) {
        return {};
    }
    const int d = DateiVon(zeilen_[static_cast<std::size_t>(row)]);
    return d == 0 ? std::string()
                  : ExtractFileName(geschichte_->dateien[static_cast<std::size_t>(d)]);
}

std::size_t TProtokollModell::Gesamt() const {
    return geschichte_ == nullptr ? 0 : geschichte_->eintraege.size();
}

std::vector<const ProtokollEintrag*> TProtokollModell::AngezeigteEintraege() const {
    std::vector<const ProtokollEintrag*> out;
    out.reserve(zeilen_.size());
    for (int r = 0; r < Angezeigt(); ++r) {
        out.push_back(EintragIn(r));
    }
    return out;
}

// Walks zeilen_ in the same order as AngezeigteEintraege: position k in both lists is the same
// row.
std::vector<std::string> TProtokollModell::AngezeigteGruende() const {
    std::vector<std::string> out;
    out.reserve(zeilen_.size());
    for (const std::size_t i : zeilen_) {
        out.push_back(GruendeVon(i));
    }
    return out;
}

int TProtokollModell::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children; a valid parent therefore has no rows.
    return parent.isValid() ? 0 : Angezeigt();
}

int TProtokollModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kSpalten;
}

QVariant TProtokollModell::data(const QModelIndex& index, int role) const {
    const ProtokollEintrag* e = EintragIn(index.row());
    if (e == nullptr) {
        return {};
    }
    if (role == Qt::ForegroundRole) {
        // Tested before the release, so a fault with counting is red, not blue.
        if (Stoerung(*e)) {
            return QBrush(QColor(176, 0, 0));
        }
        if (e->freigabe == kMitZaehlung) {
            return QBrush(QColor(0, 0, 160));
        }
        return {};
    }
    if (role == Qt::ToolTipRole) {
        // The whole text, also of a column too narrow for it (the time with its century); the
        // number names the older journal an entry stands in.
        if (index.column() == Nr) {
            const std::string vorgaenger = VorgaengerIn(index.row());
            return vorgaenger.empty()
                       ? QVariant()
                       : QVariant(QString::fromStdString("aus „" + vorgaenger + "“"));
        }
        return index.column() == Zeit ? QString::fromStdString(e->zeit)
                                      : data(index, Qt::DisplayRole);
    }
    if (role == Qt::FontRole) {
        if (VorgaengerIn(index.row()).empty()) {
            return {};
        }
        QFont f;
        f.setItalic(true);
        return f;
    }
    if (role == Qt::TextAlignmentRole && index.column() == Nr) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case Nr:
        return QString::number(e->nr);
    case Zeit:
        // "05.01.26 10:00:07": the century left out on the screen.
        return QString::fromStdString(
            e->zeit.size() == 19 ? e->zeit.substr(0, 6) + e->zeit.substr(8) : e->zeit);
    case Art:
        return QString::fromStdString(e->art);
    case Freigabe:
        return QString::fromStdString(e->freigabe);
    case Quelle:
        return QString::fromStdString(e->quelle);
    case Befehl:
        return QString::fromStdString(e->befehl);
    case Antwort:
        // A line break becomes a blank so that the answer stays on the row's single line.
        return QString::fromStdString(e->antwort).replace('\n', ' ');
    case Zw:
        return QString::fromStdString(e->zw);
    case Grund:
        return QString::fromStdString(GruendeIn(index.row())).replace('\n', ' ');
    default:
        return {};
    }
}

QVariant TProtokollModell::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return QString::fromUtf8(Titel(section));
}

} // namespace varex
