// The Debug tab's mailbox controls: entries checked before anything is
// sent, the read fetched by its timer, and nothing at all while the panel
// may not use the mailbox.
#include "apphelpers.h"
#include "blockrig.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "models/common/widgetmailboxcontrols.h"
#include "twelvegsim.h"

namespace
{
// Clicks real Qt buttons and watches three things: the frames that reach the simulated converter,
// the labels, and the messages posted. The controls ask a callback for a mailbox, and the callback
// answers with none while mUsable is false. A write goes out at once; a read sends its request and
// starts a timer, and ReadAct then fills the hex and decimal labels. A last test, apart from the
// mailbox, checks the size of the LED dot images.
class WidgetMailboxControlsTest : public ::testing::Test
{
protected:
    // The fixture holds widgets as members, and Qt needs its application object before the first
    // widget is built; this runs before any fixture is constructed.
    static void SetUpTestSuite() { EnsureApp(); }

    WidgetMailboxControlsTest()
    {
        SimTwelveG::AttachFpga(mRig.mSim, 42, nullptr);
        CWidgetMailboxControls::Widgets widgets;
        widgets.mWidgetNumber = &mNumber;
        widgets.mWidgetRegister = &mRegister;
        widgets.mWriteData = &mData;
        widgets.mRead = &mRead;
        widgets.mWrite = &mWrite;
        widgets.mReadData = &mHex;
        widgets.mReadDataDecimal = &mDecimal;
        mControls = std::make_unique<CWidgetMailboxControls>(
            widgets,
            [this]() -> std::optional<CWidgetMailbox>
            {
                // Looked up at each call, so a test can change mUsable after the controls are
                // built.
                if (!mUsable)
                    return std::nullopt;
                return CWidgetMailbox(*mRig.mEngine, 0, mRig.Writer());
            },
            [this](const QString& text) { mPosted.push_back(text); }, nullptr);
    }

    size_t Writes() const
    {
        return mRig.mSim.FramesWithCode(SimCode::kWriteDeviceDataImmediate).size();
    }

    BlockRig mRig{42};
    QLineEdit mNumber, mRegister, mData;
    QPushButton mRead, mWrite;
    QLabel mHex, mDecimal;
    bool mUsable = true;
    std::vector<QString> mPosted;
    // Declared last so that it is destroyed first, while the widgets and the rig it points to
    // still exist.
    std::unique_ptr<CWidgetMailboxControls> mControls;
};

TEST_F(WidgetMailboxControlsTest, WriteThenReadBackThroughTheTimer)
{
    mNumber.setText("1");
    mRegister.setText("5");
    mData.setText("12C");
    mWrite.click();
    EXPECT_EQ(SimTwelveG::WidgetRegister(mRig.mSim, 1, 5), 0x12Cu);

    mRead.click();
    EXPECT_TRUE(mControls->ReadTimer()->isActive());
    EXPECT_EQ(mControls->ReadTimer()->interval(), 100);
    // Stopping the timer and calling ReadAct directly does its work without an event loop or a
    // wait. The value 0x12C is 256 + 32 + 12 = 300.
    mControls->ReadTimer()->stop();
    mControls->ReadAct();
    EXPECT_EQ(mHex.text(), QString("0000012c"));
    EXPECT_EQ(mDecimal.text(), QString("300"));
    EXPECT_TRUE(mPosted.empty());
}

TEST_F(WidgetMailboxControlsTest, InvalidEntriesSendNothing)
{
    const struct
    {
        const char* number;
        const char* reg;
        const char* data;
    } cases[] = {{"", "5", "1"}, {"12345", "5", "1"}, {"1", "123", "1"}, {"1", "5", "xyz"}};
    for (const auto& c : cases)
    {
        mNumber.setText(c.number);
        mRegister.setText(c.reg);
        mData.setText(c.data);
        mWrite.click();
    }
    mData.setText("1");
    mRegister.setText("");
    mRead.click();
    EXPECT_EQ(Writes(), 0u);
    // Not even a register read may go out, so the entries have to be checked before the mailbox is
    // used.
    EXPECT_TRUE(mRig.mSim.Frames().empty());
    EXPECT_FALSE(mControls->ReadTimer()->isActive());
    // Four refused writes and one refused read, each posting one message.
    ASSERT_EQ(mPosted.size(), 5u);
    EXPECT_EQ(mPosted[0], QString("Invalid widget mailbox entry"));
}

TEST_F(WidgetMailboxControlsTest, NothingWhileThePanelMayNotUseTheMailbox)
{
    // The entries are valid, so only the missing mailbox can hold the clicks back.
    mNumber.setText("1");
    mRegister.setText("5");
    mData.setText("1");
    mUsable = false;
    mWrite.click();
    mRead.click();
    // A marker text: ReadAct must leave the label alone, neither clearing it nor writing a zero.
    mHex.setText("old");
    mControls->ReadAct();
    EXPECT_TRUE(mRig.mSim.Frames().empty());
    EXPECT_FALSE(mControls->ReadTimer()->isActive());
    EXPECT_EQ(mHex.text(), QString("old"));
}

TEST_F(WidgetMailboxControlsTest, AFailedRequestStartsNoTimer)
{
    mNumber.setText("1");
    mRegister.setText("5");
    // The request reads from the converter before it writes, so this failure leaves no writes
    // behind.
    mRig.mSim.FailWithStatus(SimCode::kReadDeviceDataImmediate, SimCode::kStatusTimedOut);
    mRead.click();
    EXPECT_FALSE(mControls->ReadTimer()->isActive());
    EXPECT_EQ(Writes(), 0u);
}
} // namespace

#include "models/common/modelimages.h"

namespace
{
// The input LEDs of the 12G panels: one small dot per link rate.
TEST(TwelveGImages, LedDotsAreThere)
{
    EnsureApp();
    InitModelImages();
    // The size also proves presence, as an empty image would not measure 16 by 13.
    for (const char* name :
         {"ledoffdot", "ledgreendot", "ledreddot", "ledamberdot", "ledpurpledot", "ledbluedot"})
        EXPECT_EQ(ModelImage(name).size(), QSize(16, 13)) << name;
}
} // namespace
