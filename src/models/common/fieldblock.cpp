/*
 * Moves a block's settings between its members, its wire bytes and a preset, driven by the rows of
 * the field table. StreamOut and SettingsImage get their bytes from Packed, which runs the virtual
 * Pack on a zeroed buffer; StreamIn and RestoreSettings go back through Unpack. Load runs in fixed
 * stages that share mTaken, the rows still holding a preset value, and mPresetTally, the count of
 * what was missing or replaced. Its last stage packs and unpacks the block to find values that
 * would not survive the wire.
 */
#include "models/common/fieldblock.h"

#include <QLatin1String>
#include <QLoggingCategory>
#include <QSettings>

#include "protocol/commprotocol.h"
#include "protocol/presetfile.h"

namespace
{
Q_LOGGING_CATEGORY(lcPreset, "vyr.preset")

uint32 WidthMask(int width)
{
    // Shifting a 32-bit value by 32 is undefined, so full width is handled apart; width 5 gives
    // 0x1F.
    return width >= 32 ? ~uint32(0) : (uint32(1) << width) - 1;
}
} // namespace

CFieldBlock::CFieldBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId, uint16 length,
                         CFieldTable fields)
    : CConfigBlockIF(engine, fpgaId, blockId), mLength(length), mFields(fields)
{
}

CFieldBlock::~CFieldBlock() = default;

uint8 CFieldBlock::PackBits(uint8 value, uint8 mask, uint8 shift) const
{
    // Bits outside the mask are dropped without notice: value 5 with mask 0x30 and shift 4 gives
    // 0x50 & 0x30 = 0x10. KeepWhatTravels relies on this loss showing up after Unpack.
    return uint8((value << shift) & mask);
}

uint8 CFieldBlock::UnpackBits(uint8 value, uint8 mask, uint8 shift) const
{
    return uint8((value & mask) >> shift);
}

int32 CFieldBlock::FieldValue(const CBlockField& field) const
{
    // A sound table sets exactly one of the two member pointers, so a null mFlag means mValue is
    // usable.
    if (field.mFlag)
        return (this->*field.mFlag) ? 1 : 0;
    return this->*field.mValue;
}

void CFieldBlock::SetFieldValue(const CBlockField& field, int32 value)
{
    if (field.mFlag)
        this->*field.mFlag = value != 0;
    else
        this->*field.mValue = value;
}

// Writes the row's mFactory, not FactoryValueOf; a block that overrides FactoryValueOf must see
// that its reset agrees with it.
void CFieldBlock::ClearToFactoryDefaults()
{
    for (const CBlockField& field : mFields)
        if (!field.Has(CBlockField::kKeepOnReset))
            SetFieldValue(field, field.mFactory);
}

bool CFieldBlock::Save(QSettings& settings) const
{
    for (const CBlockField& field : mFields)
        if (field.mKey)
            settings.setValue(QLatin1String(field.mKey), FieldValue(field));
    // setValue returns nothing, so true does not prove the file was written; QSettings::status()
    // tells that.
    return true;
}

bool CFieldBlock::CountPresetKey(const QSettings& settings, const QString& key, const char* name)
{
    // Counts on every call, so a key must be passed here once per load.
    ++mPresetTally.mSettings;
    const bool found = settings.contains(key);
    if (!found)
    {
        ++mPresetTally.mMissing;
        mPresetTally.mUnloaded.push_back({QString::fromUtf8(name), QString(), QString()});
    }
    return found;
}

void CFieldBlock::CountReplacedPresetValue(const char* name, const QString& value)
{
    ++mPresetTally.mReplaced;
    // A present key's text, never null: null stands for a missing key.
    mPresetTally.mUnloaded.push_back(
        {QString::fromUtf8(name), value.isNull() ? QString(QLatin1String("")) : value, QString()});
}

// On false, value is untouched and the caller's default stands.
bool CFieldBlock::ReadPresetNumber(const QSettings& settings, const QString& key, const char* name,
                                   int& value)
{
    if (!CountPresetKey(settings, key, name))
        return false;
    bool isNumber = false;
    const QVariant stored = settings.value(key);
    const int number = stored.toInt(&isNumber);
    if (!isNumber)
    {
        CountReplacedPresetValue(name, stored.toString());
        return false;
    }
    value = number;
    return true;
}

bool CFieldBlock::Load(QSettings& settings)
{
    // The order matters: the reset supplies the values that missing keys fall back on,
    // KeepOfferedValues needs the rows LoadFields marked as taken, and KeepWhatTravels must judge
    // the final values. Clearing mTaken afterwards makes ReplacePresetValues do nothing outside a
    // load.
    ResetForPreset();
    mPresetTally = CPresetTally();
    LoadFields(settings);
    LoadOwnKeys(settings);
    KeepOfferedValues(settings);
    KeepWhatTravels(settings);
    mTaken.clear();
    return true;
}

void CFieldBlock::LoadFields(const QSettings& settings)
{
    mTaken.assign(mFields.mCount, false);
    for (std::size_t i = 0; i < mFields.mCount; ++i)
    {
        const CBlockField& field = mFields.mFields[i];
        if (!field.mKey)
            continue;
        const QLatin1String key(field.mKey);
        if (!CountPresetKey(settings, key, field.mName))
        {
            // Counted as set to its factory value; a setting the reset
            // keeps stays as it was, as for a file from before its key.
            if (!field.Has(CBlockField::kKeepOnReset))
                SetFieldValue(field, FactoryValueOf(field));
            continue;
        }
        // A value the setting does not have would reach the converter and
        // leave its control blank; the file gets the factory value instead.
        const QVariant stored = settings.value(key);
        bool isNumber = false;
        const int32 value = stored.toInt(&isNumber);
        // Tested before mChoices, because a flag's range of 0 to 1 would turn away an "on" stored
        // as 255.
        if (isNumber && field.Has(CBlockField::kNonZeroIsOn))
        {
            SetFieldValue(field, value != 0 ? 1 : 0);
            mTaken[i] = true;
            continue;
        }
        if (isNumber && field.mChoices.Holds(value))
        {
            SetFieldValue(field, value);
            mTaken[i] = true;
            continue;
        }
        Replace(settings, i);
    }
}

void CFieldBlock::Replace(const QSettings& settings, std::size_t index, const QString& why)
{
    const CBlockField& field = mFields.mFields[index];
    const QLatin1String key(field.mKey);
    const QString stored = settings.value(key).toString();
    // What the question promised and Revert writes: the factory value, also
    // for a setting that a load without its key leaves as it was.
    const int32 factory = FactoryValueOf(field);
    SetFieldValue(field, factory);
    // No longer a preset value, so later stages neither judge nor count this row again.
    mTaken[index] = false;
    CountReplacedPresetValue(settings, key, field.mName, stored, factory);
    // back() is the entry that the call just above has added.
    mPresetTally.mUnloaded.back().mWhy = why;
}

void CFieldBlock::CountReplacedPresetValue(const QSettings& settings, const QString& key,
                                           const char* name, const QString& value, int32 factory)
{
    CountReplacedPresetValue(name, value);
    // A trial read counts; its warnings are left to the load that follows.
    if (IsPresetTrial(settings))
        return;
    const QString where = settings.group().isEmpty() ? key : settings.group() + '/' + key;
    // The text is cut to 64 characters to keep the line short, and the single arg call leaves any
    // "%4" inside it as it is.
    qCWarning(lcPreset).noquote()
        << QStringLiteral("Preset %1: %2 = \"%3\" is not one of the setting's values; the "
                          "factory value %4 is used")
               .arg(PresetSourceName(settings), where, value.left(64), QString::number(factory));
}

void CFieldBlock::ReplacePresetValues(const QSettings& settings,
                                      std::initializer_list<const char*> keys, const QString& why)
{
    for (const char* key : keys)
        for (std::size_t i = 0; i < mFields.mCount && i < mTaken.size(); ++i)
        {
            const CBlockField& field = mFields.mFields[i];
            // A field already at its factory value is passed over, so it is not reported as
            // replaced.
            if (FieldTableCheck::SameKey(field.mKey, key) && mTaken[i] &&
                FieldValue(field) != FactoryValueOf(field))
                Replace(settings, i, why);
        }
}

void CFieldBlock::KeepWhatTravels(const QSettings& settings)
{
    // Replacing one value may change what comes back of another that shares
    // its byte; each round puts back at least one, so it ends.
    for (;;)
    {
        // Unpack below overwrites the members, so the loaded values are kept for the comparison
        // and put back after it.
        std::vector<int32> loaded;
        loaded.reserve(mFields.mCount);
        for (const CBlockField& field : mFields)
            loaded.push_back(FieldValue(field));
        const std::vector<uint8> bytes = Packed();
        Unpack(bytes.data());
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < mFields.mCount; ++i)
        {
            const CBlockField& field = mFields.mFields[i];
            // Unsigned copies let negative values be compared bit by bit. A 5 in a two-bit field
            // comes back as 1, so sent & ~back is 4 and the row is replaced.
            const uint32 sent = uint32(loaded[i]);
            const uint32 back = uint32(FieldValue(field));
            // Bits lost, or gained where no other setting echoes into the field.
            if (mTaken[i] && !field.Has(CBlockField::kReported) &&
                ((sent & ~back) != 0 || (back & ~sent & ~field.mEchoed) != 0))
                changed.push_back(i);
            SetFieldValue(field, loaded[i]);
        }
        if (changed.empty())
            return;
        // Replaced only after the whole pass, so that every row was judged against the same set of
        // values.
        for (const std::size_t i : changed)
            Replace(settings, i);
    }
}

void CFieldBlock::Pack(uint8* bytes) const
{
    for (const CBlockField& field : mFields)
    {
        if (!field.mLow.IsOnWire())
            continue;
        const int32 value = FieldValue(field);
        // With kSetByOne a member of 2 sends 0, where its plain low bits could have set the place.
        uint32 bits = field.Has(CBlockField::kSetByOne) ? uint32(value == 1) : uint32(value);
        // This also sets the bits above the field; the masks in PackBits cut them off.
        if (field.Has(CBlockField::kInverted))
            bits = ~bits;
        const CFieldPlace& low = field.mLow;
        // ORed in because fields share bytes, which is why the buffer must start zeroed.
        bytes[low.mByte] |= PackBits(uint8(bits), low.mMask, uint8(low.Shift()));
        // The high place takes what is left above the low one: value 4 split over masks 0x0C and
        // 0xC0 puts 00 in the low place and 1 in the high, giving 0x40.
        if (const CFieldPlace& high = field.mHigh; high.IsOnWire())
            bytes[high.mByte] |=
                PackBits(uint8(bits >> low.Width()), high.mMask, uint8(high.Shift()));
    }
}

void CFieldBlock::Unpack(const uint8* bytes)
{
    for (const CBlockField& field : mFields)
    {
        if (!field.mLow.IsOnWire())
            continue;
        const CFieldPlace& low = field.mLow;
        int width = low.Width();
        uint32 bits = UnpackBits(bytes[low.mByte], low.mMask, uint8(low.Shift()));
        if (const CFieldPlace& high = field.mHigh; high.IsOnWire())
        {
            bits |= uint32(UnpackBits(bytes[high.mByte], high.mMask, uint8(high.Shift()))) << width;
            width += high.Width();
        }
        // Masked to the field's width, or the upper bits of the 32 would all read as ones.
        if (field.Has(CBlockField::kInverted))
            bits = ~bits & WidthMask(width);
        int32 value = int32(bits);
        // A set top bit means negative: 0xF3 in eight bits is 243 - 256 = -13.
        if (field.Has(CBlockField::kSigned) && width < 32 && (bits >> (width - 1)) & 1)
            value = int32(int64(bits) - (int64(1) << width));
        SetFieldValue(field, value);
    }
}

std::vector<uint8> CFieldBlock::Packed() const
{
    std::vector<uint8> bytes(mLength, 0);
    Pack(bytes.data());
    return bytes;
}

uint8 CFieldBlock::GetConfigByte(uint16 index) const
{
    // Packs the whole block on each call; a loop over many bytes is better served by
    // SettingsImage.
    return index < mLength ? Packed()[index] : 0;
}

void CFieldBlock::RestoreSettings(const std::vector<uint8>& image)
{
    // An image of another length is ignored and the settings stay as they are.
    if (image.size() == mLength)
        Unpack(image.data());
}

int CFieldBlock::StreamIn(const CCommProtocol& protocol)
{
    // Read into a buffer first, so a failed read returns 0 with the members unchanged.
    std::vector<uint8> bytes(mLength, 0);
    if (protocol.ReadConfigData(mFPGAID, mBlockID, bytes.data(), mLength) != 0)
        return 0;
    Unpack(bytes.data());
    return mLength;
}

int CFieldBlock::StreamOut(CCommProtocol& protocol) const
{
    const std::vector<uint8> bytes = Packed();
    // The protocol's result is passed on as it is, not turned into a length as in StreamIn.
    return protocol.WriteConfigData(mFPGAID, mBlockID, bytes.data(), mLength);
}
