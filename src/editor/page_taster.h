#pragma once
// The push-button command table on the tab "Tasten": the grid tTaster, which shows
// TastenBefehlTab (row 0 the titles "Schlüssel" and "Wert", rows 1 and up a key and its
// command), its generators, "Zeile hinzufügen" and "Zeile löschen", and the special buttons
// tSoTast with "+", "-" and "Übernehmen" (SondertastenTab).
//
// The table is the layout's; the grid only shows it. Every change is made on the table's rows
// (TTasterEdit), published as a whole (PublishTastenBefehle), so that the control thread always
// searches a complete table, and then made on the grid with the same insertions and removals,
// so that the grid shows the table row for row.
#include "data/tastenbefehle.h"

#include <QObject>

#include <vector>

class QAction;
class QLineEdit;
class QPushButton;
class QWidget;

namespace varex {
class TNumEdit;
class TfVedit;
} // namespace varex

namespace varex::vedit {

class TTasterPage : public QObject {
public:
    TTasterPage(TfVedit& editor, QWidget* sheet);

    // The generators: the element's rows inserted into the table in key order (a key present
    // keeps its row), the table published and the grid following. Called by the element pages
    // after storing.
    void bTasterTab(int block);
    void wTasterTab(int turnout);
    void sTasterTab(int signal);
    void fTasterTab(int route);
    void uTasterTab(int crossing);
    void ekTasterTab(int other);
    void tTasterTab(int schalter);

    // "Tastertabelle erstellen": the rows of every element.
    void mnuNewTastClick();
    // "Tastertabelle löschen": after the question, the generated rows deleted.
    void mnuDelTastClick();
    // "Zeile hinzufügen": the key field's key with the command field's command.
    void btnTKeyInsClick();
    // "Zeile löschen": the grid's current row.
    void btnTKeyDelClick();
    // Leaving the key field.
    void tKeyExit();
    // The special buttons: "+", "-" and "Übernehmen".
    void btnTAddClick();
    void btnTDelClick();
    void btnTTastClick();

    // The grid shows the table as it stands: its title row, then rows 1 and up.
    void TasterTabZeigen();
    // A load's table taken up: row 0 the titles (an empty table gets the title row, as every
    // edit writes it), the table published and shown.
    void TasterTabGeladen();

    TNumEdit* tKey = nullptr;
    QLineEdit* tWert = nullptr;
    QPushButton* btnTKeyIns = nullptr;
    QPushButton* btnTKeyDel = nullptr;
    QPushButton* btnTAdd = nullptr;
    QPushButton* btnTDel = nullptr;
    QPushButton* btnTTast = nullptr;
    // The items of the menu "&Sonstiges" (the menu itself is the tools menu's).
    QAction* mnuNewTast = nullptr;
    QAction* mnuDelTast = nullptr;

private:
    // Inserts rows in key order: into the table, published, then into the grid.
    void Generate(const std::vector<TTasterZeile>& rows);
    // Row row of the grid shows row row of the table (Windows-1252, shown as UTF-8).
    void ShowRow(int row, const TTasterZeile& zeile);

    TfVedit& editor_;
};

} // namespace varex::vedit
