#pragma once

// Status registers read into a decoder's members by a table, as CFieldBlock
// reads its settings: each row names a member and the register bits it comes
// from (the field block's Bits(register, mask)), and ReadStatusFields fills
// them all in one loop from the 256-byte register image. A row's bits are
// shifted down to bit 0; an on/off member is on when any of them is set.
//
//     constexpr CStatusField<CMy> kMyStatus[] = {
//         StatusField(&CMy::mInPresent, Bits(16, 0x80)),
//         StatusField(&CMy::mInRate, Bits(16, 0x0F)),
//         StatusField(&CMy::mOutLinkOn, 2, Bits(52, 0x40)), // element 2 of a per-link array
//     };
//     static_assert(IsSoundStatusTable(kMyStatus));
//     ...
//     ReadStatusFields(*this, kMyStatus, registers);
//
// A record the converter repeats (one per link) has a table of its own, with
// the registers counted from the record's first, read at each record's place
// (ReadStatusRecord).

#include <cstddef>
#include <iterator>
#include <type_traits>

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// The length of a per-link array member: the quad-link converters' four links.
constexpr std::size_t kStatusLinks = 4;

// One status member of Owner and the register bits it is read from.
template <class Owner> struct CStatusField
{
    int32 Owner::*mValue = nullptr;                      // an integer member, or
    bool Owner::*mFlag = nullptr;                        // an on/off member, or
    int32 (Owner::*mLinkValues)[kStatusLinks] = nullptr; // element mLink of a per-link array
    bool (Owner::*mLinkFlags)[kStatusLinks] = nullptr;   // of integers or of on/off values
    std::size_t mLink = 0;
    CFieldPlace mPlace;

    constexpr CStatusField() = default;

    // A derived decoder's table takes rows of its bases' members.
    template <class Base>
    constexpr CStatusField(const CStatusField<Base>& row)
        : mValue(row.mValue), mFlag(row.mFlag), mLinkValues(row.mLinkValues),
          mLinkFlags(row.mLinkFlags), mLink(row.mLink), mPlace(row.mPlace)
    {
    }

    // From the register image, the row's register counted from register first.
    void ReadInto(Owner& owner, const uint8* registers, uint8 first = 0) const
    {
        const uint8 byte = registers[uint8(first + mPlace.mByte)];
        const int32 bits = int32((byte & mPlace.mMask) >> mPlace.Shift());
        if (mValue)
            owner.*mValue = bits;
        else if (mFlag)
            owner.*mFlag = bits != 0;
        else if (mLinkValues)
            (owner.*mLinkValues)[mLink] = bits;
        else if (mLinkFlags)
            (owner.*mLinkFlags)[mLink] = bits != 0;
    }

    constexpr int Targets() const
    {
        return (mValue != nullptr) + (mFlag != nullptr) + (mLinkValues != nullptr) +
               (mLinkFlags != nullptr);
    }
    constexpr bool SameTarget(const CStatusField& other) const
    {
        return (mValue && mValue == other.mValue) || (mFlag && mFlag == other.mFlag) ||
               (mLinkValues && mLinkValues == other.mLinkValues && mLink == other.mLink) ||
               (mLinkFlags && mLinkFlags == other.mLinkFlags && mLink == other.mLink);
    }
};

namespace StatusFieldRow
{
template <class T> constexpr bool kNoStatusMember = false;

// The row for a member of type Member: int32 or bool, or an array of them
// per link.
template <class Owner, class Member>
constexpr CStatusField<Owner> Of(Member Owner::*member, std::size_t link, CFieldPlace place)
{
    CStatusField<Owner> row;
    if constexpr (std::is_same_v<Member, int32>)
        row.mValue = member;
    else if constexpr (std::is_same_v<Member, bool>)
        row.mFlag = member;
    else if constexpr (std::is_same_v<Member, int32[kStatusLinks]>)
        row.mLinkValues = member;
    else if constexpr (std::is_same_v<Member, bool[kStatusLinks]>)
        row.mLinkFlags = member;
    else
        static_assert(kNoStatusMember<Member>, "a status member is an int32 or a bool");
    row.mLink = link;
    row.mPlace = place;
    return row;
}
} // namespace StatusFieldRow

// An integer or on/off member.
template <class Owner, class T>
constexpr CStatusField<Owner> StatusField(T Owner::*member, CFieldPlace place)
{
    static_assert(!std::is_array_v<T>, "a per-link member names its link");
    return StatusFieldRow::Of(member, 0, place);
}

// Element link of a per-link array member.
template <class Owner, class T>
constexpr CStatusField<Owner> StatusField(T (Owner::*member)[kStatusLinks], std::size_t link,
                                          CFieldPlace place)
{
    return StatusFieldRow::Of(member, link, place);
}

// Every row of the table into owner, from the register image (register n at
// index n) or from a repeated record's first register.
template <class Owner, class Rows>
void ReadStatusFields(Owner& owner, const Rows& rows, const uint8* registers)
{
    for (const auto& row : rows)
        row.ReadInto(owner, registers);
}

// A repeated record's table into owner, the record starting at register first
// of the register image. Register numbers wrap at 256, as the converter's
// 8-bit numbers do, so no record reads past the image.
template <class Owner, class Rows>
void ReadStatusRecord(Owner& owner, const Rows& rows, const uint8* registers, uint8 first)
{
    for (const auto& row : rows)
        row.ReadInto(owner, registers, first);
}

// A decoder read from the register image by its table, or its defaults when
// there is no image. What is worked out from the fields is the decoder's own:
//
//     CMy s = DecodedStatus<CMy>(registers, kMyStatus);
//     s.mPresent = s.mPresence == 3;
template <class Decoder, class Rows> Decoder DecodedStatus(const uint8* registers, const Rows& rows)
{
    Decoder decoder;
    if (registers)
        ReadStatusFields(decoder, rows, registers);
    return decoder;
}

// Checks a table once, at compile time: each row fills one member (or one
// element of a per-link array) that no other row fills, from bits that are
// adjacent and that no other row reads. A mask typed wrong shows here as a
// gap or an overlap.
template <class Rows> constexpr bool IsSoundStatusTable(const Rows& rows)
{
    using namespace FieldTableCheck;
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        const auto& row = rows[i];
        if (row.Targets() != 1 || !row.mPlace.IsOnWire() || !IsContiguous(row.mPlace.mMask))
            return false;
        if (row.mLink >= kStatusLinks)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (row.SameTarget(rows[j]) || PlacesOverlap(row.mPlace, rows[j].mPlace))
                return false;
    }
    return true;
}

// Two tables read into one decoder read no bit twice; others' registers are
// counted from register othersFirst (a record read at its place).
template <class Rows, class Others>
constexpr bool ShareNoBit(const Rows& rows, const Others& others, uint8 othersFirst = 0)
{
    for (const auto& row : rows)
        for (const auto& other : others)
            if (FieldTableCheck::PlacesOverlap(
                    row.mPlace, Bits(uint8(othersFirst + other.mPlace.mByte), other.mPlace.mMask)))
                return false;
    return true;
}
