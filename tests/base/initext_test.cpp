// INI text made in memory: byte for byte what QSettings writes to a file of
// the same settings, and no file anywhere on the way.
#include <gtest/gtest.h>

#include <QFile>
#include <QRect>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include "base/files/initext.h"

namespace
{
using Fill = std::function<void(QSettings&)>;

// What QSettings itself writes to an INI file of the settings fill makes.
QByteArray QSettingsFile(const Fill& fill)
{
    // The folder and the file in it are deleted when this object goes out of scope, so the bytes
    // have to be read before the return.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reference.ini"));
    {
        // The inner scope matters: QSettings writes pending changes in its destructor, so the file
        // is complete only after the closing brace.
        QSettings settings(path, QSettings::IniFormat);
        fill(settings);
    }
    // Nothing set, QSettings writes nothing.
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    // The marker cannot pass for INI text, so a failed read shows up as a mismatch instead of
    // looking like empty settings.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QByteArray MemoryText(const Fill& fill)
{
    const auto settings = MemorySettings();
    fill(*settings);
    // The result of SettingsIniText is not checked here. If it refuses and leaves the text alone,
    // this marker reaches the comparison; an empty start value would match the case that sets
    // nothing.
    QByteArray text("<refused>");
    SettingsIniText(*settings, text);
    return text;
}

// Every value the preset blocks save (numbers, flags and decimal texts), and
// the texts, keys and group names QSettings escapes.
const struct
{
    const char* what;
    // Runs twice for a case, once on file settings and once on memory settings, so it must make
    // the same calls each time.
    Fill fill;
} kCases[] = {
    {"a model's group of numbers and flags",
     [](QSettings& s)
     {
         s.beginGroup(QStringLiteral("PAV-3G"));
         s.setValue(QStringLiteral("_outputVideoFormat"), 3);
         s.setValue(QStringLiteral("_inputVideoFormat"), -1);
         s.setValue(QStringLiteral("_HdrEnabled"), true);
         s.setValue(QStringLiteral("_mute"), false);
         // 1099511627776, which needs more than 32 bits.
         s.setValue(QStringLiteral("_big"), qlonglong(1) << 40);
         // 18446744073709551615, the largest unsigned 64-bit value, which no signed type can hold.
         s.setValue(QStringLiteral("_bigger"), ~qulonglong(0));
         s.setValue(QStringLiteral("_unsigned"), 4000000000u);
         s.setValue(QStringLiteral("Zeta"), 1);
         s.setValue(QStringLiteral("VERSION"), 2);
         // A text, not a number: its trailing zero has to survive, which a double would lose.
         s.setValue(QStringLiteral("_savedWhitePointX"), QStringLiteral("0.32120"));
         s.setValue(QStringLiteral("_ratio"), 0.1);
         s.setValue(QStringLiteral("_tiny"), 1e-7);
         s.setValue(QStringLiteral("_whole"), 3.0);
         s.endGroup();
     }},
    {"keys outside any group, and groups in the order of their names",
     [](QSettings& s)
     {
         // QSettings files ungrouped keys under a section called General, so the groups really
         // named General and general below must stay distinguishable from it.
         s.setValue(QStringLiteral("loose"), 1);
         s.setValue(QStringLiteral("Q9DIGITL/_a"), 1);
         s.setValue(QStringLiteral("12G-OXA/_b"), 2);
         s.setValue(QStringLiteral("3G-OX/_c"), 3);
         s.setValue(QStringLiteral("General/_d"), 4);
         s.setValue(QStringLiteral("general/_e"), 5);
     }},
    {"keys and groups that need escapes",
     [](QSettings& s)
     {
         s.setValue(QStringLiteral("group one/key two"), 1);
         // Only the part before the first slash becomes the section; the second slash stays in the
         // key and must be escaped there.
         s.setValue(QStringLiteral("g/inner/key"), 2);
         s.setValue(QStringLiteral("g/per%cent;semi=eq"), 3);
         // The last character lies above U+FFFF, so QString holds it as two UTF-16 units.
         s.setValue(QString::fromUtf8("g/gr\u00fc\u00dfe \u20ac \U0001F600"), 4);
         s.setValue(QStringLiteral("g/a.b-c_d~e"), 5);
     }},
    {"texts that need escapes or quotes",
     [](QSettings& s)
     {
         // Semicolons, commas, quotes and a leading @ have meanings of their own in the format,
         // and outer spaces vanish unless quoted. Control characters followed by hex digits test
         // that an escape does not swallow the next character. The "\x01" literal is kept apart
         // from "2fg" for the same reason in C++, where \x would read on into the 2 and the f.
         const QStringList texts = {
             QStringLiteral(" 0.5"),
             QStringLiteral("0.5 "),
             QStringLiteral("\t0.5\n"),
             QStringLiteral("a;b"),
             QStringLiteral("a,b"),
             QStringLiteral("a=b"),
             QStringLiteral("say \"hi\" \\ there"),
             QStringLiteral("@Variant(not one)"),
             QStringLiteral("@"),
             QString(QChar(0)) + QStringLiteral("1a"),
             QStringLiteral("@x") + QChar(0),
             QStringLiteral("\x01") + QStringLiteral("2fg"),
             QStringLiteral("\a\b\f\r\v\x1f\x7f"),
             QString::fromUtf8("gr\u00fc\u00dfe\u20ac1 \U0001F600a"),
             QString(),
             QStringLiteral(" "),
         };
         // Two digits with a leading zero, t00 to t15, so that sorting the keys by name keeps the
         // order of the list.
         for (int i = 0; i < texts.size(); ++i)
             s.setValue(QStringLiteral("texts/t%1").arg(i, 2, 10, QLatin1Char('0')), texts.at(i));
     }},
    {"nothing at all", [](QSettings&) {}},
};
} // namespace

TEST(IniText, IsWhatQSettingsWritesToAFile)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MemoryText(c.fill).toStdString(), QSettingsFile(c.fill).toStdString());
    }
}

// Values QSettings writes in a binary form are no preset's: refused, with the key.
TEST(IniText, RefusesValuesKeptInABinaryForm)
{
    // The float is refused although the double 0.1 among the cases above is accepted: the type
    // decides, not the number.
    const QVariant values[] = {QByteArray("bytes"), QStringList{QStringLiteral("a")},
                               QRect(1, 2, 3, 4), QVariant(), QVariant(1.5f)};
    for (const QVariant& value : values)
    {
        SCOPED_TRACE(value.typeName() ? value.typeName() : "invalid");
        const auto settings = MemorySettings();
        // An acceptable value stands beside the odd one, so the test also shows that one bad value
        // refuses the whole text rather than leaving a partial one.
        settings->setValue(QStringLiteral("G/_fine"), 1);
        settings->setValue(QStringLiteral("G/_odd"), value);
        QByteArray text("untouched");
        QString error;
        EXPECT_FALSE(SettingsIniText(*settings, text, &error));
        EXPECT_EQ(error, QStringLiteral("G/_odd"));
        EXPECT_EQ(text, QByteArray("untouched"));
    }
}

// Each object holds its own settings, and keeps them through a sync,
// which cannot write them anywhere.
TEST(IniText, MemorySettingsAreEachTheirOwn)
{
    const auto first = MemorySettings();
    const auto second = MemorySettings();
    first->setValue(QStringLiteral("G/_a"), 1);
    second->setValue(QStringLiteral("G/_b"), 2);
    // Only the first object is synced; its value must still be there and the second object must
    // not have gained it.
    first->sync();
    EXPECT_EQ(first->allKeys(), QStringList{QStringLiteral("G/_a")});
    EXPECT_EQ(first->value(QStringLiteral("G/_a")), QVariant(1));
    EXPECT_EQ(second->allKeys(), QStringList{QStringLiteral("G/_b")});
}
