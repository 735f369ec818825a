/*
 * Keeps the state a LUT job starts from, converts slot names to and from their stored bytes, and
 * turns result codes into text for the user. ResetToDefaults sets the result code back to kLutOk
 * and the line index to 0, so the message about a failed job has to be fetched before the next
 * reset. Both LutResultMessage overloads end in one text builder, fed either from a CLutIF object
 * or from a bare code.
 */
#include "lut/lutif.h"

#include <QDir>

#include "base/files/workfolder.h"

CLutIF::CLutIF() : mKeywordSeen(10, 0)
{
    mWorkFolder = WorkFolderPath();
    mImagePath = QStringLiteral("%1/vyrlut.mem").arg(mWorkFolder);
    // The debug dumps and the LUT jobs rely on the folder being there.
    MakeWorkFolder();
}

CLutIF::~CLutIF() = default;

// Clears what one job leaves behind but keeps the work folder and image path, which the
// constructor sets once.
void CLutIF::ResetToDefaults()
{
    mResultCode = kLutOk;
    mRedData.clear();
    mGreenData.clear();
    mBlueData.clear();
    for (int c = 0; c < 3; ++c)
    {
        mDomainMin[c] = 0.0f;
        mDomainMax[c] = 1.0f;
    }
    mCubeSize = 0;
    mMaxValue = k3DMaxValue;
    mEntryCount = 0;
    mEntryBits = 0;
    // Starts at 1, unlike the counters around it, which start at 0.
    mNextEntry = 1;
    mPackCount = 0;
    mPackIndex = 0;
    mLineIndex = 0;
    mCubeLineCount = 0;
    // Passing the size also brings the container back to the ten entries the constructor gave it.
    mKeywordSeen.fill(0, 10);
    mCubeLines.clear();
    mParserPhase = 0;
    mAllReal = false;
}

QString CLutIF::SectorPath(int slot) const
{
    return QStringLiteral("%1/sector%2.mem").arg(mWorkFolder, QString::number(slot));
}

// Only 0, 1 and 2 are matched, so every other number gets the label of the last slot.
QString CLutIF::SlotLabel(int slot)
{
    switch (slot)
    {
    case 0:
        return QStringLiteral("3D-LUT slot A");
    case 1:
        return QStringLiteral("1D-LUT slot A");
    case 2:
        return QStringLiteral("3D-LUT slot B");
    default:
        return QStringLiteral("1D-LUT slot B");
    }
}

// Gives the name as UTF-8 in at most kNameFieldSize bytes; a shorter name is not padded.
QByteArray CLutIF::SlotNameBytes(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    if (bytes.size() <= kNameFieldSize)
        return bytes;
    // Never split a multi-byte character: back off over continuation bytes.
    int cut = kNameFieldSize;
    // The byte at cut is the first one dropped. If it is a continuation byte, its character began
    // earlier and has to go as a whole: with 0xC3 0xA9 across the limit, 0xA9 masks to 0x80 and
    // cut steps back, then 0xC3 masks to 0xC0 and the loop stops, leaving the name one byte short
    // of the limit.
    while (cut > 0 && (uchar(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

// Expects flags in byte 0, the name's length in byte 1 and the name from byte 2 on. An image too
// short for both leading bytes, or one flagged kFlagNoTable, gives an empty name.
QString CLutIF::SlotNameFromImage(const QByteArray& image)
{
    if (image.size() < 2 || (uchar(image.at(0)) & kFlagNoTable))
        return QString();
    // The cast to uchar keeps lengths above 127 positive, and the minimum keeps the name inside
    // the image: a length byte of 20 in a 10-byte image yields 8.
    const int length = qMin(int(uchar(image.at(1))), image.size() - 2);
    QByteArray bytes = image.mid(2, length);
    // A name may end before its stated length; the text stops at the first zero byte.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

namespace
{
// Codes with a layout of their own are handled in the outer switch. The rest fall to its default,
// where an inner switch picks a reason and all share the line-number layout, unknown codes
// included.
QString LutResultText(int code, const QString& failure, int lineIndex, int maxValue)
{
    if (code == kLutInterfaceNotDefined)
        return QStringLiteral("LUT Interface is not defined");
    const QString line = QString::number(lineIndex);
    QString text;
    switch (code)
    {
    case kLutOk:
        text = QStringLiteral("Lut OK");
        break;
    case kLutExtensionNotSupported:
        text = QStringLiteral("%1\n\nFile extension not supported").arg(failure);
        break;
    case kLutDomainReversed:
        text = QStringLiteral("%1\n\nDomain boundary is reversed (DOMAIN_MIN >= DOMAIN_MAX) for "
                              "one of the three channels")
                   .arg(failure);
        break;
    case kLutValueOutOfRange:
        // All values go into one arg call, so a failure text that itself contains something like
        // %2 is not substituted again.
        text = QStringLiteral("%1\n\nError at line number %2 - Out of Range value (0-%3)")
                   .arg(failure, line, QString::number(maxValue));
        break;
    case kLutFileWriteError:
        text = QStringLiteral("%1\n\nFile Write Error").arg(failure);
        break;
    case kLutDomainNotSupported:
        text = QStringLiteral("%1\n\nDomain other than 0.0 to 1.0 is not supported (DOMAIN_MIN "
                              "must be 0.0 and DOMAIN_MAX 1.0 for all three channels)")
                   .arg(failure);
        break;
    case kLutImageIncomplete:
        text = QStringLiteral("%1\n\nLUT image missing or incomplete").arg(failure);
        break;
    case kLutSlotEmpty:
        text = QStringLiteral("%1\n\nThe slot holds no LUT").arg(failure);
        break;
    case kLutFileTooLong:
        // The size limit is shown in whole megabytes, since the integer division drops any
        // remainder.
        text = QStringLiteral("%1\n\nFile too long for a LUT (more than %2 lines or %3 MB)")
                   .arg(failure, QString::number(CLutIF::kMaxLines),
                        QString::number(CLutIF::kMaxFileBytes / (1024 * 1024)));
        break;
    default:
    {
        QString reason;
        switch (code)
        {
        case kLutFileOpenError:
            reason = QStringLiteral("File Open Error");
            break;
        case kLutNot3DLutFile:
            reason = QStringLiteral("Not a 16pt/17pt 3D-LUT file");
            break;
        case kLutKeywordRepeated:
            reason = QStringLiteral("Keyword Repeated");
            break;
        case kLutLineSizeError:
            reason = QStringLiteral("Line Size Error");
            break;
        case kLutFileReadError:
            reason = QStringLiteral("File Read Error");
            break;
        case kLutMissingEntries:
            reason = QStringLiteral("Lut File missing entries");
            break;
        case kLutBitDepthError:
            reason = QStringLiteral("Output bit depth cannot exceed 12. (0-4095) is the maximum "
                                    "permissible range on the output");
            break;
        case kLutNoFileSelected:
            reason = QStringLiteral("No file selected for reading LUT from flash");
            break;
        case kLutFormatNotSupported:
            reason = QStringLiteral("Applied LUT settings are not supported in this format");
            break;
        case kLutKeywordNotRecognized:
            reason = QStringLiteral("Keyword not recognized by parser");
            break;
        case kLutNot1DLutFile:
            reason = QStringLiteral("Not a 10-bit/12-bit 1D-LUT file");
            break;
        default:
            reason = QStringLiteral("Unknown Error");
            break;
        }
        text = QStringLiteral("%1\n\nError at line number %2 - %3").arg(failure, line, reason);
        break;
    }
    }
    return text;
}
} // namespace

// A null lut is allowed and reported as kLutInterfaceNotDefined. message may be null too when only
// the code is wanted.
int LutResultMessage(const CLutIF* lut, QString* message)
{
    if (!lut)
        return LutResultMessage(kLutInterfaceNotDefined, QString(), message);
    if (message)
        *message =
            LutResultText(lut->ResultCode(), lut->FailureText(), lut->LineIndex(), lut->MaxValue());
    return lut->ResultCode();
}

int LutResultMessage(int code, const QString& failure, QString* message)
{
    // There is no parser to ask here, so texts that quote a line show 0 and the range text uses
    // the 3D maximum.
    if (message)
        *message = LutResultText(code, failure, 0, CLutIF::k3DMaxValue);
    return code;
}
