// The LUT text-file reader: checks a file against its format, scales its values to the
// converter's integer range and packs them into a slot image.
#include "lut/lutif.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

#include "base/files/fileread.h"

// Why a file was refused is the dialog's to say: the reader's own lines are
// debug lines, off unless QT_LOGGING_RULES turns "vyr.lut.debug" on.
Q_LOGGING_CATEGORY(lcLut, "vyr.lut", QtInfoMsg)

namespace
{

// The index of a keyword is shared by the pattern table, mKeywordSeen and the cases of
// ActOnKeyword, so a new pattern has to keep the existing positions or change all three, and the
// windows LoadLutFile sets as well.
constexpr int kKeywordCount = 10;
// A plane packs two 12-bit values into three bytes: 16 x 16 x 16 = 4096 entries take 6144 bytes.
constexpr int kPlaneBytes16 = 6144;
// The 17-point cube is stored on an 18-point grid: 5832 entries at 1.5 bytes give 8748. Three such
// planes after kDataOffset end exactly at the slot's size, 6524 + 26244 = 32768, so there is no
// room for a larger plane.
constexpr int kPlaneBytes17 = 8748;
// 4096 words of two bytes, for one colour.
constexpr int k1DTableBytes = 8192;

// The same characters as the keyword patterns' [\t\s].
inline bool IsBlank(ushort c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

inline bool IsDigit(ushort c)
{
    return c >= '0' && c <= '9';
}

// A ".cube" line that states an input domain the keyword patterns refused: DOMAIN_MIN or
// DOMAIN_MAX with values that are not plain numbers (nan, inf), or the LUT_1D_INPUT_RANGE and
// LUT_3D_INPUT_RANGE some writers give instead. The converter's grid spans 0 to 1 only, and
// a domain that cannot be read is no better than one it cannot play.
bool StatesDomainOtherThanUnit(const QString& line)
{
    static const QRegularExpression blanks(QStringLiteral("[\\t\\s]+"));
    // The items are references into line, not copies, so they are valid only while line is.
    // Skipping empty parts keeps leading blanks from shifting the keyword away from item 0.
    const QVector<QStringRef> items = line.splitRef(blanks, Qt::SkipEmptyParts);
    if (items.isEmpty())
        return false;
    const QStringRef keyword = items.at(0);
    auto is = [&keyword](const char* name)
    { return keyword.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // The values the line must give for the unit domain.
    static const double kRange[] = {0.0, 1.0};
    static const double kMin[] = {0.0, 0.0, 0.0};
    static const double kMax[] = {1.0, 1.0, 1.0};
    const double* unit = nullptr;
    int count = 3;
    if (is("LUT_1D_INPUT_RANGE") || is("LUT_3D_INPUT_RANGE"))
    {
        unit = kRange;
        count = 2;
    }
    else if (is("DOMAIN_MIN"))
        unit = kMin;
    else if (is("DOMAIN_MAX"))
        unit = kMax;
    else
        return false;
    // Too few or too many values count as another domain: "DOMAIN_MIN 0 0" gives three items where
    // four are needed.
    if (items.size() != count + 1)
        return true;
    for (int i = 0; i < count; ++i)
    {
        // A unit domain the keyword pattern is too strict for, such as "DOMAIN_MIN .0 .0 .0",
        // passes this comparison. The function then returns false, the caller skips the line, and
        // the domain stays as it was.
        bool ok = false;
        // A NaN compares unequal to everything, so it is refused here too.
        if (items.at(i + 1).toDouble(&ok) != unit[i] || !ok)
            return true;
    }
    return false;
}

// Returns the pattern for a keyword index from 0 to kKeywordCount - 1; the index is not checked.
// Patterns 0 to 3 serve .cube files, 4 and 5 serve .3dl and .lut, and 6 to 9 serve .txt. They are
// built once, on first use, and are anchored, so a line has to match from end to end.
const QRegularExpression& KeywordPattern(int keyword)
{
    static const QRegularExpression patterns[kKeywordCount] = {
        QRegularExpression(QRegularExpression::anchoredPattern(
                               QStringLiteral("[\\t\\s]*TITLE[\\t\\s]+\".*\"[\\t\\s]*")),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral(
                               "[\\t\\s]*(DOMAIN_MIN)([\\t\\s]+[-+]?[0-9]+(\\.[0-9]+)?([eE][-+]?["
                               "0-9]+)?){3}[\\t\\s]*")),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral(
                               "[\\t\\s]*(DOMAIN_MAX)([\\t\\s]+[-+]?[0-9]+(\\.[0-9]+)?([eE][-+]?["
                               "0-9]+)?){3}[\\t\\s]*")),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QRegularExpression::anchoredPattern(
                               QStringLiteral("[\\t\\s]*(LUT_[13]D_SIZE)([\\t\\s]+\\d+){1}")),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QRegularExpression::anchoredPattern(
                               QStringLiteral("(([\\t\\s])*(\\d+))(([\\t\\s])+(\\d+)){3,}")),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QRegularExpression::anchoredPattern(
                               QStringLiteral("^[\\t\\s]*Mesh([\\t\\s]+\\d+){2}[\\t\\s]*$")),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QRegularExpression::anchoredPattern(
                               QStringLiteral("[\\t\\s]*max[\\t\\s]+value[\\t\\s]+\\d+[\\t\\s]*")),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QRegularExpression::anchoredPattern(
                               QStringLiteral("[\\t\\s]*vertices[\\t\\s]+\\d+[\\t\\s]*")),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QRegularExpression::anchoredPattern(
                               QStringLiteral("[\\t\\s]*Lut3D:[\\t\\s]+\\d+[\\t\\s]*")),
                           QRegularExpression::CaseInsensitiveOption),
        // N and BitDepth are captured by name position so a blank inside the name cannot
        // shift them.
        QRegularExpression(
            QRegularExpression::anchoredPattern(QStringLiteral(
                "[\\t\\s]*<LUT3D[\\t\\s]+name='.*'[\\t\\s]+N='(\\d+)'[\\t\\s]+BitDepth='(\\d+)'>"
                "[\\t\\s]*")),
            QRegularExpression::CaseInsensitiveOption),
    };
    return patterns[keyword];
}

QStringList SplitItems(const QString& line)
{
    static const QRegularExpression blanks(QStringLiteral("[\\t\\s]+"));
    return line.split(blanks, Qt::SkipEmptyParts);
}

// An unsigned integer item of a keyword line; false when it does not fit an int.
bool ItemToInt(const QStringList& items, int index, int* value)
{
    // A missing item leaves *value untouched, while one that does not fit sets it to 0. A caller
    // that ignores the result should therefore start from a value it will refuse, as the cube size
    // does with 0.
    if (index >= items.size())
        return false;
    bool ok = false;
    *value = items.at(index).toInt(&ok);
    return ok;
}

// floor when the fraction is below one half, else ceiling; false outside 0 to max.
bool RoundInRange(double y, int max, int* out)
{
    // Rounds halves upwards, also below zero: 2047.5 gives 2048, and -0.3 has the floor -1 and the
    // fraction 0.7, so it becomes 0 and is accepted. At the top, 4095.4 gives 4095, but 4095.5
    // becomes 4096 and is refused for a max of 4095.
    double r = std::floor(y);
    if (y - r >= 0.5)
        r += 1.0;
    // Written as a negation so that a NaN, for which both comparisons are false, is refused too.
    // The test has to come before the cast, because converting a double outside int's range is
    // undefined.
    if (!(r >= 0.0 && r <= double(max)))
        return false;
    *out = int(r);
    return true;
}

// Copies at most length bytes of data to offset; the image keeps its size.
void PlaceBytes(QByteArray& image, int offset, const QByteArray& data, int length)
{
    // Data shorter than length leaves the rest of the field with the image's fill bytes. The
    // caller keeps offset + length inside the image; nothing here checks it.
    const int count = qMin(length, data.size());
    if (count > 0)
        memcpy(image.data() + offset, data.constData(), size_t(count));
}

void AppendWord(QByteArray& table, uint16 word, int times)
{
    for (int i = 0; i < times; ++i)
    {
        // Low byte first, whatever the host's byte order: 0xFFC0 is stored as C0 FF.
        table.append(char(word & 0xFF));
        table.append(char(word >> 8));
    }
}

} // namespace

// Returns a Format value, or -1 for a name the slot cannot take. What follows the last dot counts,
// in exact lower case, so "a.b.cube" is a cube file.
int CLutIF::FormatFromExtension(const QString& path, bool is3D)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return -1;
    const QString extension = name.mid(dot + 1);
    if (extension == QLatin1String("cube"))
        return kFormatCube;
    // This format is accepted for 3D slots alone; a 1D slot gets -1, which LoadLutFile reports as
    // an unsupported extension.
    if (extension == QLatin1String("3dl"))
        return is3D ? kFormat3dl : -1;
    if (extension == QLatin1String("lut"))
        return kFormatLut;
    if (extension == QLatin1String("txt"))
        return kFormatTxt;
    return -1;
}

bool CLutIF::LoadLutFile(const QStringList& files, int slot, Header header)
{
    // One slot index decides 3D or 1D for all the files of the call.
    const bool is3D = IsSlot3D(slot);
    // Kept in a member because AppendImage, several calls further down, decides by it where the
    // header goes. The headers of an earlier load are dropped at the same time, so that
    // mHeldHeader lines up with the images of this one.
    mHeaderPlace = header;
    mHeldHeader.clear();
    mResultCode = kLutOk;
    mFailureText = QStringLiteral("Failed to write to %1").arg(SlotLabel(slot));
    mLineIndex = 0;

    // Opening with Truncate empties the work file before the first image. AppendImage then reopens
    // it in append mode for each image, so without this step new images would land behind those of
    // the last load.
    QFile image(mImagePath);
    if (!image.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
        mResultCode = kLutFileWriteError;
        return false;
    }
    image.close();

    for (const QString& path : files)
    {
        // Domain, cube size, planes, counters and parser phase all live in members, so a second
        // file would otherwise carry on from where the first one stopped.
        ResetToDefaults();
        if (path.isEmpty())
            continue;
        const int format = FormatFromExtension(path, is3D);
        if (format < 0)
        {
            mResultCode = kLutExtensionNotSupported;
            return false;
        }
        if (!is3D)
        {
            // The keywords tried are those from mFirstKeyword up to, but not including,
            // mKeywordLimit. A 1D .cube file gets title and domain only: its LUT_1D_SIZE line is
            // skipped as unknown, and the size comes from counting the data lines. Other 1D files
            // have no keywords at all.
            mFirstKeyword = 0;
            mKeywordLimit = format == kFormatCube ? 3 : 0;
        }
        else if (format == kFormatCube)
        {
            mFirstKeyword = 0;
            mKeywordLimit = 4;
        }
        else if (format == kFormatTxt)
        {
            mFirstKeyword = 6;
            mKeywordLimit = 10;
        }
        else
        {
            mFirstKeyword = 4;
            mKeywordLimit = 6;
        }
        // The first refused file ends the load. Images appended before it stay in the work file,
        // so its contents are complete only when LoadLutFile returns true.
        if (!ProcessLutFile(path, format, is3D))
            return false;
    }
    return true;
}

// Reads one file in stages: the bytes are split into lines, header lines are matched until the
// first data line, and data lines are then checked and packed. A 3D .cube file needs a second pass
// over its reordered lines. The slot image is written only after the entry count has been found
// complete. On false, mResultCode holds the reason.
bool CLutIF::ProcessLutFile(const QString& path, int format, bool is3D)
{
    // Only regular files: a device or a pipe behind a LUT name would never end.
    QFile file(path);
    const int opened = OpenRegularFile(file, QIODevice::ReadOnly, kMaxFileBytes);
    if (opened != kFileReadOk)
    {
        mResultCode = opened == kFileReadTooLarge ? kLutFileTooLong : kLutFileOpenError;
        return false;
    }
    const QByteArray content = ReadAtMost(file, kMaxFileBytes);
    file.close();
    if (content.size() > kMaxFileBytes)
    {
        mResultCode = kLutFileTooLong;
        return false;
    }

    // CR LF, CR and LF each end one line; a line's text stops at a NUL.
    const char* data = content.constData();
    const int length = content.size();
    // Gives the index of the line-end byte, or length when the last line has none.
    auto lineEnd = [data, length](int start)
    {
        int end = start;
        while (end < length && data[end] != '\n' && data[end] != '\r')
            ++end;
        return end;
    };
    // Steps over one line end, taking CR LF as a single one: in "a\r\nb" the first line ends at 1
    // and the next starts at 3. At the end of the data it returns length + 1, which still stops a
    // loop that tests start < length.
    auto nextStart = [data, length](int end)
    {
        if (end < length && data[end] == '\r' && end + 1 < length && data[end + 1] == '\n')
            ++end;
        return end + 1;
    };
    // Lines past the cap are never built: a file of line ends alone would otherwise
    // become millions of strings, each tried against every keyword. The lines before it
    // are still read, so a header that declares a cube the converter cannot take is
    // refused for its size however long the file is.
    int lineCount = 0;
    bool cut = false;
    for (int start = 0; start < length; start = nextStart(lineEnd(start)))
    {
        // Reached only when a further line starts after the last one allowed, so a file of exactly
        // kMaxLines lines is not cut, with or without a final line end.
        if (lineCount == kMaxLines)
        {
            cut = true;
            break;
        }
        ++lineCount;
    }
    // Returns false so that a caller can return its result directly; the fault is placed on the
    // last line that was read.
    auto refuseCut = [this]
    {
        mLineIndex = kMaxLines;
        mResultCode = kLutFileTooLong;
        return false;
    };

    QVector<QString> lines;
    QVector<int> rawSizes;
    lines.reserve(lineCount);
    rawSizes.reserve(lineCount);
    for (int start = 0; lines.size() < lineCount;)
    {
        const int end = lineEnd(start);
        const int raw = end - start;
        // An overlong line is refused by its size wherever it is met; its text is never read.
        const char* nul = raw > kMaxLineBytes
                              ? nullptr
                              : static_cast<const char*>(memchr(data + start, '\0', size_t(raw)));
        lines.append(raw > kMaxLineBytes
                         ? QString()
                         : QString::fromUtf8(data + start, nul ? int(nul - (data + start)) : raw));
        // The raw byte count is kept beside the text, because the text may be shorter: it stops at
        // a NUL, is decoded from UTF-8, and is left empty for an overlong line.
        rawSizes.append(raw);
        start = nextStart(end);
    }

    for (int i = 0; i < lines.size(); ++i)
    {
        mLineIndex = i + 1;
        // Has to come before the test for an empty line: an overlong line was stored as an empty
        // string and would otherwise be skipped as blank.
        if (rawSizes.at(i) > kMaxLineBytes)
        {
            mResultCode = kLutLineSizeError;
            return false;
        }
        const QString& line = lines.at(i);
        // A '#' counts here only in the first column. An indented comment goes on to the parser,
        // which skips it because it matches no keyword and is not a data line.
        if (line.isEmpty() || line.at(0) == QLatin1Char('#'))
            continue;
        if (mParserPhase == 0)
        {
            if (!ParseLutTableRow(line, is3D))
            {
                // An unknown header line is the one result that does not end the file. The code is
                // cleared again below, so that it is not left behind as the outcome of a good
                // load.
                if (mResultCode != kLutKeywordNotRecognized)
                    return false;
                if (format == kFormatCube && StatesDomainOtherThanUnit(line))
                {
                    mResultCode = kLutDomainNotSupported;
                    return false;
                }
                mResultCode = kLutOk;
                continue;
            }
            // A keyword line is finished here. The first data line has moved the phase to 1 and
            // falls through, since it is also the table's first entry. From then on keywords are
            // no longer looked for, and lines that are not data are skipped.
            if (mParserPhase == 0)
                continue;
        }
        // A table whose size is left to its line count cannot be counted in a cut file.
        const bool sizeUnknown = is3D ? mCubeSize == 0 : mEntryBits == 0;
        // With a declared size the loop goes on, so a fault in the lines that were read is
        // reported before the file's length is.
        if (sizeUnknown && cut)
            return refuseCut();
        bool ok;
        if (is3D)
        {
            // Runs at most once per file, at the first data line, because success sets the size
            // that sizeUnknown tests.
            if (sizeUnknown && !CountAhead3D(lines, rawSizes, i))
                return false;
            // A .cube line is only checked and filed under its place in the image's order. Lines
            // of the other 3D formats are converted and packed at once, in the order of the file.
            ok = format == kFormatCube ? ReIndex3DLutCubeData(line) : Is3DLutTableDataMatched(line);
        }
        else
        {
            if (sizeUnknown && !CountAhead1D(lines, rawSizes, i, format))
                return false;
            ok = Is1DLutTableDataMatched(line);
        }
        if (!ok)
            return false;
    }
    if (cut)
        return refuseCut();

    // Faults found from here on refer to the end of the file.
    mLineIndex = lines.size();
    if (is3D)
    {
        // Still zero when no size was declared and no data line was met. A declared size without
        // data gets past this test and fails below for missing entries.
        if (mCubeSize == 0)
        {
            mResultCode = kLutNot3DLutFile;
            return false;
        }
        if (format == kFormatCube)
        {
            // ReIndex3DLutCubeData has already counted the entries up, so the count starts again
            // for the packing pass. A place no line was filed under holds an empty string, is
            // skipped as no data, and leaves the count short.
            mNextEntry = 1;
            for (const QString& place : qAsConst(mCubeLines))
            {
                if (!Is3DLutTableDataMatched(place))
                    return false;
            }
        }
    }
    else if (mEntryBits == 0)
    {
        mResultCode = kLutNot1DLutFile;
        return false;
    }

    // mNextEntry is the 1-based number of the entry expected next, so a full 17-point cube ends at
    // 4914.
    if (mNextEntry != mEntryCount + 1)
    {
        mResultCode = kLutMissingEntries;
        return false;
    }
    return is3D ? Write3DLutByteArrayToFile(path, format) : Write1DLutByteArrayToFile(path, format);
}

// Tries the line against the format's keywords, then as a data line. True means the line was used;
// a data line also moves mParserPhase to 1, which is how the caller tells the two apart.
bool CLutIF::ParseLutTableRow(const QString& line, bool is3D)
{
    for (int keyword = mFirstKeyword; keyword < mKeywordLimit; ++keyword)
    {
        if (!KeywordPattern(keyword).match(line).hasMatch())
            continue;
        // A second line for the same keyword is refused rather than letting the later one win,
        // even if both say the same.
        if (mKeywordSeen.at(keyword))
        {
            qCDebug(lcLut, "CLutIF::ParseTableRow() - Parse Error - Keyword Repeated");
            mResultCode = kLutKeywordRepeated;
            return false;
        }
        mKeywordSeen[keyword] = 1;
        if (!ActOnKeyword(keyword, line))
            return false;
        mResultCode = kLutOk;
        return true;
    }

    DataValue values[3];
    if (ParseDataLine(line, values))
    {
        for (int c = 0; c < 3; ++c)
        {
            // The bounds are compared only at the first data line, since the minimum and maximum
            // may come in either order. Reversed or equal bounds get their own code: a DOMAIN_MAX
            // of 0 0 0 is reversed, while 2 2 2 is merely not supported.
            if (!(mDomainMin[c] < mDomainMax[c]))
            {
                qCDebug(lcLut, "CLutIF::ParseTableRow() - Domain bounds reversed");
                mResultCode = kLutDomainReversed;
                return false;
            }
        }
        // The converter's grid spans inputs 0 to 1; another domain cannot be played.
        for (int c = 0; c < 3; ++c)
        {
            if (mDomainMin[c] != 0.0f || mDomainMax[c] != 1.0f)
            {
                mResultCode = kLutDomainNotSupported;
                return false;
            }
        }
        // With a declared size the places for the reordered lines are made here; otherwise
        // CountAhead3D makes them once it knows the count.
        if (is3D && mCubeSize != 0)
            mCubeLines = QVector<QString>(mEntryCount);
        mParserPhase = 1;
        mResultCode = kLutOk;
        return true;
    }

    qCDebug(lcLut, "CLutIF::IsTableDataMatched() - Unknown keyword");
    mResultCode = kLutKeywordNotRecognized;
    return false;
}

// Takes over what a matched keyword line declares. The line has already matched its pattern, so
// the items have the expected shape, but numbers may still be out of range or too large for an
// int.
bool CLutIF::ActOnKeyword(int keyword, const QString& line)
{
    const QStringList items = SplitItems(line);
    auto setCubeSize = [this](int size)
    {
        // Cube size and entry count are set together, to 4096 or 4913 entries, so that one is not
        // left without the other.
        if (size != 16 && size != 17)
        {
            qCDebug(lcLut, "CLutIF::ParseTableRow() - Cube size out of range");
            mResultCode = kLutNot3DLutFile;
            return false;
        }
        mCubeSize = size;
        mEntryCount = size * size * size;
        return true;
    };

    switch (keyword)
    {
    case 1:
    case 2:
    {
        float* bounds = keyword == 1 ? mDomainMin : mDomainMax;
        for (int c = 0; c < 3; ++c)
            bounds[c] = items.value(c + 1).toFloat();
        return true;
    }
    // The size is the second item in all three. Pattern 3 also takes LUT_1D_SIZE, so a 1D table of
    // 1024 or 4096 entries loaded into a 3D slot is refused here by its size.
    case 3:
    case 7:
    case 8:
    {
        int size = 0;
        ItemToInt(items, 1, &size);
        return setCubeSize(size);
    }
    // This line is a row of at least four integers, so it cannot be mistaken for a data line with
    // three. Only their number counts: 17 values mean a 17-point cube.
    case 4:
        return setCubeSize(items.size());
    // The first number is an exponent: "Mesh 4 12" gives (1 << 4) + 1 = 17 points and a largest
    // value of (1 << 12) - 1 = 4095. The limit of 30 keeps the shift within an int.
    case 5:
    {
        int exponent = -1;
        int size = 0;
        if (ItemToInt(items, 1, &exponent) && exponent >= 0 && exponent < 30)
            size = (1 << exponent) + 1;
        if (!setCubeSize(size))
            return false;
        int bits = 0;
        if (!ItemToInt(items, 2, &bits) || bits < 1 || bits > 12)
        {
            mResultCode = kLutBitDepthError;
            return false;
        }
        mMaxValue = (1 << bits) - 1;
        return true;
    }
    case 6:
    {
        int maxValue = 0;
        if (!ItemToInt(items, 2, &maxValue) || maxValue > k3DMaxValue)
        {
            mResultCode = kLutBitDepthError;
            return false;
        }
        mMaxValue = maxValue;
        return true;
    }
    // The line is matched again for its captures, the size being the first and the bit depth the
    // second. A size that does not fit an int is passed on as 0, which setCubeSize refuses.
    case 9:
    {
        const QRegularExpressionMatch match = KeywordPattern(9).match(line);
        bool ok = false;
        const int bits = match.captured(2).toInt(&ok);
        if (!ok || bits < 1 || bits > 12)
        {
            mResultCode = kLutBitDepthError;
            return false;
        }
        mMaxValue = (1 << bits) - 1;
        const int size = match.captured(1).toInt(&ok);
        return setCubeSize(ok ? size : 0);
    }
    // A title is recognized so that a repeat is caught, but its text is not used: the slot's name
    // comes from the file name.
    default:
        return true;
    }
}

// Finds an undeclared cube size by counting the data lines from first to the end; only 4913 or
// 4096 will do. A wrong count leaves mLineIndex at the first data line.
bool CLutIF::CountAhead3D(const QVector<QString>& lines, const QVector<int>& rawSizes, int first)
{
    int count = 0;
    DataValue values[3];
    for (int i = first; i < lines.size(); ++i)
    {
        // The line's stored text is empty, so it would drop out of the count unnoticed. The fault
        // is reported at the line itself, not at the one the main loop has reached.
        if (rawSizes.at(i) > kMaxLineBytes)
        {
            mLineIndex = i + 1;
            mResultCode = kLutLineSizeError;
            return false;
        }
        if (ParseDataLine(lines.at(i), values))
            ++count;
    }
    if (count == 17 * 17 * 17)
        mCubeSize = 17;
    else if (count == 16 * 16 * 16)
        mCubeSize = 16;
    else
    {
        mResultCode = kLutNot3DLutFile;
        return false;
    }
    mEntryCount = count;
    mCubeLines = QVector<QString>(mEntryCount);
    return true;
}

// Settles three things in one pass over the data: the number of entries, the largest value the
// file's numbers run to and, for .cube, whether the table holds reals.
bool CLutIF::CountAhead1D(const QVector<QString>& lines, const QVector<int>& rawSizes, int first,
                          int format)
{
    mMaxValue = 0;
    int count = 0;
    double largest = 0.0;
    DataValue values[3];
    for (int i = first; i < lines.size(); ++i)
    {
        if (rawSizes.at(i) > kMaxLineBytes)
        {
            mLineIndex = i + 1;
            mResultCode = kLutLineSizeError;
            return false;
        }
        if (!ParseDataLine(lines.at(i), values))
            continue;
        ++count;
        for (int c = 0; c < 3; ++c)
        {
            if (format == kFormatCube)
            {
                if (!values[c].mIsInteger)
                    mAllReal = true;
                continue;
            }
            double value = values[c].mValue;
            if (!values[c].mIsInteger)
            {
                const double y =
                    (value - mDomainMin[c]) * double(1.0f / (mDomainMax[c] - mDomainMin[c]));
                value = std::floor(y);
                if (y - value >= 0.5)
                    value += 1.0;
            }
            // Outside .cube files the values themselves tell the range. A table whose largest
            // value is 1023 or less is taken as 10-bit, and one with 1024 anywhere as 12-bit.
            if (value > largest)
                largest = value;
        }
    }
    // Integers in a .cube table are taken to run to the last index, so 1024 entries give 1023 and
    // 4096 give 4095.
    if (format == kFormatCube)
        mMaxValue = count - 1;
    else
        mMaxValue = largest > 1023.0 ? k3DMaxValue : 1023;

    // The bits are those of the table's index, not of its values, and a nonzero mEntryBits also
    // tells ProcessLutFile that the count has been made.
    if (count == 4096)
    {
        mEntryCount = 4096;
        mEntryBits = 12;
    }
    else if (count == 1024)
    {
        mEntryCount = 1024;
        mEntryBits = 10;
    }
    else
    {
        mResultCode = kLutNot1DLutFile;
        return false;
    }
    return true;
}

// First pass over a 3D .cube table: files each data line under its place in the image's order and
// notes whether any value is real. Conversion waits until the whole table has been seen.
bool CLutIF::ReIndex3DLutCubeData(const QString& line)
{
    DataValue values[3];
    if (!ParseDataLine(line, values))
        return true;
    if (mNextEntry > mEntryCount)
    {
        qCDebug(lcLut, "CLutIF::IsTableDataMatched() - Cube out of size");
        mResultCode = kLutNot3DLutFile;
        return false;
    }
    for (const DataValue& value : values)
    {
        if (!value.mIsInteger)
            mAllReal = true;
    }
    // The file runs red fastest, the image blue fastest.
    const int n = mCubeSize;
    const int k = mCubeLineCount;
    const int place = (k % n) * n * n + ((k / n) % n) * n + k / (n * n);
    if (place >= mCubeLines.size())
    {
        mResultCode = kLutNot3DLutFile;
        return false;
    }
    // The text is kept, not a converted value, because a real number further down changes how this
    // line is read: with a largest value of 4095, "1" means 1 in an all-integer table but full
    // scale, 4095, among reals.
    mCubeLines[place] = line;
    ++mNextEntry;
    ++mCubeLineCount;
    return true;
}

// Brings three parsed values into 0 to mMaxValue. Integers are taken as they stand, reals are
// scaled. Because mAllReal is set for .cube files only, the other formats decide this value by
// value.
bool CLutIF::ConvertDataLine(const DataValue values[3], int out[3])
{
    for (int c = 0; c < 3; ++c)
    {
        bool inRange;
        if (values[c].mIsInteger && !mAllReal)
        {
            const double v = values[c].mValue;
            inRange = v >= 0.0 && v <= double(mMaxValue);
            if (inRange)
                out[c] = int(v);
        }
        else
        {
            // The domain has been held to 0 to 1 before any data is converted, so this comes down
            // to value times mMaxValue: 0.5 of 4095 is 2047.5 and rounds to 2048.
            const float reciprocal = 1.0f / (mDomainMax[c] - mDomainMin[c]);
            const double y =
                (values[c].mValue - mDomainMin[c]) * (double(mMaxValue) * double(reciprocal));
            inRange = RoundInRange(y, mMaxValue, &out[c]);
        }
        if (!inRange)
        {
            qCDebug(lcLut, "CLutIF::IsTableDataMatched() - Value out of range");
            mResultCode = kLutValueOutOfRange;
            return false;
        }
    }
    return true;
}

CLutIF::DataLine CLutIF::TakeDataLine(const QString& line, int outOfSizeCode, int rgb[3])
{
    DataValue values[3];
    if (!ParseDataLine(line, values))
        return DataLine::kSkipped;
    // Tested before the values are converted, so a surplus line is reported as a wrong table size
    // even if its numbers are out of range as well.
    if (mNextEntry > mEntryCount)
    {
        qCDebug(lcLut, "CLutIF::IsTableDataMatched() - Cube out of size");
        mResultCode = outOfSizeCode;
        return DataLine::kFailed;
    }
    return ConvertDataLine(values, rgb) ? DataLine::kTaken : DataLine::kFailed;
}

// Converts and packs one 3D entry. It has to be called in the image's order, since packing appends
// to the planes. A line without data returns true and leaves the count alone.
bool CLutIF::Is3DLutTableDataMatched(const QString& line)
{
    int rgb[3];
    const DataLine taken = TakeDataLine(line, kLutNot3DLutFile, rgb);
    if (taken != DataLine::kTaken)
        return taken == DataLine::kSkipped;
    // The 3D planes are always 12-bit and the image keeps no bit depth for them, so a
    // table declared with a smaller range is brought up to 12 bits here.
    if (mMaxValue > 0 && mMaxValue < k3DMaxValue)
    {
        for (int& v : rgb)
            v = int((int64(v) * k3DMaxValue * 2 + mMaxValue) / (int64(mMaxValue) * 2));
    }
    // Splits a 12-bit value into its low four bits, moved to the upper half of a byte, and its
    // high eight bits: 0xABC is passed as C0 and AB.
    Pack3DEntry(uchar((rgb[0] & 0xF) << 4), uchar(rgb[0] >> 4), uchar((rgb[1] & 0xF) << 4),
                uchar(rgb[1] >> 4), uchar((rgb[2] & 0xF) << 4), uchar(rgb[2] >> 4));
    if (mCubeSize == 17)
    {
        // Rows, planes and the cube are padded out to the 18-point grid.
        int padding = 0;
        // mNextEntry is still the number of the entry just packed, as it is raised only below. One
        // pad per row, 18 per plane and 324 for the last plane come to 289 + 306 + 324 = 919, and
        // 4913 + 919 = 5832, the 18-point cube.
        if (mNextEntry % 17 == 0)
            padding += 1;
        if (mNextEntry % 289 == 0)
            padding += 18;
        if (mNextEntry == 4913)
            padding += 324;
        for (int i = 0; i < padding; ++i)
            Pack3DEntry(0x21, 0x21, 0x21, 0x21, 0x21, 0x21);
    }
    ++mNextEntry;
    return true;
}

bool CLutIF::Is1DLutTableDataMatched(const QString& line)
{
    int rgb[3];
    const DataLine taken = TakeDataLine(line, kLutNot1DLutFile, rgb);
    if (taken != DataLine::kTaken)
        return taken == DataLine::kSkipped;
    // Words are MSB-aligned; a 1024-entry table fills the 4096 words four times over.
    const int shift = mMaxValue == 1023 ? 6 : 4;
    const int times = mEntryBits == 10 ? 4 : 1;
    AppendWord(mRedData, uint16(rgb[0] << shift), times);
    AppendWord(mGreenData, uint16(rgb[1] << shift), times);
    AppendWord(mBlueData, uint16(rgb[2] << shift), times);
    ++mNextEntry;
    return true;
}

void CLutIF::Add3DLutData(int plane, uchar a, uchar b)
{
    QByteArray* data = plane == 0   ? &mRedData
                       : plane == 1 ? &mGreenData
                       : plane == 2 ? &mBlueData
                                    : nullptr;
    if (!data)
        return;
    // Two entries share three bytes: the first appends its low and high parts, and the second puts
    // its low four bits into the free half of the first byte and appends its high part. 0xABC
    // followed by 0x123 gives C3 AB 12.
    if (mPackCount % 2 == 0)
    {
        data->append(char(a));
        data->append(char(b));
    }
    else
    {
        (*data)[mPackIndex] = char(uchar(data->at(mPackIndex)) | (a >> 4));
        data->append(char(b));
    }
}

// The three planes share mPackCount and mPackIndex, so both move on only after all three have
// taken the entry. The index points at the shared byte of the current pair and advances by three
// after its second entry.
void CLutIF::Pack3DEntry(uchar ra, uchar rb, uchar ga, uchar gb, uchar ba, uchar bb)
{
    Add3DLutData(0, ra, rb);
    Add3DLutData(1, ga, gb);
    Add3DLutData(2, ba, bb);
    if (mPackCount % 2 != 0)
        mPackIndex += 3;
    ++mPackCount;
}

bool CLutIF::Write3DLutByteArrayToFile(const QString& path, int format)
{
    const int planeBytes = mCubeSize == 17 ? kPlaneBytes17 : kPlaneBytes16;
    QByteArray image(kSlotSize, char(0xFF));
    // Bit 0 marks the 17-point cube and the bits above it hold the format, so a 17-point .3dl file
    // gives 3.
    image[0] = char((format << 1) | (mCubeSize == 17 ? 0x01 : 0x00));
    // baseName() stops at the first dot, so "a.b.cube" is stored as "a".
    const QByteArray name = SlotNameBytes(QFileInfo(path).baseName());
    image[1] = char(name.size());
    PlaceBytes(image, 2, name, kNameFieldSize);
    // The planes lie in the order blue, green, red. A 16-point cube ends before the slot does, and
    // the bytes after it keep the 0xFF fill.
    PlaceBytes(image, kDataOffset, mBlueData, planeBytes);
    PlaceBytes(image, kDataOffset + planeBytes, mGreenData, planeBytes);
    PlaceBytes(image, kDataOffset + 2 * planeBytes, mRedData, planeBytes);
    return AppendImage(image);
}

bool CLutIF::Write1DLutByteArrayToFile(const QString& path, int format)
{
    QByteArray image(kSlotSize, char(0xFF));
    // Bit 0 is set for every 1D image, unlike in a 3D one. 0x10 stands for values beyond 10 bits
    // and 0x20 for 4096 entries, so a 4096-entry .cube file gives 0x31.
    uchar flags = uchar(0x01 | (format << 1));
    if (mMaxValue != 1023)
        flags |= 0x10;
    if (mEntryBits != 10)
        flags |= 0x20;
    image[0] = char(flags);
    const QByteArray name = SlotNameBytes(QFileInfo(path).baseName());
    image[1] = char(name.size());
    PlaceBytes(image, 2, name, kNameFieldSize);
    // The 1D tables lie in the order green, blue, red, which is not the order of the 3D planes.
    PlaceBytes(image, kDataOffset, mGreenData, k1DTableBytes);
    PlaceBytes(image, kDataOffset + k1DTableBytes, mBlueData, k1DTableBytes);
    PlaceBytes(image, kDataOffset + 2 * k1DTableBytes, mRedData, k1DTableBytes);
    return AppendImage(image);
}

// Adds one finished image to the work file. Held headers are collected in the same order, so the
// header of image i starts at i * kHeaderSize in mHeldHeader.
bool CLutIF::AppendImage(const QByteArray& whole)
{
    QByteArray image = whole;
    if (mHeaderPlace == Header::kHeldBack)
    {
        mHeldHeader.append(image.left(kHeaderSize));
        image.replace(0, kHeaderSize, QByteArray(kHeaderSize, char(0xFF)));
    }
    QFile file(mImagePath);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                        QFileDevice::ExeOther);
    // A short image would be written into the converter's flash as it stands.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(image) != image.size() ||
        !file.flush())
    {
        mResultCode = kLutFileWriteError;
        return false;
    }
    file.close();
    // close() returns nothing, so a fault in closing can be seen only through error().
    if (file.error() != QFileDevice::NoError)
    {
        mResultCode = kLutFileWriteError;
        return false;
    }
    return true;
}

// Accepts exactly three numbers separated by blanks; anything else, including an empty line, a
// comment or a keyword, gives false. Values may be partly filled in then, so they are to be read
// only after true. ".5" and "5." are refused, as digits are needed on both sides of a point.
bool CLutIF::ParseDataLine(const QString& line, DataValue values[3])
{
    static const QLocale cLocale = QLocale::c();
    const QChar* p = line.constData();
    const QChar* const end = p + line.size();
    int count = 0;
    while (true)
    {
        while (p < end && IsBlank(p->unicode()))
            ++p;
        if (p == end)
            break;
        // A fourth item means this is no data line, which keeps longer rows of integers out of the
        // table.
        if (count == 3)
            return false;
        const QChar* const start = p;
        bool negative = false;
        if (*p == QLatin1Char('+') || *p == QLatin1Char('-'))
        {
            negative = *p == QLatin1Char('-');
            ++p;
        }
        const QChar* digits = p;
        double integer = 0.0;
        while (p < end && IsDigit(p->unicode()))
        {
            // Summed in a double, so a long run of digits cannot overflow an int; it just becomes
            // too large and fails the range check.
            integer = integer * 10.0 + (p->unicode() - '0');
            ++p;
        }
        if (p == digits)
            return false;
        bool isInteger = true;
        if (p < end && *p == QLatin1Char('.'))
        {
            ++p;
            digits = p;
            while (p < end && IsDigit(p->unicode()))
                ++p;
            if (p == digits)
                return false;
            // The spelling decides, not the value: "1.0" and "1e0" are reals, and so are scaled,
            // while "1" is an integer.
            isInteger = false;
        }
        if (p < end && (*p == QLatin1Char('e') || *p == QLatin1Char('E')))
        {
            ++p;
            if (p < end && (*p == QLatin1Char('+') || *p == QLatin1Char('-')))
                ++p;
            digits = p;
            while (p < end && IsDigit(p->unicode()))
                ++p;
            if (p == digits)
                return false;
            isInteger = false;
        }
        if (p < end && !IsBlank(p->unicode()))
            return false;
        values[count].mIsInteger = isInteger;
        // Reals are converted with the C locale, so the point is the decimal sign whatever the
        // system's language settings are.
        if (isInteger)
            values[count].mValue = negative ? -integer : integer;
        else
            // Overflow gives an infinity, which the range check refuses.
            values[count].mValue = cLocale.toDouble(QStringView(start, p));
        ++count;
    }
    return count == 3;
}
