/*
 * Declares the ZUNT's panel as a thin layer over the shared quad-link panel. Most slots pass the
 * list position straight to a shared select method, while the HDR and audio ones change CZunt
 * members through StoreZunt. The private overrides are the base class's way to this model's block,
 * controls and status.
 */
#pragma once

#include <memory>

#include "models/quadlink/quadlinkpanel.h"

class CZunt;
// Declared but not included, so users of this header do not depend on the generated form header.
class Ui_CZuntUi;

// The ZUNT's panel: the quad-link family's panel with the HDR overrides,
// the non-PCM audio selects, the output's HDR tags and the storage test.
class ZuntPanel : public QuadLinkPanel
{
    Q_OBJECT

public:
    ZuntPanel(MainWindow& window, QWidget* container);
    // Declared here and defined in the source file, where the form class is complete.
    ~ZuntPanel() override;

    void InitUi() override;

    Ui_CZuntUi& Ui() { return *mUi; }

public slots:
    void CZuntSelectInVidSrc(int index) { SelectInVidSrc(index); }
    void CZuntSelectIn2SI(int index) { SelectIn2SI(index); }
    void CZuntSelectInSampStr(int index) { SelectInSampStr(index); }
    void CZuntSelectInBitDepth(int index) { SelectInBitDepth(index); }
    void CZuntSelectInVidScan(int index) { SelectInVidScan(index); }
    void CZuntSelectVideoOut2SI(int index) { SelectVideoOut2SI(index); }
    // No control drives these two today; they stay for a form that adds one.
    void CZuntSelectOut2SI(int index) { SelectVideoOut2SI(index); }
    // The argument is ignored: no setting changes, a refresh is requested and nothing more.
    void CZuntSelectOutputEnablePtoPsF(int) { RequestRefresh(); }
    void CZuntSelectOutputDaFunction(int index) { SelectOutputDaFunction(index); }
    void CZuntSelectOutputSdiOutPhysLink(int index) { SelectOutputSdiOutPhysLink(index); }
    void CZuntSelectOutput3GSDIMode(int index) { SelectOutput3GSDIMode(index); }
    void CZuntSelectOutputSampStr(int index) { SelectOutputSampStr(index); }
    void CZuntSelectOutputBitDepth(int index) { SelectOutputBitDepth(index); }
    void CZuntSelectOutputScan(int index) { SelectOutputScan(index); }
    void CZuntSelectFRC(int index) { SelectFRC(index); }
    void CZuntSelectPCMAudioByPass(int index);
    void CZuntSelectPCMAudioAutoMute(int index);
    void CZuntSelectWcgOnOff(int index);
    // One position covers both the mode and the transfer function.
    void CZuntSelectEotfMode(int index);

private:
    CQuadLinkBlock* ModelBlock() const override;
    void UpdateModelControls(CQuadLinkBlock& block) override;
    void UpdateModelStatus(CQuadLinkBlock& block, bool summaryValid) override;
    void ShowAudio(const CZunt& block, bool summaryValid);
    void ShowHdrTags(const CZunt& block, bool summaryValid);
    // Defined in the source file, so it can be used there alone. The store callable gets the block
    // by reference; pass false for refresh to write without reading back.
    template <class Store> void StoreZunt(Store store, bool refresh = true);

    std::unique_ptr<Ui_CZuntUi> mUi;
};
