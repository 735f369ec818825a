/*
 * Applies enable state, status reads and the Debug page rule to the widget groups that
 * InitEmbedderUi stores, so that method has to run before the others have widgets to act on.
 */
#include "models/audioembedder/audioembedderpanel.h"

#include <QLabel>

void AudioEmbedderPanel::InitEmbedderUi(const CommonWidgets& common,
                                        const AudioEmbedderWidgets& widgets)
{
    mEmbedderWidgets = widgets;
    mLeds.Add(widgets.mLeds);
    InitCommonUi(common);
    mDebugTabIndex = ApplyDebugPageRule(mEmbedderWidgets.mDebugTab);
}

void AudioEmbedderPanel::SetEnableState(bool enable, bool show)
{
    SetEnableStateOf(mEmbedderWidgets.mControls, mEmbedderWidgets.mStatusWidgets, enable, show);
    HideWarningsUnless(mEmbedderWidgets.mStatusWarnings, show);
    mLeds.PutOutUnless(show);
}

CCmdEngine::ResultCode AudioEmbedderPanel::ReadStatusImage(uint8 count)
{
    // count must be at least 1, as 0 would wrap to 255 for the last register.
    return StatusImage().Load(RegisterRunsOf(0, uint8(count - 1), 32), CStatusImage::kWholeRuns);
}

void AudioEmbedderPanel::ShowFpgaVersionOnDebugPage(int32 major, int32 minor)
{
    // Hex without padding: 0x12 and 0x0A show as "12.a".
    if (IsDebugPageShown(mDebugTabIndex))
        mEmbedderWidgets.mFpgaVersionData->setText(
            QStringLiteral("%1.%2").arg(QString::number(major, 16), QString::number(minor, 16)));
}
