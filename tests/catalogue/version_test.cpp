/*
 * Checks how version numbers are parsed, shown, validated and compared. The helpers build a
 * CVersion from numbers or text and check its four fields, and most tests run a table of cases
 * through one function. A flag marks three-part versions and decides whether the patch number is
 * shown and compared.
 */
#include <gtest/gtest.h>

#include "catalogue/version.h"

namespace
{
CVersion V(int major, int minor, int patch = 0, bool threePart = false)
{
    return CVersion{uint8(major), uint8(minor), uint8(patch), threePart};
}

// Starts from the null version, 255.255.255, so a field that SetVersion did not write would still
// hold 255.
CVersion Parsed(const char* text)
{
    CVersion version = CVersion::_nullVersion;
    version.SetVersion(QString::fromUtf8(text));
    return version;
}

void ExpectFields(const CVersion& v, int major, int minor, int patch, bool threePart)
{
    EXPECT_EQ(v.mMajor, major);
    EXPECT_EQ(v.mMinor, minor);
    EXPECT_EQ(v.mPatch, patch);
    EXPECT_EQ(v.mThreePart, threePart);
}
} // namespace

TEST(VersionTest, ParsesTwoOrThreeNumbersCutToEightBits)
{
    struct Case
    {
        const char* text;
        int major, minor, patch;
        bool threePart;
    };
    const Case cases[] = {
        {"2.1", 2, 1, 0, false},      {"2.1.5", 2, 1, 5, true}, {"2", 0, 0, 0, false},
        {"1.2.3.4", 0, 0, 0, false},  {"1.2.", 1, 2, 0, true},  {".5", 0, 5, 0, false},
        {"a.b", 0, 0, 0, false},      {"256.300", 0, 44, 0, false}, {"-1.7", 255, 7, 0, false},
        {"", 0, 0, 0, false},         {"1..2", 1, 0, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ExpectFields(Parsed(c.text), c.major, c.minor, c.patch, c.threePart);
    }
}

TEST(VersionTest, DisplayTextShowsNoneAndPending)
{
    struct Case
    {
        CVersion version;
        const char* text;
    };
    const Case cases[] = {
        {V(0, 0), "None"},          {V(255, 255, 255), "None"},    {V(254, 0), "Pending"},
        {V(254, 255), "Pending"},   {V(0, 255), "Pending"},        {V(7, 255), "Pending"},
        {V(255, 3), "255.3"},       {V(0, 7), "0.7"},              {V(2, 1, 5, false), "2.1"},
        {V(2, 1, 5, true), "2.1.5"}, {V(10, 0, 0, true), "10.0.0"}, {V(253, 254), "253.254"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.version.GetVersionStr(), QString::fromUtf8(c.text)) << c.text;
}

TEST(VersionTest, NullVersionIsAllOnesAndNotValid)
{
    ExpectFields(CVersion::_nullVersion, 255, 255, 255, false);
    ExpectFields(CVersion(), 0, 0, 0, false);
    EXPECT_FALSE(IsValidVersion(CVersion::_nullVersion));
    EXPECT_FALSE(IsValidVersion(CVersion()));
    // The patch does not count, so 0.0.9 is still not valid. The next line shows that 0.255 is
    // valid, although its display text is "Pending".
    EXPECT_FALSE(IsValidVersion(V(0, 0, 9, true)));
    EXPECT_TRUE(IsValidVersion(V(0, 255)));
    EXPECT_TRUE(IsValidVersion(V(255, 0)));
}

TEST(VersionTest, SameVersionComparesPatchOnlyForThreePartText)
{
    struct Case
    {
        CVersion a, b;
        bool same;
    };
    // The patch is compared as soon as one side has three parts. V(2, 1) has patch 0, so it
    // matches "2.1.0" but not "2.1.5".
    const Case cases[] = {
        {V(2, 1, 0), V(2, 1, 255), true},
        {V(2, 1), Parsed("2.1.0"), true},
        {V(2, 1), Parsed("2.1.5"), false},
        {Parsed("1.4.7"), V(1, 4, 7), true},
        {Parsed("1.4.7"), V(1, 4, 6), false},
        {Parsed("1.2.3"), Parsed("1.5.3"), false},
        {V(3, 1), V(2, 1), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsSameVersion(c.a, c.b), c.same) << c.a.GetVersionStr().toStdString() << " vs "
                                                   << c.b.GetVersionStr().toStdString();
        EXPECT_EQ(IsSameVersion(c.b, c.a), c.same);
    }
}

TEST(VersionTest, ReleaseOrderIgnoresPatch)
{
    // The major number outweighs any minor, and minors compare as numbers, so 2.10 is later than
    // 2.9.
    EXPECT_GT(ReleaseOrder(V(3, 0)), ReleaseOrder(V(2, 255)));
    EXPECT_GT(ReleaseOrder(V(2, 10)), ReleaseOrder(V(2, 9)));
    EXPECT_EQ(ReleaseOrder(Parsed("2.1.9")), ReleaseOrder(V(2, 1)));
}
