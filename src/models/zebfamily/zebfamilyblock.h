#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// The ZEB and FS-WISP converters share one device interface: a 6-byte block
// of fourteen settings. CZebFamilyBlock holds them; CZeb and CFsWisp derive
// from it, each with enumeration pairs of its own (ZebEnumerations).

// Each enumerated setting has the value the converter holds (...Mode) and
// the index of its item in the panel's combo box (...MenuIndex). Tag makes
// the pairs of each model types of their own.
template <class Tag> struct ZebEnumerations
{
    enum VidOutFormatMode : int32
    {
    };
    enum VidOutFormatMenuIndex : int32
    {
    };
    enum GenlockMode : int32
    {
    };
    enum GenlockMenuIndex : int32
    {
    };
    enum UpconvertMode : int32
    {
    };
    enum UpconvertMenuIndex : int32
    {
    };
    enum DownconvertMode : int32
    {
    };
    enum DownconvertMenuIndex : int32
    {
    };
    enum AspectConvertMode : int32
    {
    };
    enum AspectConvertMenuIndex : int32
    {
    };
    enum LossOfInputMode : int32
    {
    };
    enum LossOfInputMenuIndex : int32
    {
    };
    enum HdmiProtocolMode : int32
    {
    };
    enum HdmiProtocolMenuIndex : int32
    {
    };
    enum HdmiColorSpaceMode : int32
    {
    };
    enum HdmiColorSpaceMenuIndex : int32
    {
    };
    enum HdmiColorRangeMode : int32
    {
    };
    enum HdmiColorRangeMenuIndex : int32
    {
    };
    enum AnalogAudioOutMode : int32
    {
    };
    enum AnalogAudioOutMenuIndex : int32
    {
    };
    enum HdmiAudioOutMode : int32
    {
    };
    enum HdmiAudioOutMenuIndex : int32
    {
    };
};

// How one enumerated setting's values sit in its combo box: the menu index
// of each value, and what stands for a value or an index out of the table.
struct ZebMenuMap
{
    const int* mIndexOfMode;
    int mModes;
    int mIndexOfUnknownMode;
    int mModeOfUnknownIndex;

    int MenuIndexOf(int mode) const
    {
        return mode >= 0 && mode < mModes ? mIndexOfMode[mode] : mIndexOfUnknownMode;
    }
    int ModeOf(int menuIndex) const
    {
        for (int mode = 0; mode < mModes; ++mode)
            if (mIndexOfMode[mode] == menuIndex)
                return mode;
        return mModeOfUnknownIndex;
    }
};

namespace ZebMenus
{
extern const ZebMenuMap kVidOutFormat;
extern const ZebMenuMap kGenlock;
extern const ZebMenuMap kUpconvert;
extern const ZebMenuMap kDownconvert;
extern const ZebMenuMap kAspectConvert;
extern const ZebMenuMap kLossOfInput;
extern const ZebMenuMap kHdmiProtocol;
extern const ZebMenuMap kHdmiColorSpace;
extern const ZebMenuMap kHdmiColorRange;
extern const ZebMenuMap kAnalogAudioOut;
extern const ZebMenuMap kHdmiAudioOut;
} // namespace ZebMenus

class CZebFamilyBlock : public CFieldBlock
{
public:
    static constexpr uint16 kBlockLength = 6;

    ~CZebFamilyBlock() override;

    // The A/V-offset flag goes to presets as a boolean ("true"/"false"),
    // after the other thirteen keys.
    bool Save(QSettings& settings) const override;

    // Settings, in declaration order; the enumerated ones hold the ...Mode
    // values of ZebEnumerations.
    int32 mVidOutFormat = 3;
    bool mAdd32Pulldown = false;
    int32 mGenlockMode = 3;
    int32 mUpconvertMode = 2;
    int32 mDownconvertMode = 1;
    int32 mAspectConvertMode = 5;
    int32 mHdmiProtocol = 0;
    int32 mHdmiColorSpace = 0;
    int32 mHdmiColorRange = 0;
    int32 mAnalogAudioOut = 0;
    bool mAvSync = false;
    int32 mHdmiAudioOut = 0;
    int32 mLossOfInputMode = 0;
    // The mute delay in seconds, 0 to 15.
    int32 mOutputAudioDelay = 0;

protected:
    void LoadOwnKeys(QSettings& settings) override;
    CZebFamilyBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};
