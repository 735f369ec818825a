// The audio-offset slider and spin box: held to the model's range, kept in
// step without echo, stored, and the panel's config timer started once on
// every move.

#include "apphelpers.h"
#include <QDoubleSpinBox>
#include <QSlider>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "models/common/audiooffsetpair.h"

namespace
{
class AudioOffsetPairTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApp(); }

    AudioOffsetPairTest()
    {
        mSlider.setRange(-16, 112);
        mSpinBox.setRange(-1000.0, 1000.0);
        mSpinBox.setDecimals(4);
        mPair = new AudioOffsetPair(
            &mSlider, &mSpinBox,
            [this](int value)
            {
                mShownAtStore.push_back({mSlider.value(), mSpinBox.value()});
                if (!mConnected)
                    return false;
                mStored.push_back(value);
                return true;
            },
            [this] { ++mTimerStarts; }, &mSlider);
    }

    QSlider mSlider;
    QDoubleSpinBox mSpinBox;
    AudioOffsetPair* mPair = nullptr;
    bool mConnected = true;
    std::vector<int> mStored;
    int mTimerStarts = 0;
    // What the two controls showed when the move was stored.
    std::vector<std::pair<int, double>> mShownAtStore;
};

TEST_F(AudioOffsetPairTest, SliderBelowTheRangeIsHeldAndBothControlsFollow)
{
    mSlider.setValue(-16);
    EXPECT_EQ(mStored, std::vector<int>{-13});
    EXPECT_EQ(mSlider.value(), -13);
    EXPECT_DOUBLE_EQ(mSpinBox.value(), -0.8125);
    EXPECT_EQ(mTimerStarts, 1);
}

TEST_F(AudioOffsetPairTest, SpinBoxRoundsToSixteenths)
{
    const struct
    {
        double frames;
        int stored;
    } cases[] = {{7.03, 112}, {1.03, 16}, {-0.9, -13}, {0.03, 0}, {-1000, -13}, {1000, 112}};
    for (const auto& c : cases)
    {
        mStored.clear();
        mTimerStarts = 0;
        mSpinBox.setValue(c.frames);
        ASSERT_EQ(mStored, std::vector<int>{c.stored}) << c.frames;
        EXPECT_EQ(mSlider.value(), c.stored);
        EXPECT_DOUBLE_EQ(mSpinBox.value(), c.stored * 0.0625);
        EXPECT_EQ(mTimerStarts, 1) << c.frames;
    }
}

TEST_F(AudioOffsetPairTest, RangeOfThePlusFamily)
{
    mPair->SetRange(0, 112);
    mSlider.setValue(-5);
    EXPECT_EQ(mStored, std::vector<int>{0});
    EXPECT_EQ(mSlider.value(), 0);
}

TEST_F(AudioOffsetPairTest, NothingWithoutAConverter)
{
    mConnected = false;
    mSlider.setValue(-16);
    EXPECT_TRUE(mStored.empty());
    EXPECT_EQ(mSlider.value(), -16);
    EXPECT_DOUBLE_EQ(mSpinBox.value(), 0.0);
    EXPECT_EQ(mTimerStarts, 0);
}

// A report of the move, made while it is stored, reads the value off either
// control: both show the value stored, not the one before it.
TEST_F(AudioOffsetPairTest, BothControlsShowTheMoveWhileItIsStored)
{
    mSlider.setValue(40);
    mSpinBox.setValue(4.0);
    const std::vector<std::pair<int, double>> shown{{40, 2.5}, {64, 4.0}};
    EXPECT_EQ(mShownAtStore, shown);

    // Not stored: the other control shows again what it did.
    mConnected = false;
    mSlider.setValue(80);
    EXPECT_DOUBLE_EQ(mSpinBox.value(), 4.0);
    mSpinBox.setValue(6.0);
    EXPECT_EQ(mSlider.value(), 80);
}

TEST_F(AudioOffsetPairTest, ShowingTheBlocksValueStoresItOnceWhenTheSliderMoves)
{
    mPair->Show(0); // already there: nothing moves
    EXPECT_TRUE(mStored.empty());
    EXPECT_EQ(mTimerStarts, 0);
    mPair->Show(40);
    EXPECT_EQ(mStored, std::vector<int>{40});
    EXPECT_DOUBLE_EQ(mSpinBox.value(), 2.5);
    EXPECT_EQ(mTimerStarts, 1);
}
} // namespace
