/*
 * Tests, splits, joins, trims and changes strings, and checks digits and serial numbers. Narrow
 * and wide overloads share templates in the unnamed namespace, so a change there affects both. The
 * functions returning a string reference edit their argument in place and return it, which lets
 * calls be nested. Character classes and case changes cover ASCII alone and do not depend on the
 * locale.
 */
#include "base/strings/stringutil.h"

#include <algorithm>
#include <cstring>

namespace
{
const char kHexDigits[] = "0123456789ABCDEFabcdef";
const char kDecimalDigits[] = "0123456789";
const char kAlphaNumerics[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool InSet(const char* set, char c)
{
    // memchr over the set's length, so that NUL is never a member.
    return c != '\0' && std::memchr(set, c, std::strlen(set)) != nullptr;
}

// The size is compared first, so a prefix longer than s is never matched. An empty prefix matches
// every string.
template <typename S> bool StartsWith(const S& s, const S& prefix)
{
    return prefix.size() <= s.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Only a shorter suffix counts: "bc" ends "abc", but "abc" does not end itself.
template <typename S> bool EndsWith(const S& s, const S& suffix)
{
    return suffix.size() < s.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

template <typename S>
void SplitAt(const S& s, typename S::value_type separator, std::vector<S>& out)
{
    // s must not be an element of out, as out is emptied before s is read. An empty s leaves no
    // pieces at all.
    out.clear();
    if (s.empty())
        return;
    size_t start = 0;
    for (;;)
    {
        const size_t found = s.find(separator, start);
        if (found == S::npos)
        {
            // The rest after the last separator is kept even when empty: "a,,b," gives "a", "",
            // "b" and "".
            out.push_back(s.substr(start));
            return;
        }
        out.push_back(s.substr(start, found - start));
        start = found + 1;
    }
}

template <typename S> std::vector<S> SplitAtString(const S& s, const S& separator)
{
    // An empty separator would be found at every position without moving start on, so the loop
    // would not end; s comes back as one piece.
    if (separator.empty())
        return {s};
    std::vector<S> pieces;
    size_t start = 0;
    size_t found;
    while ((found = s.find(separator, start)) != S::npos)
    {
        pieces.push_back(s.substr(start, found - start));
        start = found + separator.size();
    }
    // Unlike SplitAt, this yields one empty piece for an empty s.
    pieces.push_back(s.substr(start));
    return pieces;
}

template <typename C> std::string Join(const C& parts, const std::string& separator)
{
    std::string joined;
    // A flag rather than a test for empty joined text, so that a leading empty part still gets its
    // separator: "" and "a" join with "," to ",a".
    bool first = true;
    for (const std::string& part : parts)
    {
        if (!first)
            joined += separator;
        joined += part;
        first = false;
    }
    return joined;
}

// Bytes outside A to Z pass unchanged, including those of multi-byte UTF-8 characters.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
} // namespace

namespace vyr
{
bool starts_with(const std::string& s, const std::string& prefix)
{
    return StartsWith(s, prefix);
}

bool starts_with(const std::wstring& s, const std::wstring& prefix)
{
    return StartsWith(s, prefix);
}

bool starts_with(const std::string& s, char c)
{
    return !s.empty() && s.front() == c;
}

bool starts_with(const std::wstring& s, wchar_t c)
{
    return !s.empty() && s.front() == c;
}

bool ends_with(const std::string& s, const std::string& suffix)
{
    return EndsWith(s, suffix);
}

bool ends_with(const std::wstring& s, const std::wstring& suffix)
{
    return EndsWith(s, suffix);
}

bool ends_with(const std::string& s, char c)
{
    return !s.empty() && s.back() == c;
}

bool ends_with(const std::wstring& s, wchar_t c)
{
    return !s.empty() && s.back() == c;
}

std::string& replace(std::string& s, const std::string& from, const std::string& to)
{
    // An empty from would match at every position.
    if (from.empty())
        return s;
    size_t position = 0;
    while ((position = s.find(from, position)) != std::string::npos)
    {
        s.replace(position, from.size(), to);
        // Continues behind the inserted text, so a to that contains from is not replaced again:
        // "a" to "aa" turns "aba" into "aabaa" and ends.
        position += to.size();
    }
    return s;
}

bool string_to_cstring(const std::string& s, char* buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return false;
    // Leaves room for the NUL. A longer string is cut and the result is still true: "abcdef" in a
    // buffer of 4 becomes "abc".
    const size_t count = std::min(bufferSize - 1, s.size());
    std::memcpy(buffer, s.data(), count);
    buffer[count] = '\0';
    return true;
}

void split(const std::string& s, char separator, std::vector<std::string>& out)
{
    SplitAt(s, separator, out);
}

void split(const std::wstring& s, wchar_t separator, std::vector<std::wstring>& out)
{
    SplitAt(s, separator, out);
}

std::vector<std::string> split(const std::string& s, char separator)
{
    std::vector<std::string> pieces;
    SplitAt(s, separator, pieces);
    return pieces;
}

std::vector<std::wstring> split(const std::wstring& s, wchar_t separator)
{
    std::vector<std::wstring> pieces;
    SplitAt(s, separator, pieces);
    return pieces;
}

std::vector<std::string> split(const std::string& s, const std::string& separator)
{
    return SplitAtString(s, separator);
}

std::vector<std::wstring> split(const std::wstring& s, const std::wstring& separator)
{
    return SplitAtString(s, separator);
}

std::string& lower(std::string& s)
{
    for (char& c : s)
        c = AsciiLower(c);
    return s;
}

std::string& upper(std::string& s)
{
    for (char& c : s)
        c = AsciiUpper(c);
    return s;
}

std::string& lstrip(std::string& s, const std::string& chars)
{
    // When s holds nothing but chars, the search gives npos, which min turns into the full length,
    // and s becomes empty.
    s.erase(0, std::min(s.find_first_not_of(chars), s.size()));
    return s;
}

std::string& rstrip(std::string& s, const std::string& chars)
{
    const size_t last = s.find_last_not_of(chars);
    s.erase(last == std::string::npos ? 0 : last + 1);
    return s;
}

std::string& strip(std::string& s, const std::string& chars)
{
    return rstrip(lstrip(s, chars), chars);
}

std::string join(const std::vector<std::string>& parts, const std::string& separator)
{
    return Join(parts, separator);
}

std::string join(const std::set<std::string>& parts, const std::string& separator)
{
    // A set iterates in sorted order without duplicates, so the joined text does not depend on the
    // order of insertion.
    return Join(parts, separator);
}

char* safer_strncpy(char* target, const char* source, size_t num, size_t maxSize)
{
    // The cast also turns away sizes that are negative as 32-bit values, such as a -1 passed as
    // size_t.
    if (!target || int32(maxSize) <= 0)
        return target;
    // Copies at most num characters, and at most maxSize - 1, so that the NUL fits: num 10 with
    // maxSize 4 copies 3. With num below maxSize, target[num] is written.
    const size_t n = num < maxSize ? num : maxSize - 1;
    // A null source counts as empty text; strncpy then fills all n characters with NUL, as it pads
    // any shorter source.
    std::strncpy(target, source ? source : "", n);
    target[n] = '\0';
    return target;
}

bool is_hex_digit(char c)
{
    return InSet(kHexDigits, c);
}

bool is_decimal_digit(char c)
{
    return InSet(kDecimalDigits, c);
}

bool is_alpha_numeric(char c)
{
    return InSet(kAlphaNumerics, c);
}

bool is_alpha_numeric(const std::string& s)
{
    for (char c : s)
    {
        if (!is_alpha_numeric(c))
            return false;
    }
    // An empty string passes, as no character fails the test.
    return true;
}

// Looks at length and digits without computing the value; an empty string passes.
bool is_legal_decimal_number(const std::string& s, size_t maxLength)
{
    if (s.size() > maxLength)
        return false;
    for (char c : s)
    {
        if (!is_decimal_digit(c))
            return false;
    }
    return true;
}

uint64 is_legal_hex_serial_number(const std::string& s)
{
    // With three characters or more, at least one digit is left after "0x" is removed. Zero stands
    // for a rejected text, and a serial number of zero gives the same result.
    if (s.size() < 3)
        return 0;
    std::string digits = s;
    lower(digits);
    if (starts_with(digits, std::string("0x")))
        digits.erase(0, 2);
    // Sixteen digits of four bits fill the 64 bits exactly, so the value below cannot overflow.
    if (digits.size() > 16)
        return 0;
    uint64 value = 0;
    for (char c : digits)
    {
        if (!is_hex_digit(c))
            return 0;
        // Relies on the lower-casing above for the letters: "0x1F" becomes "1f", then 1, then 1 *
        // 16 + 15 = 31.
        value = value * 16 + uint64(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}
} // namespace vyr
