#pragma once
// The common ground of the command processor's window tests: procedures of the tests' own put
// into the rows of the check and execution tables (commands/befehle.h), so that a test decides
// what a word's check and execution do (the rows are restored when the test ends), a log of
// what they ran, and the state of the processor's buttons and flags.
#include "commands/befehle.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "symbols/framework.h"

#include <QCoreApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace varex::test {

// What the procedures below ran ("check <text>", "exec <text>").
inline std::vector<std::string> ran;

inline void CheckPasses(TBefehl& b) {
    ran.push_back("check " + b.Text);
    b.CheckOk = true;
}
inline void ExecOk(TBefehl& b) {
    ran.push_back("exec " + b.Text);
    b.CmdOk = true;
}

// Enabled state of "Verarbeiten", "KF1", "KF2" and "Abbrechen" as "1001".
inline std::string Buttons(const TfTolvane& w) {
    std::string s;
    for (const QPushButton* b : {w.btnVerarb, w.btnKF1, w.btnKF2, w.btnCancel}) {
        s += b->isEnabled() ? '1' : '0';
    }
    return s;
}
// KfClassified, KfRequired and KfCounting as "101".
inline std::string Flags() {
    return std::to_string(KfClassified) + std::to_string(KfRequired) + std::to_string(KfCounting);
}
// Runs the control thread's calls on a thread of their own, then lets the GUI thread apply
// what they posted.
inline void FromControlThread(const std::function<void()>& f) {
    std::thread t(f);
    t.join();
    QCoreApplication::processEvents();
}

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
