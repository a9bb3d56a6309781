#include "panel/protokoll_modell.h"

#include "platform/convert.h"

#include <QBrush>
#include <QColor>

namespace varex {

namespace {

// UTF-8 in lower case as the search compares it: the Latin letters and the German umlauts
// (every other character as it is), fast enough for a year's journal.
std::string Klein(std::string utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 'A' && c <= 'Z') {
            utf8[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < utf8.size()) {
            const auto n = static_cast<unsigned char>(utf8[i + 1]);
            if (n == 0x84 || n == 0x96 || n == 0x9C) { // Ä Ö Ü
                utf8[i + 1] = static_cast<char>(n + 0x20);
            }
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

bool TProtokollModell::Stoerung(const ProtokollEintrag& e) {
    return e.art == kArtStoerung || e.art == kArtBruch || e.art == kArtUebernommen || !e.geprueft;
}

void TProtokollModell::Setzen(const std::vector<ProtokollEintrag>* eintraege) {
    beginResetModel();
    eintraege_ = eintraege;
    heuhaufen_.clear();
    gruende_.clear();
    Merken(0);
    Filtern();
    endResetModel();
}

void TProtokollModell::Merken(std::size_t ab) {
    if (eintraege_ == nullptr) {
        return;
    }
    for (std::size_t i = ab; i < eintraege_->size(); ++i) {
        const ProtokollEintrag& e = (*eintraege_)[i];
        heuhaufen_.push_back(Klein(e.art + "\n" + e.quelle + "\n" + e.befehl + "\n" + e.antwort));
        if (e.art == kArtNachtrag) {
            std::string& g = gruende_[BezugNr(e.befehl)];
            g += (g.empty() ? "" : "; ") + e.antwort;
            // The reason is searched with the entry it names.
        }
    }
}

void TProtokollModell::Angehaengt(std::size_t ab) {
    if (eintraege_ == nullptr || ab >= eintraege_->size()) {
        return;
    }
    Merken(ab);
    // Newest first: the new entries that pass go to the top; a reason changes its entry's row.
    beginResetModel();
    Filtern();
    endResetModel();
}

bool TProtokollModell::Passt(std::size_t i) const {
    const ProtokollEintrag& e = (*eintraege_)[i];
    if (auswahl_ == Auswahl::Gezaehlt && !Gezaehlt(e)) {
        return false;
    }
    if (auswahl_ == Auswahl::Stoerungen && !Stoerung(e)) {
        return false;
    }
    if (!tag_.empty() && e.zeit.compare(0, tag_.size(), tag_) != 0) {
        return false;
    }
    if (!suche_.empty() && heuhaufen_[i].find(suche_) == std::string::npos) {
        const auto g = gruende_.find(e.nr);
        return g != gruende_.end() && Klein(g->second).find(suche_) != std::string::npos;
    }
    return true;
}

void TProtokollModell::Filtern() {
    zeilen_.clear();
    if (eintraege_ == nullptr) {
        return;
    }
    for (std::size_t i = eintraege_->size(); i-- > 0;) {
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
    suche_ = Klein(text.trimmed().toStdString());
    Filtern();
    endResetModel();
}

const ProtokollEintrag* TProtokollModell::EintragIn(int row) const {
    if (row < 0 || row >= Angezeigt()) {
        return nullptr;
    }
    return &(*eintraege_)[zeilen_[static_cast<std::size_t>(row)]];
}

int TProtokollModell::ZeileVon(long nr) const {
    for (int r = 0; r < Angezeigt(); ++r) {
        if (EintragIn(r)->nr == nr) {
            return r;
        }
    }
    return -1;
}

std::string TProtokollModell::GruendeZu(long nr) const {
    const auto g = gruende_.find(nr);
    return g == gruende_.end() ? std::string() : g->second;
}

std::size_t TProtokollModell::Gesamt() const {
    return eintraege_ == nullptr ? 0 : eintraege_->size();
}

std::vector<const ProtokollEintrag*> TProtokollModell::AngezeigteEintraege() const {
    std::vector<const ProtokollEintrag*> out;
    out.reserve(zeilen_.size());
    for (int r = 0; r < Angezeigt(); ++r) {
        out.push_back(EintragIn(r));
    }
    return out;
}

int TProtokollModell::rowCount(const QModelIndex& parent) const {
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
        if (Stoerung(*e)) {
            return QBrush(QColor(176, 0, 0));
        }
        if (e->freigabe == kMitZaehlung) {
            return QBrush(QColor(0, 0, 160));
        }
        return {};
    }
    if (role == Qt::ToolTipRole && index.column() != Nr) {
        // The whole text, also of a column too narrow for it (the time with its century).
        return index.column() == Zeit ? QString::fromStdString(e->zeit)
                                      : data(index, Qt::DisplayRole);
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
        return QString::fromStdString(e->antwort).replace('\n', ' ');
    case Zw:
        return QString::fromStdString(e->zw);
    case Grund:
        return QString::fromStdString(GruendeZu(e->nr));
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
