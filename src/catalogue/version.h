#pragma once

#include <QString>

#include "base/vyrtypes.h"

// A major.minor[.patch] version: release, safe-boot, controller-application,
// FPGA and look-up-table images. A plain value; the comparison rules are free
// functions below so that callers spell out which rule they mean.
struct CVersion
{
    uint8 mMajor = 0;
    uint8 mMinor = 0;
    uint8 mPatch = 0;
    bool mThreePart = false; // parsed from text with exactly three numbers

    // 255.255.255, two-part: no version at all.
    static const CVersion _nullVersion;

    // Parses "a.b" or "a.b.c" (base 10, each cut to 8 bits); any other shape
    // gives 0.0. Never fails.
    void SetVersion(const QString& text);

    // "None", "Pending" or the numbers, as the panes show it.
    QString GetVersionStr() const;
};

// Not 0.0 and not 255.255.
bool IsValidVersion(const CVersion& version);

// Majors and minors equal; patches too when either side was three-part text.
bool IsSameVersion(const CVersion& a, const CVersion& b);

// major * 256 + minor: releases are ordered on this alone.
inline int ReleaseOrder(const CVersion& version)
{
    return version.mMajor * 256 + version.mMinor;
}
