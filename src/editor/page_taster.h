#pragma once
// The push-button command table on the tab "Tasten": the grid tTaster (row 0 the titles
// "Schlüssel" and "Wert", rows 1 and up a key and its command, the master copy of
// TastenBefehlTab), its generators, "Zeile hinzufügen" and "Zeile löschen", and the special
// buttons tSoTast with "+", "-" and "Übernehmen" (SondertastenTab).
//
// Every change of the grid's rows ends by publishing the table from the grid as a whole
// (PublishTastenBefehle), so that the control thread always searches a complete table.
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

    // The generators: the element's rows inserted into the grid in key order (a key present
    // keeps its row), then the table published. Called by the element pages after storing.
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

    // The table published from the grid (row 0 the titles).
    void TasterTabAusGrid();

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
    // Inserts rows into the grid in key order; the table is not published.
    void Insert(const std::vector<TTasterZeile>& rows);
    // Inserts rows and publishes the table.
    void Generate(const std::vector<TTasterZeile>& rows);

    TfVedit& editor_;
};

} // namespace varex::vedit
