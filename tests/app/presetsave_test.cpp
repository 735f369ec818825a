// A preset is made in memory and written whole: no scratch file or folder
// of its own, so a program killed while it saves leaves nothing behind in
// the temporary folder, and a save needs none. The file is still byte for
// byte what QSettings writes of the model's block.
#include "actionsrig.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "base/files/initext.h"
#include "catalogue/moduletype.h"
#include "models/modelpanels.h"
#include "protocol/configblockif.h"

namespace
{
// The preset text of block under group: in memory, and through a file as
// QSettings writes it.
QByteArray MemoryPreset(const CConfigBlockIF& block, const QString& group)
{
    const auto settings = MemorySettings();
    settings->beginGroup(group);
    block.Save(*settings);
    settings->endGroup();
    QByteArray text("<refused>");
    SettingsIniText(*settings, text);
    return text;
}

QByteArray FilePreset(const CConfigBlockIF& block, const QString& group)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preset.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(group);
        block.Save(settings);
        settings.endGroup();
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not written>");
}

// Sets an environment variable for the scope, and puts back what was there.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : mName(name), mWasSet(qEnvironmentVariableIsSet(name)), mOld(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (mWasSet)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }

private:
    const char* mName;
    bool mWasSet;
    QByteArray mOld;
};
} // namespace

TEST_F(ActionsRig, APresetIsSavedWithoutATemporaryFolder)
{
    StartActions();
    QTemporaryDir folder;
    // Where the temporary folder would be, a file: nothing can be made there.
    const QString blocked = folder.filePath(QStringLiteral("tmp"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString path = folder.filePath(QStringLiteral("PAV-3G Setup"));
    mLog.saveAnswer = path;
    bool saved = false;
    {
        const ScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(blocked));
        saved = mWindow->Save();
    }
    EXPECT_TRUE(saved);
    EXPECT_TRUE(mLog.warnings.isEmpty()) << mLog.warnings.join(' ').toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Saved PAV-3G Setup"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), FilePreset(*Probe().ConfigBlock(), QStringLiteral("PAV-3G")));
}

// What every model's block saves, at its factory values (numbers, flags and
// the 4K models' decimal gamut texts), is the file QSettings would write.
TEST_F(ActionsRig, EveryModelsPresetIsWhatQSettingsWrites)
{
    StartActions();
    CCmdEngine& engine = *Probe().CmdEngine();
    int blocks = 0;
    for (const ModelPanelRow& row : ModelPanels())
    {
        if (!row.makeBlock)
            continue;
        for (const ModuleTypeID id : row.ids)
        {
            const QString group =
                QString::fromLatin1(CModuleType::_moduleTypeIDNames[id].mModuleName);
            SCOPED_TRACE(group.toStdString());
            const std::unique_ptr<CConfigBlockIF> block = row.makeBlock(engine);
            block->ClearToFactoryDefaults();
            EXPECT_EQ(MemoryPreset(*block, group).toStdString(),
                      FilePreset(*block, group).toStdString());
            ++blocks;
        }
    }
    EXPECT_GT(blocks, 0);
}
