// The grid's own row-file reader (TFinalGrid::LoadFromFile) under damaged files: a fixed-seed
// sequence of mutations of files that the grid's writer made. It never refuses a file; what it
// reads of a file that the program's reader of row files takes (ReadZeilenDatei) are the same
// rows, no cell holds a separator or a line end, and what it saves reads back the same.
#include "controls/finalgrid.h"
#include "data/datafile.h"
#include "data/zeilendatei.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "support/reader_checks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace varex {
namespace {

constexpr int kCols = 5;

TZeilen GridRows(const TFinalGrid& g) {
    TZeilen rows;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < g.ColCount(); ++c) {
            row.push_back(g.Cell(c, r));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

class GridFileCheck : public test::ReaderCheck {
public:
    GridFileCheck() : folder_("grid_check") {
        for (TFinalGrid* g : {&grid_, &again_}) {
            g->SetFixedCols(0);
            g->SetColCount(kCols);
        }
    }

    bool Text() const override { return true; }

    std::vector<test::MutSeed> Seeds() override {
        const TZeilen rows = {{"05000", "05", "Bhf", "M\xC3\xBCnster", "100"},
                              {"", "", "", "", ""},
                              {"999", "7", "90001", "90002", ""}};
        grid_.SetRowCount(static_cast<int>(rows.size()) + 1);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < kCols; ++c) {
                grid_.SetCell(c, static_cast<int>(r) + 1, rows[r][static_cast<std::size_t>(c)]);
            }
        }
        const std::string path = folder_.Path("seed.fpl");
        grid_.SaveToFile(path, ';');
        return {{"Raster", ReadWholeFile(path), {}}};
    }

    test::Verdict Check(std::string_view input) override {
        test::Verdict v;
        v.accepted = true;
        const std::string path = folder_.Path("zeilen.fpl");
        std::remove(path.c_str());
        std::ofstream(path, std::ios::binary)
            .write(input.data(), static_cast<std::streamsize>(input.size()));
        try {
            grid_.SetRowCount(3);
            grid_.LoadFromFile(path, ';');
        } catch (const std::exception& e) {
            v.fault = std::string("LoadFromFile: ") + e.what();
            return v;
        }
        const TZeilen rows = GridRows(grid_);
        for (const auto& row : rows) {
            for (const std::string& cell : row) {
                if (cell.find_first_of(";\r\n") != std::string::npos) {
                    v.fault = "Zelle mit Trenner oder Zeilenende";
                    return v;
                }
            }
        }
        try {
            if (ReadZeilenDatei(input, kCols, ';', "Test") != rows) {
                v.fault = "andere Zeilen als ReadZeilenDatei";
                return v;
            }
        } catch (const DataFileError&) {
            // a file that the program's reader refuses: the grid reads what it can
        }
        // Saved and loaded again (now and then: the save makes its file safe on the disk).
        if (inputs_++ % 20 == 0) {
            const std::string saved = folder_.Path("wieder.fpl");
            std::remove(saved.c_str());
            grid_.SaveToFile(saved, ';');
            again_.LoadFromFile(saved, ';');
            if (GridRows(again_) != rows) {
                v.fault = "gesichert und wieder geladen gibt andere Zeilen";
            }
        }
        return v;
    }

private:
    test::TempFolder folder_;
    TFinalGrid grid_;
    TFinalGrid again_;
    int inputs_ = 0;
};

TEST(FinalGridMutations, Zeilendatei) {
    GridFileCheck check;
    const test::MutationResult r = test::RunMutations(check, 800, 4101);
    EXPECT_TRUE(r.faults.empty()) << test::FaultReport(r);
}

} // namespace
} // namespace varex
