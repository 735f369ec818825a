/*
 * Gives the shared panel template a concrete class with the FS-WISP's slot names. Q_OBJECT does
 * not work in a class template, so the slots stand here and hand over to methods of
 * ZebFamilyPanel. The template finds them again through kTraits, and the block type CFsWisp
 * through its third parameter.
 */
#pragma once

#include "models/zebfamily/fswispblock.h"
#include "models/zebfamily/zebfamilypanel.h"

class Ui_FsWispUi;

// The FS-WISP panel (module type 37), form FsWispUi: the ZEB's panel under
// the FS-WISP's own names.
class FsWispPanel : public ZebFamilyPanel<FsWispPanel, Ui_FsWispUi, CFsWisp>
{
    Q_OBJECT

public:
    static const ZebFamilyTraits<FsWispPanel, Ui_FsWispUi> kTraits;

    FsWispPanel(MainWindow& window, QWidget* container);
    ~FsWispPanel() override;

    ZEB_FAMILY_TRANSLATORS(CFsWisp, FsWisp)

    void UpdateDebugTabFsWisp() { UpdateMeterPage(); }
    // Returns a count of 0 to 16777215, or the non-zero result of the register access that failed.
    int GetDebugDataFsWisp(int select) { return ReadMeterCount(select); }

private slots:
    void FsWispVideoOutputFormatComboBoxChanged(int index) { SelectVideoOutputFormat(index); }
    // Takes no argument: ClickVideoOutput32Add reads the checkbox itself.
    void FsWispVideoOutput32AddCheckboxClicked() { ClickVideoOutput32Add(); }
    void FsWispVideoGenlockModeComboBoxChanged(int index) { SelectVideoGenlockMode(index); }
    void FsWispVideoUpConvertComboBoxChanged(int index) { SelectVideoUpConvert(index); }
    void FsWispVideoDownConvertComboBoxChanged(int index) { SelectVideoDownConvert(index); }
    void FsWispVideoAspectConvertComboBoxChanged(int index) { SelectVideoAspectConvert(index); }
    void FsWispVideoLossOfInputComboBoxChanged(int index) { SelectVideoLossOfInput(index); }
    void FsWispVideoHdmiProtocolComboBoxChanged(int index) { SelectVideoHdmiProtocol(index); }
    void FsWispVideoHdmiColorSpaceComboBoxChanged(int index) { SelectVideoHdmiColorSpace(index); }
    void FsWispVideoHdmiColorRangeComboBoxChanged(int index) { SelectVideoHdmiColorRange(index); }
    void FsWispAnalogAudioSelectComboBoxChanged(int index) { SelectAnalogAudio(index); }
    void FsWispHdmiAudioSelectComboBoxChanged(int index) { SelectHdmiAudio(index); }
    void FsWispAVSyncComboBoxChanged(int index) { SelectAVSync(index); }
    // The slider and the spin box of the mute delay both lead here.
    void FsWispOutputAudioDelayInt(int value) { ChangeOutputAudioDelay(value); }
};
