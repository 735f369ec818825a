// The field-table block base, on a 42-byte block of the kind the 4K and 12G
// converters use: a signed value over two bytes, an inverted field, a field
// with gaps in its values, a flag, a field that is not saved and one that
// is saved but not sent.
#include "blockrig.h"

#include <cstdint>
#include <functional>

#include "models/common/fieldblock.h"

namespace
{
// The members are plain values that a test sets directly; the table below ties each one to its
// bits, preset key, factory value and allowed values. The initialisers here are not the factory
// values: mCrop starts at 0 but its factory value is 2.
class CWideBlock : public CFieldBlock
{
public:
    static constexpr uint16 kLength = 42;

    CWideBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    int32 mScan = 0;
    int32 mDepth = 0;
    int32 mSwitchOver = 0;
    int32 mCrop = 0;
    bool mMute = false;
    int32 mDelay = 0;
    int32 mAux = 0;
    int32 mMaxLum = 0;
    bool mHdrEnabled = false;
};

// Row order matters, because settings that fail to load are reported in this order. A split field
// gives its low byte first, then its high byte through SplitTo. The mAux row has a null key, so it
// travels on the wire but is neither saved nor named.
constexpr CBlockField kWideFields[] = {
    Field(&CWideBlock::mScan, "_scan", Bits(0, 0x03), 0, Range(0, 3)).Named("Input > Scan"),
    Field(&CWideBlock::mDepth, "_depth", Bits(0, 0x60), 0, Choices({0, 2, 3}))
        .Named("Input > Bit Depth"),
    Field(&CWideBlock::mSwitchOver, "_switchOver", Bits(1, 0x0C), 0, Range(0, 2))
        .KeptOnReset()
        .Named("Input > Priority"),
    Field(&CWideBlock::mCrop, "_crop", Bits(4, 0x0C), 2, Range(0, 2))
        .Inverted()
        .Named("Output > Crop"),
    Flag(&CWideBlock::mMute, "_mute", Bits(6, 0x10), false).Named("Audio > Mute"),
    Field(&CWideBlock::mDelay, "_delay", Bits(7, 0xFF), 0, Range(-13, 1600))
        .SplitTo(Bits(8, 0xFF))
        .Signed()
        .Named("Audio > Delay"),
    Field(&CWideBlock::mAux, nullptr, Bits(12, 0x20), 0, Range(0, 1)),
    Field(&CWideBlock::mMaxLum, "_maxLum", Bits(31, 0xFF), 1000, Range(0, 65535))
        .SplitTo(Bits(32, 0xFF))
        .Named("HDR > Max Lum."),
    Flag(&CWideBlock::mHdrEnabled, "_hdrEnabled", kNotOnWire, true).Named("HDR > Enable"),
};
// Checks the good table at build time, so the rejections further down cannot come from a check
// that refuses everything.
static_assert(IsSoundFieldTable(kWideFields, CWideBlock::kLength));

CWideBlock::CWideBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CFieldBlock(engine, fpgaId, blockId, kLength, kWideFields)
{
    // This has to run in the derived constructor: the base is built before the members, whose
    // initialisers would overwrite factory values set there. A kept-on-reset member such as
    // mSwitchOver is passed over here and relies on its initialiser.
    ClearToFactoryDefaults();
}

// The table check turns a slip in a block's table into a build error.
constexpr CBlockField kOverlapping[] = {
    Field(&CWideBlock::mScan, "_scan", Bits(0, 0x03), 0, Range(0, 3)).Named("Input > Scan"),
    Field(&CWideBlock::mDepth, "_depth", Bits(0, 0x06), 0, Range(0, 3)).Named("Input > Bit Depth"),
};
// The clash is in the second part of a split field: 0xC0 and the later 0x40 share a bit of byte 0.
// It is found only if SplitTo's bits are counted as taken.
constexpr CBlockField kSplitOverlapping[] = {
    Field(&CWideBlock::mScan, "_scan", Bits(0, 0x03), 0, Range(0, 3)).Named("Input > Scan"),
    Field(&CWideBlock::mDelay, "_delay", Bits(7, 0xFF), 0, Range(0, 3))
        .SplitTo(Bits(0, 0xC0))
        .Named("Audio > Delay"),
    Field(&CWideBlock::mDepth, "_depth", Bits(0, 0x40), 0, Range(0, 3)).Named("Input > Bit Depth"),
};
// A block of 42 bytes ends at byte 41, so byte 42 is the first one outside.
constexpr CBlockField kPastTheEnd[] = {
    Field(&CWideBlock::mScan, "_scan", Bits(42, 0x03), 0, Range(0, 3)).Named("Input > Scan"),
};
// Mask 0x05 has two bits, enough for 0 to 3, but they are not adjacent; the gap is the only thing
// wrong with the row.
constexpr CBlockField kHoledMask[] = {
    Field(&CWideBlock::mScan, "_scan", Bits(0, 0x05), 0, Range(0, 3)).Named("Input > Scan"),
};
// Factory value 1 would fit the two-bit mask, but it is not among the choices 0, 2 and 3.
constexpr CBlockField kFactoryNotAChoice[] = {
    Field(&CWideBlock::mDepth, "_depth", Bits(0, 0x60), 1, Choices({0, 2, 3}))
        .Named("Input > Bit Depth"),
};
// Members and bits differ here, but both rows would save to the same preset entry.
constexpr CBlockField kKeyTwice[] = {
    Field(&CWideBlock::mScan, "_scan", Bits(0, 0x03), 0, Range(0, 3)).Named("Input > Scan"),
    Field(&CWideBlock::mDepth, "_scan", Bits(0, 0x60), 0, Range(0, 3)).Named("Input > Scan"),
};
// Keys and bits differ here, but both rows would read into the same member, so one value would
// overwrite the other.
constexpr CBlockField kMemberTwice[] = {
    Field(&CWideBlock::mScan, "_scan", Bits(0, 0x03), 0, Range(0, 3)).Named("Input > Scan"),
    Field(&CWideBlock::mScan, "_scan2", Bits(1, 0x03), 0, Range(0, 3)).Named("Input > Scan 2"),
};
// The two bits of mask 0x03 hold 3 at most, so the choice 64 could not be sent.
constexpr CBlockField kTooWideChoices[] = {
    Field(&CWideBlock::mScan, "_scan", Bits(0, 0x03), 0, Choices({0, 64})).Named("Input > Scan"),
};
// A row with a key needs a name, since the name is what the preset tally reports when the setting
// does not load. The mAux row above has neither and passes.
constexpr CBlockField kKeyWithoutName[] = {
    Field(&CWideBlock::mScan, "_scan", Bits(0, 0x03), 0, Range(0, 3)),
};
static_assert(!IsSoundFieldTable(kOverlapping, 42));
static_assert(!IsSoundFieldTable(kSplitOverlapping, 42));
static_assert(!IsSoundFieldTable(kPastTheEnd, 42));
static_assert(!IsSoundFieldTable(kHoledMask, 42));
static_assert(!IsSoundFieldTable(kFactoryNotAChoice, 42));
static_assert(!IsSoundFieldTable(kKeyTwice, 42));
static_assert(!IsSoundFieldTable(kMemberTwice, 42));
static_assert(!IsSoundFieldTable(kTooWideChoices, 42));
static_assert(!IsSoundFieldTable(kKeyWithoutName, 42));

TEST(FieldChoices, HoldTheirValuesOnly)
{
    // The choices are given out of order on purpose: the order must not affect which values are
    // held.
    const CFieldChoices depth = Choices({3, 0, 2});
    const CFieldChoices delay = Range(-13, 1600);
    const struct
    {
        const CFieldChoices& choices;
        int32 value;
        bool held;
    } cases[] = {
        {depth, 0, true},    {depth, 1, false},    {depth, 2, true},   {depth, 3, true},
        {depth, 4, false},   {depth, -1, false},   {delay, -13, true}, {delay, -14, false},
        {delay, 1600, true}, {delay, 1601, false}, {delay, 0, true},   {delay, INT32_MIN, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.choices.Holds(c.value), c.held) << c.value;
}

// Lays a case's own bytes over the factory block, so each case lists only what it changes. Crop 2
// is 10 in two bits, inverted 01, which under mask 0x0C gives 0x04; crop 0 inverts to 11 and gives
// 0x0C.
Bytes Wire(std::initializer_list<std::pair<int, uint8>> set)
{
    // The factory block: crop 2 goes out inverted, the luminance 1000 as E8 03.
    return WithBytes(WithBytes(Bytes(CWideBlock::kLength, 0), {{4, 0x04}, {31, 0xE8}, {32, 0x03}}),
                     set);
}

TEST(FieldBlock, PacksAndUnpacksEveryKindOfField)
{
    // Worked values: depth 3 moved up to mask 0x60 is 0x60; -13 is 0xFFF3 in 16 bits, sent as F3
    // FF; 1600 is 0x0640, sent as 40 06.
    const struct
    {
        const char* what;
        std::function<void(CWideBlock&)> set;
        Bytes wire;
    } cases[] = {
        {"factory values", [](CWideBlock&) {}, Wire({})},
        {"choice with a gap", [](CWideBlock& b) { b.mDepth = 3; }, Wire({{0, 0x60}})},
        {"inverted field", [](CWideBlock& b) { b.mCrop = 0; }, Wire({{4, 0x0C}})},
        {"flag", [](CWideBlock& b) { b.mMute = true; }, Wire({{6, 0x10}})},
        {"negative over two bytes", [](CWideBlock& b) { b.mDelay = -13; },
         Wire({{7, 0xF3}, {8, 0xFF}})},
        {"positive over two bytes", [](CWideBlock& b) { b.mDelay = 1600; },
         Wire({{7, 0x40}, {8, 0x06}})},
        {"unsigned over two bytes", [](CWideBlock& b) { b.mMaxLum = 65535; },
         Wire({{31, 0xFF}, {32, 0xFF}})},
        {"field without a key", [](CWideBlock& b) { b.mAux = 1; }, Wire({{12, 0x20}})},
        {"kept-on-reset field", [](CWideBlock& b) { b.mSwitchOver = 2; }, Wire({{1, 0x08}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        BlockRig rig(CWideBlock::kLength);
        CWideBlock sent(*rig.mEngine, 0, 0);
        c.set(sent);
        // Success looks different in the two directions: StreamOut returns 0, while StreamIn
        // returns the number of bytes read.
        ASSERT_EQ(sent.StreamOut(rig.Protocol()), 0);
        EXPECT_EQ(rig.Stored(), c.wire);
        for (uint16 i = 0; i < CWideBlock::kLength; ++i)
            EXPECT_EQ(sent.GetConfigByte(i), c.wire[i]) << "byte " << i;

        // A second block starts from the factory values, so a changed value found in it can only
        // have come from the converter.
        CWideBlock read(*rig.mEngine, 0, 0);
        // Set to the opposite of its factory value, so that a read which touched or reset it would
        // show.
        read.mHdrEnabled = false;
        ASSERT_EQ(read.StreamIn(rig.Protocol()), CWideBlock::kLength);
        for (const CBlockField& field : read.Fields())
        {
            // The flag off the wire now differs between the two blocks, so it is left out of the
            // comparison and checked after the loop.
            if (!field.mLow.IsOnWire())
                continue;
            EXPECT_EQ(read.FieldValue(field), sent.FieldValue(field))
                << (field.mKey ? field.mKey : "field without a key");
        }
        EXPECT_FALSE(read.mHdrEnabled) << "a field off the wire is not read";
    }
}

TEST(FieldBlock, OnlyAFieldsOwnBitsReachTheWire)
{
    BlockRig rig(CWideBlock::kLength);
    CWideBlock block(*rig.mEngine, 0, 0);
    // Each value is too wide for its field. Scan 7 keeps its low two bits, 3; crop 6 keeps 10,
    // inverted to 01, so 0x04; delay 0x12345 keeps 0x2345, sent as 45 23, and its top digit must
    // not spill into byte 9.
    block.mScan = 7;
    block.mCrop = 6;
    block.mDelay = 0x12345;
    EXPECT_EQ(block.GetConfigByte(0), 0x03);
    EXPECT_EQ(block.GetConfigByte(4), 0x04);
    EXPECT_EQ(block.GetConfigByte(7), 0x45);
    EXPECT_EQ(block.GetConfigByte(8), 0x23);
    EXPECT_EQ(block.GetConfigByte(9), 0x00);
    // An index just past the end gives 0.
    EXPECT_EQ(block.GetConfigByte(42), 0x00);

    // With every bit set, the same 16 bits read as -1 in the signed delay and as 65535 in the
    // unsigned luminance, and the inverted crop reads as 0.
    rig.Store(Bytes(CWideBlock::kLength, 0xFF));
    ASSERT_EQ(block.StreamIn(rig.Protocol()), CWideBlock::kLength);
    EXPECT_EQ(block.mScan, 3);
    EXPECT_EQ(block.mDepth, 3);
    EXPECT_EQ(block.mCrop, 0);
    EXPECT_EQ(block.mDelay, -1);
    EXPECT_EQ(block.mMaxLum, 65535);
}

TEST(FieldBlock, FactoryResetSaveAndLoad)
{
    BlockRig rig(CWideBlock::kLength);
    CWideBlock block(*rig.mEngine, 0, 0);
    block.mScan = 2;
    block.mSwitchOver = 1;
    block.mDelay = -5;
    block.mAux = 1;
    block.mHdrEnabled = false;
    {
        // The inner scope destroys the QSettings, which writes its changes to the file before the
        // preset is opened again below.
        auto preset = rig.Preset("WIDE");
        EXPECT_TRUE(block.Save(*preset));
        EXPECT_EQ(preset->childKeys(), (QStringList{"_crop", "_delay", "_depth", "_hdrEnabled",
                                                    "_maxLum", "_mute", "_scan", "_switchOver"}));
        EXPECT_EQ(preset->value("_hdrEnabled").toInt(), 0);
        EXPECT_EQ(preset->value("_delay").toInt(), -5);
    }

    block.ClearToFactoryDefaults();
    EXPECT_EQ(block.mScan, 0);
    EXPECT_EQ(block.mDelay, 0);
    EXPECT_EQ(block.mCrop, 2);
    EXPECT_EQ(block.mAux, 0);
    EXPECT_TRUE(block.mHdrEnabled);
    EXPECT_EQ(block.mSwitchOver, 1) << "kept on reset";

    // The file held 1 and the factory value is 0, so a 2 after loading can only be the member's
    // own value, kept because its key is gone.
    block.mSwitchOver = 2;
    auto preset = rig.Preset("WIDE");
    preset->remove("_switchOver");
    preset->remove("_crop");
    ASSERT_TRUE(block.Load(*preset));
    EXPECT_EQ(block.mScan, 2);
    EXPECT_EQ(block.mDelay, -5);
    EXPECT_FALSE(block.mHdrEnabled);
    EXPECT_EQ(block.mCrop, 2) << "a missing key gives the factory value";
    EXPECT_EQ(block.mSwitchOver, 2) << "a missing key keeps a kept-on-reset member";
}

// A setting that does not load as the file has it is named, in the table's
// order, with the file's text (none for a missing key), and takes its
// factory value: also one the reset keeps, as Revert's question promises.
TEST(FieldBlock, SettingsNotLoadedAreNamedWithTheFilesValues)
{
    BlockRig rig(CWideBlock::kLength);
    CWideBlock block(*rig.mEngine, 0, 0);
    auto preset = rig.Preset("WIDE");
    EXPECT_TRUE(block.Save(*preset));
    // Three ways to fail: text that is no number, a number outside the range 0 to 2, and a missing
    // key.
    preset->setValue("_depth", "junk");
    preset->setValue("_switchOver", 3);
    preset->remove("_crop");
    // Neither the file's 3 nor the factory 0, so the 0 expected after loading shows that the
    // member was really set.
    block.mSwitchOver = 2;
    ASSERT_TRUE(block.Load(*preset));
    EXPECT_EQ(block.mDepth, 0);
    EXPECT_EQ(block.mSwitchOver, 0);
    const CPresetTally tally = block.PresetTally();
    EXPECT_EQ(tally.Unloaded(), 3);
    ASSERT_EQ(tally.mUnloaded.size(), 3u);
    const std::pair<QString, QString> expected[] = {
        {"Input > Bit Depth", "junk"}, {"Input > Priority", "3"}, {"Output > Crop", QString()}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(tally.mUnloaded[i].mName, expected[i].first);
        EXPECT_EQ(tally.mUnloaded[i].mValue, expected[i].second);
        // Compared separately because QString treats a null and an empty string as equal; only
        // null marks a key missing from the file.
        EXPECT_EQ(tally.mUnloaded[i].mValue.isNull(), expected[i].second.isNull());
    }
}
} // namespace
