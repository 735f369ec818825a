// Presets: Open, Save and Revert end to end against the simulated PAV-3G.
#include "actionsrig.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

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
    struct Case
    {
        const char* file; // nullptr: the dialog is cancelled
        Bytes expected;   // the converter's settings afterwards
        const char* warning;
    };
    const Case cases[] = {
        {"pav3g_full.ini", kFullPreset, nullptr},
        // Keys the group lacks take their factory values; other groups are ignored.
        {"pav3g_partial.ini", {0x03, 0x00, 0x01, 0x00}, nullptr},
        // No PAV-3G group: nothing is loaded and nothing is written.
        {"mub2_only.ini", kNonFactory, "holds no settings for the PAV-3G"},
        {"unterminated_group.ini", kNonFactory, "Cannot read file"},
        {"missing.ini", kNonFactory, "Cannot open file "},
        {nullptr, kNonFactory, nullptr},
    };
    StartActions();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file ? c.file : "cancelled");
        SetConverter(kNonFactory);
        mLog.warnings.clear();
        mLog.openAnswer = c.file ? Preset(c.file) : QString();
        const size_t writes = Writes();
        mWindow->Open();
        EXPECT_EQ(Settings(), c.expected);
        EXPECT_EQ(Writes(), writes + (c.warning || !c.file ? 0 : 1));
        if (c.warning)
        {
            ASSERT_EQ(mLog.warnings.size(), 1);
            EXPECT_TRUE(mLog.warnings[0].contains(QLatin1String(c.warning)))
                << mLog.warnings[0].toStdString();
            EXPECT_TRUE(mLog.warnings[0].contains(mLog.openAnswer));
        }
        else
        {
            EXPECT_TRUE(mLog.warnings.isEmpty());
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

TEST_F(PresetsRig, SaveFailuresAreReported)
{
    StartActions();
    struct Case
    {
        QString path;
        const char* warning;
    };
    const Case cases[] = {
        {QString(), nullptr}, // cancelled
        {mFolder.filePath(QStringLiteral("no such folder/preset")), "Cannot open file "},
        {mFolder.path(), "Cannot open file "}, // a folder
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.toStdString());
        mLog.warnings.clear();
        mLog.saveAnswer = c.path;
        EXPECT_FALSE(mWindow->Save());
        ASSERT_EQ(mLog.warnings.size(), c.warning ? 1 : 0);
        if (c.warning)
        {
            EXPECT_TRUE(mLog.warnings[0].startsWith(QLatin1String(c.warning) + c.path + ":\n"))
                << mLog.warnings[0].toStdString();
        }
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
    EXPECT_EQ(Settings(), kFactory);
    EXPECT_EQ(Combo("mInputVideoFormatComboBox")->currentIndex(), 0);
    EXPECT_EQ(Combo("mOutput2kCenterCutComboBox")->currentIndex(), 1);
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
