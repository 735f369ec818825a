#pragma once

#include <array>
#include <memory>

#include "models/scan/rotatingscanpanel.h"

class CKivDviFamily;
class Ui_KivDviUi;

// What sets the KIV-DVI and KIV-HDMI panels apart.
struct KivDviTraits
{
    ScanTraits mScan;
    RotatingScanTraits mRotating;
    // The input text names the input "DVI" when the converter reports a DVI
    // source (register 68 bit 6); otherwise, and always when null, "HDMI".
    const char* mDviInputName;
    const char* mOutputConnectedText;
    // The KIV-HDMI wears the shared form under its own object names and texts.
    bool mHdmiForm;
    // Whether the connected block is this model's.
    bool (*mOwnsBlock)(const CKivDviFamily*);
};

// The panel of the KIV-DVI and KIV-HDMI scan converters (computer picture in
// over DVI or HDMI, SDI out): the rotating scan panel on one form, with the
// twins' status from registers 0 to 95 and the converter's measured image.
class KivDviFamilyPanel : public RotatingScanPanel
{
    Q_OBJECT

public:
    KivDviFamilyPanel(MainWindow& window, QWidget* container, const KivDviTraits& model);
    ~KivDviFamilyPanel() override;

    void InitUi() override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    Ui_KivDviUi& Ui() const { return *mUi; }

    int mDebugTabIndex = -1;

protected:
    CScanBlock* ScanBlock() const override;
    bool GetCurrentInputVideo(int& width, int& height) override;
    void ShowSdiOutFormat(const CRotatingScanBlock& block) override;

private:
    CKivDviFamily* FamilyBlock() const;
    void WearHdmiNames();

    const KivDviTraits& mKivModel;
    std::unique_ptr<Ui_KivDviUi> mUi;
    // The register load timed out: this tick's status pass reads nothing.
    bool mLoadTimedOut = false;
};

// KIV-DVI (type 18).
class KivDviPanel : public KivDviFamilyPanel
{
    Q_OBJECT

public:
    static const KivDviTraits kModel;
    KivDviPanel(MainWindow& window, QWidget* container);
};

// KIV-HDMI (type 19).
class KivHdmiPanel : public KivDviFamilyPanel
{
    Q_OBJECT

public:
    static const KivDviTraits kModel;
    KivHdmiPanel(MainWindow& window, QWidget* container);
};
