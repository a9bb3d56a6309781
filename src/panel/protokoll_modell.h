#pragma once
// The entries of the operator's journal as the window "Protokoll" shows them: newest at the top,
// filtered by kind (all, releases with counting, faults), by a day and by a word or an element's
// name. The entries stay in the window's story of the layout (data/protokoll_datei.h: the
// journal and the older journals it continues); the model holds the order of those it shows, so
// that 100,000 entries open and filter at once. A reason added later ("Nachtrag") is shown
// beside the entry it names, in the same journal. Entries of an older journal are shown in
// italics.
#include "data/protokoll_datei.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace varex {

class TProtokollModell : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Spalte { Nr, Zeit, Art, Freigabe, Quelle, Befehl, Antwort, Zw, Grund, kSpalten };
    enum class Auswahl { Alle, Gezaehlt, Stoerungen };

    explicit TProtokollModell(QObject* parent = nullptr);

    // The entries to show (the window keeps them): all anew, or those from `ab` on appended
    // to them.
    void Setzen(const ProtokollGeschichte* geschichte);
    void Angehaengt(std::size_t ab);

    void SetAuswahl(Auswahl a);
    // "dd.mm.yyyy"; empty: every day.
    void SetTag(const std::string& tag);
    // A word or an element's name, without regard to case; empty: everything.
    void SetSuche(const QString& text);

    // The entry shown in a row (null outside).
    const ProtokollEintrag* EintragIn(int row) const;
    // The row that shows entry nr (-1: not shown).
    int ZeileVon(long nr) const;
    // The reasons added to entry nr of the journal kept now, joined by "; ".
    std::string GruendeZu(long nr) const;
    // The same for the entry shown in a row, and the journal it stands in (its file name; empty
    // for the journal kept now).
    std::string GruendeIn(int row) const;
    std::string VorgaengerIn(int row) const;
    // Entries in all and shown.
    std::size_t Gesamt() const;
    int Angezeigt() const { return static_cast<int>(zeilen_.size()); }
    // The entries shown, in their order, and their reasons (for the exports).
    std::vector<const ProtokollEintrag*> AngezeigteEintraege() const;
    std::vector<std::string> AngezeigteGruende() const;

    // Whether an entry is one of a release with counting (or about the counter), or a fault.
    static bool Gezaehlt(const ProtokollEintrag& e);
    static bool Stoerung(const ProtokollEintrag& e);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static const char* Titel(int spalte);

private:
    bool Passt(std::size_t i) const;
    void Merken(std::size_t ab);
    void Filtern();
    // The key of entry nr of journal d among the reasons.
    static std::uint64_t Schluessel(int d, long nr);
    int DateiVon(std::size_t i) const;
    const std::string& GruendeVon(std::size_t i) const;

    const ProtokollGeschichte* geschichte_ = nullptr;
    // Per entry, in lower case: what the search looks through.
    std::vector<std::string> heuhaufen_;
    std::unordered_map<std::uint64_t, std::string> gruende_;
    // The entries shown, newest first (indexes into eintraege_).
    std::vector<std::size_t> zeilen_;
    Auswahl auswahl_ = Auswahl::Alle;
    std::string tag_;
    std::string suche_;
};

} // namespace varex
