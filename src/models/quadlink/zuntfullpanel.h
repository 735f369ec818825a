#pragma once

#include <memory>

#include "models/quadlink/quadlinkpanel.h"

class Ui_CZuntFullUi;

// The ZUNTF's panel: the quad-link family's panel with the sampling rows
// shown, scan and frame-rate rows on the Detail tabs, and no HDR or audio
// settings (the HDR Metadata page of its form does nothing).
class ZuntFullPanel : public QuadLinkPanel
{
    Q_OBJECT

public:
    ZuntFullPanel(MainWindow& window, QWidget* container);
    ~ZuntFullPanel() override;

    void InitUi() override;

    Ui_CZuntFullUi& Ui() { return *mUi; }

public slots:
    void CZuntFullSelectInVidSrc(int index) { SelectInVidSrc(index); }
    void CZuntFullSelectIn2SI(int index) { SelectIn2SI(index); }
    void CZuntFullSelectInSampStr(int index) { SelectInSampStr(index); }
    void CZuntFullSelectInBitDepth(int index) { SelectInBitDepth(index); }
    void CZuntFullSelectInVidScan(int index) { SelectInVidScan(index); }
    void CZuntFullSelectVideoOut2SI(int index) { SelectVideoOut2SI(index); }
    void CZuntFullSelectOutputDaFunction(int index) { SelectOutputDaFunction(index); }
    void CZuntFullSelectOutputSdiOutPhysLink(int index) { SelectOutputSdiOutPhysLink(index); }
    void CZuntFullSelectOutput3GSDIMode(int index) { SelectOutput3GSDIMode(index); }
    void CZuntFullSelectOutputSampStr(int index) { SelectOutputSampStr(index); }
    void CZuntFullSelectOutputBitDepth(int index) { SelectOutputBitDepth(index); }
    void CZuntFullSelectOutputScan(int index) { SelectOutputScan(index); }
    void CZuntFullSelectFRC(int index) { SelectFRC(index); }

private:
    CQuadLinkBlock* ModelBlock() const override;

    std::unique_ptr<Ui_CZuntFullUi> mUi;
};
