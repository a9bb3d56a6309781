// Every element page takes what its clear writes and the range of each number field from its
// record's rows (data/record_fields.cpp), so that a field's cleared value and range are written
// once: a page that writes a text of its own after its clear, or sets a range of its own, fails
// here until the row says it (or the page's own start text is listed below).
#include "controls/numedit.h"
#include "data/block_tab.h"
#include "data/layout_tables.h"
#include "data/strecken_tab.h"
#include "data/weichen_tab.h"
#include "editor/page_block.h"
#include "editor/page_crossing.h"
#include "editor/page_desk.h"
#include "editor/page_detector.h"
#include "editor/page_line.h"
#include "editor/page_others.h"
#include "editor/page_route.h"
#include "editor/page_separation.h"
#include "editor/page_signal.h"
#include "editor/page_switch.h"
#include "editor/page_track.h"
#include "editor/page_train.h"
#include "editor/page_turnout.h"
#include "page_test_env.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::PageTest;

// A page and how it is cleared: by its own way on an empty layout (the name tables shown
// again), or, for a page that always shows a record, by the page reset alone.
struct PageCase {
    const char* name;
    std::function<vedit::TFieldPage&(TfVedit&)> fields;
    std::function<void(TfVedit&)> clear;
    // texts the page sets of its own after the clear (the element number it starts at)
    std::map<std::string, std::string> own;
};

template <class Page> std::function<void(TfVedit&)> ByNameTables(Page& (TfVedit::*page)() const) {
    return [page](TfVedit& e) { (e.*page)().NameTablesShown(); };
}

std::vector<PageCase> Pages() {
    auto reset = [](auto fields) { return [fields](TfVedit& e) { fields(e).Reset(); }; };
    auto of = [](auto page) {
        return [page](TfVedit& e) -> vedit::TFieldPage& { return (e.*page)().Fields(); };
    };
    auto zsp = [](TfVedit& e) -> vedit::TFieldPage& { return e.OthersPage().ZugSpeicherFields(); };
    return {
        {"Block",
         of(&TfVedit::BlockPage),
         ByNameTables(&TfVedit::BlockPage),
         {{"bNum", "1"}, {"bIndex", "1"}}},
        {"Gleis", of(&TfVedit::TrackPage), ByNameTables(&TfVedit::TrackPage), {}},
        {"Weiche",
         of(&TfVedit::TurnoutPage),
         ByNameTables(&TfVedit::TurnoutPage),
         {{"wNum", "1"}, {"wIndex", "1"}}},
        {"Melder", of(&TfVedit::DetectorPage), reset(of(&TfVedit::DetectorPage)), {}},
        {"Trennstelle", of(&TfVedit::SeparationPage), reset(of(&TfVedit::SeparationPage)), {}},
        {"Schalter", of(&TfVedit::SwitchPage), reset(of(&TfVedit::SwitchPage)), {}},
        {"Stelltisch", of(&TfVedit::DeskPage), reset(of(&TfVedit::DeskPage)), {}},
        {"Signal", of(&TfVedit::SignalPage), ByNameTables(&TfVedit::SignalPage), {}},
        {"Fahrstrasse", of(&TfVedit::RoutePage), ByNameTables(&TfVedit::RoutePage), {}},
        {"Bahnübergang", of(&TfVedit::CrossingPage), ByNameTables(&TfVedit::CrossingPage), {}},
        {"Zug", of(&TfVedit::TrainPage), ByNameTables(&TfVedit::TrainPage), {}},
        {"Sonstige", of(&TfVedit::OthersPage), ByNameTables(&TfVedit::OthersPage), {}},
        {"Zugspeicher", zsp, reset(zsp), {}},
        {"Strecke", of(&TfVedit::LinePage), ByNameTables(&TfVedit::LinePage), {}},
    };
}

// A text no row clears to, by the kind of the field.
std::string Marker(const vedit::FieldSpec& f) {
    switch (f.field.kind) {
    case vedit::FieldKind::Number:
        return "77";
    case vedit::FieldKind::Text:
        return "xq";
    case vedit::FieldKind::Flag:
        return "1";
    }
    return {};
}

// What the field shows after the clear by its row: its cleared value (a number as the field
// shows it, divided by its scale), or the text it had (Keep).
std::string ClearedByRow(const vedit::FieldSpec& f, const std::string& before) {
    const TRecordField& row = *f.field.row();
    const TFieldValue& v = ClearedValue(row);
    switch (v.kind) {
    case TFieldValue::Kind::Keep:
        return before;
    case TFieldValue::Kind::Number:
        return IntToStr(v.number / f.field.scale);
    case TFieldValue::Kind::Text:
        return Win1252ToUtf8(v.text);
    default:
        return "<a value no page can show>";
    }
}

TEST_F(PageTest, EveryPageClearsToItsRowsAndTakesTheirRanges) {
    for (const PageCase& page : Pages()) {
        SCOPED_TRACE(page.name);
        vedit::TFieldPage& fields = page.fields(Editor());
        std::vector<std::string> before;
        for (const vedit::FieldSpec& f : fields.Fields()) {
            fields.SetText(f.control, Marker(f));
            before.push_back(fields.Text(f.control));
        }
        EditGeaendert = 0;
        page.clear(Editor());
        std::size_t i = 0;
        for (const vedit::FieldSpec& f : fields.Fields()) {
            SCOPED_TRACE(f.control);
            ASSERT_NE(f.field.row(), nullptr);
            const auto own = page.own.find(f.control);
            EXPECT_EQ(fields.Text(f.control),
                      own != page.own.end() ? own->second : ClearedByRow(f, before[i]));
            if (const TNumEdit* e = fields.Number(f.control); e != nullptr) {
                const TInputRange range = f.field.row()->input;
                EXPECT_EQ(e->Min(), range.min / f.field.scale);
                EXPECT_EQ(e->Max(), range.max / f.field.scale);
            }
            ++i;
        }
    }
}

// A block, turnout or line in use whose symbols are gone (a negative Index, which a file may
// hold) is not stored: its page asks the table's rows whether its symbols stand, as the delete
// and the symbol creation do.
TEST_F(PageTest, AnElementInUseWithoutSymbolsIsNotStored) {
    struct Case {
        const char* tab;
        std::function<vedit::TElementPage&(TfVedit&)> page;
        std::function<int(TfVedit&)> shown; // the number of the element the page shows
        TLayoutTable table;
        std::function<std::int16_t&(int)> index;
    };
    const Case cases[] = {
        {"Block", [](TfVedit& e) -> vedit::TElementPage& { return e.BlockPage(); },
         [](TfVedit& e) { return StrToInt(e.BlockPage().Fields().Text("bNum")); },
         TLayoutTable::Bloecke, [](int n) -> std::int16_t& { return BlockTab[n].Index; }},
        {"Weiche", [](TfVedit& e) -> vedit::TElementPage& { return e.TurnoutPage(); },
         [](TfVedit& e) { return StrToInt(e.TurnoutPage().Fields().Text("wNum")); },
         TLayoutTable::Weichen, [](int n) -> std::int16_t& { return WeichenTab[n].Index; }},
        {"Eingl.Str.", [](TfVedit& e) -> vedit::TElementPage& { return e.LinePage(); },
         [](TfVedit& e) { return StrToInt(e.LinePage().eNum->Text()); }, TLayoutTable::Strecken,
         [](int n) -> std::int16_t& { return StreckenTab[n].Index; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        LoadFixture();
        ShowTab(c.tab);
        const int n = c.shown(Editor());
        const TTableRow& t = Table(c.table);
        ASSERT_TRUE(t.HasSymbol(n));
        c.index(n) = -2;
        const auto* record = static_cast<const unsigned char*>(t.read(n));
        const std::vector<unsigned char> before(record, record + t.recordSize);
        player_.played.clear();
        EXPECT_FALSE(c.page(Editor()).StorePage());
        EXPECT_EQ(player_.played, std::vector<std::string>{"abgw.wav"});
        EXPECT_EQ(std::vector<unsigned char>(record, record + t.recordSize), before);
        EXPECT_TRUE(InUse(c.table, n));
    }
}

} // namespace
} // namespace varex
