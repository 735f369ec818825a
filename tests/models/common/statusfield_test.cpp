// The status-field loop: each row's register bits land in its member,
// shifted down (an on/off member on when any bit is set), per-link array
// elements and repeated records included; and the table check refuses the
// masks a typing slip makes.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>

#include "models/common/statusfield.h"

namespace
{
// Exercises the loop that copies register bits into struct members, together with the two checks
// on the tables that drive it. A table row ties a member, or one element of a member array, to a
// register and a mask, and the readers walk the rows over a 256-byte register image. The tests go
// from a plain read to records at an offset, a record that wraps past register 255, and a decoder
// made from an image or from null. The last two tests read no image: they ask ShareNoBit and
// IsSoundStatusTable about rows that are good or wrong on purpose. No state passes between tests.
struct CInputStatus
{
    bool mPresent = false;
    int32 mRate = 0;
};

struct CDecoder : CInputStatus
{
    int32 mDepth = 0;
    int32 mTemperature = 0;
    bool mLinkOn[kStatusLinks] = {};
    int32 mLinkCode[kStatusLinks] = {};
};

// &CDecoder::mPresent has the type of a CInputStatus member pointer, since the base declares it,
// so the first two rows also need StatusField to turn a base's member pointer into a CDecoder row.
// Rows may share a register as long as their masks do not overlap, as 0x80 and 0x0F do in register
// 16.
constexpr CStatusField<CDecoder> kDecoderStatus[] = {
    StatusField(&CDecoder::mPresent, Bits(16, 0x80)), // a base's members
    StatusField(&CDecoder::mRate, Bits(16, 0x0F)),
    StatusField(&CDecoder::mDepth, Bits(18, 0x38)),
    StatusField(&CDecoder::mTemperature, Bits(37, 0xFF)),
    StatusField(&CDecoder::mLinkOn, 0, Bits(52, 0x10)),
    StatusField(&CDecoder::mLinkOn, 3, Bits(52, 0x80)),
    StatusField(&CDecoder::mLinkCode, 1, Bits(241, 0x07)),
    StatusField(&CDecoder::mLinkCode, 2, Bits(242, 0xC0)),
};
// The check runs at compile time, so an unsound row stops the build before any test runs.
static_assert(IsSoundStatusTable(kDecoderStatus));

struct CRecord
{
    int32 mFormat = 0;
    bool mValid = false;
};

// The registers here are offsets from a record's start, not places in the image, so one table
// serves records at any base.
constexpr CStatusField<CRecord> kRecordStatus[] = {
    StatusField(&CRecord::mFormat, Bits(0, 0x0F)),
    StatusField(&CRecord::mValid, Bits(2, 0x20)),
};

TEST(StatusFieldTest, EachRowTakesItsBitsShiftedDown)
{
    // Each value is masked, then shifted down by the mask's lowest bit: 0x28 under 0x38 in
    // register 18 is 0x28, and three bits down that is 5; 0x80 under 0xC0 in register 242, six
    // bits down, is 2. The cases for neighbouring bits hold the complement of the masks, such as
    // 0xC7 for 0x38, so a mask one bit too wide gives a nonzero member.
    const struct
    {
        const char* what;
        // Registers not listed stay zero.
        std::initializer_list<std::pair<int, uint8>> registers;
        bool present;
        int32 rate, depth, temperature;
        bool link0On, link3On;
        int32 link1Code, link2Code;
    } cases[] = {
        {"all clear", {}, false, 0, 0, 0, false, false, 0, 0},
        {"top bit and low nibble", {{16, 0x8A}}, true, 10, 0, 0, false, false, 0, 0},
        {"bits around a field stay out",
         {{16, 0x70}, {18, 0xC7}},
         false,
         0,
         0,
         0,
         false,
         false,
         0,
         0},
        {"a field in the middle", {{18, 0x28}}, false, 0, 5, 0, false, false, 0, 0},
        {"a whole register", {{37, 0xA5}}, false, 0, 0, 0xA5, false, false, 0, 0},
        {"per-link flags", {{52, 0x90}}, false, 0, 0, 0, true, true, 0, 0},
        {"per-link flags' neighbours", {{52, 0x6F}}, false, 0, 0, 0, false, false, 0, 0},
        {"per-link codes", {{241, 0xFD}, {242, 0x80}}, false, 0, 0, 0, false, false, 5, 2},
        {"every bit set",
         {{16, 0xFF}, {18, 0xFF}, {37, 0xFF}, {52, 0xFF}, {241, 0xFF}, {242, 0xFF}},
         true,
         15,
         7,
         255,
         true,
         true,
         7,
         3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        uint8 registers[256] = {};
        for (const auto& [reg, value] : c.registers)
            registers[reg] = value;
        CDecoder decoder;
        // Stale values from the last read are replaced, not kept.
        decoder.mPresent = !c.present;
        // No row can yield -1, as a mask of eight bits gives 0 to 255, so a member the loop skips
        // is noticed even where 0 is expected.
        decoder.mRate = decoder.mDepth = decoder.mTemperature = -1;
        // Starting from the opposite of the expected value shows that a clear bit switches the
        // flag off, and not just that a set bit switches it on.
        decoder.mLinkOn[0] = !c.link0On;
        decoder.mLinkCode[1] = -1;

        ReadStatusFields(decoder, kDecoderStatus, registers);

        EXPECT_EQ(decoder.mPresent, c.present);
        EXPECT_EQ(decoder.mRate, c.rate);
        EXPECT_EQ(decoder.mDepth, c.depth);
        EXPECT_EQ(decoder.mTemperature, c.temperature);
        EXPECT_EQ(decoder.mLinkOn[0], c.link0On);
        EXPECT_EQ(decoder.mLinkOn[3], c.link3On);
        EXPECT_FALSE(decoder.mLinkOn[1] || decoder.mLinkOn[2]); // no row fills them
        EXPECT_EQ(decoder.mLinkCode[1], c.link1Code);
        EXPECT_EQ(decoder.mLinkCode[2], c.link2Code);
    }
}

TEST(StatusFieldTest, RepeatedRecordsAreReadAtTheirOwnRegisters)
{
    uint8 registers[256] = {};
    registers[64] = 0x03; // record 0: format 3, not valid
    registers[66] = 0xDF; // every bit but the valid one
    // The high nibble is set as well and must be masked away: 0xF6 under 0x0F is 6.
    registers[69] = 0xF6; // record 1: format 6
    registers[71] = 0x20; // valid
    CRecord records[2];
    records[0].mValid = true; // stale
    // Records lie five registers apart, so record 1 starts at 64 + 5 = 69 and its valid bit is at
    // 69 + 2 = 71.
    for (int n = 0; n < 2; ++n)
        ReadStatusFields(records[n], kRecordStatus, registers + 64 + 5 * n);
    EXPECT_EQ(records[0].mFormat, 3);
    EXPECT_FALSE(records[0].mValid);
    EXPECT_EQ(records[1].mFormat, 6);
    EXPECT_TRUE(records[1].mValid);
}

TEST(StatusFieldTest, ARecordAtTheImagesEndWrapsToItsStart)
{
    uint8 registers[256] = {};
    registers[254] = 0x05; // format 5
    registers[0] = 0x20;   // + 2: valid
    CRecord record;
    // This call takes the whole image and a start register instead of a moved pointer. The valid
    // bit's register is 254 + 2 = 256, which must come round to 0; a plain pointer offset would
    // read past the array.
    ReadStatusRecord(record, kRecordStatus, registers, 254);
    EXPECT_EQ(record.mFormat, 5);
    EXPECT_TRUE(record.mValid);
}

// A decoder whose defaults are not what an image of zeros reads.
struct CDefaulted
{
    int32 mCode = 7;
    bool mOn = true;
};

constexpr CStatusField<CDefaulted> kDefaultedStatus[] = {
    StatusField(&CDefaulted::mOn, Bits(3, 0x80)),
    StatusField(&CDefaulted::mCode, Bits(3, 0x0F)),
};

TEST(StatusFieldTest, ADecodedStatusReadsItsImageOrKeepsItsDefaultsWithoutOne)
{
    uint8 registers[256] = {};
    registers[3] = 0x02;
    // Bit 7 of register 3 is clear, so the image must turn the default true of mOn into false.
    const CDefaulted read = DecodedStatus<CDefaulted>(registers, kDefaultedStatus);
    EXPECT_EQ(read.mCode, 2);
    EXPECT_FALSE(read.mOn);
    const CDefaulted none = DecodedStatus<CDefaulted>(nullptr, kDefaultedStatus);
    EXPECT_EQ(none.mCode, 7);
    EXPECT_TRUE(none.mOn);
}

TEST(StatusFieldTest, TwoTablesOfOneDecoderShareNoBit)
{
    // Beside rows of its own, a decoder reads kRecordStatus (+ 0 bits 3-0,
    // + 2 bit 5) at first.
    const struct
    {
        const char* what;
        CFieldPlace place;
        // The register where the record starts; the record's offsets are added to it and wrap at
        // 256. From 64 the valid bit is at 66, from 69 it is at 71, and from 255 it is at 257 -
        // 256 = 1.
        uint8 first;
        bool apart;
    } cases[] = {
        {"beside the record's bits", Bits(66, 0xD0), 64, true},
        {"on the record's bit", Bits(66, 0x20), 64, false},
        {"on its format", Bits(64, 0x18), 64, false},
        {"where another record would be", Bits(66, 0x20), 69, true},
        {"in a record that wraps", Bits(1, 0x20), 255, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The member plays no part in the answer; only the row's register and mask are compared
        // with the record's.
        const std::array<CStatusField<CDecoder>, 1> rows = {
            StatusField(&CDecoder::mDepth, c.place)};
        EXPECT_EQ(ShareNoBit(rows, kRecordStatus, c.first), c.apart);
    }
}

TEST(StatusFieldTest, TheTableCheckRefusesSlips)
{
    using Row = CStatusField<CDecoder>;
    // A sound row that most pairs reuse, so that the second row decides the result.
    const Row present = StatusField(&CDecoder::mPresent, Bits(16, 0x80));
    // 0x50 is 0101 0000, with bit 5 missing between two set bits, and so is no single field. One
    // member filled by two rows is refused even when their bits differ, because the later row
    // would overwrite the earlier one; two elements of one array count as separate targets.
    const struct
    {
        const char* what;
        std::array<Row, 2> rows;
        bool sound;
    } cases[] = {
        {"neighbouring fields", {present, StatusField(&CDecoder::mRate, Bits(16, 0x70))}, true},
        {"the same bits elsewhere",
         {present, StatusField(&CDecoder::mDepth, Bits(17, 0x80))},
         true},
        {"overlapping masks", {present, StatusField(&CDecoder::mRate, Bits(16, 0xC0))}, false},
        {"a mask with a gap", {present, StatusField(&CDecoder::mRate, Bits(16, 0x50))}, false},
        {"no bits at all", {present, StatusField(&CDecoder::mRate, Bits(16, 0x00))}, false},
        {"one member twice", {present, StatusField(&CDecoder::mPresent, Bits(17, 0x01))}, false},
        {"two elements of one array",
         {StatusField(&CDecoder::mLinkOn, 0, Bits(52, 0x10)),
          StatusField(&CDecoder::mLinkOn, 1, Bits(52, 0x20))},
         true},
        {"one element twice",
         {StatusField(&CDecoder::mLinkOn, 1, Bits(52, 0x10)),
          StatusField(&CDecoder::mLinkOn, 1, Bits(53, 0x10))},
         false},
        {"an element past the links",
         {present, StatusField(&CDecoder::mLinkCode, kStatusLinks, Bits(244, 0x07))},
         false},
        {"a row that fills nothing",
         {present,
          []
          {
              // A row made without StatusField has a place but no member to fill.
              Row row;
              row.mPlace = Bits(17, 0x01);
              return row;
          }()},
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsSoundStatusTable(c.rows), c.sound);
    }
}
} // namespace
