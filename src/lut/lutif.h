#pragma once

// CLutIF turns LUT text files (.cube, .3dl, .lut, .txt) into the DYE-BIN's 32 KB slot image
// and slot images back into LUT text files. It runs on the LUT jobs' worker thread and keeps
// the result of its last operation for LutResultMessage.
#include "base/vyrtypes.h"
#include "lut/lutresult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class CLutIF
{
public:
    // Slot image layout, shared with the transfer jobs and the panel.
    static constexpr int kSlotSize = 32768;
    static constexpr int kNameFieldSize = 255;
    // The image's header: the flags byte, the name's length and the name field.
    static constexpr int kHeaderSize = 2 + kNameFieldSize;
    static constexpr int kDataOffset = 6524;
    static constexpr int kMaxLineBytes = 512;
    // The most lines of a table file that are read: a 17-point cube's 4,913 data lines
    // with a blank line after each, and a header, stay well below it. A longer file is
    // refused, for its declared size when that is one the converter cannot take.
    static constexpr int kMaxLines = 16384;
    // Far above any table: even 4913 data lines of 512 bytes come to 2.5 MB. A bigger file is
    // not a LUT, and splitting it into lines could take more memory than there is.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int k3DMaxValue = 4095;
    static constexpr int k1DTableWords = 4096;
    static constexpr uint8 kFlagNoTable = 0x08;

    CLutIF();
    ~CLutIF();
    CLutIF(const CLutIF&) = delete;
    CLutIF& operator=(const CLutIF&) = delete;

    void ResetToDefaults();

    // Where LoadLutFile puts an image's header.
    enum class Header
    {
        kInImage,
        // Held back for a write into the converter: the work file holds the header's
        // bytes erased (0xFF), as the slot reads until its table is in, and HeldHeader()
        // holds the header. A slot, and the work file that mirrors it, never name a table
        // the converter does not hold whole.
        kHeldBack,
    };
    // files holds one path per slot index; empty entries are skipped. The images of the
    // files read go to the work file "vyrlut.mem", one after the other.
    bool LoadLutFile(const QStringList& files, int slot, Header header = Header::kInImage);
    // The headers LoadLutFile held back, kHeaderSize bytes for each image in the work file,
    // in its order; empty after a load that held none.
    const QByteArray& HeldHeader() const { return mHeldHeader; }
    // Converts the slot's work file "sector%2.mem" into a LUT text file at path.
    bool SaveLutFile(int slot, const QString& path);

    int ResultCode() const { return mResultCode; }
    const QString& FailureText() const { return mFailureText; }
    // The 1-based line of the file a reader fault refers to.
    int LineIndex() const { return mLineIndex; }
    int MaxValue() const { return mMaxValue; }
    const QString& WorkFolder() const { return mWorkFolder; }
    const QString& ImagePath() const { return mImagePath; }
    QString SectorPath(int slot) const;

    static bool IsSlot3D(int slot) { return slot == 0 || slot == 2; }
    // "3D-LUT slot A" and so on; any index other than 0 to 2 is 1D-LUT slot B.
    static QString SlotLabel(int slot);
    // The UTF-8 bytes of a slot name, cut at a character boundary to fit the name field.
    static QByteArray SlotNameBytes(const QString& name);
    // The name stored in a slot image's header; empty when the slot holds no table.
    static QString SlotNameFromImage(const QByteArray& image);

private:
    // File formats by extension; the code goes into bits 1-2 of the slot image's flags byte.
    enum Format : int
    {
        kFormatCube = 0,
        kFormat3dl = 1,
        kFormatLut = 2,
        kFormatTxt = 3,
    };

    struct DataValue
    {
        double mValue;
        bool mIsInteger;
    };

    bool ProcessLutFile(const QString& path, int format, bool is3D);
    bool ParseLutTableRow(const QString& line, bool is3D);
    bool ActOnKeyword(int keyword, const QString& line);
    bool CountAhead3D(const QVector<QString>& lines, const QVector<int>& rawSizes, int first);
    bool CountAhead1D(const QVector<QString>& lines, const QVector<int>& rawSizes, int first,
                      int format);
    bool ReIndex3DLutCubeData(const QString& line);
    bool Is3DLutTableDataMatched(const QString& line);
    bool Is1DLutTableDataMatched(const QString& line);
    bool ConvertDataLine(const DataValue values[3], int out[3]);
    // One table line into rgb: kSkipped for a line that holds no data,
    // kFailed (mResultCode set) for one past the table's size or out of range.
    enum class DataLine
    {
        kSkipped,
        kTaken,
        kFailed
    };
    DataLine TakeDataLine(const QString& line, int outOfSizeCode, int rgb[3]);
    void Add3DLutData(int plane, uchar a, uchar b);
    void Pack3DEntry(uchar ra, uchar rb, uchar ga, uchar gb, uchar ba, uchar bb);
    bool Write3DLutByteArrayToFile(const QString& path, int format);
    bool Write1DLutByteArrayToFile(const QString& path, int format);
    bool AppendImage(const QByteArray& image);

    bool ConvertTo3DLutFile(int slot, const QString& path, int format);
    bool ConvertTo1DLutFile(int slot, const QString& path, int format);
    bool ReadSlotImage(int slot, QByteArray* image);
    bool WriteLutText(const QString& path, const QByteArray& text);
    static void UnPack3DLutFile(QByteArray& image, int cubeSize);

    static bool ParseDataLine(const QString& line, DataValue values[3]);
    static int FormatFromExtension(const QString& path, bool is3D);

    int mResultCode = 0;
    QString mFailureText;
    QByteArray mRedData;
    QByteArray mGreenData;
    QByteArray mBlueData;
    float mDomainMin[3] = {0.0f, 0.0f, 0.0f};
    float mDomainMax[3] = {1.0f, 1.0f, 1.0f};
    int mCubeSize = 0;
    int mMaxValue = k3DMaxValue;
    int mEntryCount = 0;
    int mEntryBits = 0;
    int mNextEntry = 1;
    int mPackCount = 0;
    int mPackIndex = 0;
    int mLineIndex = 0;
    int mCubeLineCount = 0;
    QVector<int> mKeywordSeen;
    QVector<QString> mCubeLines;
    int mFirstKeyword = 0;
    int mKeywordLimit = 0;
    int mParserPhase = 0;
    // A ".cube" file with any real data value is read as reals throughout.
    bool mAllReal = false;
    QString mWorkFolder;
    QString mImagePath;
    Header mHeaderPlace = Header::kInImage;
    QByteArray mHeldHeader;
};
