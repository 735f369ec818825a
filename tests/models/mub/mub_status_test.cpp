// The MUB2's and MUB3's status registers decoded into fields: each field
// reads its own bits, shifted down, and no other; the twins keep the output
// colour space, rate and standard in registers of their own.

#include <gtest/gtest.h>

#include <vector>

#include "models/mub/mubstatus.h"
#include "statusfieldcheck.h"

namespace
{
using MubFields = std::vector<StatusFieldCase<CMubStatus>>;

// The fields both twins read alike, then the twin's own.
MubFields SharedMubFieldsAnd(const MubFields& own)
{
    using S = CMubStatus;
    MubFields fields = {
        {StatusMember(&S::mInputFormat), 13, 0x70},
        {StatusMember(&S::mInputRate), 13, 0x0F},
        {StatusMember(&S::mInputPresent), 15, 0x80},
        {StatusMember(&S::mInputTwoK), 15, 0x40},
        {StatusMember(&S::mOutputOk), 20, 0x80},
        {StatusMember(&S::mOutputEightChannels), 20, 0x20},
        {StatusMember(&S::mRange), 45, 0xC0},
        {StatusMember(&S::mDeepColour), 45, 0x30},
        {StatusMember(&S::mProtocol), 45, 0x03},
        {StatusMember(&S::mScaling), 46, 0x30},
    };
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

TEST(MubStatus, Mub2EachBitReachesItsOwnField)
{
    using S = CMubStatus;
    ExpectEachStatusFieldReadsItsBits(&S::ParseMub2,
                                      SharedMubFieldsAnd({
                                          {StatusMember(&S::mGeometry), 24, 0x3F},
                                          {StatusMember(&S::mColourSpace), 45, 0x0C},
                                          {StatusMember(&S::mOutputStandard), 47, 0xF0},
                                          {StatusMember(&S::mOutputRate), 47, 0x0F},
                                      }));
}

TEST(MubStatus, Mub3EachBitReachesItsOwnField)
{
    using S = CMubStatus;
    ExpectEachStatusFieldReadsItsBits(&S::ParseMub3,
                                      SharedMubFieldsAnd({
                                          {StatusMember(&S::mColourSpace), 20, 0x0C},
                                          {StatusMember(&S::mOutputStandard), 22, 0xF0},
                                          {StatusMember(&S::mOutputRate), 22, 0x0F},
                                          // The MUB3 has no geometry code: it stays 0.
                                          {StatusMember(&S::mGeometry), 24, 0x3F, 0x3F, 0},
                                      }));
}
} // namespace
