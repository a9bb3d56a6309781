// The train storage list `Hspeicher`: a list box laid over one detail view of the main window
// that names every created train that is not on the layout or is out of service. A click on a
// name shows that train in the cab and moves a train that is on no block into block 600, the
// store's entry and exit track.
//
// Its place is part of the layout (ZugSpeicherPos: the detail view, 0 = not shown, X, Y and
// height); the editor's group "Zugspeicher" edits it through the main window's link. The list
// exists from a load to "Alles schliessen".
#include "data/block_tab.h"
#include "data/config.h"
#include "data/layout_tables.h"
#include "data/name_tables.h"
#include "data/zug_tab.h"
#include "data/zugspeicher_pos.h"
#include "engine/cab_show.h"
#include "engine/cab_switches.h"
#include "engine/engine_state.h"
#include "gui/view_panel.h"
#include "gui/window_links.h"
#include "panel/panel_sink_qt.h"
#include "panel/tolvane.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"
#include "platform/win1252.h"
#include "symbols/hauptgleis.h"

#include <QCollator>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace varex {

namespace {

// The store's entry and exit block.
constexpr int kZugspeicherBlock = 600;
constexpr int kListWidth = 120;
constexpr const char* kSoundAbgewiesen = "abgw.wav";

QString NameOf(int z) {
    return QString::fromStdString(Win1252ToUtf8(std::as_const(ZugTab)[z].Name.view()));
}

// A train that belongs in the list: created (a name of more than 2 characters) and out of
// service or on no block.
bool Waiting(const TvarexZug& zug) {
    return zug.Name.view().size() > 2 && (zug.InAkt != 0 || zug.Ort == 0);
}

// Alphabetic order, as the list keeps it: German, without regard to case ("Öl" beside "Ol").
int InsertPosition(const QListWidget* list, const QString& name) {
    QCollator order{QLocale(QLocale::German, QLocale::Germany)};
    order.setCaseSensitivity(Qt::CaseInsensitive);
    int i = 0;
    while (i < list->count() && order.compare(list->item(i)->text(), name) <= 0) {
        ++i;
    }
    return i;
}

void Insert(QListWidget* list, const QString& name) {
    list->insertItem(InsertPosition(list, name), name);
}

// A detail view number as the list takes it: one outside 0 .. 8 counts as 0 (not shown).
int ViewOf(int lupe) {
    return lupe >= 0 && lupe <= 8 ? lupe : 0;
}

} // namespace

void TfTolvane::CreateTrainStore() {
    if (Hspeicher.isNull()) {
        auto* list = new QListWidget(LupenFlaechen[0]);
        list->setObjectName("Hspeicher");
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { HspeicherOnClick(item); });
        Hspeicher = list;
    }
    CreateZugSp();
}

void TfTolvane::FreeTrainStore() {
    delete Hspeicher.data();
    Hspeicher = nullptr;
}

void TfTolvane::CreateZugSp() {
    if (Hspeicher.isNull()) {
        CreateTrainStore();
        return;
    }
    LayoutGuard guard(LayoutLock());
    if (EditorWindow != nullptr) {
        EditorWindow->ShowTrainStorePlacement();
    }
    EditGeaendert = 0;

    QListWidget* list = Hspeicher.data();
    list->setParent(LupenFlaechen[ViewOf(ZugSpeicherPos.Lupe)]);
    list->setGeometry(ZugSpeicherPos.X, ZugSpeicherPos.Y, kListWidth, ZugSpeicherPos.H);
    QPalette p = list->palette();
    p.setColor(QPalette::Base, QColor(0, 0, 0));
    p.setColor(QPalette::Window, QColor(0, 0, 0));
    p.setColor(QPalette::Text, QColor(192, 192, 192));
    list->setPalette(p);
    QFont f;
    f.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"});
    f.setPixelSize(11);
    list->setFont(f);
    list->setFrameShape(QFrame::NoFrame);
    list->clear();
    for (int z = 1; z <= MaxZuege; ++z) {
        if (Waiting(std::as_const(ZugTab)[z])) {
            Insert(list, NameOf(z));
        }
    }
    list->show();
    list->raise();
}

void TfTolvane::MoveTrainStore(int lupe, int x, int y, int height) {
    if (lupe < 0 || lupe > 8) {
        throw RangeError();
    }
    LayoutGuard guard(LayoutLock());
    ZugSpeicherPos.X = x;
    ZugSpeicherPos.Y = y;
    ZugSpeicherPos.H = height;
    if (ZugSpeicherShown()) {
        QListWidget* list = Hspeicher.data();
        if (lupe != ZugSpeicherPos.Lupe) {
            list->setParent(LupenFlaechen[lupe]);
            list->show();
        }
        ZugSpeicherPos.Lupe = lupe;
        list->setGeometry(x, y, kListWidth, height);
        list->raise();
        list->update();
        return;
    }
    ZugSpeicherPos.Lupe = lupe;
    CreateZugSp();
}

bool TfTolvane::ZugSpeicherShown() const {
    return !Hspeicher.isNull() && ZugSpeicherPos.Lupe > 0;
}

void TfTolvane::ZugSpeicherAdd(int z) {
    if (!ZugSpeicherShown() || std::as_const(ZugTab)[z].Name.view().size() <= 2) {
        return;
    }
    const QString name = NameOf(z);
    if (Hspeicher->findItems(name, Qt::MatchExactly).isEmpty()) {
        Insert(Hspeicher.data(), name);
    }
}

void TfTolvane::ZugSpeicherRemove(int z) {
    if (!ZugSpeicherShown()) {
        return;
    }
    for (QListWidgetItem* item : Hspeicher->findItems(NameOf(z), Qt::MatchExactly)) {
        delete Hspeicher->takeItem(Hspeicher->row(item));
    }
}

void TfTolvane::HspeicherOnClick(QListWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    const std::string name = Utf8ToWin1252(item->text().toStdString());
    try {
        LayoutGuard guard(LayoutLock());
        int z = 0;
        for (int i = 1; i <= MaxZuege && z == 0; ++i) {
            if (std::as_const(ZugTab)[i].Name.view() == name) {
                z = i;
            }
        }
        if (z == 0) {
            return;
        }
        TvarexZug& zug = ZugTab[z];
        PanelSink& sink = Sink();
        if (FotosEin.load() != 0) {
            const std::string path = TrainPhotoPath(z);
            std::error_code error;
            sink.ShowPhoto(std::filesystem::is_regular_file(path, error) ? path : std::string());
        }
        if (zug.Ort == 0) {
            TvarexBlock& block = BlockTab[kZugspeicherBlock];
            if (!HasSymbol(TLayoutTable::Bloecke, kZugspeicherBlock)) {
                sink.SetFontColor(PanelControl::lbVQ, PanelColor::Red);
                sink.SetText(PanelControl::lbVQ, "Abgewiesen - Block 600 nicht vorhanden");
                sink.PlaySound(kSoundAbgewiesen);
                btnQuit->setEnabled(true);
                return;
            }
            if (block.Stat != 1 || block.Zug != 0) {
                sink.SetText(PanelControl::lbVQ, "Abgewiesen - Block 600 nicht verfügbar");
                sink.PlaySound(kSoundAbgewiesen);
                btnQuit->setEnabled(true);
                sink.SetText(PanelControl::lbInfo, IntToStr(z) + " " + Win1252ToUtf8(name) +
                                                       " ist am Ort = " + IntToStr(zug.Ort));
                InfoZaehler = 3;
                Hspeicher->clearSelection();
                Hspeicher->setCurrentItem(nullptr);
                return;
            }
            block.Stat = 1;
            block.Zug = static_cast<std::int16_t>(z);
            block.ZugVor = static_cast<std::int16_t>(z);
            block.ZugRi = 0;
            zug.Ort = kZugspeicherBlock;
            zug.Block[1] = kZugspeicherBlock;
            zug.BremsV = block.BPv;
            zug.BremsR = block.BPr;
            zug.HaltV = block.HPv;
            zug.HaltR = block.HPr;
            zug.HaltBV = zug.BremsV != 0 ? 0 : kZugspeicherBlock;
            zug.HaltBR = zug.BremsR != 0 ? 0 : kZugspeicherBlock;
            zug.bHalt = 1;
            zug.InAkt = 1;
            if (zug.NrFpl.view().size() < 3) {
                zug.NrFpl = Copy(Trim(zug.Name.view()), 1, 6);
            }
            block.ZugNr = zug.NrFpl.view();
            const std::int16_t ri = block.Invert != 0 ? 2 : 1;
            zug.RiSoll = ri;
            zug.RiIst = ri;
            block.ZugRi = ri;
            ArToBlock(kZugspeicherBlock);
        }
        CabShowTrain(z, IntToStr(z));
    } catch (const std::exception& e) {
        GetPrompter().ShowMessage(e.what());
    }
}

} // namespace varex
