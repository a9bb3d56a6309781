/*
 * Checks the editor's name grids (rows of name and index text) and name lists: lookup, sorting,
 * editing in place and range errors. NameGrid and NameList return references to shared tables, so
 * what one test enters would be seen by the next; the fixture empties them all after each test.
 * Two lookups differ: Find returns a row's position, IndexOf the number written in the row's index
 * text.
 */
#include "data/name_tables.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

class NameTablesTest : public ::testing::Test {
protected:
    void TearDown() override { ClearNameTables(); }
};

TEST_F(NameTablesTest, GridSortsByIndexKeepingEqualKeysAndFindsNames) {
    TNameGrid& g = NameGrid(EditorGrid::xSignal);
    g.SetCount(4);
    g.Set(0, "10C", "002");
    g.Set(1, "10A", "000");
    g.Set(2, "10X", "001");
    g.Set(3, "10Y", "001");
    g.SortByIndex();
    ASSERT_EQ(g.Count(), 4);
    EXPECT_EQ(g.Row(0).Name, "10A");
    EXPECT_EQ(g.Row(1).Name, "10X") << "equal keys keep their order";
    EXPECT_EQ(g.Row(2).Name, "10Y");
    EXPECT_EQ(g.Row(3).Name, "10C");
    // The row now stands at position 3, but its index text is "002", so 2 comes back. Find on the
    // next lines returns the position: "10Y" has index "001" and stands at 2.
    EXPECT_EQ(g.IndexOf("10C"), 2);
    EXPECT_EQ(g.IndexOf("10c"), -1) << "names are compared exactly";
    EXPECT_EQ(g.Find("10Y"), 2);
    EXPECT_THROW(g.Row(4), RangeError);
    EXPECT_THROW(g.Set(-1, "", ""), RangeError);
    // A row whose index is not a number names no element.
    g.Set(0, "bad", "x");
    EXPECT_EQ(g.IndexOf("bad"), -1);
}

TEST_F(NameTablesTest, ListsFindByPositionAndClearTogether) {
    TNameList& l = NameList(EditorList::liBahnUG);
    l.Add("10U1A");
    l.Add("10U2");
    EXPECT_EQ(l.Find("10U2"), 1);
    EXPECT_EQ(l.Find("10U3"), -1);
    EXPECT_THROW(l.Item(2), RangeError);
    // Entries replaced, inserted and removed in place; positions outside refused.
    l.Set(1, "10U3");
    // A position equal to the count appends: with two entries, 2 is allowed. With three entries
    // below, Insert refuses 4, while Set and Remove already refuse 3.
    l.Insert(2, "10U4");
    l.Insert(0, "10U0");
    EXPECT_EQ(l.Items(), (std::vector<std::string>{"10U0", "10U1A", "10U3", "10U4"}));
    l.Remove(1);
    EXPECT_EQ(l.Items(), (std::vector<std::string>{"10U0", "10U3", "10U4"}));
    EXPECT_THROW(l.Set(3, "x"), RangeError);
    EXPECT_THROW(l.Insert(4, "x"), RangeError);
    EXPECT_THROW(l.Insert(-1, "x"), RangeError);
    EXPECT_THROW(l.Remove(3), RangeError);
    EXPECT_EQ(l.Count(), 3);
    NameGrid(EditorGrid::xGleis).SetCount(1);
    ClearNameTables();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(NameGrid(EditorGrid::xGleis).Count(), 0);
}

TEST_F(NameTablesTest, SortedInsertAndNameSortKeepTheWidgetsOrder) {
    TNameList& l = NameList(EditorList::liBlock);
    for (const char* row : {"003", "007", "250"}) {
        l.Add(row);
    }
    // Returns the position the entry got: "005" lands between "003" and "007", at 1.
    EXPECT_EQ(l.AddSorted("005"), 1);
    EXPECT_EQ(l.AddSorted("600"), 4);
    EXPECT_EQ(l.AddSorted("001"), 0);
    EXPECT_EQ(l.Items(), (std::vector<std::string>{"001", "003", "005", "007", "250", "600"}));

    TNameGrid& g = NameGrid(EditorGrid::xGleis);
    g.SetCount(4);
    g.Set(0, "20G1", "000");
    g.Set(1, "10g2", "001");
    g.Set(2, "10G1", "002");
    g.Set(3, "10G2", "003");
    // "10g2" and "10G2" tie here and stay in the order they were entered, 001 before 003, although
    // IndexOf tells such names apart.
    g.SortByName();
    std::vector<std::string> order;
    for (const TNameRow& r : g.Rows()) {
        order.push_back(r.Index);
    }
    // Not case-sensitive, and equal keys keep their order.
    EXPECT_EQ(order, (std::vector<std::string>{"002", "001", "003", "000"}));
    g.SortByIndex();
    EXPECT_EQ(g.Row(0).Name, "20G1");
}

} // namespace
} // namespace varex
