#include "base/files/initext.h"

#include <QMap>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <atomic>

namespace
{
std::atomic<unsigned> sMemorySettingsMade{0};

const char kHexDigits[] = "0123456789ABCDEF";

bool IsAsciiLetterOrDigit(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A key or a group name: letters, digits, "_", "-" and "." as they are, a
// "/" inside a key as "\", anything else as %XX or %UXXXX.
void AppendKey(const QString& key, QByteArray& out)
{
    for (const QChar qc : key)
    {
        const char16_t c = qc.unicode();
        if (c == '/')
        {
            out += '\\';
        }
        else if (IsAsciiLetterOrDigit(c) || c == '_' || c == '-' || c == '.')
        {
            out += char(c);
        }
        else if (c <= 0xFF)
        {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        }
        else
        {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(c >> shift) & 0xF];
        }
    }
}

// A value's text: printable ASCII as it is, quotes and backslashes and
// control characters escaped, anything past ASCII as \x and its code in
// lower-case hex; quoted whole when it holds ";", "," or "=", or begins or
// ends with a space. A hex digit right after a \x or \0 escape would be read
// as part of it, so it is escaped too.
void AppendValue(const QString& value, QByteArray& out)
{
    const int start = out.size();
    bool quoted = false;
    bool afterNumericEscape = false;
    for (const QChar qc : value)
    {
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=')
            quoted = true;
        if (afterNumericEscape && IsHexDigit(c))
        {
            out += "\\x" + QByteArray::number(uint(c), 16);
            continue;
        }
        afterNumericEscape = false;
        switch (c)
        {
        case 0:
            out += "\\0";
            afterNumericEscape = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F || c >= 0x7F)
            {
                out += "\\x" + QByteArray::number(uint(c), 16);
                afterNumericEscape = true;
            }
            else
            {
                out += char(c);
            }
        }
    }
    if (quoted || (out.size() > start && (out.at(start) == ' ' || out.at(out.size() - 1) == ' ')))
    {
        out.insert(start, '"');
        out += '"';
    }
}

// The text QSettings keeps a value of these types as; false for the types
// it keeps in a binary form.
bool ValueText(const QVariant& value, QString& text)
{
    switch (value.userType())
    {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
        text = value.toString();
        // A leading "@" marks the other forms: doubled, it is text. A text
        // with a NUL in it is marked as text whole.
        if (text.contains(QChar::Null))
            text = QLatin1String("@String(") + text + QLatin1Char(')');
        else if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return true;
    default:
        return false;
    }
}
} // namespace

std::unique_ptr<QSettings> MemorySettings()
{
    // A path of its own for each, as QSettings shares what it holds among
    // the objects open on one path.
    return std::make_unique<QSettings>(
        QStringLiteral(":/vyr-memory-settings/%1.ini").arg(++sMemorySettingsMade),
        QSettings::IniFormat);
}

bool SettingsIniText(const QSettings& settings, QByteArray& text, QString* error)
{
    // Group, key, value: the group is what comes before a key's first "/".
    // QSettings writes groups and keys in the order of their names.
    QMap<QString, QMap<QString, QString>> groups;
    for (const QString& path : settings.allKeys())
    {
        QString value;
        if (!ValueText(settings.value(path), value))
        {
            if (error)
                *error = path;
            return false;
        }
        const int slash = path.indexOf(QLatin1Char('/'));
        const QString group = slash < 0 ? QString() : path.left(slash);
        groups[group].insert(slash < 0 ? path : path.mid(slash + 1), value);
    }

    QByteArray out;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group)
    {
        if (group != groups.cbegin())
            out += '\n';
        QByteArray name;
        AppendKey(group.key(), name);
        // Keys outside any group go under [General]; a group of that name is
        // told apart from them.
        if (name.isEmpty())
            out += "[General]";
        else if (qstricmp(name.constData(), "general") == 0)
            out += "[%General]";
        else
            out += '[' + name + ']';
        out += '\n';
        for (auto key = group->cbegin(); key != group->cend(); ++key)
        {
            AppendKey(key.key(), out);
            out += '=';
            AppendValue(key.value(), out);
            out += '\n';
        }
    }
    text = out;
    return true;
}
