/*
 * Fills the table that ties the shared panel template to this panel's form page, debug entries and
 * slots. The form header is needed here because taking a member's address requires the complete
 * type.
 */
#include "models/zebfamily/zebpanel.h"

#include "ui_zebui.h"

// Entries match ZebFamilyTraits by position. Many share one type, so swapping two would still
// compile but attach a control to the wrong setting.
const ZebFamilyTraits<ZebPanel, Ui_ZebUi> ZebPanel::kTraits = {
    &Ui_ZebUi::mZebDebugTab,
    &ZebPanel::UpdateDebugTab,
    &ZebPanel::GetDebugData,
    &ZebPanel::ZebVideoOutputFormatComboBoxChanged,
    &ZebPanel::ZebVideoOutput32AddCheckboxClicked,
    &ZebPanel::ZebVideoGenlockModeComboBoxChanged,
    &ZebPanel::ZebVideoUpConvertComboBoxChanged,
    &ZebPanel::ZebVideoDownConvertComboBoxChanged,
    &ZebPanel::ZebVideoAspectConvertComboBoxChanged,
    &ZebPanel::ZebVideoLossOfInputComboBoxChanged,
    &ZebPanel::ZebVideoHdmiProtocolComboBoxChanged,
    &ZebPanel::ZebVideoHdmiColorSpaceComboBoxChanged,
    &ZebPanel::ZebVideoHdmiColorRangeComboBoxChanged,
    &ZebPanel::ZebAnalogAudioSelectComboBoxChanged,
    &ZebPanel::ZebHdmiAudioSelectComboBoxChanged,
    &ZebPanel::ZebAVSyncComboBoxChanged,
    &ZebPanel::ZebOutputAudioDelayInt,
};

ZebPanel::ZebPanel(MainWindow& window, QWidget* container) : ZebFamilyPanel(window, container) {}

ZebPanel::~ZebPanel() = default;
