/*
 * Shows the settings and live status of the 3G audio embedders, with the model's part left to
 * virtual methods. LoadRegisters reads the status image, and UpdateStatusUi decodes it into the
 * block, paints the shared labels and then calls PaintModelStatus. UpdateUi handles the settings
 * through ShowSettings. A model must call InitOx3gUi first, because the status painting uses the
 * labels kept there.
 */
#include "models/ox3g/ox3gpanel.h"

#include <QLabel>

#include "models/audioembedder/audioembedderstatus.h"
#include "models/common/modelimages.h"
#include "models/common/statustext.h"
#include "models/ox3g/ox3gblock.h"
#include "widgets/statuslabel.h"

// Outside any namespace: the macro declares the resource's init function.
static void InitOx3gImages()
{
    Q_INIT_RESOURCE(ox3g);
}

Ox3gPanel::Ox3gPanel(MainWindow& window, QWidget* container) : AudioEmbedderPanel(window, container)
{
    // Both image sets are registered in the base constructor, so they are ready when the model's
    // constructor calls setupUi.
    InitModelImages();
    InitOx3gImages();
}

void Ox3gPanel::InitOx3gUi(const CommonWidgets& common, const Ox3gWidgets& widgets)
{
    mWidgets = widgets;
    InitEmbedderUi(common, widgets);
}

void Ox3gPanel::UpdateUi()
{
    UpdateCommonPanes();
    // The settings are left alone during an update or without a usable block, but FinishUpdateUi
    // runs either way.
    if (AudioBlock() && IsConnected() && ConfigEnabled() && !IsUpdateInProgress())
        ShowSettings();
    FinishUpdateUi();
}

CCmdEngine::ResultCode Ox3gPanel::LoadRegisters(const CCmdEngine&)
{
    return ReadStatusImage(kStatusRegisterCount);
}

void Ox3gPanel::UpdateStatusUi()
{
    C3gAudioBlock* block = AudioBlock();
    if (!block || !ConfigEnabled() || IsUpdateInProgress() || !IsConnected())
        return;
    // Everything below reads the decoded members, so this comes first.
    block->ParseHardwareStatusRegisters(RegisterCache());
    ApplyUsbControl(!block->mControlDisabled);

    // The second format register, when valid, is the better report.
    const int standard = block->mAltFormatValid ? block->mAltVideoStandard : block->mVideoStandard;
    // Standard and rate must come from the same register, hence the same test twice.
    const int rate = block->mAltFormatValid ? block->mAltVideoRate : block->mVideoRate;
    const bool video = block->mVideoPresent;
    // 3 lies outside the rate classes 0 to 2 and stands for no video.
    const int ledState = video ? block->mSdiRateClass : 3;
    const bool interlacedStandard =
        standard == 0 || standard == 2 || standard == 3 || standard == 7;
    // Only the second format has a PsF flag; without it rates 6 and 7 imply PsF. Standard 0 at
    // rate 6 is PsF, standard 1 is not at any rate.
    const bool psf =
        interlacedStandard && (block->mAltFormatValid ? block->mAltPsF : (rate == 6 || rate == 7));

    const QString format =
        !video ? QStringLiteral("No Video")
               : GetSdiVideoFormat_3GOX_OXA(uint8(standard), uint8(rate), ledState == 2,
                                            block->mSdiLevelB != 0, psf);
    const StatusColour videoColour = BlueOrDarkRed(video);
    PaintStatusRows({
        {mWidgets.mImageSdiInFormatLabel, format, videoColour},
        {mWidgets.mImageSdiOutFormatLabel, format, videoColour},
        {mWidgets.mEmbInGrpPresentStatusLabel,
         video ? GroupsPresentText(block->mEmbInGroups) : QString(), videoColour},
        {mWidgets.mEmbOutGrpPresentStatusLabel,
         video ? GroupsPresentText(block->mEmbOutGroups) : QString(), videoColour},
    });

    // A warning shown only while the user asks for what the converter cannot do.
    if (PassesHanc() && block->mHancPassUnsupported)
    {
        PaintStatus(mWidgets.mAudioInEmbeddedStatusLabel,
                    QStringLiteral("HANC Pass: Not Supported"), kStatusDarkRed);
        mWidgets.mAudioInEmbeddedStatusLabel->show();
    }
    else
    {
        mWidgets.mAudioInEmbeddedStatusLabel->hide();
    }

    // Called after the parse, since the models paint from the block's decoded status.
    PaintModelStatus(*block, ledState);

    ShowFpgaVersionOnDebugPage(block->mFpgaVersionMajor, block->mFpgaVersionMinor);
}
