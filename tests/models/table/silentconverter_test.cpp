// Every model of the program's table, its converter falling silent: a status
// tick that met a read time-out sends the converter nothing more, whichever
// panel or helper asks next, so that a silence costs the window one time-out
// per tick.
#include "panelrig.h"

#include <QTimer>

#include <ostream>
#include <string>
#include <vector>

#include "models/modelpanels.h"

namespace
{
struct Model
{
    ModuleTypeID mType;
    std::string mName; // its container's, "mPavWidget" -> "Pav"
};

std::vector<Model> EveryModel()
{
    std::vector<Model> models;
    for (const ModelPanelRow& row : ModelPanels())
    {
        std::string name = row.container;
        name = name.substr(1, name.size() - 1 - std::string("Widget").size());
        models.push_back({row.ids.front(), name});
    }
    return models;
}

void PrintTo(const Model& model, std::ostream* out)
{
    *out << model.mName;
}

class SilentConverterTest : public PanelRig, public ::testing::WithParamInterface<Model>
{
protected:
    static void RunEventLoop(int ms)
    {
        SpinUntil([] { return false; }, ms);
    }

    // One tick of the status timer, as the event loop runs it.
    void Tick()
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "StatusTimer", Qt::DirectConnection));
    }
};
} // namespace

TEST_P(SilentConverterTest, EachStatusTickMeetsAtMostOneReadTimeOut)
{
    // Developer mode: the panels that read more for developers read it all.
    Start(ModelPanels(), GetParam().mType, kDeveloperMode);
    Tick();
    Tick();
    ASSERT_EQ(mLink->ShortReadCount(), 0) << "a time-out while the converter answers";

    // The panel's own timers (a timing read every 100 ms) run before the
    // first tick as they do in the shown window; the ticks are the test's own.
    mWindow->show();
    Probe().StatusTimer()->stop();
    mConverter.StopAnswering();
    RunEventLoop(250);
    const int metByThePanel = mLink->ShortReadCount();
    for (int tick = 0; tick < 3; ++tick)
    {
        SCOPED_TRACE(tick);
        const int before = mLink->ShortReadCount();
        Tick();
        // A converter that has just failed the panel's own read is not asked
        // again by the first tick: one stall, not two.
        EXPECT_LE(mLink->ShortReadCount() - before, tick == 0 && metByThePanel > 0 ? 0 : 1);
    }
    EXPECT_GE(mLink->ShortReadCount(), 1) << "the silence went unnoticed";
}

INSTANTIATE_TEST_SUITE_P(ModelTable, SilentConverterTest, ::testing::ValuesIn(EveryModel()),
                         [](const ::testing::TestParamInfo<Model>& info)
                         { return info.param.mName; });
