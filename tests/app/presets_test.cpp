// Presets: Open, Save and Revert end to end against the simulated PAV-3G.
#include "actionsrig.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/stat.h>

#include "base/files/filewrite.h"
#include "smallfilesystem.h"

namespace
{
using Bytes = std::vector<uint8>;

QString Preset(const char* name)
{
    return TestData() + QStringLiteral("/presets/") + QLatin1String(name);
}

// pav3g_full.ini as the PAV-3G packs it.
const Bytes kFullPreset = {0x76, 0x06, 0x6E, 0x3E};
// Every field away from its factory value.
const Bytes kNonFactory = {0x7F, 0x07, 0xFF, 0x3F};
const Bytes kFactory = {0x00, 0x00, 0x00, 0x00};

void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A panel that applies a loaded preset itself and writes nothing here, as
// the PAV-4K's does with its gamut.
class CSelfApplyingPanel : public CRigPanel
{
public:
    using CRigPanel::CRigPanel;
    void PresetLoaded(CConfigBlockIF&) override { ++mApplied; }
    int mApplied = 0;
};
} // namespace

class PresetsRig : public ActionsRig
{
protected:
    // The converter holds settings, and the window has read them back.
    void SetConverter(const Bytes& settings)
    {
        Bytes block = mConverter.ConfigBlock(0, 0);
        std::copy(settings.begin(), settings.end(), block.begin());
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, block));
        mWindow->UpdateUi();
        ASSERT_TRUE(Probe().ConfigEnabled());
    }

    QComboBox* Combo(const char* name) const
    {
        return mWindow->PanelFor(kPav3GModuleType)
            ->Container()
            ->findChild<QComboBox*>(QLatin1String(name));
    }

    QTemporaryDir mFolder;
};

TEST_F(PresetsRig, OpenLoadsTheModelsGroupWritesItAndRefreshesThePanel)
{
    const QString foreignKeys = mFolder.filePath(QStringLiteral("foreign_keys.ini"));
    WriteText(foreignKeys, "[PAV-3G]\n_hdmi3dMode=1\n_colorSpace=2\n");
    struct Case
    {
        QString file;    // empty: the dialog is cancelled
        Bytes expected;  // the converter's settings afterwards
        bool asked;      // whether the load asked first (and was applied)
        QString warning; // what the refusal says
    };
    const Case cases[] = {
        {Preset("pav3g_full.ini"), kFullPreset, false, {}},
        // Keys the group lacks take their factory values once the user agrees;
        // other groups are ignored.
        {Preset("pav3g_partial.ini"), {0x03, 0x00, 0x01, 0x00}, true, {}},
        // Another model's preset: nothing is loaded and nothing is written.
        {Preset("mub2_only.ini"), kNonFactory, false,
         QStringLiteral(" holds settings for the MUB2, not for the PAV-3G.")},
        // The model's group, but none of its keys.
        {foreignKeys, kNonFactory, false, QStringLiteral(" holds no settings for the PAV-3G.")},
        {Preset("unterminated_group.ini"), kNonFactory, false, QStringLiteral("Cannot read file ")},
        {Preset("missing.ini"), kNonFactory, false, QStringLiteral("Cannot open file ")},
        {QString(), kNonFactory, false, {}},
    };
    StartActions();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file.isEmpty() ? QStringLiteral("cancelled").toStdString()
                                      : c.file.toStdString());
        SetConverter(kNonFactory);
        mLog.warnings.clear();
        mLog.questions.clear();
        mLog.openAnswer = c.file;
        // An earlier message goes, also when the dialog is cancelled.
        mWindow->PostAppStatusMessage(QStringLiteral("earlier warning"));
        const size_t writes = Writes();
        mWindow->Open();
        EXPECT_EQ(Settings(), c.expected);
        const bool loaded = c.expected != kNonFactory;
        EXPECT_EQ(Writes(), writes + (loaded ? 1 : 0));
        EXPECT_EQ(mLog.questions.size(), c.asked ? 1 : 0);
        EXPECT_EQ(Status(), loaded ? QStringLiteral("Loaded ") + QFileInfo(c.file).fileName()
                            : c.file.isEmpty()
                                ? QStringLiteral("Connected to module")
                                : QStringLiteral("Could not open ") + QFileInfo(c.file).fileName());
        ASSERT_EQ(mLog.warnings.size(), c.warning.isEmpty() ? 0 : 1);
        if (!c.warning.isEmpty())
        {
            EXPECT_TRUE(mLog.warnings[0].contains(c.warning)) << mLog.warnings[0].toStdString();
            EXPECT_TRUE(mLog.warnings[0].contains(c.file));
        }
    }

    // The panel shows what the converter returned after the load.
    mLog.openAnswer = Preset("pav3g_full.ini");
    mWindow->Open();
    EXPECT_EQ(Combo("mInputVideoFormatComboBox")->currentIndex(), 2);
    EXPECT_EQ(Combo("mOutputProtocolComboBox")->currentIndex(), 2);
    EXPECT_EQ(Combo("mOutput2kCenterCutComboBox")->currentIndex(), 0);
    EXPECT_EQ(Combo("mOutputAnalogAudioComboBox")->currentIndex(), 3);
}

// A preset that would leave settings at their factory values, because the
// file was cut short, holds junk or has a key name broken by a NUL byte, is
// applied only when the user agrees; Cancel writes nothing, and the block
// still holds the converter's settings for the next change to write.
TEST_F(PresetsRig, OpenAsksBeforeSettingsFallBackToFactoryValues)
{
    StartActions();
    SetConverter(kFullPreset);
    const QString saved = mFolder.filePath(QStringLiteral("saved"));
    mLog.saveAnswer = saved;
    ASSERT_TRUE(mWindow->Save());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();

    const QByteArray cutAt = "_output2KCenterCutIsOn=";
    ASSERT_TRUE(text.contains(cutAt));
    QByteArray nulInKey = text;
    nulInKey.replace("_inputVideoFormat", QByteArray("_inputVideo\0Format", 18));
    // The text with value for each key that starts with one of starts.
    auto valuesOf = [&text](const QByteArray& value, const QList<QByteArray>& starts)
    {
        QByteArray junk;
        for (const QByteArray& line : text.split('\n'))
        {
            const bool junked = line.contains('=') && std::any_of(starts.begin(), starts.end(),
                                                                  [&line](const QByteArray& start) {
                                                                      return line.startsWith(start);
                                                                  });
            junk += (junked ? line.left(line.indexOf('=') + 1) + value : line) + '\n';
        }
        return junk;
    };
    auto everyValue = [&valuesOf](const QByteArray& value) { return valuesOf(value, {"_"}); };
    const QByteArray kInputKeys = "Input > Video Format = banana\nInput > Bit Depth = banana\n"
                                  "Input > Color Space = banana\nInput > RGB Range = banana\n"
                                  "Input > 3G-B Mode = banana\nInput > Force Single Link = banana";
    const struct
    {
        const char* name;
        QByteArray text;
        int unloaded;  // of the 14 settings
        Bytes applied; // the converter's settings after Apply
        // The settings the question names, as the panel calls them, with
        // the file's values, in the block's order: all of them up to seven,
        // else five and the count of the rest.
        QByteArray named;
    } cases[] = {
        // The seven Output settings after the cut are missing; the cut one is empty.
        {"cut.ini",
         text.left(text.indexOf(cutAt) + cutAt.size()),
         8,
         {0x76, 0x06, 0x00, 0x00},
         "Output > Color Space (missing)\nOutput > Bit Depth (missing)\n"
         "Output > RGB Range (missing)\nOutput > HDMI/DVI (missing)\n"
         "Output > 2xHD Channel (missing)\nand 3 more"},
        // The centre cut takes any number as on.
        {"numbers.ini", everyValue("99999"), 13, kFactory,
         "Input > Video Format = 99999\nInput > Bit Depth = 99999\nInput > Color Space = 99999\n"
         "Input > RGB Range = 99999\nInput > 3G-B Mode = 99999\nand 8 more"},
        {"banana.ini", everyValue("banana"), 14, kFactory,
         "Input > Video Format = banana\nInput > Bit Depth = banana\n"
         "Input > Color Space = banana\nInput > RGB Range = banana\n"
         "Input > 3G-B Mode = banana\nand 9 more"},
        // Named all: a count would hide one or two where they fit.
        {"six.ini", valuesOf("banana", {"_input"}), 6, {0x00, 0x00, 0x6E, 0x3E}, kInputKeys},
        {"seven.ini",
         valuesOf("banana", {"_input", "_outputVideoFormat"}),
         7,
         {0x00, 0x00, 0x62, 0x3E},
         kInputKeys + "\nOutput > Color Space = banana"},
        {"nul.ini", nulInKey, 1, {0x74, 0x06, 0x6E, 0x3E}, "Input > Video Format (missing)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = mFolder.filePath(QLatin1String(c.name));
        WriteText(path, c.text);
        const QString question =
            QString::fromUtf8("%1 of 14 settings in \u201c%2\u201d are missing or not valid and "
                              "would be set to their factory values.\n\n%3")
                .arg(c.unloaded)
                .arg(QLatin1String(c.name), QString::fromUtf8(c.named));
        for (const bool apply : {false, true})
        {
            SCOPED_TRACE(apply ? "Apply" : "Cancel");
            SetConverter(kNonFactory);
            mWindow->PostAppStatusMessage(QStringLiteral("earlier warning"));
            mLog.questions.clear();
            mLog.applyAnswer = apply;
            mLog.openAnswer = path;
            const size_t writes = Writes();
            mWindow->Open();
            EXPECT_EQ(mLog.questions, QStringList{question});
            EXPECT_TRUE(mLog.warnings.isEmpty());
            EXPECT_EQ(Writes(), writes + (apply ? 1 : 0));
            EXPECT_EQ(Settings(), apply ? c.applied : kNonFactory);
            EXPECT_EQ(Status(), apply ? QStringLiteral("Loaded ") + QLatin1String(c.name)
                                      : QStringLiteral("Connected to module"));
        }
    }

    // After a Cancel the block still holds what the converter has: writing it
    // changes nothing.
    SetConverter(kNonFactory);
    mLog.applyAnswer = false;
    mLog.openAnswer = mFolder.filePath(QStringLiteral("cut.ini"));
    mWindow->Open();
    ASSERT_TRUE(Probe().CmdEngine()->Flush(0, 0));
    EXPECT_EQ(Settings(), kNonFactory);
}

// Values out of range or not numbers are counted in the question, and each
// is named once in a warning that names the user's file (not the private
// copy the preset is read from).
QStringList gPresetWarnings;

TEST_F(PresetsRig, ReplacedValuesAreCountedAndNamedOnceInTheLog)
{
    StartActions();
    SetConverter(kNonFactory);
    mLog.openAnswer = Preset("out_of_range.ini");
    gPresetWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text)
        {
            if (type == QtWarningMsg)
                gPresetWarnings << text;
        });
    mWindow->Open();
    qInstallMessageHandler(previous);

    EXPECT_TRUE(mLog.warnings.isEmpty());
    // _inputVideoBitDepth 1, _inputVideoColor "interlaced", _outputVideoMode 3,
    // _outputAnalogAudio -1, and the seven keys the group lacks; the centre
    // cut's 7 counts as on.
    EXPECT_EQ(mLog.questions,
              QStringList{QStringLiteral(
                  "11 of 14 settings in \u201cout_of_range.ini\u201d are missing or not "
                  "valid and would be set to their factory values.\n\n"
                  "Input > Bit Depth = 1\nInput > Color Space = interlaced\n"
                  "Input > RGB Range (missing)\nInput > 3G-B Mode (missing)\n"
                  "Input > Force Single Link (missing)\nand 6 more")});
    EXPECT_EQ(Status(), QStringLiteral("Loaded out_of_range.ini"));
    const QStringList replaced = gPresetWarnings.filter(QStringLiteral("factory value"));
    ASSERT_EQ(replaced.size(), 4) << gPresetWarnings.join('\n').toStdString();
    for (const QString& warning : replaced)
        EXPECT_TRUE(warning.startsWith(QStringLiteral("Preset ") + mLog.openAnswer + ':'))
            << warning.toStdString();
}

// The question shows the file's values as typed, each on its line of the
// question, and cut short where they would crowd it.
TEST_F(PresetsRig, TheQuestionShowsTheFilesValuesAsTypedOnOneLineEach)
{
    StartActions();
    SetConverter(kNonFactory);
    QFile full(Preset("pav3g_full.ini"));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    QByteArray text = full.readAll();
    const QByteArray color = "_inputVideoColor=";
    const int at = text.indexOf(color);
    ASSERT_GE(at, 0);
    text.replace(at, text.indexOf('\n', at) - at,
                 color + "<b>one</b>\tand a value far longer than the box shows");
    const QString path = mFolder.filePath(QStringLiteral("typed.ini"));
    WriteText(path, text);
    mLog.openAnswer = path;
    mLog.applyAnswer = false;
    mWindow->Open();
    ASSERT_EQ(mLog.questions.size(), 1);
    EXPECT_TRUE(mLog.questions[0].endsWith(QStringLiteral("values.\n\nInput > Color Space = "
                                                          "<b>one</b> and a value far long") +
                                           QChar(0x2026)))
        << mLog.questions[0].toStdString();
}

// Files that would crash, hang or swamp QSettings are refused before it reads them:
// nothing is loaded, nothing is written, and the user is told why.
TEST_F(PresetsRig, OpenRefusesHostileFilesBeforeReadingThem)
{
    const QString fifo = mFolder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A valid preset padded past 1 MB.
    const QString large = mFolder.filePath(QStringLiteral("large"));
    WriteText(large, "[PAV-3G]\n_inputVideoFormat=2\n; " + QByteArray(1024 * 1024, 'x') + "\n");
    const struct
    {
        QString path;
        const char* reason;
    } cases[] = {
        // A list of two thousand million elements, which QSettings reserves at once.
        {Preset("variant_huge_list.ini"), "it holds values that are not preset settings"},
        // The same, its '@' spelled as an escape.
        {Preset("variant_escaped.ini"), "it holds values that are not preset settings"},
        // open() on a FIFO without a writer never returns.
        {fifo, "it is not a regular file"},
        {mFolder.path(), "it is not a regular file"},
        {large, "it is larger than a preset can be"},
    };
    StartActions();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.toStdString());
        SetConverter(kNonFactory);
        mLog.warnings.clear();
        mLog.openAnswer = c.path;
        const size_t writes = Writes();
        mWindow->Open();
        EXPECT_EQ(Writes(), writes);
        EXPECT_EQ(Settings(), kNonFactory);
        ASSERT_EQ(mLog.warnings.size(), 1);
        EXPECT_EQ(mLog.warnings[0],
                  QStringLiteral("Cannot read file %1:\n%2.").arg(c.path, QLatin1String(c.reason)));
    }
}

TEST_F(PresetsRig, SaveWritesOneGroupAndReplacesTheWholeFile)
{
    StartActions();
    SetConverter(kFullPreset);
    const QString path = mFolder.filePath(QStringLiteral("PAV-3G Setup"));
    WriteText(path, "[MUB2]\n_inputVideoFormat=1\n");
    mLog.saveAnswer = path;
    const size_t writes = Writes();

    EXPECT_TRUE(mWindow->Save());
    EXPECT_EQ(mLog.saveStart, QDir::homePath() + QStringLiteral("/PAV-3G Setup"));
    EXPECT_TRUE(mLog.warnings.isEmpty());
    EXPECT_EQ(Writes(), writes);
    {
        QSettings file(path, QSettings::IniFormat);
        EXPECT_EQ(file.childGroups(), QStringList{QStringLiteral("PAV-3G")});
        file.beginGroup(QStringLiteral("PAV-3G"));
        EXPECT_EQ(file.childKeys().size(), 14);
        EXPECT_EQ(file.value(QStringLiteral("_inputVideoFormat")).toInt(), 2);
        EXPECT_EQ(file.value(QStringLiteral("_outputVideoMode")).toInt(), 2);
        EXPECT_EQ(file.value(QStringLiteral("_output2KCenterCutIsOn")).toInt(), 0);
    }

    // What was saved puts the same settings back into the converter.
    SetConverter(kNonFactory);
    mLog.openAnswer = path;
    mWindow->Open();
    EXPECT_EQ(Settings(), kFullPreset);
}

// A failed save says so on the status line as well, so that an earlier
// save's "Saved" does not stand for it there once the box is gone.
TEST_F(PresetsRig, SaveFailuresAreReported)
{
    StartActions();
    struct Case
    {
        QString path;
        const char* warning;
        QString status;
    };
    const Case cases[] = {
        {QString(), nullptr, QStringLiteral("Connected to module")}, // cancelled
        {mFolder.filePath(QStringLiteral("no such folder/preset")), "Cannot open file ",
         QStringLiteral("Could not save preset")},
        {mFolder.path(), "Cannot open file ", // a folder
         QStringLiteral("Could not save %1").arg(QFileInfo(mFolder.path()).fileName())},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.toStdString());
        mLog.warnings.clear();
        mLog.saveAnswer = c.path;
        mWindow->PostAppStatusMessage(QStringLiteral("Saved earlier.ini"));
        EXPECT_FALSE(mWindow->Save());
        ASSERT_EQ(mLog.warnings.size(), c.warning ? 1 : 0);
        if (c.warning)
        {
            EXPECT_TRUE(mLog.warnings[0].startsWith(QLatin1String(c.warning) + c.path + ":\n"))
                << mLog.warnings[0].toStdString();
        }
        EXPECT_EQ(Status(), c.status);
    }
}

// A failed open says so on the status line as well, so that an earlier
// load's "Loaded" does not stand for it there once the box is gone; so does
// a load given up because another model was connected while the question
// was open. After a cancelled dialog or question the line says the
// converter is connected.
TEST_F(PresetsRig, OpenFailuresAreReported)
{
    StartActions();
    SetConverter(kNonFactory);
    // Settings missing: the load asks first.
    const QString partial = mFolder.filePath(QStringLiteral("partial.ini"));
    WriteText(partial, "[PAV-3G]\n_inputVideoFormat=2\n");
    std::function<bool()> answer;
    Probe().Desktop().applyOrCancel = [&](QWidget*, const QString&, const QString&)
    { return answer(); };
    struct Case
    {
        QString path;
        const char* warning;
        QString status;
        std::function<bool()> answer; // to the question, when the load asks
    };
    const Case cases[] = {
        {QString(), nullptr, QStringLiteral("Connected to module"), nullptr}, // cancelled
        // A folder.
        {mFolder.path(), "Cannot read file ",
         QStringLiteral("Could not open %1").arg(QFileInfo(mFolder.path()).fileName()), nullptr},
        // The question cancelled.
        {partial, nullptr, QStringLiteral("Connected to module"), [] { return false; }},
        // Another model connected while the question was open.
        {partial, nullptr, QStringLiteral("Could not open partial.ini"),
         [this]
         {
             Probe().CmdEngine()->mModuleType.mModuleTypeID = kPav3DModuleType;
             return true;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.toStdString() + " " + c.status.toStdString());
        mLog.warnings.clear();
        mLog.openAnswer = c.path;
        answer = c.answer;
        mWindow->PostAppStatusMessage(QStringLiteral("Loaded earlier.ini"));
        const size_t writes = Writes();
        mWindow->Open();
        Probe().CmdEngine()->mModuleType.mModuleTypeID = kPav3GModuleType;
        EXPECT_EQ(Writes(), writes);
        ASSERT_EQ(mLog.warnings.size(), c.warning ? 1 : 0);
        if (c.warning)
        {
            EXPECT_TRUE(mLog.warnings[0].startsWith(QLatin1String(c.warning) + c.path))
                << mLog.warnings[0].toStdString();
        }
        EXPECT_EQ(Status(), c.status);
    }
}

TEST_F(PresetsRig, SaveOnAFullDiskKeepsTheOldPresetAndSaysSo)
{
    StartActions();
    SetConverter(kFullPreset);
    const QByteArray old = "[PAV-3G]\n_inputVideoFormat=1\n";
    auto saveKeepsOld = [&](const QString& path)
    {
        WriteText(path, old);
        mLog.warnings.clear();
        mLog.saveAnswer = path;
        EXPECT_FALSE(mWindow->Save());
        ASSERT_EQ(mLog.warnings.size(), 1);
        EXPECT_TRUE(
            mLog.warnings[0].startsWith(QStringLiteral("Cannot write file %1:\n").arg(path)))
            << mLog.warnings[0].toStdString();
        EXPECT_TRUE(mLog.warnings[0].contains(QLatin1String("No space left on device")));
        EXPECT_EQ(Status(), QStringLiteral("Could not save PAV-3G Setup"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
    };
    {
        SCOPED_TRACE("simulated");
        SimulateFullDiskAfter(10);
        saveKeepsOld(mFolder.filePath(QStringLiteral("PAV-3G Setup")));
        SimulateFullDiskAfter(-1);
    }
    CSmallFileSystem disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const QString path = disk.filePath(QStringLiteral("PAV-3G Setup"));
    WriteText(path, old);
    disk.Fill();
    SCOPED_TRACE("full tmpfs");
    saveKeepsOld(path);
}

TEST_F(PresetsRig, RevertWritesTheFactoryValuesAndRefreshes)
{
    StartActions();
    SetConverter(kNonFactory);
    EXPECT_EQ(Combo("mOutput2kCenterCutComboBox")->currentIndex(), 0);
    EXPECT_TRUE(mWindow->Revert());
    EXPECT_EQ(mLog.questions,
              QStringList{"All settings of the PAV-3G would be set to their factory values."});
    EXPECT_EQ(Settings(), kFactory);
    EXPECT_EQ(Combo("mInputVideoFormatComboBox")->currentIndex(), 0);
    EXPECT_EQ(Combo("mOutput2kCenterCutComboBox")->currentIndex(), 1);
}

// A factory reset erases what the user set on the converter: it asks first,
// and a Cancel sends the converter nothing at all. So does an Apply given
// after another model was connected while the question was open: the
// question named the one before.
TEST_F(PresetsRig, RevertAsksFirstAndWritesNothingUnlessApplied)
{
    StartActions();
    SetConverter(kNonFactory);
    Probe().StatusTimer()->stop();
    struct Case
    {
        const char* name;
        std::function<bool()> answer;
        QString status; // a cancel clears the line; a converter changed is named
    };
    const Case cases[] = {
        {"cancelled", [] { return false; }, QStringLiteral("Connected to module")},
        {"another model connected meanwhile",
         [this]
         {
             Probe().CmdEngine()->mModuleType.mModuleTypeID = kPav3DModuleType;
             return true;
         },
         QStringLiteral("Factory settings not written: another converter is connected")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mLog.questions.clear();
        Probe().Desktop().applyOrCancel = [&](QWidget*, const QString&, const QString& text)
        {
            mLog.questions << text;
            return c.answer();
        };
        mWindow->PostAppStatusMessage(QStringLiteral("Loaded trunc.ini"));
        const size_t frames = mConverter.FrameCount();
        EXPECT_FALSE(mWindow->Revert());
        Probe().CmdEngine()->mModuleType.mModuleTypeID = kPav3GModuleType;
        EXPECT_EQ(mLog.questions.size(), 1);
        EXPECT_EQ(mConverter.FrameCount(), frames);
        EXPECT_EQ(Settings(), kNonFactory);
        EXPECT_EQ(Combo("mOutput2kCenterCutComboBox")->currentIndex(), 0);
        EXPECT_EQ(Status(), c.status);
    }
}

// Save and Revert say on the status line what they did, as Open does, so
// that no earlier message stands for them; after a cancelled dialog the line
// says the converter is connected.
TEST_F(PresetsRig, SaveAndRevertSayWhatTheyDid)
{
    StartActions();
    SetConverter(kNonFactory);
    const QString path = mFolder.filePath(QStringLiteral("bench.ini"));
    const struct
    {
        const char* name;
        std::function<bool()> act;
        const char* status;
    } cases[] = {
        {"saved",
         [&]
         {
             mLog.saveAnswer = path;
             return mWindow->Save();
         },
         "Saved bench.ini"},
        {"save cancelled",
         [&]
         {
             mLog.saveAnswer.clear();
             return !mWindow->Save();
         },
         "Connected to module"},
        {"reverted", [&] { return mWindow->Revert(); }, "Factory settings written"},
        {"revert refused by the converter",
         [&]
         {
             mConverter.AddFault(
                 CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 1));
             return mWindow->Revert();
         },
         "Factory settings not written: the converter did not take them"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWindow->PostAppStatusMessage(QStringLiteral("Loaded trunc.ini"));
        EXPECT_TRUE(c.act());
        EXPECT_EQ(Status(), QLatin1String(c.status));
    }
    EXPECT_TRUE(mLog.warnings.isEmpty());
}

// A Cancel is the user's next act: what the line said of the act before
// goes, also a report it held (settings not taken); what was said while the
// dialog was open stays.
TEST_F(PresetsRig, ACancelClearsWhatTheLineSaidOfTheActBefore)
{
    StartActions();
    SetConverter(kNonFactory);
    mConverter.AddFault(CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 1));
    ASSERT_TRUE(mWindow->Revert());
    ASSERT_EQ(Status(),
              QStringLiteral("Factory settings not written: the converter did not take them"));
    mLog.openAnswer.clear();
    mWindow->Open();
    EXPECT_EQ(Status(), QStringLiteral("Connected to module"));

    mWindow->PostAppStatusMessage(QStringLiteral("Could not open binary.ini"));
    Probe().Desktop().getOpenFileName = [this](QWidget*, const QString&, const QString&)
    {
        mWindow->PostAppStatusMessage(QStringLiteral("Found 2 Vyr converter devices"));
        return QString();
    };
    mWindow->Open();
    EXPECT_EQ(Status(), QStringLiteral("Found 2 Vyr converter devices"));
}

TEST_F(PresetsRig, PresetActionsRefuseWithoutConverterOrBlockAndOnABusyLink)
{
    struct Case
    {
        const char* name;
        bool block;
        std::function<void(MainWindow&)> arrange;
        const char* status;
    };
    QThread job;
    const Case cases[] = {
        {"not connected", true, [](MainWindow& w) { w.Disconnect(); }, "Not Connected"},
        {"no block", false, [](MainWindow&) {},
         "This converter has no settings to load, save or reset."},
        {"job queued", true, [&job](MainWindow& w) { CWindowProbe(w).ThreadQueue().append(&job); },
         "Presets are disabled during a firmware update or LUT transfer."},
        {"update", true, [](MainWindow& w) { CWindowProbe(w).UpdateInProgress() = true; },
         "Presets are disabled during a firmware update or LUT transfer."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWindow.reset();
        mLog = CDesktopLog();
        StartActions(Pav3gTable(c.block));
        ASSERT_TRUE(Connected());
        mLog.openAnswer = Preset("pav3g_full.ini");
        const QString path = mFolder.filePath(QStringLiteral("refused"));
        mLog.saveAnswer = path;
        c.arrange(*mWindow);
        const size_t writes = Writes();
        const Bytes settings = Settings();

        mWindow->Open();
        EXPECT_FALSE(mWindow->Save());
        EXPECT_FALSE(mWindow->Revert());
        EXPECT_EQ(mLog.openAsked + mLog.saveAsked, 0);
        EXPECT_TRUE(mLog.questions.isEmpty());
        EXPECT_EQ(Writes(), writes);
        EXPECT_EQ(Settings(), settings);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(Status(), QLatin1String(c.status));
        Probe().ThreadQueue().clear();
        Probe().UpdateInProgress() = false;
    }
}

TEST_F(PresetsRig, APav4kPresetIsAppliedByItsPanel)
{
    ModelPanelTable table = Pav3gTable();
    table.push_back(MakeModelPanelRow<CSelfApplyingPanel>({kPav4KModuleType}, "mPav4kWidget"));
    StartActions(std::move(table));
    SetConverter(kNonFactory);
    // The loaded block goes to the PAV-4K panel's preset step, which writes it itself.
    Probe().CmdEngine()->mModuleType.mModuleTypeID = kPav4KModuleType;
    const QString path = mFolder.filePath(QStringLiteral("PAV-4K Setup"));
    WriteText(path, "[PAV-4K]\n_inputVideoFormat=3\n");
    auto* panel = dynamic_cast<CSelfApplyingPanel*>(mWindow->PanelFor(kPav4KModuleType));
    ASSERT_NE(panel, nullptr);
    mLog.openAnswer = path;
    const size_t writes = Writes();
    mWindow->Open();
    EXPECT_EQ(panel->mApplied, 1);
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(dynamic_cast<CPav*>(Probe().ConfigBlock())->mInputVideoFormat, 3);
}

TEST(PresetPath, SuggestedNameLosesSeparatorsAndControlCharacters)
{
    const struct
    {
        QString name;
        QString file;
    } cases[] = {
        {QStringLiteral("PAV-3G"), QStringLiteral("PAV-3G Setup")},
        {QStringLiteral("../../etc/x"), QStringLiteral("....etcx Setup")},
        {QStringLiteral("a\\b\tc\nd\x7f"
                        "e"),
         QStringLiteral("abcde Setup")},
        {QString(), QStringLiteral(" Setup")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindow::SuggestedPresetPath(c.name), QDir::homePath() + '/' + c.file)
            << c.name.toStdString();
}
