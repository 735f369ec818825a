// MainWindow: presets. A preset file is an INI file with one group per model,
// named by the model's module name, holding the keys its block's Save writes.
#include "app/mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTabWidget>

#include <algorithm>
#include <memory>

#include "app/answeringstate.h"
#include "app/modelpanel.h"
#include "app/modelpaneltable.h"
#include "app/paneldoor.h"
#include "base/files/filewrite.h"
#include "base/files/initext.h"
#include "catalogue/moduletype.h"
#include "protocol/configblockif.h"
#include "protocol/presetfile.h"
#include "widgets/plaintext.h"

namespace
{
// Refused on a busy link, with no converter or with no block: each a status text.
const char* const kPresetsBusyText = QT_TRANSLATE_NOOP(
    "MainWindow", "Presets are disabled during a firmware update or LUT transfer.");
const char* const kNotConnectedText = QT_TRANSLATE_NOOP("MainWindow", "Not Connected");
const char* const kNoBlockText =
    QT_TRANSLATE_NOOP("MainWindow", "This converter has no settings to load, save or reset.");

// The INI text QSettings writes for one group of the block, made in memory:
// nothing already in the user's file is merged in, and no scratch file is
// left behind by a program killed while it saves.
bool IniText(const QString& group, const CConfigBlockIF& block, QByteArray& text, QString& error)
{
    const std::unique_ptr<QSettings> settings = MemorySettings();
    settings->beginGroup(group);
    block.Save(*settings);
    settings->endGroup();
    if (!SettingsIniText(*settings, text))
    {
        error = MainWindow::tr("the settings could not be written");
        return false;
    }
    return true;
}
// Why a preset file was not read, for "Cannot read file %1:\n%2.".
QString PresetRefusalText(int result, const CPresetFile& preset)
{
    switch (result)
    {
    case kPresetNotRegularFile:
        return MainWindow::tr("it is not a regular file");
    case kPresetTooLarge:
        return MainWindow::tr("it is larger than a preset can be");
    case kPresetEncodedValue:
        return MainWindow::tr("it holds values that are not preset settings");
    case kPresetNotSettings:
        return MainWindow::tr("it is not a settings file");
    default:
        return preset.errorText();
    }
}

// The groups of a preset file that are models' groups.
QStringList ModelGroups(const QStringList& groups)
{
    QStringList models;
    for (const QString& group : groups)
        for (int id = kUnknownModuleType + 1; id < kModuleTypeCount; ++id)
            if (group == QLatin1String(CModuleType::_moduleTypeIDNames[id].mModuleName))
            {
                models << group;
                break;
            }
    return models;
}

// Why a readable preset file is not loaded into the model's block; empty
// when it holds settings of the model.
QString PresetRefusal(const CPresetFile& preset, const QString& path, const QString& group,
                      const CPresetTally& tally)
{
    if (preset.HasGroup(group))
    {
        // A group none of whose keys is the model's would load nothing but
        // factory values; a block that counts no settings is taken at its word.
        if (tally.mSettings == 0 || tally.Found() > 0)
            return QString();
    }
    else if (const QStringList models = ModelGroups(preset.Groups()); !models.isEmpty())
    {
        return MainWindow::tr("The file %1 holds settings for the %2, not for the %3.")
            .arg(path, models.join(QLatin1String(", ")), group);
    }
    return MainWindow::tr("The file %1 holds no settings for the %2.").arg(path, group);
}

// The settings a question names when it counts the rest; it counts three at
// least, as two names take hardly more room than the line counting them.
constexpr int kNamedSettings = 5;
constexpr int kCountedAtLeast = 3;
// A value from the file as the question shows it: on one line, and cut
// short where it would crowd the box.
constexpr int kShownValueLength = 32;

QString ShownValue(const QString& value)
{
    QString shown = OneLineText(value);
    if (shown.size() > kShownValueLength)
        shown = shown.left(kShownValueLength - 1) + QChar(0x2026);
    return shown;
}

// The settings in the order of the panel's pages: a setting is named "Page >
// Label", and a block lists them in its own order (its table's, then its
// own keys'). Within a page, and for a name no page has, the block's order
// stands; those come last.
std::vector<CPresetSetting> InPageOrder(std::vector<CPresetSetting> settings,
                                        const QStringList& pages)
{
    const auto page = [&pages](const CPresetSetting& setting)
    {
        const int end = setting.mName.indexOf(QLatin1String(" > "));
        const int at = end < 0 ? -1 : pages.indexOf(setting.mName.left(end));
        return at < 0 ? pages.size() : at;
    };
    std::stable_sort(settings.begin(), settings.end(),
                     [&page](const CPresetSetting& a, const CPresetSetting& b)
                     { return page(a) < page(b); });
    return settings;
}

// The question before a load that would leave settings at their factory
// values: how many, then the first few by the names the panel gives them,
// each with what the file holds for it.
QString UnloadedSettingsQuestion(const CPresetTally& tally, const QString& fileName,
                                 const QStringList& pages)
{
    QString question = MainWindow::tr("%1 of %2 settings in \u201c%3\u201d are missing or not "
                                      "valid and would be set to their factory values.")
                           .arg(tally.Unloaded())
                           .arg(tally.mSettings)
                           .arg(fileName);
    const std::vector<CPresetSetting> unloaded = InPageOrder(tally.mUnloaded, pages);
    const int count = int(unloaded.size());
    if (count == 0)
        return question;
    const int named = count < kNamedSettings + kCountedAtLeast ? count : kNamedSettings;
    QStringList lines;
    for (int i = 0; i < named; ++i)
    {
        const CPresetSetting& setting = unloaded[size_t(i)];
        QString line =
            setting.mValue.isNull()
                ? MainWindow::tr("%1 (missing)").arg(setting.mName)
                : MainWindow::tr("%1 = %2").arg(setting.mName, ShownValue(setting.mValue));
        if (!setting.mWhy.isEmpty())
            line = MainWindow::tr("%1: %2").arg(line, setting.mWhy);
        lines << line;
    }
    if (named < count)
        lines << MainWindow::tr("and %1 more").arg(count - named);
    return question + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

// The titles of the panel's pages, in their order; none without a panel.
QStringList PageTitles(const ModelPanel* panel)
{
    QStringList titles;
    const QTabWidget* tabs = panel ? panel->Common().mGroupBox : nullptr;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        titles << tabs->tabText(i).remove(QLatin1Char('&'));
    return titles;
}
} // namespace

QString MainWindow::PresetGroupName() const
{
    const int id = mCmdEngine ? int(mCmdEngine->mModuleType.mModuleTypeID) : kUnknownModuleType;
    if (id < 0 || id >= kModuleTypeCount)
        return QString();
    return QString::fromLatin1(CModuleType::_moduleTypeIDNames[id].mModuleName);
}

QString MainWindow::SuggestedPresetPath(const QString& moduleName)
{
    QString name;
    for (const QChar c : moduleName)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c.category() != QChar::Other_Control)
            name.append(c);
    return QStringLiteral("%1/%2 Setup").arg(QDir::homePath(), name);
}

bool MainWindow::LinkBusy() const
{
    return IsJobRunning() || mUpdateInProgress || IsDiscovering();
}

bool MainWindow::PresetTargetReady(const QString& notDone, const QString& advice)
{
    const char* refusal = nullptr;
    if (LinkBusy())
        refusal = kPresetsBusyText;
    else if (ConverterNotAnswering())
    {
        // The line goes on saying it is not answering, and when it is tried,
        // which is the reason; once it answers, that nothing was done.
        ReportToUser(notDone, advice);
        return false;
    }
    else if (!mCmdEngine || !mCmdEngine->isConnected())
        refusal = kNotConnectedText;
    else if (!mConfigBlock)
        refusal = kNoBlockText;
    if (refusal)
        PostAppStatusMessage(tr(refusal));
    return !refusal;
}

void MainWindow::Open()
{
    // Checked before the dialog and again after it: the status poll and USB
    // events run while it is open.
    if (!PresetTargetReady(tr("No preset was opened")))
        return;
    const QString lineBefore = StatusText();
    const QString path = mDesktop.getOpenFileName(this, tr("Select Setup File"), QString());
    if (path.isEmpty())
        return Cancelled(lineBefore);
    // The name and path are the user's, each shown on one line.
    const QString fileName = OneLineText(QFileInfo(path).fileName());
    const QString shownPath = OneLineText(path);
    // Said when a converter that did not take the file's settings answers
    // again: they are not sent by themselves.
    const QString notWritten = tr("Settings of %1 not written").arg(fileName);
    const QString openAgain = tr("open %1 again to apply it").arg(fileName);
    if (!PresetTargetReady(notWritten, openAgain))
        return;
    const QString group = PresetGroupName();

    // A file not loaded says so on the status line as well, so that an
    // earlier load's text does not stand there once the box is gone.
    const auto notLoaded = [&] { PostAppStatusMessage(tr("Could not open %1").arg(fileName)); };
    const auto refuse = [&](const QString& message)
    {
        notLoaded();
        mDesktop.warning(this, tr("Vyr Trimdeck"), message);
    };
    CPresetFile preset;
    const int read = preset.Read(path);
    if (read == kPresetOpenFailed)
        return refuse(tr("Cannot open file %1:\n%2.").arg(shownPath, preset.errorText()));
    if (read != kPresetReadOk)
        return refuse(
            tr("Cannot read file %1:\n%2.").arg(shownPath, PresetRefusalText(read, preset)));
    // What the load would find, counted on a block of the model's own before
    // the connected block is touched: a Cancel leaves that block as it was.
    const ModelPanelRow* row = RowFor(mCmdEngine->mModuleType.mModuleTypeID);
    const std::unique_ptr<CConfigBlockIF> trial =
        row && row->makeBlock ? row->makeBlock(*mCmdEngine) : nullptr;
    const CPresetTally tally = trial ? preset.TrialLoad(group, *trial) : CPresetTally();
    const QString refusal = PresetRefusal(preset, shownPath, group, tally);
    if (!refusal.isEmpty())
        return refuse(refusal);
    if (tally.Unloaded() > 0)
    {
        const QString question = UnloadedSettingsQuestion(
            tally, fileName, PageTitles(PanelFor(mCmdEngine->mModuleType.mModuleTypeID)));
        if (!mDesktop.applyOrCancel(this, tr("Vyr Trimdeck"), question))
            return Cancelled(lineBefore);
    }
    // The converter may have gone or changed, or a job started, while the
    // question was open; gone or busy, the refusal says why.
    if (!PresetTargetReady(notWritten, openAgain))
        return;
    if (PresetGroupName() != group)
        return notLoaded();
    CWritesOutcome written;
    ModelPanel* panel = PanelFor(mCmdEngine->mModuleType.mModuleTypeID);
    {
        // Nothing goes to a converter not answering: the block keeps what
        // the converter holds.
        ConverterAct act(*this, ActKind::kAsk);
        if (!act.MaySend() || !panel)
            return ReportToUser(notWritten, openAgain);
        preset.LoadInto(group, *mConfigBlock);
        // The model's panel writes the block (and may apply part of it
        // first), through its door: what its writes came to is what the
        // file's settings came to.
        written = panel->Door().OutcomeOfWrites([&] { panel->PresetLoaded(*mConfigBlock); },
                                                tr("Settings of %1").arg(fileName));
    }
    // Said after the refresh, which may post its own status; a converter
    // that stopped answering on the way is named by the act's end, after
    // what became of the file's settings.
    SayWholeSettingsCame(*panel, written, tr("Settings of %1").arg(fileName),
                         tr("Loaded %1").arg(fileName), openAgain);
}

void MainWindow::SayWholeSettingsCame(ModelPanel& panel, const CWritesOutcome& came,
                                      const QString& settings, const QString& written,
                                      const QString& advice)
{
    CPanelDoor& door = panel.Door();
    const QString notWritten = tr("%1 not written").arg(settings);
    switch (came.came)
    {
    case WriteCame::kWritten:
        // What the program owed the converter would put back settings they
        // replaced.
        door.SettingsReplaced();
        PostAppStatusMessage(written);
        return;
    case WriteCame::kHeld:
        // Held for the converter, they are its settings to come: what it
        // was owed would put back settings they replaced. The controls show
        // them (a read of the block keeps what waits in it).
        door.SettingsReplaced();
        UpdateUi();
        ReportToUser(tr("%1 not written yet: %2").arg(settings, came.why));
        return;
    case WriteCame::kRefused:
        ReportToUser(tr("%1 not written: the converter did not take them").arg(settings));
        return;
    case WriteCame::kNotDone:
        if (!came.why.isEmpty())
            return ReportToUser(tr("%1 not written: %2").arg(settings, came.why));
        return ReportToUser(notWritten, advice);
    case WriteCame::kUnanswered:
        // Stored, they may have been kept all the same: what the converter
        // keeps, read once it answers again, settles it. Kept, that is said;
        // not kept, the line goes on saying they were not written.
        if (came.inDoubt)
            door.NameChangeInDoubt(
                tr("%1 written after all: the converter keeps them").arg(settings), QString(),
                true);
        return ReportToUser(notWritten, advice);
    case WriteCame::kNothing:
    case WriteCame::kNotSent:
        return ReportToUser(notWritten, advice);
    }
}

bool MainWindow::Save()
{
    if (!PresetTargetReady(tr("No preset was saved")))
        return false;
    const QString group = PresetGroupName();
    const QString lineBefore = StatusText();
    const QString path = mDesktop.getSaveFileName(this, tr("Save Device Settings to File"),
                                                  SuggestedPresetPath(group));
    if (path.isEmpty())
    {
        Cancelled(lineBefore);
        return false;
    }
    // The file is replaced whole or left as it was. Either way the status
    // line says which, so that an earlier save's text does not stand there.
    const QString fileName = OneLineText(QFileInfo(path).fileName());
    const QString notSaved = tr("Could not save %1").arg(fileName);
    if (!PresetTargetReady(notSaved))
        return false;
    const QString shownPath = OneLineText(path);
    const auto refuse = [&](const QString& message)
    {
        PostAppStatusMessage(notSaved);
        mDesktop.warning(this, tr("Vyr Trimdeck"), message);
        return false;
    };
    QByteArray text;
    QString error;
    if (!IniText(group, *mConfigBlock, text, error))
        return refuse(tr("Cannot write file %1:\n%2.").arg(shownPath, error));
    const int written = WriteFileWhole(path, text, &error);
    if (written != kFileWriteOk)
    {
        const QString message = written == kFileWriteOpenFailed ? tr("Cannot open file %1:\n%2.")
                                                                : tr("Cannot write file %1:\n%2.");
        return refuse(message.arg(shownPath, error));
    }
    PostAppStatusMessage(tr("Saved %1").arg(fileName));
    return true;
}

bool MainWindow::Revert()
{
    const QString notWritten = tr("Factory settings not written");
    if (!PresetTargetReady(notWritten))
        return false;
    // One click must not erase what the user set on the converter.
    const QString group = PresetGroupName();
    const QString lineBefore = StatusText();
    if (!mDesktop.applyOrCancel(
            this, tr("Vyr Trimdeck"),
            tr("All settings of the %1 would be set to their factory values.").arg(group)))
    {
        Cancelled(lineBefore);
        return false;
    }
    // The converter may have gone or changed, or a job started, while the
    // question was open: the question named the one before.
    if (!PresetTargetReady(notWritten))
        return false;
    if (PresetGroupName() != group)
    {
        PostAppStatusMessage(tr("Factory settings not written: another converter is connected"));
        return false;
    }
    CWritesOutcome written;
    ModelPanel* panel = PanelFor(mCmdEngine->mModuleType.mModuleTypeID);
    {
        // One act: a converter that stops answering at the first write
        // costs it one time-out, and is asked nothing more. Nothing goes to
        // one not answering: the block keeps what the converter holds.
        const ConverterAct act(*this, ActKind::kAsk);
        if (!act.MaySend() || !panel)
        {
            ReportToUser(notWritten);
            return false;
        }
        mConfigBlock->ClearToFactoryDefaults();
        // Through the model's door: what its write came to is what the
        // factory settings came to.
        written = panel->Door().OutcomeOfWrites(
            [&] { panel->FactorySettingsLoaded(*mConfigBlock); }, tr("Factory settings"));
        TerminateUi();
        UpdateUi();
    }
    // Said after the refresh, which may post its own status.
    SayWholeSettingsCame(*panel, written, tr("Factory settings"), tr("Factory settings written"));
    return true;
}
