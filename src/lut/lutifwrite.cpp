// The LUT text-file writer: turns a slot image read back from the converter into a LUT
// text file. The destination is written whole or not at all.
#include "lut/lutif.h"

#include <QFile>

#include "base/files/filewrite.h"

namespace
{

inline int Word(const QByteArray& image, int offset)
{
    return uchar(image.at(offset)) | (uchar(image.at(offset + 1)) << 8);
}

void AppendInteger(QByteArray& out, int value)
{
    out += QByteArray::number(value);
}

// value / max in fixed notation with six decimals. Done in integers so the C locale's
// decimal point is not needed; max is odd, so value * 10^6 / max never ends in exactly
// one half and rounding half up gives the correctly rounded text.
void AppendFraction(QByteArray& out, int value, int max)
{
    const int64 micro = (int64(value) * 2000000 / max + 1) / 2;
    out += QByteArray::number(int(micro / 1000000));
    out += '.';
    char digits[6];
    int64 fraction = micro % 1000000;
    for (int i = 5; i >= 0; --i)
    {
        digits[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    out.append(digits, 6);
}

void AppendLine(QByteArray& out, const int rgb[3], bool real, int max)
{
    for (int c = 0; c < 3; ++c)
    {
        if (c)
            out += ' ';
        if (real)
            AppendFraction(out, rgb[c], max);
        else
            AppendInteger(out, rgb[c]);
    }
    out += '\n';
}

} // namespace

bool CLutIF::SaveLutFile(int slot, const QString& path)
{
    mResultCode = kLutOk;
    mFailureText = QStringLiteral("Failed to read from %1").arg(SlotLabel(slot));
    ResetToDefaults();
    if (path.isEmpty())
    {
        mResultCode = kLutNoFileSelected;
        return false;
    }
    // Everything is checked before the destination is touched, so a refused save leaves
    // whatever file was there as it was.
    const bool is3D = IsSlot3D(slot);
    const int format = FormatFromExtension(path, is3D);
    if (format < 0 || (!is3D && format == kFormat3dl) || (is3D && format == kFormatTxt))
    {
        mResultCode = kLutExtensionNotSupported;
        return false;
    }
    return is3D ? ConvertTo3DLutFile(slot, path, format) : ConvertTo1DLutFile(slot, path, format);
}

bool CLutIF::ReadSlotImage(int slot, QByteArray* image)
{
    QFile file(SectorPath(slot));
    if (!file.open(QIODevice::ReadOnly))
    {
        mResultCode = kLutImageIncomplete;
        return false;
    }
    *image = file.read(kSlotSize);
    if (image->size() != kSlotSize)
    {
        mResultCode = kLutImageIncomplete;
        return false;
    }
    // An erased slot reads 0xFF throughout; turning it into a file would give a table of
    // white.
    if (uchar(image->at(0)) & kFlagNoTable)
    {
        mResultCode = kLutSlotEmpty;
        return false;
    }
    return true;
}

bool CLutIF::WriteLutText(const QString& path, const QByteArray& text)
{
    if (WriteFileWhole(path, text) != kFileWriteOk)
    {
        mResultCode = kLutFileWriteError;
        return false;
    }
    return true;
}

void CLutIF::UnPack3DLutFile(QByteArray& image, int cubeSize)
{
    const int grid = cubeSize == 17 ? 18 : 16;
    const int entries = grid * grid * grid;
    const int planeBytes = entries / 2 * 3;
    QByteArray unpacked = image.left(kDataOffset);
    unpacked.resize(kDataOffset + 3 * 2 * entries);
    char* out = unpacked.data() + kDataOffset;
    for (int plane = 0; plane < 3; ++plane)
    {
        const int base = kDataOffset + plane * planeBytes;
        for (int i = 0; i < entries; ++i)
        {
            const int pair = base + 3 * (i / 2);
            const int high = uchar(image.at(pair + 1 + (i & 1)));
            const int byte0 = uchar(image.at(pair));
            const int low = (i & 1) ? (byte0 & 0x0F) : (byte0 >> 4);
            const int word = ((high << 4) | low) << 4;
            *out++ = char(word & 0xFF);
            *out++ = char(word >> 8);
        }
    }
    image = unpacked;
}

bool CLutIF::ConvertTo3DLutFile(int slot, const QString& path, int format)
{
    QByteArray image;
    if (!ReadSlotImage(slot, &image))
        return false;
    const int n = (uchar(image.at(0)) & 0x01) ? 17 : 16;
    if (format == kFormatLut && n == 16)
    {
        mResultCode = kLutFormatNotSupported;
        return false;
    }
    UnPack3DLutFile(image, n);

    const int grid = n == 17 ? 18 : 16;
    const int entries = grid * grid * grid;
    const int blue = kDataOffset;
    const int green = kDataOffset + 2 * entries;
    const int red = kDataOffset + 4 * entries;
    const int points = n * n * n;
    QByteArray integerText;
    QVector<QByteArray> realLines;
    if (format == kFormatCube)
        realLines.resize(points);
    else
        integerText.reserve(points * 16);
    for (int k = 0; k < points; ++k)
    {
        const int b = k % n;
        const int g = (k / n) % n;
        const int r = k / (n * n);
        const int e = 2 * (b + grid * g + grid * grid * r);
        const int rgb[3] = {Word(image, red + e) >> 4, Word(image, green + e) >> 4,
                            Word(image, blue + e) >> 4};
        if (format == kFormatCube)
        {
            // A ".cube" file runs red fastest.
            QByteArray& line = realLines[b * n * n + g * n + r];
            AppendLine(line, rgb, true, k3DMaxValue);
        }
        else
            AppendLine(integerText, rgb, false, k3DMaxValue);
    }

    QByteArray text = QStringLiteral("#%1pt 3DLUT created by Vyr Dye-bin\n").arg(n).toLatin1();
    text += QStringLiteral("#Read from %1\n").arg(SlotLabel(slot)).toLatin1();
    if (format == kFormatCube)
    {
        text += QStringLiteral("\nLUT_3D_SIZE %1\n").arg(n).toLatin1();
        text += "DOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 1.0\n";
        text.reserve(text.size() + points * 27);
        for (const QByteArray& line : qAsConst(realLines))
            text += line;
    }
    else if (format == kFormat3dl)
    {
        text += n == 17 ? "0 64 128 192 256 320 384 448 512 576 640 704 768 832 896 960 1023\n"
                        : "0 64 128 192 256 320 384 448 512 576 640 704 768 832 896 960\n";
        text += integerText;
    }
    else
    {
        text += "\n3DMESH\nMesh 4 12\n\n";
        text += integerText;
        text += "\n#Tokens required by applications - do not edit\nLUT8\ngamma 1.0\n";
    }
    return WriteLutText(path, text);
}

bool CLutIF::ConvertTo1DLutFile(int slot, const QString& path, int format)
{
    QByteArray image;
    if (!ReadSlotImage(slot, &image))
        return false;
    const uchar flags = uchar(image.at(0));
    const int entries = (flags & 0x20) ? 4096 : 1024;
    const bool twelveBit = flags & 0x10;
    const int max = twelveBit ? 4095 : 1023;
    const int step = entries == 1024 ? 4 : 1;
    const int green = kDataOffset;
    const int blue = green + 2 * k1DTableWords;
    const int red = blue + 2 * k1DTableWords;

    QByteArray body;
    body.reserve(entries * (format == kFormatCube ? 27 : 16));
    for (int i = 0; i < entries; ++i)
    {
        const int offset = 2 * step * i;
        int rgb[3] = {Word(image, red + offset), Word(image, green + offset),
                      Word(image, blue + offset)};
        for (int& v : rgb)
            v = twelveBit ? (v >> 4) & 0xFFF : (v >> 6) & 0x3FF;
        AppendLine(body, rgb, format == kFormatCube, max);
    }

    QByteArray text = QStringLiteral("#%1 bit 1DLUT with %2 entries created by Vyr Dye-bin\n")
                          .arg(twelveBit ? 12 : 10)
                          .arg(entries)
                          .toLatin1();
    text += QStringLiteral("#Read from %1\n").arg(SlotLabel(slot)).toLatin1();
    if (format == kFormatCube)
    {
        text += QStringLiteral("\nLUT_1D_SIZE %1\n").arg(entries).toLatin1();
        text += "DOMAIN_MIN 0.0 0.0 0.0\nDOMAIN_MAX 1.0 1.0 1.0\n";
    }
    else if (format == kFormatLut)
        text += QStringLiteral("\nLUT: 3 %1\n").arg(entries).toLatin1();
    text += body;
    return WriteLutText(path, text);
}
