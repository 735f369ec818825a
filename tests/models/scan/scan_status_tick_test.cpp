// The scan converters' status tick in the real window against their
// simulated converters: every tick reads the status registers and then the
// registers the status pass looks at as it draws; a tick whose reads bring
// what the last pass drew from leaves the drawing out, and one whose reads
// bring a change draws.
#include <QLabel>
#include <QWidget>

#include <ostream>
#include <utility>
#include <vector>

#include "models/modelpanels.h"
#include "panelrig.h"

namespace
{
// A read of the status registers: its first register and how many.
using Read = std::pair<uint32, uint32>;

struct ScanModel
{
    const char* name;
    ModuleTypeID id;
    // The reads of one tick, in order: the load's runs, then the format
    // match, the input connection, the measured raster, the model's own run
    // and the delay block.
    std::vector<Read> reads;
    // A bit of a register the tick reads, and the label that shows it.
    uint32 changed;
    uint8 bit;
    const char* showsChange;
};

void PrintTo(const ScanModel& model, std::ostream* out)
{
    *out << model.name;
}

// The KIV-DVI and KIV-HDMI read alike; their change is the reference's rate.
const std::vector<Read> kKivDviTwinReads = {{0, 32}, {32, 32}, {64, 32}, {20, 1}, {58, 1},
                                            {61, 1}, {60, 1},  {65, 1},  {66, 1}, {68, 1}};

const ScanModel kModels[] = {
    {"KIV",
     kKivModuleType,
     {{0, 32}, {32, 32}, {20, 1}, {43, 1}, {46, 1}, {45, 1}, {50, 1}, {51, 1}, {53, 1}},
     53,
     0x08, // the output disconnected
     "mImageDviOutEnabledLabel"},
    {"KIV-DP",
     kKivDpModuleType,
     {{0, 32},
      {32, 32},
      {64, 32},
      {42, 32},
      {20, 1},
      {58, 1},
      {61, 1},
      {60, 1},
      {65, 1},
      {66, 1},
      {89, 13},
      {68, 1}},
     // The monitor's name goes beyond the load's runs: only the pass reads it.
     96,
     0x01,
     "mEdidNameLabel"},
    {"KIV-DVI", kKivDviModuleType, kKivDviTwinReads, 57, 0x01, "mImageGenlockFormatLabel"},
    {"KIV-HDMI", kKivHdmiModuleType, kKivDviTwinReads, 57, 0x01, "mImageGenlockFormatLabel"},
    {"KIV-SDI",
     kKivSdiModuleType,
     {{0, 37}, {37, 38}, {20, 1}, {47, 1}, {50, 1}, {49, 1}, {54, 1}, {55, 1}, {57, 1}},
     46,
     0x01, // the reference's rate
     "mImageGenlockFormatLabel"},
};

class ScanStatusTickTest : public PanelRig, public ::testing::WithParamInterface<ScanModel>
{
protected:
    // One tick of the status poll, as its timer runs it.
    void Tick()
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "StatusTimer", Qt::DirectConnection));
    }

    QLabel* ShownLabel(const char* name) const
    {
        return mWindow->CurrentPanel()->Container()->findChild<QLabel*>(QLatin1String(name));
    }

    // The status reads since the frames were cleared.
    std::vector<Read> Reads() const
    {
        std::vector<Read> reads;
        for (const Bytes& f : mConverter.FramesWithCode(SimCode::kReadDeviceDataImmediate))
            if (f.size() > 9)
                reads.emplace_back(
                    uint32(f[5]) << 24 | uint32(f[6]) << 16 | uint32(f[7]) << 8 | f[8], f[9]);
        return reads;
    }
};

TEST_P(ScanStatusTickTest, ReadsEveryTickAndDrawsOnlyWhenTheReadsChanged)
{
    const ScanModel& model = GetParam();
    StartSimulated(ModelPanels(), model.id);
    QLabel* label = ShownLabel(model.showsChange);
    ASSERT_NE(label, nullptr);
    // No event loop runs between the ticks: only what the ticks read can
    // change what the panel shows.
    Tick();
    Tick();
    const QString drawn = label->text();
    ASSERT_FALSE(drawn.isEmpty());

    label->setText(QStringLiteral("as it was"));
    mConverter.ClearFrames();
    Tick();
    EXPECT_EQ(Reads(), model.reads);
    EXPECT_EQ(label->text(), "as it was") << "a tick that read what was drawn draws again";

    SetRegister(model.changed,
                uint8(mConverter.Register(kSPIControl, 0, model.changed) ^ model.bit));
    mConverter.ClearFrames();
    Tick();
    EXPECT_EQ(Reads(), model.reads);
    EXPECT_NE(label->text(), "as it was") << "a tick whose reads changed draws";
    EXPECT_NE(label->text(), drawn);
}

INSTANTIATE_TEST_SUITE_P(ScanConverters, ScanStatusTickTest, ::testing::ValuesIn(kModels));
} // namespace
