// A status poll or a refresh that finds the converter as it was paints
// nothing: no style sheet set again, no label repainted, no icon replaced.
#include <QEvent>
#include <QStringList>
#include <QTimer>

#include <tuple>

#include "models/modelpanels.h"
#include "panelrig.h"

namespace
{
// Names the widgets painted or restyled while it is installed.
class CPaintRecorder : public QObject
{
public:
    CPaintRecorder() { qApp->installEventFilter(this); }
    ~CPaintRecorder() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::StyleChange)
            mPainted << watched->objectName();
        return false;
    }

    QStringList mPainted;
};

// Status registers 0 to 15 in three states: idle, live video with the
// converter's switches left to USB, and every bit set.
using Registers = std::vector<std::pair<uint32, uint8>>;
const Registers kIdle = {};
const Registers kLive = {{8, 0xCC}, {9, 0x40}, {10, 0x80}, {11, 0x02}, {12, 0x01}, {13, 0x40}};
Registers AllSet()
{
    Registers all;
    for (uint32 address = 0; address < 16; ++address)
        all.emplace_back(address, 0xFF);
    return all;
}

class QuietRefreshTest : public PanelRig,
                         public ::testing::WithParamInterface<std::tuple<ModuleTypeID, int>>
{
};

TEST_P(QuietRefreshTest, NothingChangedPaintsNothing)
{
    const auto [id, state] = GetParam();
    const Registers registers = state == 0 ? kIdle : state == 1 ? kLive : AllSet();
    Start(ModelPanels(), id);
    Probe().StatusTimer()->stop();
    mWindow->show();
    Poll(registers);
    mWindow->UpdateUi();
    QCoreApplication::processEvents();

    {
        CPaintRecorder recorder;
        Poll();
        QCoreApplication::processEvents();
        EXPECT_TRUE(recorder.mPainted.isEmpty())
            << "the status poll repainted: " << recorder.mPainted.join(' ').toStdString();
    }
    {
        CPaintRecorder recorder;
        mWindow->UpdateUi();
        QCoreApplication::processEvents();
        EXPECT_TRUE(recorder.mPainted.isEmpty())
            << "the refresh repainted: " << recorder.mPainted.join(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ClassicPanels, QuietRefreshTest,
                         ::testing::Combine(::testing::Values(kPav3GModuleType, kPav3DModuleType,
                                                              kMub2ModuleType, kMub3ModuleType,
                                                              kQ9DigitalModuleType,
                                                              kQ9AnalogModuleType),
                                            ::testing::Values(0, 1, 2)));
INSTANTIATE_TEST_SUITE_P(Panels4k, QuietRefreshTest,
                         ::testing::Combine(::testing::Values(kPav4KModuleType,
                                                              kPav4KPlusModuleType),
                                            ::testing::Values(0, 1, 2)));
} // namespace
