/*
 * Turns the release bundle and definition files of a type folder into the state of a simulated
 * converter. Both entry points settle on a folder, one by type id and one by name, and hand it to
 * a single loader. The loader picks a release, reads the definition that release names, and only
 * then calls the converter's setters. Everything that can end a load early comes before the first
 * setter, so a failed load leaves the converter as it was. The choice made, or the reason for
 * failing, is gathered in a local record and copied out at the end.
 */
#include "simresources.h"

#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>

#include "catalogue/assemblies.h"
#include "catalogue/assembliesxml.h"
#include "catalogue/moduletype.h"
#include "catalogue/moduletypes.h"
#include "catalogue/moduletypexml.h"
#include "protocol/interfacedefinition.h"
#include "simconverter.h"

namespace
{
// The engine reads an FPGA's third version number from this register of the
// main FPGA, whichever FPGA it asks about.
constexpr uint32 kFPGAPatchRegister = 3;
// Goes into the fifth byte of the module-info record, after the two version pairs.
constexpr uint8 kModuleInfoIdentityReadable = 0x01;

// The id indexes a table, so one outside it gives a null string here. Callers take an empty name
// as "no name" and fall back to the number or to the catalogue's search.
QString TypeName(int id)
{
    if (id < 0 || id >= kModuleTypeCount)
        return QString();
    return QString::fromLatin1(CModuleType::_moduleTypeIDNames[id].mModuleName);
}

// A folder name may only name a folder directly under "types".
bool IsPlainFolderName(const QString& name)
{
    // Only the whole names "." and ".." are refused, so a dot inside a longer name passes.
    // "../types/pav3g" fails on its slash even though the path leads to a real folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// An exact match for release and board comes first. Release 2.1 of PAV-4K for no board falls back
// to the first 2.1 release, the one for board A1, while 2.1 for board Z9 gives null, because a
// board that was asked for is not swapped for another.
const CAssembly* ChooseRelease(const CAssemblies& assemblies, const CVersion& release,
                               const QString& board)
{
    if (const CAssembly* chosen = assemblies.GetAssembly(release, board))
        return chosen;
    // Releases built only for named boards still serve a simulator asked for
    // no board in particular.
    return board.isEmpty() ? assemblies.GetAssembly(release) : nullptr;
}

// The folder of the type under resourceRoot/types. The folders are named
// after their types ("PAV-3G" in "pav3g"): that one is tried first, which
// spares reading every folder's release file; otherwise, or when it holds
// another type, the catalogue's own search decides.
QString TypeFolder(const QString& resourceRoot, ModuleTypeID type)
{
    const QString named = TypeName(type).toLower().remove(QLatin1Char('-'));
    if (IsPlainFolderName(named))
    {
        const QString folder = QStringLiteral("%1/types/%2/").arg(resourceRoot, named);
        CAssembliesXML bundle;
        // The checks run from cheap to dear and stop at the first that fails. A failure here is no
        // error of the load; it only leads on to the search below.
        if (QFileInfo(folder + QStringLiteral("assembly.xml")).isFile() &&
            bundle.load(QString(), folder + QStringLiteral("assembly.xml")) &&
            bundle.GetModuleTypeID() == type)
            return folder;
    }
    CModuleTypes types(resourceRoot);
    types.FindTypes();
    return types.GetPath(type);
}

// The folder must end in "/", since file names are appended to it directly. A negative typeId
// means the caller knows only the folder, and the bundle then says which type it holds.
int LoadFromFolder(CSimConverter& converter, const QString& resourceRoot, const QString& folder,
                   int typeId, const CVersion& release, const QString& board,
                   CSimLoadedRelease& out)
{
    out.mTypeFolder = folder;

    CAssembliesXML bundle;
    if (!bundle.load(QString(), folder + QStringLiteral("assembly.xml")))
    {
        out.mErrorText = bundle.TakeErrorText();
        return kSimNoBundle;
    }
    if (typeId < 0)
        typeId = bundle.GetModuleTypeID();
    out.mModuleTypeID = typeId;
    out.mTypeName = TypeName(typeId);

    CAssemblies assemblies;
    assemblies.LoadDefinitions(bundle);
    const CAssembly* chosen = ChooseRelease(assemblies, release, board);
    if (chosen == nullptr)
    {
        // All the parts go into one arg call, so a percent sign in a board name or path is not
        // taken for a place marker.
        out.mErrorText =
            QStringLiteral("no release%1%2 in %3assembly.xml")
                .arg(IsValidVersion(release) ? QStringLiteral(" ") + release.GetVersionStr()
                                             : QString(),
                     board.isEmpty() ? QString() : QStringLiteral(" for board ") + board, folder);
        return kSimNoRelease;
    }
    out.mAssemblyID = chosen->mID;
    out.mReleaseVersion = chosen->mReleaseVersion;
    out.mBoardAssembly = board.isEmpty() ? chosen->mBoardAssembly : board;
    out.mModuleTypeFilename = chosen->mModuleTypeFilename;

    // The catalogue has already dropped names that reach outside the folder.
    if (chosen->mModuleTypeFilename.isEmpty())
    {
        out.mErrorText = QStringLiteral("release %1 names no definition file")
                             .arg(chosen->mReleaseVersion.GetVersionStr());
        return kSimNoDefinition;
    }
    // The file name is relative to the resource folder, not to the type folder:
    // "types/nodef/missing.xml" already carries its folder.
    const QString path = QStringLiteral("%1/%2").arg(resourceRoot, chosen->mModuleTypeFilename);
    // A missing or broken definition has to be caught here, while the converter is still
    // untouched.
    CModuleTypeXML probe;
    if (!probe.load(QString(), path))
    {
        out.mErrorText = probe.TakeErrorText();
        return kSimNoDefinition;
    }
    CModuleTypeXML reader;
    CModuleType module;
    module.LoadModuleTypeDefinition(reader, path);

    // Identity.
    converter.SetModuleTypeID(static_cast<uint8>(typeId));
    converter.SetReleaseVersion(chosen->mReleaseVersion.mMajor, chosen->mReleaseVersion.mMinor);
    converter.SetBoardAssemblyID(out.mBoardAssembly.toUtf8().toStdString());
    // Starts from the converter's own record, so a version the bundle does not name keeps its
    // present value. Bytes 0 and 1 hold the safe-boot version, 2 and 3 the application's: 1.2 and
    // 1.40 give 1, 2, 1, 40.
    std::vector<uint8> record = converter.ModuleInfo();
    if (IsValidVersion(chosen->mSafeBootVersion))
    {
        record[0] = chosen->mSafeBootVersion.mMajor;
        record[1] = chosen->mSafeBootVersion.mMinor;
    }
    if (IsValidVersion(chosen->mCNCAppVersion))
    {
        record[2] = chosen->mCNCAppVersion.mMajor;
        record[3] = chosen->mCNCAppVersion.mMinor;
    }
    record[4] = kModuleInfoIdentityReadable;
    converter.SetModuleInfo(record);

    // The header the host writes for this type, as a converter that was
    // brought to this release keeps it.
    std::string header;
    // The string holds binary data with zero bytes in it, so it is copied by its iterators and not
    // as C text.
    module.StreamOut(header);
    converter.SetModuleTypeHeader(std::vector<uint8>(header.begin(), header.end()));

    for (const auto& [fpgaId, fpga] : module.mFPGAs)
    {
        // The FPGA is added before its version, blocks and LUTs, which all refer to it by this id.
        converter.AddFPGA(fpgaId, static_cast<uint8>(fpga.mInterfaceID),
                          static_cast<uint8>(fpga.mDeviceID),
                          static_cast<uint16>(fpga.mFirmware.mVersionStartAddress));
        const CVersion version = chosen->GetFPGAVersion(fpgaId);
        if (IsValidVersion(version))
        {
            converter.SetFPGAVersion(fpgaId, version.mMajor, version.mMinor);
            // One register serves for all FPGAs, so only the one on SPI control, device 0, may
            // fill it. A two-part version leaves the register as it was.
            if (version.mThreePart && fpga.mInterfaceID == kSPIControl && fpga.mDeviceID == 0)
                converter.SetRegister(kSPIControl, 0, kFPGAPatchRegister, version.mPatch);
        }
        // The header cannot carry more than 255 blocks of an FPGA; these can.
        for (const auto& [blockId, block] : fpga.mBlocks)
            converter.AddConfigBlock(fpgaId, blockId, block.mByteCount, block.mStartAddress);
        for (const auto& [lutId, lut] : fpga.mLookupTables)
        {
            converter.AddLUT(fpgaId, lutId, lut.mDeviceID, static_cast<uint32>(lut.mStartAddress));
            const CVersion lutVersion = chosen->GetLUTVersion(fpgaId, lutId);
            if (IsValidVersion(lutVersion))
                converter.SetLUTVersion(fpgaId, lutId, lutVersion.mMajor, lutVersion.mMinor);
        }
    }
    return kSimLoadOk;
}
} // namespace

int SimConverterFromResources(CSimConverter& converter, const QString& resourceRoot,
                              ModuleTypeID type, const CVersion& release, const QString& board,
                              CSimLoadedRelease* loaded)
{
    CSimLoadedRelease out;
    out.mModuleTypeID = type;
    out.mTypeName = TypeName(type);

    const QString folder = TypeFolder(resourceRoot, type);
    int result = kSimNoType;
    if (folder.isEmpty())
        out.mErrorText =
            QStringLiteral("no folder for type %1 under %2/types")
                .arg(out.mTypeName.isEmpty() ? QString::number(type) : out.mTypeName, resourceRoot);
    else
        result = LoadFromFolder(converter, resourceRoot, folder, type, release, board, out);
    // Copied on failure too, since the error text is of use just then.
    if (loaded != nullptr)
        *loaded = out;
    return result;
}

// A known type name is settled by type and does not fall back to a folder of that name. Other text
// must name an existing folder, and the name is checked before the disk is asked.
int SimConverterFromResources(CSimConverter& converter, const QString& resourceRoot,
                              const QString& typeName, const CVersion& release,
                              const QString& board, CSimLoadedRelease* loaded)
{
    const ModuleTypeID byName = CModuleType::GetModuleTypeID(typeName);
    if (byName != kUnknownModuleType)
        return SimConverterFromResources(converter, resourceRoot, byName, release, board, loaded);

    CSimLoadedRelease out;
    int result = kSimNoType;
    const QString folder = QStringLiteral("%1/types/%2/").arg(resourceRoot, typeName);
    if (!IsPlainFolderName(typeName) || !QFileInfo(folder).isDir())
        out.mErrorText = QStringLiteral("no type or type folder named \"%1\" under %2/types")
                             .arg(typeName, resourceRoot);
    else
        result = LoadFromFolder(converter, resourceRoot, folder, -1, release, board, out);
    if (loaded != nullptr)
        *loaded = out;
    return result;
}
