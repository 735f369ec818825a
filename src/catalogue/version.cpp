/*
 * Parses version text, shows versions and compares them. The numbers double as markers: 0.0 and
 * 255.255 mean no version, and a major of 254 or a minor of 255 means pending. mThreePart decides
 * whether the patch counts.
 */
#include "catalogue/version.h"

#include <QCoreApplication>
#include <QStringList>

// Constant-initialised, so it holds before any other static initialiser runs.
const CVersion CVersion::_nullVersion = {255, 255, 255, false};

namespace
{
// Text that is no number gives 0, and larger numbers keep their low 8 bits: "300" becomes 44.
uint8 VersionPart(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    return ok ? static_cast<uint8>(number) : 0;
}
} // namespace

void CVersion::SetVersion(const QString& text)
{
    // Empty parts count, so "1..2" has three parts and reads as 1.0.2.
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    *this = CVersion();
    if (parts.size() == 2 || parts.size() == 3)
    {
        mMajor = VersionPart(parts[0]);
        mMinor = VersionPart(parts[1]);
        if (parts.size() == 3)
        {
            mPatch = VersionPart(parts[2]);
            mThreePart = true;
        }
    }
}

QString CVersion::GetVersionStr() const
{
    const QString none = QCoreApplication::translate("CVersion", "None");
    const QString pending = QCoreApplication::translate("CVersion", "Pending");
    if (mMajor == 254)
        return pending;
    // The patch is not looked at: 0.0.7 shows as "None" too.
    if ((mMajor == 255 && mMinor == 255) || (mMajor == 0 && mMinor == 0))
        return none;
    if (mMinor == 255 && mMajor != 255)
        return pending;

    const QString dot = QCoreApplication::translate("CVersion", ".");
    QString text = QString::number(mMajor) + dot + QString::number(mMinor);
    if (mThreePart)
        text += dot + QString::number(mPatch);
    return text;
}

bool IsValidVersion(const CVersion& version)
{
    return !(version.mMajor == 0 && version.mMinor == 0) && !(version.mMajor == 255 && version.mMinor == 255);
}

bool IsSameVersion(const CVersion& a, const CVersion& b)
{
    if (a.mMajor != b.mMajor || a.mMinor != b.mMinor)
        return false;
    // A two-part text has patch 0, so 1.2 equals 1.2.0 but not 1.2.3.
    if (a.mThreePart || b.mThreePart)
        return a.mPatch == b.mPatch;
    return true;
}
