#pragma once

#include <QString>

#include <initializer_list>

#include "app/modelpanel.h"

class QWidget;

// What the Q9DIGITL and Q9ANALOG panels do alike: the enable rule of their
// three controls and status widgets, the USB-control switch on the
// converter that takes the panel offline, the tail of every setting change
// and the FPGA version of the Debug page.
class Q9Panel : public ModelPanel
{
    Q_OBJECT

public:
    // The Debug page's index in the tab widget; -1 once removed.
    int DebugTabIndex() const { return mDebugTabIndex; }

protected:
    using ModelPanel::ModelPanel;

    // Controls follow enable and the status widgets follow show alone, each
    // group changed only when its first widget is not as wanted.
    static void SetEnableStateOf(std::initializer_list<QWidget*> controls,
                                 std::initializer_list<QWidget*> statusWidgets, bool enable,
                                 bool show);
    // The end of every refresh: controls by the last block read, and the
    // offline note cleared while there is no block to go by.
    void FinishUpdateUi();
    // While the converter takes its settings from its own switches the
    // controls are disabled and the main form says so.
    void ApplyUsbControl(bool usbControl);
    // The colour space a colour-space combo-box index selects (1 SMPTE,
    // 2 Betacam, anything else RGB) and its name for the trace line
    // ("?? Unknown ??" for an index past the list).
    static int ColorSpaceOfIndex(int index, const char*& name);
    // "major.minor" of the FPGA, from registers 1 and 2 of the cache.
    QString FpgaVersionText() const;

    int mDebugTabIndex = -1;
    // Whether the last status read found the converter under USB control. A
    // refresh keeps to it, so that it does not enable the controls the
    // status paint then disables again, repainting them every time.
    bool mUsbControl = true;
};
