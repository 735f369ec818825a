#pragma once

#include <QString>

#include <memory>

#include "models/common/standardpanel.h"
#include "models/common/statusleds.h"
#include "models/zebfamily/zebfamilyblock.h"
#include "models/zebfamily/zebmeter.h"
#include "models/zebfamily/zebstatus.h"

class QWidget;

// What sets one twin of the ZEB family apart: its form's Debug page, the
// Debug entry that fills it and the meter read it makes, and the slots
// (under the twin's own names) that the controls are connected to.
template <class Panel, class Form> struct ZebFamilyTraits
{
    QWidget* Form::*mDebugPage;
    void (Panel::*mUpdateDebugTab)();
    int (Panel::*mGetDebugData)(int select);

    void (Panel::*mVideoOutputFormat)(int);
    void (Panel::*mVideoOutput32Add)();
    void (Panel::*mVideoGenlockMode)(int);
    void (Panel::*mVideoUpConvert)(int);
    void (Panel::*mVideoDownConvert)(int);
    void (Panel::*mVideoAspectConvert)(int);
    void (Panel::*mVideoLossOfInput)(int);
    void (Panel::*mVideoHdmiProtocol)(int);
    void (Panel::*mVideoHdmiColorSpace)(int);
    void (Panel::*mVideoHdmiColorRange)(int);
    void (Panel::*mAnalogAudioSelect)(int);
    void (Panel::*mHdmiAudioSelect)(int);
    void (Panel::*mAVSync)(int);
    void (Panel::*mOutputAudioDelay)(int);
};

// The ZEB and FS-WISP panels: fourteen settings written as soon as they
// change, the status registers over the picture and beside each control,
// the USB-control switch, and the frame-store meter of the Debug page.
// Panel is the twin (it names kTraits), Form its form, Block its block.
template <class Panel, class Form, class Block> class ZebFamilyPanel : public StandardPanel
{
public:
    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool enable, bool show) override;
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) override;
    void UpdateStatusUi() override;

    Form& Ui() { return *mUi; }

protected:
    ZebFamilyPanel(MainWindow& window, QWidget* container);
    ~ZebFamilyPanel() override;

    // The setting slots' bodies, shared by the twins.
    void SelectVideoOutputFormat(int index);
    void ClickVideoOutput32Add();
    void SelectVideoGenlockMode(int index);
    void SelectVideoUpConvert(int index);
    void SelectVideoDownConvert(int index);
    void SelectVideoAspectConvert(int index);
    void SelectVideoLossOfInput(int index);
    void SelectVideoHdmiProtocol(int index);
    void SelectVideoHdmiColorSpace(int index);
    void SelectVideoHdmiColorRange(int index);
    void SelectAnalogAudio(int index);
    void SelectHdmiAudio(int index);
    void SelectAVSync(int index);
    void ChangeOutputAudioDelay(int value);

    // The body of the twin's meter read: the count a counter select (0 to 3,
    // taken & 3) gives, the select written to register 9 and the 24-bit count
    // read from registers 28 to 30; or the first failed access's (negative) code.
    int ReadMeterCount(int select);

    // The Debug page: both sides of the meter, then the FPGA version. A
    // failed access ends it; the page keeps what it showed.
    void UpdateMeterPage();

private:
    // The status text over the HDMI colour-space and range labels, and the
    // HDMI protocol; step by step as UpdateStatusUi paints them.
    void PaintHdmiStatus(const ZebStatus& status, const CZebFamilyBlock& block);
    void PaintAudioStatus(const ZebStatus& status, const CZebFamilyBlock& block);
    void PaintPicture(const ZebStatus& status, const CZebFamilyBlock& block);
    template <class Value> void StoreAndWrite(int32 CZebFamilyBlock::*member, Value value);
    void StoreAndWrite(bool CZebFamilyBlock::*member, bool value);

    std::unique_ptr<Form> mUi;
    StatusLeds mLeds;
    int mDebugTabIndex = -1;
    CCmdEngine::ResultCode mLastLoad = CCmdEngine::ResultCode(-1);
};

// A twin's mode/menu-index translators (ZEB_FAMILY_TRANSLATORS below), by
// setting: the menu index of a mode, and the mode of a menu index.
template <class Block> struct ZebFamilyTranslators
{
#define ZEB_FAMILY_TRANSLATOR_MEMBERS(Setting)                                                     \
    typename Block::Setting##MenuIndex (*m##Setting##MenuIndexOf)(typename Block::Setting##Mode);  \
    typename Block::Setting##Mode (*m##Setting##ModeOf)(typename Block::Setting##MenuIndex);
    ZEB_FAMILY_TRANSLATOR_MEMBERS(VidOutFormat)
    ZEB_FAMILY_TRANSLATOR_MEMBERS(Genlock)
    ZEB_FAMILY_TRANSLATOR_MEMBERS(Upconvert)
    ZEB_FAMILY_TRANSLATOR_MEMBERS(Downconvert)
    ZEB_FAMILY_TRANSLATOR_MEMBERS(AspectConvert)
    ZEB_FAMILY_TRANSLATOR_MEMBERS(LossOfInput)
    ZEB_FAMILY_TRANSLATOR_MEMBERS(HdmiProtocol)
    ZEB_FAMILY_TRANSLATOR_MEMBERS(HdmiColorSpace)
    ZEB_FAMILY_TRANSLATOR_MEMBERS(HdmiColorRange)
    ZEB_FAMILY_TRANSLATOR_MEMBERS(AnalogAudioOut)
    ZEB_FAMILY_TRANSLATOR_MEMBERS(HdmiAudioOut)
#undef ZEB_FAMILY_TRANSLATOR_MEMBERS
};

// The mode/menu-index translators of a twin's enumeration pairs, each a thin
// name over the family's mapping table; the refresh and the slots reach them
// through the twin's kTranslators. Suffix is appended to every name.
#define ZEB_FAMILY_TRANSLATOR(Block, Setting, Map, Suffix)                                         \
    static Block::Setting##MenuIndex Translate##Setting##ModeToMenuIndex##Suffix(                  \
        Block::Setting##Mode mode)                                                                 \
    {                                                                                              \
        return Block::Setting##MenuIndex(ZebMenus::Map.MenuIndexOf(mode));                         \
    }                                                                                              \
    static Block::Setting##Mode Translate##Setting##MenuIndexToMode##Suffix(                       \
        Block::Setting##MenuIndex index)                                                           \
    {                                                                                              \
        return Block::Setting##Mode(ZebMenus::Map.ModeOf(index));                                  \
    }

#define ZEB_FAMILY_TRANSLATOR_PAIR(Setting, Suffix)                                                \
    &Translate##Setting##ModeToMenuIndex##Suffix, &Translate##Setting##MenuIndexToMode##Suffix

#define ZEB_FAMILY_TRANSLATORS(Block, Suffix)                                                      \
    ZEB_FAMILY_TRANSLATOR(Block, VidOutFormat, kVidOutFormat, Suffix)                              \
    ZEB_FAMILY_TRANSLATOR(Block, Genlock, kGenlock, Suffix)                                        \
    ZEB_FAMILY_TRANSLATOR(Block, Upconvert, kUpconvert, Suffix)                                    \
    ZEB_FAMILY_TRANSLATOR(Block, Downconvert, kDownconvert, Suffix)                                \
    ZEB_FAMILY_TRANSLATOR(Block, AspectConvert, kAspectConvert, Suffix)                            \
    ZEB_FAMILY_TRANSLATOR(Block, LossOfInput, kLossOfInput, Suffix)                                \
    ZEB_FAMILY_TRANSLATOR(Block, HdmiProtocol, kHdmiProtocol, Suffix)                              \
    ZEB_FAMILY_TRANSLATOR(Block, HdmiColorSpace, kHdmiColorSpace, Suffix)                          \
    ZEB_FAMILY_TRANSLATOR(Block, HdmiColorRange, kHdmiColorRange, Suffix)                          \
    ZEB_FAMILY_TRANSLATOR(Block, AnalogAudioOut, kAnalogAudioOut, Suffix)                          \
    ZEB_FAMILY_TRANSLATOR(Block, HdmiAudioOut, kHdmiAudioOut, Suffix)                              \
    static constexpr ZebFamilyTranslators<Block> kTranslators{                                     \
        ZEB_FAMILY_TRANSLATOR_PAIR(VidOutFormat, Suffix),                                          \
        ZEB_FAMILY_TRANSLATOR_PAIR(Genlock, Suffix),                                               \
        ZEB_FAMILY_TRANSLATOR_PAIR(Upconvert, Suffix),                                             \
        ZEB_FAMILY_TRANSLATOR_PAIR(Downconvert, Suffix),                                           \
        ZEB_FAMILY_TRANSLATOR_PAIR(AspectConvert, Suffix),                                         \
        ZEB_FAMILY_TRANSLATOR_PAIR(LossOfInput, Suffix),                                           \
        ZEB_FAMILY_TRANSLATOR_PAIR(HdmiProtocol, Suffix),                                          \
        ZEB_FAMILY_TRANSLATOR_PAIR(HdmiColorSpace, Suffix),                                        \
        ZEB_FAMILY_TRANSLATOR_PAIR(HdmiColorRange, Suffix),                                        \
        ZEB_FAMILY_TRANSLATOR_PAIR(AnalogAudioOut, Suffix),                                        \
        ZEB_FAMILY_TRANSLATOR_PAIR(HdmiAudioOut, Suffix),                                          \
    };
