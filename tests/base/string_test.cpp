/*
 * Checks the string helpers from one table. Each entry makes a call and turns the outcome into
 * text, so that flags, numbers, lists and buffers can all be compared as std::string by the single
 * test at the end. The small functions before the table do that conversion, and where a position
 * or a buffer matters the entry puts it into the text too. Bad input is expected to show in return
 * values and outputs, such as false, 0 or an unchanged buffer, and not as an exception.
 */
#include "base/strings/stringutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
using namespace std::string_literals;

// Returns std::string rather than a literal so that entries can append a buffer or a number with
// +.
std::string B(bool value)
{
    return value ? "true" : "false";
}

// Pieces as "[a][][b]", so that empty pieces show.
template <typename S> std::string Pieces(const std::vector<S>& pieces)
{
    // Stays empty for a list without pieces, while a list holding one empty piece gives "[]"; the
    // split entries depend on that difference.
    std::string shown;
    for (const S& piece : pieces)
    {
        std::string narrow;
        // Sends narrow and wide pieces down the same path. Narrow characters are widened one by
        // one without decoding, so narrow pieces have to be ASCII.
        vyr::wstring_to_string(std::wstring(piece.begin(), piece.end()), narrow);
        shown += "[" + narrow + "]";
    }
    return shown;
}

template <typename T> std::string WithIndex(T value, size_t index)
{
    // Shows the value and where parsing stopped: 12 read from "12ab" gives "12@2". The cast
    // selects the unsigned long form of to_string.
    return vyr::to_string(value) + "@" + vyr::to_string(static_cast<unsigned long>(index));
}

// One row of the table: a label printed on failure, the call, and the text it must produce.
struct Case
{
    const char* call;
    std::function<std::string()> run;
    std::string expected;
};

// Some rows fix behaviour that is easy to change by accident. A text starts with itself but does
// not count as ending with itself, so ends_with abc abc is false, and so is ends_with of two empty
// texts, though abc does end with an empty suffix. Splitting an empty text at a character gives no
// pieces, but at a string it gives one empty piece.
const Case kCases[] = {
    // prefix and suffix
    {"starts_with abc abc", [] { return B(vyr::starts_with("abc"s, "abc"s)); }, "true"},
    {"starts_with abc abcd", [] { return B(vyr::starts_with("abc"s, "abcd"s)); }, "false"},
    {"starts_with abc ''", [] { return B(vyr::starts_with("abc"s, ""s)); }, "true"},
    {"starts_with '' 'a'", [] { return B(vyr::starts_with(""s, 'a')); }, "false"},
    {"starts_with abc 'a'", [] { return B(vyr::starts_with("abc"s, 'a')); }, "true"},
    {"starts_with wide", [] { return B(vyr::starts_with(L"\u00e9t\u00e9"s, L"\u00e9"s)); }, "true"},
    {"starts_with wide char", [] { return B(vyr::starts_with(L""s, L'a')); }, "false"},
    {"ends_with abc abc", [] { return B(vyr::ends_with("abc"s, "abc"s)); }, "false"},
    {"ends_with abc bc", [] { return B(vyr::ends_with("abc"s, "bc"s)); }, "true"},
    {"ends_with abc ''", [] { return B(vyr::ends_with("abc"s, ""s)); }, "true"},
    {"ends_with '' ''", [] { return B(vyr::ends_with(""s, ""s)); }, "false"},
    {"ends_with '' 'c'", [] { return B(vyr::ends_with(""s, 'c')); }, "false"},
    {"ends_with abc 'c'", [] { return B(vyr::ends_with("abc"s, 'c')); }, "true"},
    {"ends_with wide", [] { return B(vyr::ends_with(L"abc"s, L"bc"s)); }, "true"},
    {"ends_with wide char", [] { return B(vyr::ends_with(L"abc"s, L'b')); }, "false"},
    // replace
    {"replace aa>a in aaaa",
     []
     {
         // Matches are taken from the left without overlap, and replaced text is not searched
         // again: the two pairs become "aa", which is not reduced further to "a".
         std::string s = "aaaa";
         return vyr::replace(s, "aa", "a");
     },
     "aa"},
    {"replace a>aa in aa",
     []
     {
         // The replacement contains the search text, so the search must go on after what was
         // inserted or it would never finish.
         std::string s = "aa";
         return vyr::replace(s, "a", "aa");
     },
     "aaaa"},
    {"replace '' leaves",
     []
     {
         // An empty search text would match at every position, so it is treated as nothing to
         // replace.
         std::string s = "abc";
         return vyr::replace(s, "", "x");
     },
     "abc"},
    {"replace by nothing",
     []
     {
         std::string s = "a-b-c";
         return vyr::replace(s, "-", "");
     },
     "abc"},
    // numbers
    {"stoi 12ab",
     []
     {
         // The 9 is a value the call must overwrite; parsing stops at the a, so the index becomes
         // 2.
         size_t i = 9;
         int v = vyr::stoi("12ab", &i);
         return WithIndex(v, i);
     },
     "12@2"},
    {"stoi ab",
     []
     {
         // Without a digit the result is 0 with index 0, where std::stoi would throw.
         size_t i = 9;
         int v = vyr::stoi("ab", &i);
         return WithIndex(v, i);
     },
     "0@0"},
    {"stoi 0x1F base 16",
     []
     {
         // In base 16 the 0x prefix is accepted and counted, so all 4 characters are used and 1F
         // gives 31.
         size_t i = 0;
         int v = vyr::stoi("0x1F", &i, 16);
         return WithIndex(v, i);
     },
     "31@4"},
    {"stoi keeps low 32 bits", [] { return vyr::to_string(vyr::stoi("4294967297")); }, "1"},
    {"stoi bad base",
     []
     {
         // Bases run from 2 to 36, so 99 is invalid; the index must still be set, to 0, although
         // the text itself holds digits.
         size_t i = 9;
         int v = vyr::stoi("12", &i, 99);
         return WithIndex(v, i);
     },
     "0@0"},
    {"stoul bad base",
     []
     {
         // Base 1 lies just below the valid range and gives the same result as one above it.
         size_t i = 9;
         unsigned long v = vyr::stoul("12", &i, 1);
         return WithIndex(v, i);
     },
     "0@0"},
    {"stol -42", [] { return vyr::to_string(vyr::stol("  -42")); }, "-42"},
    {"stoul ff", [] { return vyr::to_string(vyr::stoul("ff", nullptr, 16)); }, "255"},
    {"stoull 64 bits", [] { return vyr::to_string(vyr::stoull("18446744073709551615")); },
     "18446744073709551615"},
    {"stod 2.5e1x",
     []
     {
         // The exponent belongs to the number: 2.5e1 is 25, and parsing stops at the x at index 5.
         size_t i = 0;
         double v = vyr::stod("2.5e1x", &i);
         return WithIndex(v, i);
     },
     "25@5"},
    {"stof", [] { return vyr::to_string(vyr::stof("0.5")); }, "0.5"},
    {"stold", [] { return vyr::to_string(vyr::stold("-1.25")); }, "-1.25"},
    {"stod none",
     []
     {
         // The index is reset from 9 to 0 when no number is found, as with the integer forms.
         size_t i = 9;
         double v = vyr::stod("x", &i);
         return WithIndex(v, i);
     },
     "0@0"},
    {"to_string true", [] { return vyr::to_string(true); }, "true"},
    {"to_string false", [] { return vyr::to_string(false); }, "false"},
    {"to_string int", [] { return vyr::to_string(-7); }, "-7"},
    {"to_string long long", [] { return vyr::to_string(-9000000000LL); }, "-9000000000"},
    {"to_string unsigned", [] { return vyr::to_string(4000000000u); }, "4000000000"},
    {"to_string double %g", [] { return vyr::to_string(1234567.0); }, "1.23457e+06"},
    {"to_string double 1/3", [] { return vyr::to_string(1.0 / 3.0); }, "0.333333"},
    {"to_string float", [] { return vyr::to_string(2.0f); }, "2"},
    {"to_string long double", [] { return vyr::to_string(0.1L); }, "0.1"},
    // split at a character
    {"split '' ','", [] { return Pieces(vyr::split(""s, ',')); }, ""},
    {"split a,,b", [] { return Pieces(vyr::split("a,,b"s, ',')); }, "[a][][b]"},
    {"split a,b,", [] { return Pieces(vyr::split("a,b,"s, ',')); }, "[a][b][]"},
    {"split ,", [] { return Pieces(vyr::split(","s, ',')); }, "[][]"},
    {"split ,a", [] { return Pieces(vyr::split(",a"s, ',')); }, "[][a]"},
    {"split into out",
     []
     {
         // The old entry must be gone afterwards: the pieces replace the contents of the vector
         // instead of being added to them.
         std::vector<std::string> out{"old"};
         vyr::split("x;y"s, ';', out);
         return Pieces(out);
     },
     "[x][y]"},
    {"split wide", [] { return Pieces(vyr::split(L"a,b,"s, L',')); }, "[a][b][]"},
    {"split wide into out",
     []
     {
         // An empty text yields no pieces, yet the vector still has to be cleared of its old
         // entry.
         std::vector<std::wstring> out{L"old"};
         vyr::split(L""s, L',', out);
         return Pieces(out);
     },
     ""},
    // split at a string
    {"split '' at ::", [] { return Pieces(vyr::split(""s, "::"s)); }, "[]"},
    {"split a::b:: at ::", [] { return Pieces(vyr::split("a::b::"s, "::"s)); }, "[a][b][]"},
    {"split a at ::", [] { return Pieces(vyr::split("a"s, "::"s)); }, "[a]"},
    {"split at empty separator", [] { return Pieces(vyr::split("abc"s, ""s)); }, "[abc]"},
    {"split wide at string", [] { return Pieces(vyr::split(L"x--y"s, L"--"s)); }, "[x][y]"},
    {"split wide at empty", [] { return Pieces(vyr::split(L"xy"s, L""s)); }, "[xy]"},
    // case
    {"lower",
     []
     {
         // Digits and spaces pass through unchanged.
         std::string s = "MiXeD 09";
         return vyr::lower(s);
     },
     "mixed 09"},
    {"upper",
     []
     {
         std::string s = "MiXeD 09";
         return vyr::upper(s);
     },
     "MIXED 09"},
    {"upper keeps UTF-8",
     []
     {
         // Only the ASCII t changes. The two bytes of each accented letter stay as they are, since
         // altering them singly would break the UTF-8.
         std::string s = "\xc3\xa9t\xc3\xa9";
         return vyr::upper(s);
     },
     "\xc3\xa9T\xc3\xa9"},
    // trimming
    {"rstrip xx by x",
     []
     {
         // Every character is stripped, so the search for the last one to keep finds none and the
         // result must be empty.
         std::string s = "xx";
         return vyr::rstrip(s, "x");
     },
     ""},
    {"lstrip '  a '",
     []
     {
         std::string s = "  a ";
         return vyr::lstrip(s, " ");
     },
     "a "},
    {"rstrip '  a '",
     []
     {
         std::string s = "  a ";
         return vyr::rstrip(s, " ");
     },
     "  a"},
    {"strip set",
     []
     {
         // The second argument is a set of characters and not a sequence, so both "-+" ends go
         // although it is written "+-". The plus between the letters stays because stripping ends
         // at the first character outside the set.
         std::string s = "-+a+b-+";
         return vyr::strip(s, "+-");
     },
     "a+b"},
    {"strip nothing",
     []
     {
         // With an empty set no character qualifies, so the outer spaces stay.
         std::string s = " a ";
         return vyr::strip(s, "");
     },
     " a "},
    {"strip all",
     []
     {
         std::string s = "  ";
         return vyr::strip(s, " ");
     },
     ""},
    // joining
    {"join vector",
     [] {
         // An empty element still gets its separators, hence the two commas in a row.
         return vyr::join(std::vector<std::string>{"a", "", "c"}, ", ");
     },
     "a, , c"},
    {"join empty vector", [] { return vyr::join(std::vector<std::string>{}, ","); }, ""},
    {"join set",
     [] {
         // std::set iterates in sorted order, so the result does not depend on the order of
         // insertion.
         return vyr::join(std::set<std::string>{"b", "a", "c"}, "-");
     },
     "a-b-c"},
    // bounded copies
    {"string_to_cstring hello into 3",
     []
     {
         // Room for two characters and the terminator. Cutting the text short still counts as
         // success, so the result is true followed by "he".
         char b[3];
         const bool ok = vyr::string_to_cstring("hello", b, 3);
         return B(ok) + b;
     },
     "truehe"},
    {"string_to_cstring fits",
     []
     {
         char b[8];
         bool ok = vyr::string_to_cstring("hi", b, 8);
         return B(ok) + b;
     },
     "truehi"},
    {"string_to_cstring null", [] { return B(vyr::string_to_cstring("x", nullptr, 4)); }, "false"},
    {"string_to_cstring size 0",
     []
     {
         // With size 0 there is no room even for a terminator, so the call fails and must not
         // touch the buffer. The z is appended as a single character because the array is not
         // terminated.
         char b[1] = {'z'};
         const bool ok = vyr::string_to_cstring("x", b, 0);
         return B(ok) + b[0];
     },
     "falsez"},
    {"safer_strncpy 10 into 4",
     []
     {
         // The limit of 4 wins over the count of 10: three characters and a terminator at index 3.
         // The fifth returned byte is still z, which shows that nothing was written past the
         // limit.
         char b[8];
         std::memset(b, 'z', 8);
         vyr::safer_strncpy(b, "abcdefgh", 10, 4);
         return std::string(b, 5);
     },
     "abc\0z"s},
    {"safer_strncpy short source",
     []
     {
         char b[8];
         std::memset(b, 'z', 8);
         // The source ends before the count of 4, so indexes 2 and 3 are filled with zeros and the
         // terminator follows at index 4. Index 5 keeps its z, although the limit of 8 would allow
         // more.
         vyr::safer_strncpy(b, "ab", 4, 8);
         return std::string(b, 6);
     },
     "ab\0\0\0z"s},
    {"safer_strncpy maxSize 0",
     []
     {
         char b[2] = {'z', 0};
         // A limit of 0 leaves the destination as it was, without even a terminator.
         vyr::safer_strncpy(b, "ab", 2, 0);
         return std::string(b);
     },
     "z"},
    {"safer_strncpy negative maxSize",
     []
     {
         char b[2] = {'z', 0};
         // A negative size turned into size_t becomes the largest value. It is taken as invalid
         // and not as a huge limit, so the buffer stays unchanged.
         vyr::safer_strncpy(b, "ab", 2, size_t(-1));
         return std::string(b);
     },
     "z"},
    {"safer_strncpy null source",
     []
     {
         char b[4] = {'z', 'z', 'z', 0};
         // A null source behaves like an empty one: the three bytes of the count are filled with
         // zeros.
         vyr::safer_strncpy(b, nullptr, 3, 4);
         return std::string(b, 3);
     },
     "\0\0\0"s},
    // character classes
    {"is_hex_digit f", [] { return B(vyr::is_hex_digit('f')); }, "true"},
    {"is_hex_digit g", [] { return B(vyr::is_hex_digit('g')); }, "false"},
    {"is_hex_digit NUL", [] { return B(vyr::is_hex_digit('\0')); }, "false"},
    {"is_decimal_digit 7", [] { return B(vyr::is_decimal_digit('7')); }, "true"},
    {"is_decimal_digit a", [] { return B(vyr::is_decimal_digit('a')); }, "false"},
    {"is_alpha_numeric Z", [] { return B(vyr::is_alpha_numeric('Z')); }, "true"},
    {"is_alpha_numeric _", [] { return B(vyr::is_alpha_numeric('_')); }, "false"},
    {"is_alpha_numeric ''", [] { return B(vyr::is_alpha_numeric(""s)); }, "true"},
    {"is_alpha_numeric a1B", [] { return B(vyr::is_alpha_numeric("a1B"s)); }, "true"},
    {"is_alpha_numeric a b", [] { return B(vyr::is_alpha_numeric("a b"s)); }, "false"},
    {"is_legal_decimal_number '' 0", [] { return B(vyr::is_legal_decimal_number("", 0)); }, "true"},
    {"is_legal_decimal_number 123 2", [] { return B(vyr::is_legal_decimal_number("123", 2)); },
     "false"},
    {"is_legal_decimal_number 123 3", [] { return B(vyr::is_legal_decimal_number("123", 3)); },
     "true"},
    {"is_legal_decimal_number 1a", [] { return B(vyr::is_legal_decimal_number("1a", 5)); },
     "false"},
    // serial numbers
    {"serial 0x1A", [] { return vyr::to_string(vyr::is_legal_hex_serial_number("0x1A")); }, "26"},
    {"serial 0X1A", [] { return vyr::to_string(vyr::is_legal_hex_serial_number("0X1A")); }, "26"},
    {"serial 1A too short", [] { return vyr::to_string(vyr::is_legal_hex_serial_number("1A")); },
     "0"},
    {"serial 17 digits",
     [] { return vyr::to_string(vyr::is_legal_hex_serial_number("12345678901234567")); }, "0"},
    {"serial 16 digits",
     [] { return vyr::to_string(vyr::is_legal_hex_serial_number("0xFFFFFFFFFFFFFFFF")); },
     "18446744073709551615"},
    {"serial 12g4", [] { return vyr::to_string(vyr::is_legal_hex_serial_number("12g4")); }, "0"},
    {"serial 000", [] { return vyr::to_string(vyr::is_legal_hex_serial_number("000")); }, "0"},
    {"serial abc", [] { return vyr::to_string(vyr::is_legal_hex_serial_number("abc")); }, "2748"},
    // wide conversion
    {"utf-8 round trip",
     []
     {
         // The characters take 1, 2, 3 and 4 bytes in UTF-8, and the wide text has 4 elements.
         // That count relies on a wchar_t of 32 bits; with 16 bits the last character would take
         // two.
         std::wstring w;
         std::string n;
         bool ok = vyr::string_to_wstring("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", w) &&
                   vyr::wstring_to_string(w, n);
         return B(ok) + vyr::to_string(static_cast<unsigned long>(w.size())) + n;
     },
     "true4a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
    {"utf-8 invalid byte",
     []
     {
         // The byte ff never occurs in UTF-8. The size of 0 shows that a failure clears the
         // output, dropping both the earlier text and the a already read.
         std::wstring w = L"old";
         const bool ok = vyr::string_to_wstring("a\xff", w);
         return B(ok) + vyr::to_string(static_cast<unsigned long>(w.size()));
     },
     "false0"},
    {"utf-8 truncated",
     []
     {
         // The first two bytes of a sequence of three; the end of the text must be noticed before
         // the third is read.
         std::wstring w;
         return B(vyr::string_to_wstring("\xe2\x82", w));
     },
     "false"},
    {"utf-8 overlong",
     []
     {
         // Two bytes that would decode to 2F, the slash, which fits in one byte; UTF-8 allows only
         // the shortest form.
         std::wstring w;
         return B(vyr::string_to_wstring("\xc0\xaf", w));
     },
     "false"},
    {"utf-8 surrogate",
     []
     {
         // Would decode to U+D800, a surrogate, which UTF-8 may not encode.
         std::wstring w;
         return B(vyr::string_to_wstring("\xed\xa0\x80", w));
     },
     "false"},
    {"wide beyond unicode",
     []
     {
         // One past U+10FFFF, the last code point. The expected text is "false" alone, so the old
         // contents must be cleared here too.
         std::string n = "old";
         const bool ok = vyr::wstring_to_string(std::wstring(1, wchar_t(0x110000)), n);
         return B(ok) + n;
     },
     "false"},
};
} // namespace

TEST(VyrStrings, EveryFunctionAgainstItsCases)
{
    // EXPECT rather than ASSERT, so one failing row does not hide the rest; the label tells which
    // call it was.
    for (const Case& c : kCases)
        EXPECT_EQ(c.run(), c.expected) << c.call;
}
