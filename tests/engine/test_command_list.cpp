/*
 * Checks the waiting list of switching commands and the second list for deferred ones. A request
 * is checked against its table, turned into a short digit text and appended unless the same text
 * is already waiting; it is later taken off in order and split back into kind, sub-code and
 * number. Both lists work only between OpenCommandLists and CloseCommandLists, and either call
 * leaves them empty. On top of this the tests cover the helpers that derive commands from
 * turnouts, routes and block signals, and the texts that announce them.
 */
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "platform/errors.h"
#include "platform/win1252.h"
#include "support/recording_sink.h"
#include "symbols/signal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::RecordingSink;
using test::ScopedSink;

// Gives each test fresh tables and open, empty lists. The tables are global, so without this a
// lock, hold count or signal aspect set in one test would decide the next.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& w : WeichenTab) {
            w = TvarexWeiche{};
        }
        for (auto& b : BlockTab) {
            b = TvarexBlock{};
        }
        // Going to length 0 first drops the old elements, so the new ones start out fresh. The
        // lengths 12, 10 and 3 are also the limits that ElementsOutsideTheirTablesAreRefused
        // tests.
        SignalTab.SetLength(0);
        SignalTab.SetLength(12);
        StrassenTab.SetLength(0);
        StrassenTab.SetLength(10);
        BahnUGTab.SetLength(0);
        BahnUGTab.SetLength(3);
        for (int i = 0; i < 12; ++i) {
            // -1 means no linked signal. The default 0 would not do, since signal 0 exists and
            // would get a command of its own.
            SignalTab[i].VLink = -1;
        }
        ShowErr = false;
        InfoZaehler = 0;
        OpenCommandLists();
    }
    void TearDown() override {
        CloseCommandLists();
        ShowErr = false;
    }

    static std::vector<std::string> Queued() { return CommandList.Items(); }

    // The sink must be declared before the ScopedSink that refers to it: members are built in this
    // order and destroyed in reverse, so the sink outlives its use.
    RecordingSink sink;
    ScopedSink scoped{sink};
};

// The kind takes one digit, the sub-code two, and the number is the rest without padding. "102105"
// is therefore kind 1, sub-code 02, number 105. The fixed positions are what makes the text
// readable without separators.
TEST(CommandText, EncodesKindSubCodeAndNumberByPosition) {
    struct Case {
        int art, zustand, nummer;
        const char* text;
    };
    const Case cases[] = {
        {2, 1, 12, "20112"}, {1, 2, 105, "102105"}, {3, 12, 4, "3124"},  {3, 0, 4, "3004"},
        {7, 1, 0, "7010"},   {6, 2, 300, "602300"}, {3, 9, 11, "30911"}, {3, 10, 0, "3100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CommandText(c.art, c.zustand, c.nummer), c.text);
        // -1 occurs in none of the cases, so a value that is not written back is noticed.
        int art = -1, zustand = -1, nummer = -1;
        SplitCommandText(c.text, art, zustand, nummer);
        EXPECT_EQ(art, c.art);
        EXPECT_EQ(zustand, c.zustand);
        EXPECT_EQ(nummer, c.nummer);
    }
}

TEST(CommandText, NumberHasNoLeadingZerosButReadsBackWithThem) {
    // sub-code 12 takes both sub-code positions, so the number follows directly
    EXPECT_EQ(CommandText(3, 12, 4), "3124");
    int art = 0, zustand = 0, nummer = 0;
    SplitCommandText("31204", art, zustand, nummer);
    EXPECT_EQ(art, 3);
    EXPECT_EQ(zustand, 12);
    EXPECT_EQ(nummer, 4);
}

// A kind outside 1 to 9 or a sub-code above 99 would shift the positions, and a minus sign would
// break the digits. "101" has a kind and a sub-code but no number, and "10a5" has a letter in the
// sub-code.
TEST(CommandText, RefusesValuesThatWouldNotReadBack) {
    EXPECT_THROW(CommandText(0, 1, 1), RangeError);
    EXPECT_THROW(CommandText(10, 1, 1), RangeError);
    EXPECT_THROW(CommandText(1, 100, 1), RangeError);
    EXPECT_THROW(CommandText(1, -1, 1), RangeError);
    EXPECT_THROW(CommandText(1, 1, -1), RangeError);
    int a = 0, z = 0, n = 0;
    EXPECT_THROW(SplitCommandText("101", a, z, n), EConvertError);
    EXPECT_THROW(SplitCommandText("10a5", a, z, n), EConvertError);
}

TEST_F(CommandsTest, PushAndPopKeepOrderAndDropDuplicates) {
    PushCommand(3, 12, 4);
    PushCommand(3, 0, 4);
    PushCommand(1, 2, 105);
    PushCommand(3, 12, 4); // equal text waiting: dropped
    EXPECT_EQ(Queued(), (std::vector<std::string>{"3124", "3004", "102105"}));
    int a, z, n;
    PopCommand(a, z, n);
    EXPECT_EQ((std::vector<int>{a, z, n}), (std::vector<int>{3, 12, 4}));
    PopCommand(a, z, n);
    EXPECT_EQ((std::vector<int>{a, z, n}), (std::vector<int>{3, 0, 4}));
    // once taken off, the same request is queued again
    PushCommand(3, 12, 4);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"102105", "3124"}));
    PopCommand(a, z, n);
    PopCommand(a, z, n);
    PopCommand(a, z, n);
    // Taking from an empty list does not throw but returns kind 0. No command can have that kind,
    // since CommandText refuses it, so a caller can use it as the sign to stop.
    EXPECT_EQ(a, 0);
}

TEST_F(CommandsTest, NothingIsQueuedWhileOperationIsOff) {
    CloseCommandLists();
    // Switched on so that a message would show up as well: with the lists closed nothing may be
    // queued and nothing announced.
    ShowErr = true;
    PushCommand(1, 1, 5);
    QueueTurnout(1, 5);
    QueueSignal(0, 1);
    QueueCrossing(1, 0);
    // A route with VR 0 is not queued in any case, so a direction is needed for this call to test
    // the closed lists.
    StrassenTab[2].VR = 1;
    QueueRoute(2, 2);
    PushDeferred(2, 1, 2);
    EXPECT_EQ(CommandList.Count(), 0);
    EXPECT_EQ(DeferredList.Count(), 0);
    EXPECT_TRUE(sink.Calls().empty());
}

TEST_F(CommandsTest, ClosingTheGateEmptiesBothLists) {
    PushCommand(1, 1, 5);
    PushDeferred(2, 1, 3);
    CloseCommandLists();
    EXPECT_EQ(RunCount.load(), 0);
    EXPECT_EQ(CommandList.Count(), 0);
    EXPECT_EQ(DeferredList.Count(), 0);
    OpenCommandLists();
    EXPECT_EQ(CommandList.Count(), 0);
}

// Turnouts count from 1 to 256, so 0 is refused, while the other tables count from 0 and end one
// below their length. The check comes before the text is appended, so a refused call leaves the
// list empty.
TEST_F(CommandsTest, ElementsOutsideTheirTablesAreRefused) {
    EXPECT_THROW(PushCommand(CmdTurnout, 1, 0), RangeError);
    EXPECT_THROW(PushCommand(CmdTurnout, 1, 257), RangeError);
    EXPECT_THROW(PushCommand(CmdSignal, 0, 12), RangeError);
    EXPECT_THROW(PushCommand(CmdSetRoute, 1, 10), RangeError);
    EXPECT_THROW(PushCommand(CmdCrossing, 1, 3), RangeError);
    EXPECT_THROW(PushCommand(5, 1, 1), RangeError); // no such kind
    EXPECT_THROW(QueueTurnout(1, 300), RangeError);
    EXPECT_THROW(QueueRoute(2, -1), RangeError);
    EXPECT_EQ(CommandList.Count(), 0);
}

// Lage 1 and 2 become sub-codes 01 and 02, and Invert exchanges them: Lage 1 of an inverted
// turnout 7 gives "1027". Lage 0 asks for no position and queues nothing.
TEST_F(CommandsTest, QueueTurnoutExchangesCoilsOfInvertedTurnouts) {
    struct Case {
        int lage;
        int invert;
        const char* text; // nullptr: nothing queued
    };
    const Case cases[] = {
        {1, 0, "1017"}, {2, 0, "1027"},  {1, 1, "1027"},
        {2, 1, "1017"}, {0, 0, nullptr}, {0, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Lage " << c.lage << " Invert " << c.invert);
        // Opening again empties the list, so a text equal to one from the case before is not
        // dropped as a duplicate.
        OpenCommandLists();
        WeichenTab[7].Invert = static_cast<std::uint8_t>(c.invert);
        QueueTurnout(c.lage, 7);
        if (c.text == nullptr) {
            EXPECT_EQ(CommandList.Count(), 0);
        } else {
            EXPECT_EQ(Queued(), (std::vector<std::string>{c.text}));
        }
    }
}

// A lock in bSpM forbids switching whatever the count, and without it one hold is still allowed:
// VrMa 1 passes, 2 does not. QueueTurnout follows the same rule and drops the command silently.
TEST_F(CommandsTest, TurnoutSwitchableFollowsLockAndHoldCount) {
    struct Case {
        int bSpM;
        int vrMa;
        bool switchable;
    };
    const Case cases[] = {{0, 0, true},  {0, 1, true},  {0, 2, false},
                          {0, 3, false}, {1, 0, false}, {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bSpM " << c.bSpM << " VrMa " << c.vrMa);
        OpenCommandLists();
        WeichenTab[105].bSpM = static_cast<std::uint8_t>(c.bSpM);
        WeichenTab[105].VrMa = static_cast<std::int16_t>(c.vrMa);
        EXPECT_EQ(TurnoutSwitchable(105, 1), c.switchable);
        EXPECT_EQ(TurnoutSwitchable(105, 2), c.switchable);
        QueueTurnout(2, 105);
        EXPECT_EQ(CommandList.Count(), c.switchable ? 1 : 0);
    }
}

// The sub-code is not passed in but taken from VR of the route, so route 7 with VR 2 gives "2027".
// A route with VR 0 has no direction and is left out.
TEST_F(CommandsTest, QueueRouteUsesTheRouteDirection) {
    StrassenTab[7].VR = 2;
    QueueRoute(CmdSetRoute, 7);
    StrassenTab[3].VR = 1;
    QueueRoute(CmdReleaseRoute, 3);
    QueueRoute(CmdCancelRoute, 3);
    StrassenTab[4].VR = 0;
    QueueRoute(CmdSetRoute, 4);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"2027", "4013", "6013"}));
}

TEST_F(CommandsTest, DeferralRules) {
    // a refused request is parked once
    PushDeferred(2, 1, 3);
    PushDeferred(2, 1, 3);
    PushDeferred(2, 2, 4);
    EXPECT_EQ(DeferredList.Items(), (std::vector<std::string>{"2013", "2024"}));
    // a request whose equal text is already back on the command list is not parked
    PushCommand(2, 1, 5);
    PushDeferred(2, 1, 5);
    EXPECT_EQ(DeferredList.Count(), 2);
    // one comes back per move, to the end, in the order of deferral, without duplicate test
    PushCommand(2, 1, 3);
    // The result is the number still parked after the move: 1, then 0. It is -1 when there was
    // nothing to move, which keeps that case apart from having moved the last one.
    EXPECT_EQ(MoveDeferredBack(), 1);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"2015", "2013", "2013"}));
    EXPECT_EQ(MoveDeferredBack(), 0);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"2015", "2013", "2013", "2024"}));
    EXPECT_EQ(MoveDeferredBack(), -1);
    // "Warteliste leeren"
    PushDeferred(2, 2, 6);
    // True only if something was removed, so the second call on the empty list gives false.
    EXPECT_TRUE(ClearDeferredList());
    EXPECT_FALSE(ClearDeferredList());
}

TEST_F(CommandsTest, DeferredTextShownInStatusBarOnlyWithShowErr) {
    PushDeferred(2, 1, 3);
    EXPECT_TRUE(sink.Calls().empty());
    ShowErr = true;
    PushDeferred(2, 1, 3); // already parked: shown again all the same
    EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"StatBar[5]=2013"}));
}

TEST_F(CommandsTest, AnnouncementsOfEachKind) {
    // The tables hold Windows-1252 text while the expected announcements are written like the rest
    // of the source, so names with umlauts have to be converted on the way out.
    StrassenTab[2].Kennung = Utf8ToWin1252("A1.A5");
    StrassenTab[2].VR = 1;
    SignalTab[4].Bereich = "Bf";
    SignalTab[4].Bez = "A1";
    BahnUGTab[1].Bereich = "Xy";
    BahnUGTab[1].Bez = "Ü1";
    BahnUGTab[1].Bez = Utf8ToWin1252("Ü1");
    struct Case {
        int art, zustand, nummer;
        const char* text;
    };
    // The sub-code chooses the wording: for signals 0 to 4 are main aspects, 5 to 9 semaphores and
    // 10 to 12 distant signals. The direction of a route comes from the sub-code too, as route 2
    // is announced backward although its VR is 1.
    const Case cases[] = {
        {1, 1, 5, "Weiche 5 rechts"},
        {1, 2, 5, "Weiche 5 links"},
        {2, 1, 2, "Fst A1.A5 vorwärts"},
        {2, 2, 2, "Fst A1.A5 rückwärts"},
        {3, 0, 4, "Signal BfA1 Hp0 schalten"},
        {3, 1, 4, "Signal BfA1 Hp1 schalten"},
        {3, 2, 4, "Signal BfA1 Hp2 schalten"},
        {3, 3, 4, "Signal BfA1 Sh0 schalten"},
        {3, 4, 4, "Signal BfA1 Sh1 schalten"},
        {3, 5, 4, "Formsignal BfA1 Vr0 schalten"},
        {3, 6, 4, "Formsignal BfA1 Vr1 schalten"},
        {3, 7, 4, "Formsignal BfA1 Vr2 schalten"},
        {3, 8, 4, "Formsignal BfA1 Sh0 schalten"},
        {3, 9, 4, "Formsignal BfA1 Sh1 schalten"},
        {3, 10, 4, "Vorsignal BfA1 Vr0 schalten"},
        {3, 11, 4, "Vorsignal BfA1 Vr1 schalten"},
        {3, 12, 4, "Vorsignal BfA1 Vr2 schalten"},
        {4, 1, 2, "Rangierstrasse A1.A5 auflösen"},
        {6, 2, 2, "FST A1.A5 FA/FHA"},
        {7, 1, 1, "Bahnübergang XyÜ1 schliessen"},
        {7, 2, 1, "Bahnübergang XyÜ1 öffnen"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandAnnouncement(c.art, c.zustand, c.nummer), c.text);
    }
}

TEST_F(CommandsTest, QueuedCommandAnnouncedWithCountOnlyWithShowErr) {
    QueueTurnout(1, 5);
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_EQ(InfoZaehler, 0);
    ShowErr = true;
    QueueTurnout(2, 6);
    // The count is 2 because turnout 5 was queued before, only without a message.
    EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"lbInfo text=Liste: (2)  Weiche 6 links"}));
    EXPECT_EQ(InfoZaehler, 3);
    // a dropped duplicate announces nothing
    sink.Clear();
    QueueTurnout(2, 6);
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_EQ(CommandList.Count(), 2);
}

class SignalsToStopTest : public CommandsTest {
protected:
    // Signal 2 stands at the forward end of block 30, signal 3 at its backward end.
    void SetUp() override {
        // The base has to run first, since it resets BlockTab and would wipe out the signals
        // entered below.
        CommandsTest::SetUp();
        BlockTab[30].SigV = 2;
        BlockTab[30].SigR = 3;
        BlockTab[31].SigV = -1;
    }
};

// The type decides which stop commands a signal needs. For type 0 with all parts, "3052" and
// "3082" are its semaphore aspects Vr0 and Sh0, "3002" is Hp0 and "3109" puts linked signal 9 to
// Vr0. An FVr0 or FSh0 of 0 or a VLink of -1 leaves that command out, but VLink 0 is a real signal
// and gives "3100". Types 4 and 5 get Sh0 alone.
TEST_F(SignalsToStopTest, QueuesTheStopAspectsByType) {
    struct Case {
        int typ;
        int fvr0, fsh0, vlink;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {0, 11, 12, 9, {"3052", "3002", "3082", "3109"}},
        {3, 11, 12, 9, {"3052", "3002", "3082", "3109"}},
        {1, 0, 0, -1, {"3002"}},
        {2, 0, 12, -1, {"3002", "3082"}},
        {2, 0, 0, 0, {"3002", "3100"}},
        {4, 11, 12, 9, {"3032"}},
        {5, 0, 0, -1, {"3032"}},
        {6, 11, 12, 9, {}},
        {9, 0, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Typ " << c.typ);
        OpenCommandLists();
        TvarexSignal& s = SignalTab[2];
        s.Typ = static_cast<std::int16_t>(c.typ);
        // Only a signal above 0 is put to stop, so each case has to start from a proceed aspect.
        s.Wert = 1;
        s.FVr0 = static_cast<std::int16_t>(c.fvr0);
        s.FSh0 = static_cast<std::int16_t>(c.fsh0);
        s.VLink = static_cast<std::int16_t>(c.vlink);
        SignalsToStop(1, 30);
        EXPECT_EQ(s.Wert, 0);
        EXPECT_EQ(Queued(), c.texts);
    }
}

TEST_F(SignalsToStopTest, DirectionSelectsTheSignalAndStopDoesNothing) {
    SignalTab[3].Typ = 1;
    SignalTab[3].Wert = 2;
    SignalTab[2].Wert = 2;
    SignalsToStop(2, 30); // any value other than 1: the backward signal
    EXPECT_EQ(Queued(), (std::vector<std::string>{"3003"}));
    EXPECT_EQ(SignalTab[2].Wert, 2);

    OpenCommandLists();
    SignalTab[3].Wert = 0; // already at stop
    SignalsToStop(0, 30);
    // A negative aspect is treated like stop: no command, and the value stays as it is.
    SignalTab[3].Wert = -1;
    SignalsToStop(0, 30);
    SignalsToStop(1, 31); // no signal
    EXPECT_EQ(CommandList.Count(), 0);
    EXPECT_EQ(SignalTab[3].Wert, -1);
    EXPECT_THROW(SignalsToStop(1, 601), RangeError);
}

TEST_F(SignalsToStopTest, SymbolsShowTheStopAspect) {
    SymSignale.SetLength(4);
    SymSignaleB.SetLength(4);
    TSignal& d = SymSignale.Emplace(2);
    TSignalB& o = SymSignaleB.Emplace(2);
    struct Case {
        int typ;
        int symbolWert; // after the call
    };
    // Types above 5 keep the symbols' aspect (only the record drops to 0).
    for (const Case& c : std::vector<Case>{{0, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 1}, {9, 1}}) {
        SCOPED_TRACE(testing::Message() << "Typ " << c.typ);
        OpenCommandLists();
        SignalTab[2].Typ = static_cast<std::int16_t>(c.typ);
        SignalTab[2].Wert = 1;
        d.Wert = 1;
        o.Wert = 1;
        // Takes away a mark left by earlier steps, so that a mark found after the call was set by
        // it.
        d.TakeRefreshMark();
        o.TakeRefreshMark();
        SignalsToStop(1, 30);
        EXPECT_EQ(d.Wert, c.symbolWert);
        EXPECT_EQ(o.Wert, c.symbolWert);
        EXPECT_EQ(d.RefreshMarked(), c.symbolWert == 0);
        EXPECT_EQ(o.RefreshMarked(), c.symbolWert == 0);
    }
    // A signal already at stop: the symbols are left alone.
    d.Wert = 2;
    SignalsToStop(1, 30);
    EXPECT_EQ(d.Wert, 2);
    // Only the overview symbol exists: it still shows the stop.
    SymSignale.Free(2);
    SignalTab[2].Typ = 1;
    SignalTab[2].Wert = 1;
    o.Wert = 1;
    SignalsToStop(1, 30);
    EXPECT_EQ(o.Wert, 0);
    // The fixture's SetUp does not reset the symbol tables, so they are emptied here for the tests
    // that follow.
    SymSignale.Clear();
    SymSignaleB.Clear();
}

} // namespace
} // namespace varex
