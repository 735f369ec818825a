#pragma once

// What the panel tests of the scan family (KIV, KIV-DP and their kin)
// share: the model's simulator behind the converter, a start that lets every
// held-back live write through, the live images the panel sent, and a
// converter that holds and runs a given block.

#include <QStringList>
#include <QTabWidget>

#include <cmath>
#include <initializer_list>

#include "models/scan/scanshared.h"
#include "panelrig.h"
#include "scanrig.h"
#include "simmodels.h"
#include "widgetapp.h"
#include "widgets/screenproxy.h"

// Where a point of the picture's raster lies on the picture widget.
inline QPoint WidgetPointOf(const ScreenProxy& proxy, int x, int y)
{
    return QPoint(int(std::lround(x * double(proxy.width()) / proxy.mScreenWidth)),
                  int(std::lround(y * double(proxy.height()) / proxy.mScreenHeight)));
}

template <class Panel, class Block> class ScanPanelRig : public ModelPanelRig<Panel, Block>
{
protected:
    ScanPanelRig(ModuleTypeID type, const char* container)
        : ModelPanelRig<Panel, Block>(type, container)
    {
        EXPECT_TRUE(AttachSimModel(this->mConverter, type));
    }

    // The window, connected, with the throttles open and no frames or debug lines yet.
    void StartReady(UserRunMode mode = kEndUserMode)
    {
        this->Start(mode);
        ASSERT_TRUE(this->Ready());
        OpenThrottles();
        this->mConverter.ClearFrames();
        CDebugCapture::Instance().Clear();
    }

    // The form's pages carry these titles, in this order.
    void ExpectPageTitles(const QStringList& titles) const
    {
        auto* tabs = this->template Find<QTabWidget>("mGroupBox");
        ASSERT_EQ(tabs->count(), titles.size());
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_EQ(tabs->tabText(i), titles[i]);
    }

    // Lets every held-back write through, as 25 ms would.
    static void OpenThrottles()
    {
        ScanShared& shared = ScanShared::Instance();
        for (int i = 0; i < 3; ++i)
            for (ScanThrottle* t : {shared.mAllowCalc, shared.mAllowCalcOut, shared.mAllowResize})
                t->Open();
    }

    // The live writes of the whole block (to register 3) since the frames were cleared.
    std::vector<Bytes> LiveImages() const
    {
        std::vector<Bytes> images;
        for (const Bytes& f : this->mConverter.FramesWithCode(SimCode::kWriteDeviceDataImmediate))
            if (f.size() > 9 && f[8] == 3 && f[9] == Block::kBlockSize)
                images.emplace_back(f.begin() + 10, f.begin() + 10 + Block::kBlockSize);
        return images;
    }
    size_t LiveWrites() const { return LiveImages().size(); }
    // The image the last live write sent; empty when there was none.
    Bytes LastLive() const
    {
        const std::vector<Bytes> images = LiveImages();
        return images.empty() ? Bytes() : images.back();
    }

    // The stored timing (bytes 23 to 35) equal to the live one, measured in
    // the registers from liveTiming on: of the misc-signal byte only the
    // stored bits.
    void CopyLiveTiming(Bytes& block, uint32 liveTiming) const
    {
        for (uint32 i = 0; i < 13; ++i)
        {
            const uint8 live = this->mConverter.Register(kSPIControl, 0, liveTiming + i);
            block[23 + i] = i == 9 ? uint8(live & 0x07) : live;
        }
    }

    // The converter holds the block and runs it: registers 3 on carry it,
    // but for those measured (kept).
    void StoreAndRun(const Bytes& block, std::initializer_list<uint32> kept = {})
    {
        ASSERT_TRUE(this->mConverter.SetConfigBlock(0, 0, block));
        for (uint32 i = 0; i < block.size(); ++i)
            if (std::find(kept.begin(), kept.end(), 3 + i) == kept.end())
                this->mConverter.SetRegister(kSPIControl, 0, 3 + i, block[i]);
    }
};
