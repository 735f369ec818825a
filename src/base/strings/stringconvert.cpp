/*
 * Converts between strings and numbers, and between UTF-8 and wide strings, without throwing from
 * its own checks. The integer parsers end in strtol or strtoul behind a base check, the floating
 * ones in strtod, and they report through index how far they read. Numbers become text through one
 * stream helper. The two UTF converters build their result aside and hand it over only when the
 * whole input was valid, so a failure leaves the output empty.
 */
#include "base/strings/stringutil.h"

#include <cstdlib>
#include <locale>
#include <sstream>

namespace
{
// The classic locale keeps digit grouping and a decimal comma out of the text, whatever the global
// locale is. Floating values get the stream's default six significant digits: 1234567.0 comes out
// as "1.23457e+06".
template <typename T> std::string StreamOut(T value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

// index may be null. It receives the offset of the first character not converted, so 0 means that
// nothing was read.
void SetIndex(size_t* index, const std::string& s, const char* end)
{
    if (index)
        *index = size_t(end - s.c_str());
}

// strtol's own rule; an invalid base converts nothing. Checked here because
// the end pointer is not reliably set for one.
bool ValidBase(int base)
{
    return base == 0 || (base >= 2 && base <= 36);
}

// Bytes after the lead byte of a UTF-8 sequence have the form 10xxxxxx.
bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

bool IsScalarValue(uint32 cp)
{
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}
} // namespace

namespace vyr
{
int stoi(const std::string& s, size_t* index, int base)
{
    // Keeps the low 32 bits of the long: with a 64-bit long, "4294967295" gives -1. The vyr:: is
    // needed, as argument-dependent lookup on std::string would also find std::stol and make the
    // call ambiguous.
    return int(uint32(vyr::stol(s, index, base)));
}

long stol(const std::string& s, size_t* index, int base)
{
    if (!ValidBase(base))
    {
        SetIndex(index, s, s.c_str());
        return 0;
    }
    char* end = const_cast<char*>(s.c_str());
    // Leading white space is skipped and reading stops at the first character that does not fit:
    // "12ab" in base 10 gives 12 and index 2. A value out of range is clamped to the limits of
    // long.
    const long value = std::strtol(s.c_str(), &end, base);
    SetIndex(index, s, end);
    return value;
}

unsigned long stoul(const std::string& s, size_t* index, int base)
{
    if (!ValidBase(base))
    {
        SetIndex(index, s, s.c_str());
        return 0;
    }
    char* end = const_cast<char*>(s.c_str());
    // strtoul accepts a minus sign and negates in the unsigned type, so "-1" gives the largest
    // unsigned long.
    const unsigned long value = std::strtoul(s.c_str(), &end, base);
    SetIndex(index, s, end);
    return value;
}

unsigned long long stoull(const std::string& s, size_t* index, int base)
{
    return vyr::stoul(s, index, base);
}

double stod(const std::string& s, size_t* index)
{
    char* end = const_cast<char*>(s.c_str());
    const double value = std::strtod(s.c_str(), &end);
    SetIndex(index, s, end);
    return value;
}

float stof(const std::string& s, size_t* index)
{
    return float(vyr::stod(s, index));
}

long double stold(const std::string& s, size_t* index)
{
    return vyr::stod(s, index);
}

std::string to_string(bool value)
{
    return value ? "true" : "false";
}

std::string to_string(int value)
{
    return StreamOut(value);
}

std::string to_string(long value)
{
    return StreamOut(value);
}

std::string to_string(long long value)
{
    return StreamOut(value);
}

std::string to_string(unsigned int value)
{
    return StreamOut(value);
}

std::string to_string(unsigned long value)
{
    return StreamOut(value);
}

std::string to_string(unsigned long long value)
{
    return StreamOut(value);
}

std::string to_string(float value)
{
    return StreamOut(value);
}

std::string to_string(double value)
{
    return StreamOut(value);
}

std::string to_string(long double value)
{
    return StreamOut(value);
}

// Decodes one sequence per round: the lead byte gives the first bits, the count of bytes to follow
// and the smallest code point that needs this length. Each code point becomes one wchar_t, which
// relies on a 32-bit wchar_t as on Linux.
bool string_to_wstring(const std::string& s, std::wstring& out)
{
    out.clear();
    std::wstring result;
    result.reserve(s.size());
    size_t i = 0;
    while (i < s.size())
    {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        uint32 cp;
        size_t extra;
        uint32 smallest;
        if (lead < 0x80)
        {
            cp = lead;
            extra = 0;
            smallest = 0;
        }
        else if (lead >= 0xC2 && lead <= 0xDF)
        {
            cp = lead & 0x1F;
            extra = 1;
            smallest = 0x80;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            cp = lead & 0x0F;
            extra = 2;
            smallest = 0x800;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            cp = lead & 0x07;
            extra = 3;
            smallest = 0x10000;
        }
        else
        {
            // Stray continuation bytes end here, as do C0 and C1, which could only start overlong
            // forms, and F5 upwards, which would pass 0x10FFFF.
            return false;
        }
        // Checked before the loop reads ahead; i is below the size here, so the subtraction cannot
        // wrap.
        if (s.size() - i - 1 < extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            const unsigned char byte = static_cast<unsigned char>(s[i + k]);
            if (!IsContinuation(byte))
                return false;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            cp = (cp << 6) | (byte & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8.
        if (cp < smallest || !IsScalarValue(cp))
            return false;
        result.push_back(wchar_t(cp));
        i += extra + 1;
    }
    out.swap(result);
    return true;
}

bool wstring_to_string(const std::wstring& s, std::string& out)
{
    out.clear();
    std::string result;
    result.reserve(s.size());
    for (wchar_t wc : s)
    {
        // As unsigned, a negative wchar_t turns into a huge value and fails the range check with
        // the rest.
        const uint32 cp = uint32(wc);
        if (!IsScalarValue(cp))
            return false;
        if (cp < 0x80)
        {
            result.push_back(char(cp));
        }
        else if (cp < 0x800)
        {
            result.push_back(char(0xC0 | (cp >> 6)));
            result.push_back(char(0x80 | (cp & 0x3F)));
        }
        else if (cp < 0x10000)
        {
            // The lead byte takes the top bits and each later byte six more: 0x20AC becomes E2 82
            // AC.
            result.push_back(char(0xE0 | (cp >> 12)));
            result.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            result.push_back(char(0x80 | (cp & 0x3F)));
        }
        else
        {
            result.push_back(char(0xF0 | (cp >> 18)));
            result.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            result.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            result.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    out.swap(result);
    return true;
}
} // namespace vyr
