#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/standardpanel.h"

// What sets the Q9ANALOG's panel apart from its twin's, the Q9DIGITL's, in
// the slots they share: the names their trace lines give.
struct Q9Traits
{
    // printf formats of the colour-space and pedestal slots' trace lines,
    // with the setting's name and the combo-box index.
    const char* mColorSpaceTrace;
    const char* mPedestalTrace;
    // The pedestal setting's names, on and off.
    const char* mPedestalOnName;
    const char* mPedestalOffName;
};

// What the Q9DIGITL and Q9ANALOG panels do alike: three settings (format,
// colour space, pedestal) on the analog side, the USB-control switch on the
// converter that takes the panel offline, and the FPGA version of the Debug
// page. The colour-space and pedestal slots are the same in both; each twin
// names its own block member.
class Q9Panel : public StandardPanel
{
    Q_OBJECT

public:
    // The Debug page's index in the tab widget; -1 once removed.
    int DebugTabIndex() const { return mDebugTabIndex; }

    // The colour space a colour-space combo-box index selects (1 SMPTE,
    // 2 Betacam, anything else RGB) and its name for the trace line
    // ("?? Unknown ??" for an index past the list).
    static int ColorSpaceOfIndex(int index, const char*& name);
    // The combo-box index that shows a colour-space or pedestal setting.
    static int ColorSpaceIndexOf(int colorSpace)
    {
        return colorSpace == 1 || colorSpace == 2 ? colorSpace : 0;
    }
    static int PedestalIndexOf(int pedestal) { return pedestal != 0 ? 1 : 0; }

protected:
    Q9Panel(MainWindow& window, QWidget* container, const Q9Traits& model)
        : StandardPanel(window, container), mModel(model)
    {
    }

    // Every slot's end: stores value in the connected block's member and
    // writes the block, unless the converter would get the byte it holds (a
    // pick of the item shown, a pedestal the input carries none of): then
    // nothing is written and the controls show the block again. Each block
    // keeps its settings in one byte, the rest of it zero.
    template <class B> void StoreIfSent(int32 B::*member, int32 value, const QString& trace)
    {
        B* block = Block<B>();
        if (!block || !IsConnected())
            return;
        const uint8 held = block->GetConfigByte(B::kSettingsByte);
        const int32 before = block->*member;
        block->*member = value;
        if (block->GetConfigByte(B::kSettingsByte) != held)
            return SetBlockAndUpdate(*block, trace);
        block->*member = before;
        ShowUnchanged(trace);
    }
    // The end of a slot whose pick changes nothing on the converter.
    void ShowUnchanged(const QString& trace);

    // The colour-space slot of either twin: stores the index's colour space
    // in member and writes the block.
    template <class B> void SelectColorSpace(int32 B::*member, int index)
    {
        const char* name = nullptr;
        const int colorSpace = ColorSpaceOfIndex(index, name);
        StoreIfSent(member, colorSpace, QString::asprintf(mModel.mColorSpaceTrace, name, index));
    }
    // The pedestal slot of either twin: on (1) for any index but 0.
    template <class B> void SelectPedestal(int32 B::*member, int index)
    {
        const bool on = index != 0;
        StoreIfSent(member, on ? 1 : 0,
                    QString::asprintf(mModel.mPedestalTrace,
                                      on ? mModel.mPedestalOnName : mModel.mPedestalOffName,
                                      index));
    }

    const Q9Traits mModel;
    int mDebugTabIndex = -1;
};
