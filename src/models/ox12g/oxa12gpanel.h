#pragma once

#include <memory>

#include "models/common/standardpanel.h"

class C12gOXA;
class QLabel;
class Ui_C12gOXAUi;

// The 12G-OXA's panel: the input (automatic, SFP or SDI), the level B
// stream, the analog audio groups, pairs and level, HANC data and the test
// signal generator, each written at once; once a second both inputs, the
// one in use and the audio groups are decoded over the device picture. The
// block reaches the FPGA only while it answers its probe: the first idle
// refresh starts probing, and the Update button trusts it again for the
// firmware update's own writes.
class Oxa12gPanel : public StandardPanel
{
    Q_OBJECT

public:
    static constexpr uint8 kStatusRegisterCount = 96;

    Oxa12gPanel(MainWindow& window, QWidget* container);
    ~Oxa12gPanel() override;

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters() override;
    void UpdateStatusUi() override;

    Ui_C12gOXAUi& Ui() { return *mUi; }

public slots:
    void UpdatePushButtonChanged() override;

private slots:
    void S_12gOXASelectInput(int index);
    void S_12gOXASelectLinkAB(int index);
    void S_12gOXASelectTSGEnable(int index);
    void S_12gOXASelectTSGPattern(int index);
    void S_12gOXASelectTSGFormat(int index);
    void S_12gOXASelectEmbChannels(int index);
    void S_12gOXASelectDisEmbChannels(int index);
    void S_12gOXASelectCh12Embed(int index);
    void S_12gOXASelectCh34Embed(int index);
    void S_12gOXASelectAudioLevels(int index);
    void S_12gOXASelectIncomingEmbedded(int index);

private:
    // What one input shows, decoded from its status members.
    struct CInput
    {
        bool mPresent = false;
        int mLinkState = 6; // the link mode with video, 6 without
        bool mLevelB = false;
        QString mFormat;
    };
    CInput SdiInput(const C12gOXA& block) const;
    CInput SfpInput(const C12gOXA& block) const;

    std::unique_ptr<Ui_C12gOXAUi> mUi;
    int mDebugTabIndex = -1;
    uint8 mStatusImage[256] = {};
};
