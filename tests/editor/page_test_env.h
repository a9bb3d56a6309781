#pragma once
// The editor window with a stand-in main window for the element page tests: fifteen recording
// views (detail views 0..8, overviews 0..5) that the symbol creation, "Neu" and "Übernehmen"
// put symbols on; the layout file's windows show the name tables in the editor; a scripted
// prompter and a recording sound player.
#include "data/zugspeicher_pos.h"
#include "editor/page_fields.h"
#include "editor/vedit.h"
#include "gui/window_links.h"
#include "platform/errors.h"
#include "support/fixture_layout.h"
#include "support/manual_clock.h"
#include "support/recording_layout_windows.h"
#include "support/recording_player.h"
#include "support/scripted_prompter.h"
#include "symbols/create.h"

#include <QApplication>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace varex::test {

// The layout file's windows of the tests: the recording views, the name tables shown in the
// editor.
class EditorLayoutWindows : public RecordingLayoutWindows {
public:
    TfVedit* editor = nullptr;
    void NameTablesChanged() override {
        RecordingLayoutWindows::NameTablesChanged();
        if (editor != nullptr) {
            editor->ShowNameTables();
        }
    }
};

// The main window as the editor sees it: its views are the recording views.
class FakeMainWindow : public PanelLink {
public:
    explicit FakeMainWindow(RecordingLayoutWindows& views) : views_(views) {}
    void PlaceWindow(bool, int, int, int, int) override {}
    void SetViewLabel(const std::string&) override {}
    void EnableViewItems(int, int, bool) override {}
    void CreateRaster() override {}
    void SetSimuVisible(bool) override {}
    TControlHost* LupenFlaeche(int i) override {
        if (i < 0 || i > 8) {
            throw RangeError();
        }
        return &views_.lupen[static_cast<std::size_t>(i)];
    }
    TControlHost* BeruFlaeche(int i) override {
        if (i < 0 || i > 5) {
            throw RangeError();
        }
        return &views_.berue[static_cast<std::size_t>(i)];
    }
    int ShownView() const override { return shownView; }
    // Like the main window: the placement taken; the view the list was on is kept to be seen.
    void MoveTrainStore(int lupe, int x, int y, int height) override {
        storeShownOn = ZugSpeicherPos.Lupe;
        storeMoves.push_back({lupe, x, y, height});
        ZugSpeicherPos = {lupe, x, y, height};
    }
    void OpenOperatingHoursList() override { ++operatingHoursOpened; }
    int shownView = 1; // the view the main window shows
    int operatingHoursOpened = 0;
    std::vector<std::vector<int>> storeMoves;
    int storeShownOn = -1;

private:
    RecordingLayoutWindows& views_;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("varex_pages_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ProgrammPfadVorgabe = dir_.string() + "/";
        EmptyLayout();
        ClearNameTables();
        MainLink = &main_;
        SetSoundPlayer(&player_);
        editor_ = std::make_unique<TfVedit>();
        windows_.editor = editor_.get();
        editor_->show();
        EditGeaendert = 0;
        prompter_.messages.clear();
    }
    void TearDown() override {
        windows_.editor = nullptr;
        editor_.reset();
        EmptyLayout();
        ClearNameTables();
        EditGeaendert = 0;
        SetSoundPlayer(nullptr);
        MainLink = nullptr;
        ProgrammPfadVorgabe.clear();
        std::filesystem::remove_all(dir_);
    }

    TfVedit& Editor() { return *editor_; }
    vedit::TFieldPage& Fields(vedit::TElementPage& page) { return page.Fields(); }

    // The fixture layout loaded: its symbols on the views, its name tables in the editor.
    void LoadFixture() {
        FixtureLayout();
        CreateAllSymbols(windows_);
        editor_->ShowNameTables();
        EditGeaendert = 0;
    }
    // "Alles schliessen" for the layout, as the main window runs it.
    void CloseAll() { CloseLayout(windows_); }

    // Shows tab `name`.
    void ShowTab(const QString& name) {
        for (int i = 0; i < editor_->cPage->count(); ++i) {
            if (editor_->cPage->tabText(i) == name) {
                editor_->cPage->setCurrentIndex(i);
                return;
            }
        }
        FAIL() << "no tab " << name.toStdString();
    }
    // A click of the operator on row `row` of a list or grid.
    static void ClickRow(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }
    static void ClickRow(QTableWidget* grid, int row) {
        QTableWidgetItem* item = grid->item(row, 0);
        ASSERT_NE(item, nullptr);
        grid->scrollToItem(item);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(item).center());
    }
    static std::vector<std::string> Rows(const QListWidget* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->count(); ++i) {
            rows.push_back(list->item(i)->text().toStdString());
        }
        return rows;
    }
    static std::vector<std::array<std::string, 2>> Rows(const QTableWidget* grid) {
        std::vector<std::array<std::string, 2>> rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            std::array<std::string, 2> row;
            for (int c = 0; c < 2; ++c) {
                const QTableWidgetItem* item = grid->item(r, c);
                row[static_cast<std::size_t>(c)] =
                    item == nullptr ? std::string() : item->text().toUtf8().toStdString();
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::filesystem::path dir_;
    ManualClock clock_;
    ScopedClock scoped_{clock_};
    ScriptedPrompter prompter_;
    RecordingPlayer player_;
    EditorLayoutWindows windows_;
    FakeMainWindow main_{windows_};
    std::unique_ptr<TfVedit> editor_;
};

} // namespace varex::test
