/*
 * Fills the edits and texts that show the connected converter, reading its module information from
 * the engine and its release version from the catalogue. ValidatedReleaseVersion feeds the update
 * pane, the summary and the major/minor query, and IsValid then decides between a real version and
 * a fallback. Nothing is kept between calls: the manufacturing step and the slow-boot count are
 * the caller's variables, changed through references, so the caller must pass the same ones at
 * each refresh.
 */
#include "discovery/updateinfopanes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "catalogue/assemblies.h"
#include "catalogue/moduletype.h"
#include "engine/cmdengine.h"
#include "protocol/identitytext.h"
#include "widgets/statuslabel.h"

namespace UpdateInfoPanes
{
namespace
{
// An edit being typed into, or holding what the user typed or recalled (its
// modified flag; a text set from here clears it), keeps its text.
void SetUnlessUsersOwn(QLineEdit* edit, const QString& text)
{
    if (edit && !edit->hasFocus() && !edit->isModified())
        edit->setText(text);
}

// A null engine counts as not connected, so callers may dereference the engine once this returns
// true.
bool Connected(const CCmdEngine* engine)
{
    return engine && engine->isConnected();
}

// The slow-boot series ends after this many reloads.
constexpr int32 kSlowBootReloads = 15;
} // namespace

CVersion ValidatedReleaseVersion(const CAssemblies* assemblies, const CModuleType& module)
{
    return assemblies ? assemblies->ValidateReleaseVersion(module) : CVersion::_nullVersion;
}

bool IsValid(const CVersion& version)
{
    return IsValidVersion(version);
}

void UpdateUpdatePane(const CCmdEngine* engine, const CAssemblies* assemblies,
                      const CAssembly* release, QLineEdit* installedEdit, QLineEdit* selectedEdit)
{
    // Written before the connection check, so the selected release shows even with no converter
    // connected.
    SetTextIfChanged(selectedEdit,
                     release ? release->mReleaseVersion.GetVersionStr() : QObject::tr("Unknown"));
    if (!Connected(engine))
    {
        if (installedEdit)
            installedEdit->setText(QString());
        return;
    }
    const CVersion v = ValidatedReleaseVersion(assemblies, engine->mModuleType);
    SetTextIfChanged(installedEdit, IsValid(v) ? v.GetVersionStr() : QObject::tr("Unknown"));
}

// Writes only 0 and 2 into step; 1 and 3 have to come from the caller. With no valid application
// version, step 0 gives the birthday prompt and step 1 the power cycle. Once the version is valid,
// an erased name moves step to 2, and a later call with a stored serial asks for the FPGA update.
QString ManufacturingPrompt(const CModuleType& module, int32& step)
{
    if (IsValid(module.mCNCApp.mVersion))
    {
        if (step == 2)
        {
            if (!IsErasedIdentityText(module.mSerialID))
                return QObject::tr("Manufacturing - FPGA Update");
            return QString();
        }
        if (step == 3)
            return QString();
        if (IsErasedIdentityText(module.mModuleName))
        {
            step = 2;
            return QObject::tr("Manufacturing - Set Info");
        }
        return QString();
    }
    if (step == 1)
        return QObject::tr("Manufacturing - Power Cycle");
    // A step of 2 or 3 also falls back to 0 here: without a valid application version the sequence
    // starts over.
    step = 0;
    return QObject::tr("Manufacturing - First Birthday Update");
}

void UpdateInfoPane(const CCmdEngine* engine, QLineEdit* typeEdit, QLineEdit* nameEdit,
                    QLineEdit* assemblyEdit, QLineEdit* serialEdit)
{
    if (!Connected(engine))
    {
        // Clears even an edit in use, unlike the connected path; setText also resets the modified
        // flag, so the next converter's values can fill it.
        for (QLineEdit* edit : {typeEdit, nameEdit, assemblyEdit, serialEdit})
            if (edit)
                edit->setText(QString());
        return;
    }
    const CModuleType& module = engine->mModuleType;
    SetUnlessUsersOwn(nameEdit, ShownIdentityText(module.mModuleName));
    SetUnlessUsersOwn(typeEdit, ModuleTypeName(module.mModuleTypeID));
    SetUnlessUsersOwn(assemblyEdit, ShownIdentityText(module.mBoardAssemblyID));
    SetUnlessUsersOwn(serialEdit, ShownIdentityText(module.mSerialID));
}

QString ImageSummary(const CCmdEngine* engine, const CAssemblies* assemblies,
                     bool updateInProgress, QTimer* slowBootTimer, int32& slowBootRetries)
{
    QString text = QStringLiteral("Unknown Device");
    // Returns before the slow-boot code, so an update in progress neither arms the timer nor
    // changes the count.
    if (!Connected(engine) || updateInProgress)
        return text;

    const CModuleType& module = engine->mModuleType;
    const CVersion v = ValidatedReleaseVersion(assemblies, module);
    if (slowBootTimer)
    {
        // A converter whose FPGAs report late after power-up: reload its
        // versions a few times, a second apart.
        const bool unmatched = v.mMajor == 255 || v.mMinor == 255;
        const bool reportsFirmware =
            module.mCNCApp.mVersion.mMinor != 255 && module.mSafeBoot.mVersion.mMinor != 255;
        // Starting an active timer would restart its second, so frequent refreshes could postpone
        // the reload indefinitely; hence the isActive test.
        if (unmatched && reportsFirmware && module.mModuleTypeID != 0 &&
            !slowBootTimer->isActive() && slowBootRetries < kSlowBootReloads)
        {
            slowBootTimer->start(1000);
            ++slowBootRetries;
        }
        // Reached in the same call that raises the count from 14 to 15, so the timer just started
        // is stopped again. The count returns to 0, which lets a later call begin a new series.
        if (slowBootRetries >= kSlowBootReloads)
        {
            if (slowBootTimer->isActive())
                slowBootTimer->stop();
            slowBootRetries = 0;
        }
    }
    const QString version = IsValid(v) ? v.GetVersionStr() : QObject::tr("Unknown");
    return QStringLiteral("Version: %1  Sn: %2").arg(version, ShownIdentityText(module.mSerialID));
}

bool ConnectedModuleReleaseVersion(const CCmdEngine* engine, const CAssemblies* assemblies,
                                   bool updateInProgress, uint8& major, uint8& minor)
{
    // Leaves major and minor untouched, whereas an unmatched release below sets both to 0.
    if (!Connected(engine) || updateInProgress)
        return false;
    const CVersion v = ValidatedReleaseVersion(assemblies, engine->mModuleType);
    if (IsValid(v))
    {
        major = v.mMajor;
        minor = v.mMinor;
        return true;
    }
    major = 0;
    minor = 0;
    return false;
}

// Names are tried before numbers. The ids skipped in the loop can still be entered as digits: "35"
// matches no name there and returns 35, while "47" is past the last type and gives -1.
int ParseModuleType(const QString& text)
{
    const QString upper = text.toUpper();
    for (int id = 1; id < kModuleTypeCount; ++id)
    {
        // Types that cannot be chosen by name.
        if ((id >= 34 && id <= 36) || id == 44 || id == 45)
            continue;
        if (upper == CModuleType::_moduleTypeIDNames[id].mName)
            return id;
    }
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok || number < 0 || number > kLastModuleType)
        return -1;
    return number;
}

// Returns the mModuleName column, while ParseModuleType compares with mName, so a shown name need
// not parse back to its id.
QString ModuleTypeName(int id)
{
    if (id < 0 || id >= kModuleTypeCount)
        return QString();
    return QString::fromLatin1(CModuleType::_moduleTypeIDNames[id].mModuleName);
}

QString SetTypeFailureWords(int result, const CExchangeRecord& since)
{
    // Tested first because this result is about the module information, which the exchange record
    // would not explain.
    if (result == CCmdEngine::kModuleTypeNotWritable)
        return QCoreApplication::translate(
            "MainWindow", "the converter's module information does not let its type be changed");
    return ExchangeFailureWords(since);
}
} // namespace UpdateInfoPanes
