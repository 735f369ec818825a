/*
 * Turns the raw status registers of the two MUB converters into a CMubStatus by means of constexpr
 * tables of register-and-mask rows. MubStatusFields joins the ten rows both models share with a
 * model's own, and each public parser hands its finished table to Parse. A register that differs
 * between the twins is therefore a matter of table rows, with no decoding code per model.
 */
#include "models/mub/mubstatus.h"

#include <array>
#include <cstddef>

#include "models/common/statusfield.h"

namespace
{
using Row = CStatusField<CMubStatus>;

// The rows of both twins, followed by the model's own.
template <std::size_t N> constexpr std::array<Row, N + 10> MubStatusFields(const Row (&own)[N])
{
    // The array size N + 10 and the copy offset below both count these ten rows, so adding a
    // shared row means changing both. Register 13 at 0x12, for example, gives format 1 and rate 2.
    std::array<Row, N + 10> rows{{
        StatusField(&CMubStatus::mInputFormat, Bits(13, 0x70)),
        StatusField(&CMubStatus::mInputRate, Bits(13, 0x0F)),
        StatusField(&CMubStatus::mInputPresent, Bits(15, 0x80)),
        StatusField(&CMubStatus::mInputTwoK, Bits(15, 0x40)),
        StatusField(&CMubStatus::mOutputOk, Bits(20, 0x80)),
        StatusField(&CMubStatus::mOutputEightChannels, Bits(20, 0x20)),
        StatusField(&CMubStatus::mRange, Bits(45, 0xC0)),
        StatusField(&CMubStatus::mDeepColour, Bits(45, 0x30)),
        StatusField(&CMubStatus::mProtocol, Bits(45, 0x03)),
        StatusField(&CMubStatus::mScaling, Bits(46, 0x30)),
    }};
    for (std::size_t i = 0; i < N; ++i)
        rows[10 + i] = own[i];
    return rows;
}

constexpr Row kMub2OwnStatus[] = {
    StatusField(&CMubStatus::mGeometry, Bits(24, 0x3F)),
    StatusField(&CMubStatus::mColourSpace, Bits(45, 0x0C)),
    StatusField(&CMubStatus::mOutputStandard, Bits(47, 0xF0)),
    StatusField(&CMubStatus::mOutputRate, Bits(47, 0x0F)),
};
constexpr auto kMub2Status = MubStatusFields(kMub2OwnStatus);
static_assert(IsSoundStatusTable(kMub2Status));

constexpr Row kMub3OwnStatus[] = {
    StatusField(&CMubStatus::mColourSpace, Bits(20, 0x0C)),
    StatusField(&CMubStatus::mOutputStandard, Bits(22, 0xF0)),
    StatusField(&CMubStatus::mOutputRate, Bits(22, 0x0F)),
};
constexpr auto kMub3Status = MubStatusFields(kMub3OwnStatus);
static_assert(IsSoundStatusTable(kMub3Status));

template <class Rows> CMubStatus Parse(const Rows& rows, const uint8* registers)
{
    // Starting from the defaults is what leaves mGeometry at 0 for the MUB3, whose table has no
    // row for it.
    CMubStatus status;
    ReadStatusFields(status, rows, registers);
    return status;
}
} // namespace

CMubStatus CMubStatus::ParseMub2(const uint8* registers)
{
    return Parse(kMub2Status, registers);
}

CMubStatus CMubStatus::ParseMub3(const uint8* registers)
{
    return Parse(kMub3Status, registers);
}
