/*
 * Holds CheckRoute to its refusal rules by starting from one route that may be set and spoiling a
 * little of it at a time. Build lays out that route and its surroundings afresh before each trial,
 * a lambda then alters the route or the global tables, and CheckRoute is called on the result.
 * Three outcomes are told apart: a silent refusal, a refusal with the text for a malformed turnout
 * entry, and a RangeError for a number outside its table. The numbers leading the row names give
 * the order of the tests, which matters because the first one that refuses hides those after it.
 */
#include "engine/route_check.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "platform/errors.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <functional>

namespace varex {
namespace {

// A train route from block 5 to block 9 (forward, start signal 0), over block 7 (signal 1),
// auxiliary block 203 of main block 8, track 0 and crossing 0; turnouts "3R" (lying right)
// and "5l" (left); line 2; separation point 1 (no direction change). It may be set.
class RouteCheckTest : public test::EngineTest {
protected:
    // Must run before each change, since the changes write to global tables and would otherwise
    // carry over into the next row. Everything here is chosen so that CheckRoute returns true; a
    // new default that refuses would make the refusing rows pass for the wrong reason.
    void Build() {
        layout.Reset();
        CrossingJobs = {};
        r = layout.Route();
        TvarexStrasse& route = StrassenTab[r];
        route.Von = 5;
        route.Nach = 9;
        route.VR = 1;
        route.RS = 0;
        route.Strecke = 2;
        route.Trenn = 1;
        // An entry is a turnout number followed by the wanted position, in either case of letter.
        // R matches Links = 0 and L matches Links = 1, so with the positions set below neither
        // turnout has to be thrown.
        route.Weiche[0] = "3R";
        route.Weiche[1] = "5l";
        const struct {
            int num;
            const char* typ;
        } elements[] = {{7, "B"}, {203, "H"}, {0, "G"}, {0, "U"}};
        for (int k = 0; k < 4; ++k) {
            route.Elemente[k].Num = static_cast<std::int16_t>(elements[k].num);
            route.Elemente[k].Typ = elements[k].typ;
        }
        // The rows address these signals as SignalTab[0] and SignalTab[1], so the order of
        // creation counts: the first belongs to start block 5, the second to element block 7.
        const int s0 = layout.Signal();
        const int s1 = layout.Signal();
        layout.Block(5).SigV = static_cast<std::int16_t>(s0);
        layout.Block(7).SigV = static_cast<std::int16_t>(s1);
        layout.Block(8);
        layout.Block(9);
        layout.Block(203).HBlock = 8;
        layout.Turnout(3).Links = 0;
        layout.Turnout(5).Links = 1;
        layout.Track();
        layout.Crossing();
        // 0 leaves the line free for both directions. In the rows of test 5, 3 refuses a forward
        // route, while 2 lets a forward route pass and refuses a backward one.
        StreckenTab[2].VoRu = 0;
        // Points 1 and 2 are in use; the last row of test 10 relies on point 3 lying beyond this
        // count.
        AnzTrenn = 2;
        TrennTab[1].Status = 1;
        TrennTab[2].Status = 1;
    }

    int r = -1;
};

TEST_F(RouteCheckTest, OneRowPerTestInOrder) {
    using Change = std::function<void(TvarexStrasse&)>;
    struct Case {
        const char* name;
        Change change;
        bool result;
        // True only where a turnout entry cannot be read or names a turnout outside the table; the
        // other refusals must stay silent.
        bool message;
    };
    const Case cases[] = {
        {"may be set", [](TvarexStrasse&) {}, true, false},
        // 1. start signal
        {"1 start signal locked", [](TvarexStrasse&) { SignalTab[0].SpM = 1; }, false, false},
        {"1 the other end's signal does not count",
         [](TvarexStrasse&) {
             // Signal 1 is also the signal of element block 7, where its lock would refuse the
             // route under test 9. Taking it away from block 7 with -1 leaves only its role as
             // SigR of the start block to be judged.
             BlockTab[5].SigR = 1;
             SignalTab[1].SpM = 1;
             BlockTab[7].SigV = -1;
         },
         true, false},
        {"1 before 2: locked start signal and a malformed entry",
         [](TvarexStrasse& route) {
             // Both changes refuse, but only the malformed entry gives a message. Silence
             // therefore proves that the signal was tested first.
             SignalTab[0].SpM = 1;
             route.Weiche[0] = "3 R";
         },
         false, false},
        // 2. turnouts
        {"2 must be thrown, locked by a route",
         [](TvarexStrasse&) {
             // The entry "3R" wants Links = 0, so 1 means the turnout must be thrown, which the
             // lock forbids. The same kind of lock does no harm when the turnout already lies
             // right.
             WeichenTab[3].Links = 1;
             WeichenTab[3].VrMa = 1;
         },
         false, false},
        {"2 must be thrown, locked by the operator",
         [](TvarexStrasse&) {
             WeichenTab[5].Links = 0;
             WeichenTab[5].bSpM = 1;
         },
         false, false},
        {"2 must be thrown, free", [](TvarexStrasse&) { WeichenTab[3].Links = 1; }, true, false},
        {"2 already lying, locked", [](TvarexStrasse&) { WeichenTab[3].VrMa = 2; }, true, false},
        {"2 blank in an entry", [](TvarexStrasse& route) { route.Weiche[1] = "5 l"; }, false, true},
        {"2 letter alone", [](TvarexStrasse& route) { route.Weiche[1] = "L"; }, false, true},
        {"2 turnout outside the table", [](TvarexStrasse& route) { route.Weiche[1] = "257L"; },
         false, true},
        {"2 number 0 passed over", [](TvarexStrasse& route) { route.Weiche[1] = "0L"; }, true,
         false},
        {"2 second form", [](TvarexStrasse& route) { route.Weiche[1] = "5l3"; }, true, false},
        {"2 entries after the first empty one are not read",
         [](TvarexStrasse& route) {
             // "x" would be reported as malformed if the reading went on past the empty entry.
             route.Weiche[1] = "";
             route.Weiche[2] = "x";
         },
         true, false},
        {"2 in order: a refusing turnout before a malformed entry",
         [](TvarexStrasse& route) {
             WeichenTab[3].Links = 1;
             WeichenTab[3].VrMa = 1;
             route.Weiche[1] = "5 l";
         },
         false, false},
        // 3. target occupied
        {"3 train route into an occupied target", [](TvarexStrasse&) { BlockTab[9].Stat = 1; },
         false, false},
        {"3 shunting route into an occupied target",
         [](TvarexStrasse& route) {
             route.RS = 1;
             BlockTab[9].Stat = 1;
         },
         true, false},
        // 4. target marked
        {"4 target marked forward", [](TvarexStrasse&) { BlockTab[9].ZFMvo = 1; }, false, false},
        {"4 target marked backward", [](TvarexStrasse&) { BlockTab[9].ZFMru = 1; }, false, false},
        // 5. single-track line
        {"5 line taken backward, route forward", [](TvarexStrasse&) { StreckenTab[2].VoRu = 3; },
         false, false},
        {"5 line taken forward, route forward", [](TvarexStrasse&) { StreckenTab[2].VoRu = 2; },
         true, false},
        {"5 line taken forward, route backward",
         [](TvarexStrasse& route) {
             route.VR = 2;
             StreckenTab[2].VoRu = 2;
         },
         false, false},
        // 6. start block above 200
        {"6 auxiliary start, another train in its main block",
         [](TvarexStrasse& route) {
             route.Von = 203;
             BlockTab[8].HBzug = 4;
         },
         false, false},
        {"6 auxiliary start, the announced train in its main block",
         [](TvarexStrasse& route) {
             // Train 4 is announced in the start block and stands in main block 8, so it is the
             // route's own train and does not bar the way.
             route.Von = 203;
             BlockTab[203].ZugVor = 4;
             BlockTab[8].HBzug = 4;
         },
         true, false},
        {"6 main block above 200: any train in its own main block",
         [](TvarexStrasse& route) {
             // The main blocks form a chain here: 210 leads to 203, and 203 to 8. Train 4 in block
             // 8 refuses the route although it is the announced train, unlike in the row before.
             route.Von = 210;
             BlockTab[210].HBlock = 203;
             BlockTab[210].ZugVor = 4;
             BlockTab[8].HBzug = 4;
         },
         false, false},
        // 7. target block above 200
        {"7 auxiliary target, another train in its main block",
         [](TvarexStrasse& route) {
             route.Nach = 203;
             // Ends the element list after block 7. Otherwise 203 would also be an element, and
             // test 8 would refuse the route even if the target test were missing.
             route.Elemente[1].Num = -1;
             BlockTab[8].HBzug = 4;
         },
         false, false},
        // 8. elements announced for another train
        {"8 element block announced for another train",
         [](TvarexStrasse&) {
             // The start block's ZugVor names the route's train. Train 8 announced in block 7
             // differs from 7 and refuses; in the next row both are 7.
             BlockTab[5].ZugVor = 7;
             BlockTab[7].ZugVor = 8;
         },
         false, false},
        {"8 element block announced for the same train",
         [](TvarexStrasse&) {
             BlockTab[5].ZugVor = 7;
             BlockTab[7].ZugVor = 7;
         },
         true, false},
        {"8 auxiliary element, another train in its main block",
         [](TvarexStrasse&) { BlockTab[8].HBzug = 8; }, false, false},
        {"8 shunting routes too",
         [](TvarexStrasse& route) {
             route.RS = 1;
             BlockTab[7].ZugVor = 8;
         },
         false, false},
        // 9. elements of a train route
        {"9 element block occupied", [](TvarexStrasse&) { BlockTab[7].Stat = 1; }, false, false},
        {"9 element block reserved", [](TvarexStrasse&) { BlockTab[203].Stat = 2; }, false, false},
        {"9 element signal locked", [](TvarexStrasse&) { SignalTab[1].SpM = 1; }, false, false},
        {"9 track occupied", [](TvarexStrasse&) { GleisTab[0].Status = 1; }, false, false},
        {"9 crossing marked", [](TvarexStrasse&) { BahnUGTab[0].Status = 2; }, false, false},
        {"9 skipped for a shunting route",
         [](TvarexStrasse& route) {
             route.RS = 1;
             BlockTab[7].Stat = 1;
             GleisTab[0].Status = 1;
         },
         true, false},
        {"9 elements after the end are not read",
         [](TvarexStrasse& route) {
             // -1 ends the list at the track entry, so the marked crossing in entry 3, which
             // refuses in an earlier row, is never reached.
             route.Elemente[2].Num = -1;
             BahnUGTab[0].Status = 2;
         },
         true, false},
        // 10. separation point
        {"10 type 0 in state 2", [](TvarexStrasse&) { TrennTab[1].Status = 2; }, false, false},
        {"10 type 1 while a point in use has state 0",
         [](TvarexStrasse&) {
             // With type 1 the state of other points counts too: point 1 keeps state 1, and it is
             // point 2 with state 0 that refuses.
             TrennTab[1].Typ = 1;
             TrennTab[2].Status = 0;
         },
         false, false},
        {"10 type 1: only points in use count",
         [](TvarexStrasse&) {
             TrennTab[1].Typ = 1;
             TrennTab[3].Status = 0;
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        sink.Clear();
        c.change(StrassenTab[r]);
        EXPECT_EQ(CheckRoute(r), c.result);
        EXPECT_EQ(sink.Has("lbVQ text=" + kFalscheWeicheText), c.message);
        if (!c.message) {
            // Stricter than the line before: no panel call at all is allowed, not merely no
            // turnout message.
            EXPECT_TRUE(sink.Calls().empty());
        }
    }
}

// Wrong numbers in the route data must surface as an exception and not pass for an ordinary
// refusal.
TEST_F(RouteCheckTest, NumbersOutsideTheirTablesAreRangeErrors) {
    using Change = std::function<void(TvarexStrasse&)>;
    // Entry 0 is the block and entry 2 the track. Build creates a single track, numbered 0, so
    // track 1 is already outside.
    const std::pair<const char*, Change> cases[] = {
        {"element block", [](TvarexStrasse& route) { route.Elemente[0].Num = 601; }},
        {"track", [](TvarexStrasse& route) { route.Elemente[2].Num = 1; }},
        {"auxiliary start without a main block",
         [](TvarexStrasse& route) {
             route.Von = 204;
             // Leaves block 204 without a start signal, so that the error comes from looking up
             // its main block.
             BlockTab[204].SigV = -1;
         }},
        {"line", [](TvarexStrasse& route) { route.Strecke = 17; }},
        {"separation point", [](TvarexStrasse& route) { route.Trenn = 31; }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Build();
        change(StrassenTab[r]);
        EXPECT_THROW(CheckRoute(r), RangeError);
    }
    // The last Build left one route in the table, so the next number has no record.
    EXPECT_THROW(CheckRoute(r + 1), RangeError);
}

// An element of an unknown kind is not read: neither its block's state nor its number, even
// when the text is empty with a block's letter left behind it.
TEST_F(RouteCheckTest, ElementsOfAnUnknownKindAreNotRead) {
    using Change = std::function<void(TvarexFstElement&)>;
    const std::pair<const char*, Change> kinds[] = {
        {"lower-case b", [](TvarexFstElement& e) { e.Typ = "b"; }},
        {"X", [](TvarexFstElement& e) { e.Typ = "X"; }},
        {"empty, B behind it", [](TvarexFstElement& e) { e.Typ = ""; }},
    };
    for (const auto& [name, change] : kinds) {
        SCOPED_TRACE(name);
        Build();
        // For an element of type "B" either value would refuse the route, by test 9 and by test 8,
        // so a true result shows that the block was not looked at.
        BlockTab[7].Stat = 1;
        BlockTab[7].ZugVor = 8;
        TvarexFstElement& e = StrassenTab[r].Elemente[0];
        change(e);
        EXPECT_TRUE(CheckRoute(r));
        // The same number throws a RangeError in the test above, where the element's type is still
        // "B".
        e.Num = 601;
        EXPECT_TRUE(CheckRoute(r));
    }
}

} // namespace
} // namespace varex
