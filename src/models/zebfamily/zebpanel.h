/*
 * Binds the shared panel template to one form and one block. Qt's moc cannot handle class
 * templates, so the slots are declared in this concrete class, and each passes its argument
 * straight to the shared body in the base. The base finds them through kTraits and the menu
 * translators through kTranslators.
 */
#pragma once

#include "models/zebfamily/zebblock.h"
#include "models/zebfamily/zebfamilypanel.h"

class Ui_ZebUi;

// The ZEB panel (module type 4), form ZebUi.
class ZebPanel : public ZebFamilyPanel<ZebPanel, Ui_ZebUi, CZeb>
{
    Q_OBJECT

public:
    static const ZebFamilyTraits<ZebPanel, Ui_ZebUi> kTraits;

    ZebPanel(MainWindow& window, QWidget* container);
    ~ZebPanel() override;

    // The empty suffix leaves the generated names plain, such as TranslateGenlockModeToMenuIndex.
    ZEB_FAMILY_TRANSLATORS(CZeb, )

    void UpdateDebugTab() { UpdateMeterPage(); }
    // A negative result is a failed access's code, so check the sign before using it as a count.
    int GetDebugData(int select) { return ReadMeterCount(select); }

private slots:
    void ZebVideoOutputFormatComboBoxChanged(int index) { SelectVideoOutputFormat(index); }
    void ZebVideoOutput32AddCheckboxClicked() { ClickVideoOutput32Add(); }
    void ZebVideoGenlockModeComboBoxChanged(int index) { SelectVideoGenlockMode(index); }
    void ZebVideoUpConvertComboBoxChanged(int index) { SelectVideoUpConvert(index); }
    void ZebVideoDownConvertComboBoxChanged(int index) { SelectVideoDownConvert(index); }
    void ZebVideoAspectConvertComboBoxChanged(int index) { SelectVideoAspectConvert(index); }
    void ZebVideoLossOfInputComboBoxChanged(int index) { SelectVideoLossOfInput(index); }
    void ZebVideoHdmiProtocolComboBoxChanged(int index) { SelectVideoHdmiProtocol(index); }
    void ZebVideoHdmiColorSpaceComboBoxChanged(int index) { SelectVideoHdmiColorSpace(index); }
    void ZebVideoHdmiColorRangeComboBoxChanged(int index) { SelectVideoHdmiColorRange(index); }
    void ZebAnalogAudioSelectComboBoxChanged(int index) { SelectAnalogAudio(index); }
    void ZebHdmiAudioSelectComboBoxChanged(int index) { SelectHdmiAudio(index); }
    void ZebAVSyncComboBoxChanged(int index) { SelectAVSync(index); }
    // Unlike the combo box slots, this one passes on a delay value, not a menu index.
    void ZebOutputAudioDelayInt(int value) { ChangeOutputAudioDelay(value); }
};
