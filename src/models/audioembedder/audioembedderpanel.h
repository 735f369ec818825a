#pragma once

#include <vector>

#include "models/common/standardpanel.h"
#include "models/common/statusleds.h"

class QLabel;
class QWidget;

// The widgets every audio embedder's form has under the same names, and the
// groups its enable state acts on.
struct AudioEmbedderWidgets
{
    QWidget* mDebugTab = nullptr;
    QLabel* mFpgaVersionData = nullptr;
    // The setting controls; the first stands for all in the enable test.
    std::vector<QWidget*> mControls;
    // The status labels shown and hidden together; the first stands for all.
    std::vector<QWidget*> mStatusWidgets;
    // The status warnings the status pass shows when the converter's state
    // calls for them.
    std::vector<QWidget*> mStatusWarnings;
    std::vector<QLabel*> mLeds;
};

// What the 3G and 12G audio embedder panels share: the status runs their
// poll reads whole, the enable state by widget groups, the shared
// pages with the Debug page rule and the FPGA version shown there.
class AudioEmbedderPanel : public StandardPanel
{
    Q_OBJECT

public:
    void SetEnableState(bool enable, bool show) override;

protected:
    using StandardPanel::StandardPanel;

    // The end of the model's InitUi: the shared pages and the Debug page rule.
    void InitEmbedderUi(const CommonWidgets& common, const AudioEmbedderWidgets& widgets);

    // Status registers 0 to count - 1 into the status image, whole runs of
    // 32: a run that fails keeps the status it replaces.
    CCmdEngine::ResultCode ReadStatusImage(uint8 count);
    // "major.minor" of the FPGA in hex, while the Debug page is in view.
    void ShowFpgaVersionOnDebugPage(int32 major, int32 minor);

private:
    AudioEmbedderWidgets mEmbedderWidgets;
    StatusLeds mLeds;
    int mDebugTabIndex = -1;
};
