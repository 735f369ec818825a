#pragma once

// A configuration block described by a table: each setting is one row that
// names its member, its preset key, its bits in the block, its factory value
// and the values it may take. CFieldBlock packs, unpacks, saves, loads and
// resets from the rows; a block whose layout is not plain bit fields
// overrides Pack and Unpack for those bits and keeps the rest in the table.
//
//     constexpr CBlockField kFields[] = {
//         Field(&CMy::mScan, "_scan", Bits(0, 0x03), 0, Range(0, 3)).Named("Input > Scan"),
//         Field(&CMy::mDepth, "_depth", Bits(0, 0x30), 0, Choices({0, 2, 3}))
//             .Named("Input > Bit Depth"),
//         Field(&CMy::mMode, "_mode", Bits(0, 0x0C), 0, Range(0, 4))
//             .SplitTo(Bits(0, 0xC0))
//             .Named("Output > Mode"),
//         Flag(&CMy::mCutOn, "_cutOn", Bits(1, 0x20), true).Inverted().Named("Output > Cut"),
//     };
//     static_assert(IsSoundFieldTable(kFields, kLength));

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "base/vyrtypes.h"
#include "protocol/configblockif.h"

class CFieldBlock;
class QString;

// Where bits of a field sit: a byte of the block and the mask of the bits in
// it. A mask of 0 is no place at all.
struct CFieldPlace
{
    uint8 mByte = 0;
    uint8 mMask = 0;

    constexpr bool IsOnWire() const { return mMask != 0; }
    constexpr int Shift() const
    {
        int shift = 0;
        while (shift < 8 && !((mMask >> shift) & 1))
            ++shift;
        return shift;
    }
    constexpr int Width() const
    {
        int width = 0;
        for (int bit = 0; bit < 8; ++bit)
            width += (mMask >> bit) & 1;
        return width;
    }
};

constexpr CFieldPlace Bits(uint8 byte, uint8 mask)
{
    return CFieldPlace{byte, mask};
}

// A field that lives only in presets and in the block object.
constexpr CFieldPlace kNotOnWire{};

// The values a setting may take: the integers from mMin to mMax but those
// marked in mGaps (bit n: mMin + n is not a value).
struct CFieldChoices
{
    int32 mMin = 0;
    int32 mMax = -1;
    uint64 mGaps = 0;

    constexpr bool Holds(int32 value) const
    {
        if (value < mMin || value > mMax)
            return false;
        const int64 offset = int64(value) - mMin;
        return offset >= 64 || !((mGaps >> offset) & 1);
    }
};

constexpr CFieldChoices Range(int32 min, int32 max)
{
    return CFieldChoices{min, max, 0};
}

// A few values with gaps between them, in any order; they must lie within
// 64 of each other (a wider list holds no value, which the table check
// reports).
constexpr CFieldChoices Choices(const int32* values, std::size_t count)
{
    CFieldChoices choices{0, -1, 0};
    if (count == 0)
        return choices;
    int32 min = values[0];
    int32 max = min;
    for (std::size_t i = 0; i < count; ++i)
    {
        min = values[i] < min ? values[i] : min;
        max = values[i] > max ? values[i] : max;
    }
    if (int64(max) - min >= 64)
        return choices;
    uint64 present = 0;
    for (std::size_t i = 0; i < count; ++i)
        present |= uint64(1) << (values[i] - min);
    const int span = max - min + 1;
    const uint64 all = span == 64 ? ~uint64(0) : (uint64(1) << span) - 1;
    return CFieldChoices{min, max, all & ~present};
}

constexpr CFieldChoices Choices(std::initializer_list<int32> values)
{
    return Choices(values.begin(), values.size());
}

// The codes of a control's items, as a panel's table lists them.
template <std::size_t N> constexpr CFieldChoices Choices(const int32 (&values)[N])
{
    return Choices(values, N);
}

// One setting of a block.
struct CBlockField
{
    enum Flags : uint8
    {
        kInverted = 1,     // the wire carries the field's bits inverted
        kSetByOne = 2,     // the wire bit is set when the member is 1, clear for any other value
        kSigned = 4,       // the wire bits are a two's-complement number
        kKeepOnReset = 8,  // the factory reset leaves the member as it is
        kNonZeroIsOn = 16, // an on/off setting: any preset number other than 0 loads as on (1)
        kReported = 32,    // the converter reports it and nothing sends it: a read-back
                           // does not judge a preset's value
    };

    int32 CFieldBlock::*mValue = nullptr; // an integer member, or
    bool CFieldBlock::*mFlag = nullptr;   // an on/off member, saved as 0 or 1
    const char* mKey = nullptr;           // preset key; null: not in presets
    // What the panel calls the setting ("Input > Bit Depth": the tab or box,
    // then its control's label), for a preset's question; every key has one.
    const char* mName = nullptr;
    CFieldPlace mLow;  // the field's low bits
    CFieldPlace mHigh; // the bits above mLow's width, for a split field
    int32 mFactory = 0;
    CFieldChoices mChoices;
    uint8 mFlags = 0;
    // Bits the converter fills from other settings when the block is read
    // back (the member takes a byte it shares with them): a preset value may
    // leave them clear, and may set them only as those settings do.
    uint32 mEchoed = 0;

    // The bits above the first place's width go to a second place.
    constexpr CBlockField SplitTo(CFieldPlace high) const
    {
        CBlockField field = *this;
        field.mHigh = high;
        return field;
    }
    constexpr CBlockField Named(const char* name) const
    {
        CBlockField field = *this;
        field.mName = name;
        return field;
    }
    constexpr CBlockField Inverted() const { return With(kInverted); }
    constexpr CBlockField SetByOne() const { return With(kSetByOne); }
    constexpr CBlockField Signed() const { return With(kSigned); }
    constexpr CBlockField KeptOnReset() const { return With(kKeepOnReset); }
    constexpr CBlockField NonZeroIsOn() const { return With(kNonZeroIsOn); }
    constexpr CBlockField Reported() const { return With(kReported); }
    constexpr CBlockField WithChoices(CFieldChoices choices) const
    {
        CBlockField field = *this;
        field.mChoices = choices;
        return field;
    }
    constexpr CBlockField Echoes(uint32 bits) const
    {
        CBlockField field = *this;
        field.mEchoed = bits;
        return field;
    }
    constexpr bool Has(Flags flag) const { return (mFlags & flag) != 0; }

private:
    constexpr CBlockField With(Flags flag) const
    {
        CBlockField field = *this;
        field.mFlags = uint8(field.mFlags | flag);
        return field;
    }
};

template <class Block>
constexpr CBlockField Field(int32 Block::*member, const char* key, CFieldPlace place, int32 factory,
                            CFieldChoices choices)
{
    CBlockField field;
    field.mValue = static_cast<int32 CFieldBlock::*>(member);
    field.mKey = key;
    field.mLow = place;
    field.mFactory = factory;
    field.mChoices = choices;
    return field;
}

template <class Block>
constexpr CBlockField Flag(bool Block::*member, const char* key, CFieldPlace place, bool factory)
{
    CBlockField field;
    field.mFlag = static_cast<bool CFieldBlock::*>(member);
    field.mKey = key;
    field.mLow = place;
    field.mFactory = factory ? 1 : 0;
    field.mChoices = Range(0, 1);
    return field;
}

// An on/off setting whose preset value is any integer, non-zero for on: the
// converters' own preset files write other values than 1 for on.
template <class Block>
constexpr CBlockField Switch(bool Block::*member, const char* key, CFieldPlace place, bool factory)
{
    return Flag(member, key, place, factory).NonZeroIsOn();
}

// The rows of a block, as the block keeps them.
struct CFieldTable
{
    const CBlockField* mFields = nullptr;
    std::size_t mCount = 0;

    constexpr CFieldTable() = default;
    constexpr CFieldTable(const CBlockField* fields, std::size_t count)
        : mFields(fields), mCount(count)
    {
    }
    template <std::size_t N>
    constexpr CFieldTable(const CBlockField (&fields)[N]) : mFields(fields), mCount(N)
    {
    }

    constexpr const CBlockField* begin() const { return mFields; }
    constexpr const CBlockField* end() const { return mFields + mCount; }
};

namespace FieldTableCheck
{
constexpr bool SameKey(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    while (*a && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr bool IsContiguous(uint8 mask)
{
    const unsigned bits = unsigned(mask) >> CFieldPlace{0, mask}.Shift();
    return (bits & (bits + 1)) == 0;
}

constexpr bool PlaceFits(CFieldPlace place, uint16 length)
{
    return !place.IsOnWire() || (place.mByte < length && IsContiguous(place.mMask));
}

constexpr bool PlacesOverlap(CFieldPlace a, CFieldPlace b)
{
    return a.IsOnWire() && b.IsOnWire() && a.mByte == b.mByte && (a.mMask & b.mMask) != 0;
}
} // namespace FieldTableCheck

// Checks a table once, at compile time: one member per row and each row's
// member, key and bits used once; every key with its name; every place
// inside the block; a second place only after a first; every factory value
// one of its field's values.
constexpr bool IsSoundFieldTable(CFieldTable table, uint16 length)
{
    using namespace FieldTableCheck;
    for (std::size_t i = 0; i < table.mCount; ++i)
    {
        const CBlockField& field = table.mFields[i];
        if ((field.mValue == nullptr) == (field.mFlag == nullptr))
            return false;
        if (field.mKey && (!field.mName || !*field.mName))
            return false;
        if (!PlaceFits(field.mLow, length) || !PlaceFits(field.mHigh, length))
            return false;
        if (field.mHigh.IsOnWire() && !field.mLow.IsOnWire())
            return false;
        if (PlacesOverlap(field.mLow, field.mHigh))
            return false;
        if (!field.mChoices.Holds(field.mFactory))
            return false;
        for (std::size_t j = 0; j < i; ++j)
        {
            const CBlockField& other = table.mFields[j];
            if (field.mValue && field.mValue == other.mValue)
                return false;
            if (field.mFlag && field.mFlag == other.mFlag)
                return false;
            if (SameKey(field.mKey, other.mKey))
                return false;
            if (PlacesOverlap(field.mLow, other.mLow) || PlacesOverlap(field.mLow, other.mHigh) ||
                PlacesOverlap(field.mHigh, other.mLow) || PlacesOverlap(field.mHigh, other.mHigh))
                return false;
        }
    }
    return true;
}

class CFieldBlock : public CConfigBlockIF
{
public:
    ~CFieldBlock() override;

    void ClearToFactoryDefaults() override;
    bool Save(QSettings& settings) const override;
    // Starts from the factory values (ResetForPreset); a key that is missing,
    // not a number or not one of its field's values leaves the factory value
    // (the last two with a warning naming the file and the key; a missing key
    // of a setting the reset keeps leaves it as it was); each is counted. An
    // on/off field whose preset takes any number loads every non-zero one as
    // on. Then the block's own keys (LoadOwnKeys) and its checks across
    // fields (KeepOfferedValues). Last, what the converter would give back of
    // the block: a value it would cut to its bits or change on the way is not
    // taken either.
    bool Load(QSettings& settings) final;
    CPresetTally PresetTally() const override { return mPresetTally; }
    int StreamIn(const CCommProtocol& protocol) override;
    int StreamOut(CCommProtocol& protocol) const override;
    // The block's bytes (Pack), and back (Unpack) from an image of its length.
    std::vector<uint8> SettingsImage() const override { return Packed(); }
    void RestoreSettings(const std::vector<uint8>& image) override;

    // Byte index of the block as StreamOut sends it; 0 past the block.
    uint8 GetConfigByte(uint16 index) const;
    uint16 BlockLength() const { return mLength; }
    CFieldTable Fields() const { return mFields; }

    // A field's member as an integer (an on/off member as 0 or 1).
    int32 FieldValue(const CBlockField& field) const;
    void SetFieldValue(const CBlockField& field, int32 value);

    // A value's bits moved into their place in a byte, (value << shift) & mask,
    // and taken back out of one, (value & mask) >> shift.
    uint8 PackBits(uint8 value, uint8 mask, uint8 shift) const;
    uint8 UnpackBits(uint8 value, uint8 mask, uint8 shift) const;

    // For LoadOwnKeys and the helpers it calls, so that PresetTally counts
    // their keys too: the key counts among the preset's settings, and as
    // missing when the group lacks it; name is what the panel calls the
    // setting. Whether the group holds it.
    bool CountPresetKey(const QSettings& settings, const QString& key, const char* name);
    // A value of such a setting that was not taken as it stood: the file's text.
    void CountReplacedPresetValue(const char* name, const QString& value);
    // The same for the value of key that gave way to the factory value: also
    // named on stderr (but on a trial read), as a table field's is.
    void CountReplacedPresetValue(const QSettings& settings, const QString& key, const char* name,
                                  const QString& value, int32 factory);
    // A key of its own whose value is a number: counted as above, and a value
    // that is not a number counts as replaced. Whether value was set.
    bool ReadPresetNumber(const QSettings& settings, const QString& key, const char* name,
                          int& value);

protected:
    // The derived block sets its factory values itself once its members exist.
    CFieldBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId, uint16 length,
                CFieldTable fields);

    // Fill or read the block's bytes (BlockLength() of them; Pack gets them
    // zeroed). A block with bits the table cannot say adds them here.
    virtual void Pack(uint8* bytes) const;
    virtual void Unpack(const uint8* bytes);

    // What a preset load starts from: the factory values, unless the block
    // keeps some of its own across a load.
    virtual void ResetForPreset() { ClearToFactoryDefaults(); }
    // Keys of the block's own, read after the table's.
    virtual void LoadOwnKeys(QSettings& settings) { (void)settings; }
    // What the table's choices cannot say: settings whose values each
    // control offers alone but not together, a part of a field that a list
    // shows. A block puts the factory value back with ReplacePresetValues.
    virtual void KeepOfferedValues(const QSettings& settings) { (void)settings; }
    // The value a setting takes where a preset's is not taken: what Revert
    // to Factory Settings leaves it at, by default its factory value.
    virtual int32 FactoryValueOf(const CBlockField& field) const { return field.mFactory; }
    // Each of the keys whose field took a value of the preset's other than
    // its factory one goes back to the factory value, counted (with why,
    // when given: what the question says of it) and, but on a trial read,
    // with the warning.
    void ReplacePresetValues(const QSettings& settings, std::initializer_list<const char*> keys,
                             const QString& why = QString());
    // The block's bytes as StreamOut sends them.
    std::vector<uint8> Packed() const;

private:
    void LoadFields(const QSettings& settings);
    // Each field that took the preset's value and would not come back from
    // the converter as it is (cut to its bits, changed by another's) takes
    // its factory value.
    void KeepWhatTravels(const QSettings& settings);
    void Replace(const QSettings& settings, std::size_t index, const QString& why = QString());

    uint16 mLength;
    CFieldTable mFields;
    CPresetTally mPresetTally;
    // Per row, during a load: whether the field holds the preset's value.
    std::vector<bool> mTaken;
};
