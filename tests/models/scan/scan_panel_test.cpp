// What every panel of the scan family does alike, in the real window over
// each model's simulated converter.
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "models/modelpanels.h"
#include "models/scan/scanpanel.h"
#include "panelrig.h"

namespace
{
const struct
{
    const char* name;
    ModuleTypeID type;
} kScanModels[] = {
    {"KIV", kKivModuleType},        {"KIV-DP", kKivDpModuleType},
    {"KIV-DVI", kKivDviModuleType}, {"KIV-HDMI", kKivHdmiModuleType},
    {"KIV-SDI", kKivSdiModuleType},
};

class ScanPanelTest : public PanelRig
{
protected:
    // The frame codes the converter received since the frames were cleared.
    std::vector<uint8> Codes() const
    {
        std::vector<uint8> codes;
        for (const Bytes& frame : mConverter.Frames())
            codes.push_back(frame[0]);
        return codes;
    }
    static long Count(const std::vector<uint8>& codes, uint8 code)
    {
        return std::count(codes.begin(), codes.end(), code);
    }
};
} // namespace

// An Info field set is followed by the block stored and the window refreshed
// after the pause a control's change is, as the converter keeps the two
// together.
TEST_F(ScanPanelTest, InfoSetStoresTheBlockAfterThePause)
{
    for (const auto& model : kScanModels)
    {
        SCOPED_TRACE(model.name);
        mWindow.reset();
        StartSimulated(ModelPanels(), model.type);
        auto* panel = dynamic_cast<ScanPanel*>(mWindow->CurrentPanel());
        ASSERT_NE(panel, nullptr);
        // The first refresh's own store is over.
        ASSERT_TRUE(SpinUntil([&] { return !panel->ConfigTimer()->isActive(); }));
        mConverter.ClearFrames();

        panel->Common().mInfoNameLineEdit->setText(QStringLiteral("Bay 2"));
        panel->Common().mInfoSetNamePushButton->click();
        std::vector<uint8> codes = Codes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.front(), SimCode::kWriteModuleName);
        EXPECT_GE(Count(codes, SimCode::kReadConfigData), 1); // the panel refreshed
        EXPECT_EQ(Count(codes, SimCode::kWriteConfigData), 0);
        EXPECT_TRUE(panel->ConfigTimer()->isActive());
        EXPECT_EQ(panel->ConfigTimer()->interval(), 500);

        ASSERT_TRUE(SpinUntil([&] { return Count(Codes(), SimCode::kWriteConfigData) > 0; }, 2500))
            << "no block stored";
        ASSERT_TRUE(SpinUntil([&] { return !panel->ConfigTimer()->isActive(); }));
        codes = Codes();
        EXPECT_EQ(Count(codes, SimCode::kWriteConfigData), 1);
        // The block stored is read back for the refresh.
        const auto stored = std::find(codes.begin(), codes.end(), SimCode::kWriteConfigData);
        EXPECT_NE(std::find(stored, codes.end(), SimCode::kReadConfigData), codes.end());
        EXPECT_EQ(mConverter.ModuleName(), "Bay 2");

        // Refused while a firmware update runs: nothing written, nothing to store.
        Probe().UpdateInProgress() = true;
        mConverter.ClearFrames();
        panel->Common().mInfoSetNamePushButton->click();
        EXPECT_TRUE(Codes().empty());
        EXPECT_FALSE(panel->ConfigTimer()->isActive());
        Probe().UpdateInProgress() = false;
    }
}
