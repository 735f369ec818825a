/*
 * Declares the PELK's thin layer over the quad-link panel: its slots pass a combo-box index on to
 * the base class's selectors, and the overrides supply the block, the wiring and the enable rule.
 */
#pragma once

#include <memory>

#include "models/quadlink/quadlinkpanel.h"

class Ui_CPelkUi;

// The PELK's panel: the quad-link family's panel without scan, frame-rate
// conversion, HDR or audio; its bit depth and sampling rows stay hidden.
class PelkPanel : public QuadLinkPanel
{
    Q_OBJECT

public:
    PelkPanel(MainWindow& window, QWidget* container);
    // Has to be defined in the source file: the form is only forward-declared here, and unique_ptr
    // needs its full type to delete it.
    ~PelkPanel() override;

    void InitUi() override;
    void SetEnableState(bool enable, bool show) override;

    Ui_CPelkUi& Ui() { return *mUi; }

public slots:
    void CPelkSelectInVidSrc(int index) { SelectInVidSrc(index); }
    void CPelkSelectIn2SI(int index) { SelectIn2SI(index); }
    void CPelkSelectInSampStr(int index) { SelectInSampStr(index); }
    void CPelkSelectInBitDepth(int index) { SelectInBitDepth(index); }
    void CPelkSelectVideoOut2SI(int index) { SelectVideoOut2SI(index); }
    void CPelkSelectOutputDaFunction(int index) { SelectOutputDaFunction(index); }
    void CPelkSelectOutputSdiOutPhysLink(int index) { SelectOutputSdiOutPhysLink(index); }
    void CPelkSelectOutput3GSDIMode(int index) { SelectOutput3GSDIMode(index); }
    void CPelkSelectOutputSampStr(int index) { SelectOutputSampStr(index); }
    void CPelkSelectOutputBitDepth(int index) { SelectOutputBitDepth(index); }

private:
    CQuadLinkBlock* ModelBlock() const override;

    std::unique_ptr<Ui_CPelkUi> mUi;
};
