#pragma once

#include "base/vyrtypes.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

// The base library's free string functions. They keep no state and are safe
// from any thread. Character tests compare bytes against fixed ASCII sets,
// independent of the locale.
namespace vyr
{
// ends_with is false when the suffix is as long as s or longer.
bool starts_with(const std::string& s, const std::string& prefix);
bool starts_with(const std::wstring& s, const std::wstring& prefix);
bool starts_with(const std::string& s, char c);
bool starts_with(const std::wstring& s, wchar_t c);
bool ends_with(const std::string& s, const std::string& suffix);
bool ends_with(const std::wstring& s, const std::wstring& suffix);
bool ends_with(const std::string& s, char c);
bool ends_with(const std::wstring& s, wchar_t c);

// Replaces every occurrence, left to right, never searching inserted text.
std::string& replace(std::string& s, const std::string& from, const std::string& to);

// The C library's conversions: leading blanks, signs, prefixes and clamping
// as strtol/strtoul/strtod do them; no number gives 0 and *index 0.
int stoi(const std::string& s, size_t* index = nullptr, int base = 10);
long stol(const std::string& s, size_t* index = nullptr, int base = 10);
unsigned long stoul(const std::string& s, size_t* index = nullptr, int base = 10);
unsigned long long stoull(const std::string& s, size_t* index = nullptr, int base = 10);
float stof(const std::string& s, size_t* index = nullptr);
double stod(const std::string& s, size_t* index = nullptr);
long double stold(const std::string& s, size_t* index = nullptr);

// Default stream formatting: decimal integers, floating point as %g.
std::string to_string(bool value);
std::string to_string(int value);
std::string to_string(long value);
std::string to_string(long long value);
std::string to_string(unsigned int value);
std::string to_string(unsigned long value);
std::string to_string(unsigned long long value);
std::string to_string(float value);
std::string to_string(double value);
std::string to_string(long double value);

// UTF-8 to and from wide characters; out is replaced. False, with out
// empty, for bytes that are not UTF-8 or a character UTF-8 cannot carry.
bool string_to_wstring(const std::string& s, std::wstring& out);
bool wstring_to_string(const std::wstring& s, std::string& out);
// Copies what fits and a NUL; false for a null or empty buffer.
bool string_to_cstring(const std::string& s, char* buffer, size_t bufferSize);

// At a character: an empty s gives no pieces; empty pieces are kept,
// including one after a trailing separator.
void split(const std::string& s, char separator, std::vector<std::string>& out);
void split(const std::wstring& s, wchar_t separator, std::vector<std::wstring>& out);
std::vector<std::string> split(const std::string& s, char separator);
std::vector<std::wstring> split(const std::wstring& s, wchar_t separator);
// At a string: an empty s gives one empty piece; an empty separator gives s
// as the only piece.
std::vector<std::string> split(const std::string& s, const std::string& separator);
std::vector<std::wstring> split(const std::wstring& s, const std::wstring& separator);

// ASCII letters only; other bytes, UTF-8 sequences included, are kept.
std::string& lower(std::string& s);
std::string& upper(std::string& s);

std::string& lstrip(std::string& s, const std::string& chars);
std::string& rstrip(std::string& s, const std::string& chars);
std::string& strip(std::string& s, const std::string& chars);

std::string join(const std::vector<std::string>& parts, const std::string& separator);
std::string join(const std::set<std::string>& parts, const std::string& separator);

// Copies at most num characters, never more than maxSize - 1, and ends the
// target with a NUL; nothing for a null target or a maxSize of 0. A null
// source copies as an empty string.
char* safer_strncpy(char* target, const char* source, size_t num, size_t maxSize);

bool is_hex_digit(char c);
bool is_decimal_digit(char c);
bool is_alpha_numeric(char c);
bool is_alpha_numeric(const std::string& s);
bool is_legal_decimal_number(const std::string& s, size_t maxLength);
// The value of a serial number of 3 to 16 hex digits, "0x" allowed; 0 when
// s is not one.
uint64 is_legal_hex_serial_number(const std::string& s);
} // namespace vyr
