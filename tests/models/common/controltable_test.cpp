// A panel's control table: each row wires its control's signal to its slot
// (a member of the panel or of a base, or a function object), in the table's
// order, and a row without its control or its slot is left out.

#include "apphelpers.h"
#include <QComboBox>
#include <QObject>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/common/controltable.h"

namespace
{
// Holds one slot of its own, so a table made for the derived panel must also accept a pointer to a
// base member. Slots append to the shared call list, which therefore records the order they ran
// in.
class BasePanel : public QObject
{
public:
    void Reset() { mCalls.push_back("Reset"); }

    std::vector<std::string> mCalls;
};

class TablePanel : public BasePanel
{
public:
    void SelectSource(int index) { mCalls.push_back("Source " + std::to_string(index)); }
    void SelectFormat(int index) { mCalls.push_back("Format " + std::to_string(index)); }
    void Apply() { mCalls.push_back("Apply"); }
};

class ControlTableTest : public ::testing::Test
{
protected:
    // Widgets need a QApplication, and the fixture's are built with each test object, so it has to
    // exist before the first one.
    static void SetUpTestSuite() { EnsureApp(); }

    TablePanel mPanel;
    QComboBox mSource;
    QComboBox mFormat;
    QPushButton mApply;
    QPushButton mReset;
};

TEST_F(ControlTableTest, EachRowWiresItsControlToItsSlot)
{
    // The function object adds 10, so index 2 arrives as "Format 12"; that tells a call through it
    // from a direct call of SelectFormat.
    WireControls(&mPanel, qOverload<int>(&QComboBox::activated),
                 {
                     {&mSource, &TablePanel::SelectSource},
                     {&mFormat, [this](int index) { mPanel.SelectFormat(index + 10); }},
                 });
    WireControls(&mPanel, &QPushButton::clicked,
                 {
                     {&mApply, &TablePanel::Apply},
                     {&mReset, &BasePanel::Reset},
                 });

    // The signals go out in another order than the rows, so the expected list shows each control
    // reaching its own slot.
    emit mFormat.activated(2);
    emit mSource.activated(1);
    mReset.click();
    mApply.click();

    EXPECT_EQ(mPanel.mCalls, (std::vector<std::string>{"Format 12", "Source 1", "Reset", "Apply"}));
}

TEST_F(ControlTableTest, RowsOfOneControlRunInTableOrder)
{
    // Two rows for one button make two connections, and Qt calls slots in the order they were
    // connected.
    WireControls(&mPanel, &QPushButton::clicked,
                 {
                     {&mApply, &TablePanel::Apply},
                     {&mApply, &BasePanel::Reset},
                 });

    mApply.click();

    EXPECT_EQ(mPanel.mCalls, (std::vector<std::string>{"Apply", "Reset"}));
}

TEST_F(ControlTableTest, RowWithoutControlOrSlotIsLeftOut)
{
    // Typed null variables let these rows take the same form as complete ones. The complete row
    // comes last to show that a skipped row does not end the wiring.
    QComboBox* missingControl = nullptr;
    void (TablePanel::*missingSlot)(int) = nullptr;
    WireControls(&mPanel, qOverload<int>(&QComboBox::activated),
                 {
                     {missingControl, &TablePanel::SelectSource},
                     {&mFormat, missingSlot},
                     {&mSource, &TablePanel::SelectSource},
                 });

    emit mFormat.activated(3);
    emit mSource.activated(4);

    EXPECT_EQ(mPanel.mCalls, (std::vector<std::string>{"Source 4"}));
}
} // namespace
