/*
 * Ties the shared ZEB-family panel to the FS-WISP's own debug tab, meter functions and slots
 * through one table of member pointers.
 */
#include "models/zebfamily/fswisppanel.h"

#include "ui_fswispui.h"

// The entries fill ZebFamilyTraits by position. Many neighbours have the same type, void
// (FsWispPanel::*)(int), so two swapped lines would still compile and wire a control to the wrong
// setting.
const ZebFamilyTraits<FsWispPanel, Ui_FsWispUi> FsWispPanel::kTraits = {
    &Ui_FsWispUi::mFsWispDebugTab,
    &FsWispPanel::UpdateDebugTabFsWisp,
    &FsWispPanel::GetDebugDataFsWisp,
    &FsWispPanel::FsWispVideoOutputFormatComboBoxChanged,
    &FsWispPanel::FsWispVideoOutput32AddCheckboxClicked,
    &FsWispPanel::FsWispVideoGenlockModeComboBoxChanged,
    &FsWispPanel::FsWispVideoUpConvertComboBoxChanged,
    &FsWispPanel::FsWispVideoDownConvertComboBoxChanged,
    &FsWispPanel::FsWispVideoAspectConvertComboBoxChanged,
    &FsWispPanel::FsWispVideoLossOfInputComboBoxChanged,
    &FsWispPanel::FsWispVideoHdmiProtocolComboBoxChanged,
    &FsWispPanel::FsWispVideoHdmiColorSpaceComboBoxChanged,
    &FsWispPanel::FsWispVideoHdmiColorRangeComboBoxChanged,
    &FsWispPanel::FsWispAnalogAudioSelectComboBoxChanged,
    &FsWispPanel::FsWispHdmiAudioSelectComboBoxChanged,
    &FsWispPanel::FsWispAVSyncComboBoxChanged,
    &FsWispPanel::FsWispOutputAudioDelayInt,
};

FsWispPanel::FsWispPanel(MainWindow& window, QWidget* container) : ZebFamilyPanel(window, container)
{
}

FsWispPanel::~FsWispPanel() = default;
