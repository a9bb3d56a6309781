#pragma once
// The command processor's tests put procedures of their own into the rows of the check and
// execution tables (commands/befehle.h), so that a test decides what a word's check and
// execution do; the rows are restored when the test ends.
#include "commands/befehle.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace varex::test {

class Procedures {
public:
    Procedures() {
        for (auto table : {Pruefungen(), Ausfuehrungen()}) {
            for (TBefehlsWort& row : table) {
                saved_.push_back({&row, row.Proc});
            }
        }
    }
    ~Procedures() {
        for (auto& [row, proc] : saved_) {
            row->Proc = proc;
        }
    }
    Procedures(const Procedures&) = delete;
    Procedures& operator=(const Procedures&) = delete;

    void Check(std::string_view wort, TBefehlProc proc) { Set(Pruefungen(), wort, proc); }
    void Exec(std::string_view wort, TBefehlProc proc) { Set(Ausfuehrungen(), wort, proc); }
    void AllChecks(TBefehlProc proc) {
        for (TBefehlsWort& row : Pruefungen()) {
            row.Proc = proc;
        }
    }
    void AllExecs(TBefehlProc proc) {
        for (TBefehlsWort& row : Ausfuehrungen()) {
            row.Proc = proc;
        }
    }

private:
    static void Set(std::span<TBefehlsWort> table, std::string_view wort, TBefehlProc proc) {
        for (TBefehlsWort& row : table) {
            if (row.Wort == wort) {
                row.Proc = proc;
                return;
            }
        }
        ADD_FAILURE() << "no row " << wort;
    }
    std::vector<std::pair<TBefehlsWort*, TBefehlProc>> saved_;
};

} // namespace varex::test
