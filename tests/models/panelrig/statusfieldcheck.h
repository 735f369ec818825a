#pragma once

// A status decoder's fields checked one by one against the register map:
// each case names a field, its register and its mask. Over a background of
// zeros and one of ones, the field reads its bits when its register holds
// them, and reads as cleared when its register holds every bit but its own;
// so it reads its own bits and no other, whatever the rest of the image
// holds. A mask one bit too wide or too narrow, two masks swapped, a field
// read from another register or a record read at another's place fails,
// whatever values the fields would take in a real image.
//
//     std::vector<StatusFieldCase<CMyStatus>> fields = {
//         {StatusMember(&CMyStatus::mPresent), 16, 0x80},
//         {StatusMember(&CMyStatus::mLinkOn, 2), 52, 0x40}, // element 2 of an array
//         {StatusMember(&CMyStatus::mRate), 16, 0x0F, 0x08}, // codes above 8 read 0
//     };
//     // Input n's record at registers 20 + 4 n.
//     AddRecordCases(fields, &CMyStatus::mInputs, 20, 4,
//                    {{StatusMember(&CInput::mLevelB), 0, 0x80},
//                     {StatusMember(&CInput::mLinkRate), 1, 0x03}});
//     ExpectEachStatusFieldReadsItsBits(&CMyStatus::Parse, fields);
//
// The decoder is anything that takes the 256-byte register image and gives
// the decoded status or a reference to it: a free decoder function, or a
// StatusParser for a status that reads itself (ParseHardwareStatusRegisters),
// a block among them.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/vyrtypes.h"

template <class Status> struct StatusFieldCase
{
    std::function<int(const Status&)> mRead;
    uint8 mRegister = 0;
    uint8 mMask = 0;
    // For a field the decoder works out from its bits (a code narrowed, looked
    // up or counted from 1): the bits the case sets (0: all of the mask), what
    // the field reads then (unset: those bits shifted down) and what it reads
    // with its bits clear.
    uint8 mBits = 0;
    std::optional<int> mReads = std::nullopt;
    int mReadsClear = 0;
};

// A member of the status read as an integer.
template <class Status, class T> std::function<int(const Status&)> StatusMember(T Status::*member)
{
    return [member](const Status& status) { return int(status.*member); };
}

// Element n of an array member of the status (one per link or input).
template <class Status, class T, std::size_t N>
std::function<int(const Status&)> StatusMember(T (Status::*member)[N], std::size_t n)
{
    return [member, n](const Status& status) { return int((status.*member)[n]); };
}

namespace StatusFieldCheck
{
// A record's cases added to cases of the status that holds it: the record as
// recordOf finds it, its registers counted from first.
template <class Status, class Record, class RecordOf>
void AddRecordCasesOf(std::vector<StatusFieldCase<Status>>& cases, RecordOf recordOf, int first,
                      const std::vector<StatusFieldCase<Record>>& recordCases)
{
    for (const StatusFieldCase<Record>& c : recordCases)
        cases.push_back({[recordOf, read = c.mRead](const Status& status)
                         { return read(recordOf(status)); },
                         uint8(first + c.mRegister), c.mMask, c.mBits, c.mReads, c.mReadsClear});
}
} // namespace StatusFieldCheck

// The cases of a record the status holds, added to cases: the record's own
// cases, their registers counted from its first, with the record at first.
template <class Status, class Record>
void AddRecordCases(std::vector<StatusFieldCase<Status>>& cases, Record Status::*record, int first,
                    const std::vector<StatusFieldCase<Record>>& recordCases)
{
    StatusFieldCheck::AddRecordCasesOf(
        cases, [record](const Status& status) -> const Record& { return status.*record; }, first,
        recordCases);
}

// The same for each record of an array the status holds, record n at
// first + n * stride.
template <class Status, class Record, std::size_t N>
void AddRecordCases(std::vector<StatusFieldCase<Status>>& cases,
                    std::array<Record, N> Status::*records, int first, int stride,
                    const std::vector<StatusFieldCase<Record>>& recordCases)
{
    for (std::size_t n = 0; n < N; ++n)
        StatusFieldCheck::AddRecordCasesOf(
            cases,
            [records, n](const Status& status) -> const Record& { return (status.*records)[n]; },
            first + int(n) * stride, recordCases);
}

// The decoder of a status that reads itself from the register image: one
// Status, made of the given arguments (a block's engine and ids), reads each
// image in turn.
template <class Status> class StatusParser
{
public:
    template <class... Args>
    explicit StatusParser(Args&&... args) : mStatus(std::forward<Args>(args)...)
    {
    }

    const Status& operator()(const uint8* registers)
    {
        mStatus.ParseHardwareStatusRegisters(registers);
        return mStatus;
    }

private:
    Status mStatus;
};

template <class Status, class Decode>
void ExpectEachStatusFieldReadsItsBits(Decode&& decode,
                                       const std::vector<StatusFieldCase<Status>>& cases)
{
    for (const StatusFieldCase<Status>& c : cases)
    {
        ASSERT_NE(c.mMask, 0);
        ASSERT_EQ(c.mBits & ~c.mMask, 0) << "the bits of the case lie outside its mask";
        int shift = 0;
        while (!((c.mMask >> shift) & 1))
            ++shift;
        const uint8 bits = c.mBits != 0 ? c.mBits : c.mMask;
        const int reads = c.mReads ? *c.mReads : bits >> shift;
        for (const uint8 background : {0x00, 0xFF})
        {
            SCOPED_TRACE(testing::Message() << "register " << int(c.mRegister) << " mask 0x"
                                            << std::hex << int(c.mMask) << " bits 0x" << int(bits)
                                            << " background 0x" << int(background));
            std::array<uint8, 256> registers;
            registers.fill(background);
            registers[c.mRegister] = bits;
            EXPECT_EQ(c.mRead(decode(registers.data())), reads) << "its bits set";
            registers[c.mRegister] = uint8(~c.mMask);
            EXPECT_EQ(c.mRead(decode(registers.data())), c.mReadsClear) << "every other bit set";
        }
    }
}
