/*
 * Holds the releases of a module type in memory, picks the one that fits a version and board, and
 * checks a converter's images against it. Loading runs top down: CAssemblies fills its CAssembly
 * entries from readers, these fill their FPGAs, and those their look-up tables, each level
 * replacing what it held before. File names are filtered on the way in, so the getters return them
 * as stored. Lookups by an unknown id answer with a null version, an empty name or a null pointer.
 */
#include "catalogue/assemblies.h"

#include <algorithm>

#include <QDir>

#include "catalogue/assembliesxmlif.h"
#include "catalogue/moduletype.h"
#include "catalogue/readerlist.h"

bool IsSafeResourceName(const QString& name)
{
    if (name.isEmpty())
        return true;
    QString path = name;
    // Backslashes become slashes first, so that "..\boot.bin" splits into ".." and "boot.bin" and
    // is refused like "../boot.bin".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The first test also catches a leading backslash, by now a slash; the second adds the forms
    // Qt regards as absolute on the platform.
    if (path.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(path))
        return false;
    // Compares whole path parts, so "a..b.bin" passes while "images/../x.bin" does not.
    return !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

namespace
{
// A refused name turns into an empty one. Loading goes on, and the entry looks as if no file had
// been given.
QString SafeName(const QString& name)
{
    return IsSafeResourceName(name) ? name : QString();
}

} // namespace

void CAssemblyLookupTable::LoadDefinitions(const CAssemblyLookupTableXMLIF& reader)
{
    mVersion = reader.GetVersion();
    mFilename = SafeName(reader.GetFilename());
}

CAssemblyFPGA::CAssemblyFPGA() : mVersion(CVersion::_nullVersion) {}

void CAssemblyFPGA::LoadDefinitions(const CAssemblyFPGAXMLIF& reader)
{
    mVersion = reader.GetVersion();
    mFilename = SafeName(reader.GetFilename());
    mLookupTables.clear();
    std::list<CAssemblyLookupTableXMLIF*> tables;
    reader.GetListOfLookupTables(tables);
    for (const CAssemblyLookupTableXMLIF* table : tables)
    {
        // operator[] returns the existing entry when an id occurs twice. Resetting it before
        // loading makes the last definition win, with nothing left over from the earlier one.
        CAssemblyLookupTable& entry = mLookupTables[table->GetID()];
        entry = CAssemblyLookupTable();
        entry.LoadDefinitions(*table);
    }
    // Has to follow the loop, which still reads through the pointers in this list.
    DeleteReaders(tables);
}

bool CAssemblyFPGA::IsValidLUT(unsigned char lut) const
{
    return mLookupTables.count(lut) != 0;
}

CVersion CAssemblyFPGA::GetLUTVersion(unsigned char lut) const
{
    const auto it = mLookupTables.find(lut);
    // An unknown id gives the null version; IsValidLUT tells whether the id exists at all.
    return it == mLookupTables.end() ? CVersion::_nullVersion : it->second.mVersion;
}

QString CAssemblyFPGA::GetLUTFilename(unsigned char lut) const
{
    const auto it = mLookupTables.find(lut);
    return it == mLookupTables.end() ? QString() : it->second.mFilename;
}

// Appends without clearing, so that CAssembly can collect the files of several FPGAs in one list.
// Empty names are added as well.
void CAssemblyFPGA::GetListOfCandidateFiles(std::vector<QString>& files) const
{
    for (const auto& [id, table] : mLookupTables)
        files.push_back(table.mFilename);
}

// Keyed by table id: an entry already in the map under the same id is overwritten, others stay.
void CAssemblyFPGA::GetListOfLUTFilenames(std::map<int, QString>& files) const
{
    for (const auto& [id, table] : mLookupTables)
        files[id] = table.mFilename;
}

CAssembly::CAssembly()
    : mReleaseVersion(CVersion::_nullVersion), mSafeBootVersion(CVersion::_nullVersion),
      mCNCAppVersion(CVersion::_nullVersion)
{
}

void CAssembly::LoadDefinitions(const CAssemblyXMLIF& reader)
{
    mID = reader.GetID();
    mReleaseVersion = reader.GetReleaseVersion();
    mBoardAssembly = reader.GetBoardAssemblyNumber();
    // Each file name taken from the reader passes through SafeName here; a name assigned directly
    // would skip the check on paths.
    mModuleTypeFilename = SafeName(reader.GetModuleTypeFilename());
    mSafeBootVersion = reader.GetSafeBootVersion();
    mSafeBootFilename = SafeName(reader.GetSafeBootFilename());
    mCNCAppVersion = reader.GetCNCAppVersion();
    mCNCAppFilename = SafeName(reader.GetCNCAppFilename());
    mFPGAs.clear();
    std::list<CAssemblyFPGAXMLIF*> fpgas;
    reader.GetListOfFPGAs(fpgas);
    for (const CAssemblyFPGAXMLIF* fpga : fpgas)
    {
        CAssemblyFPGA& entry = mFPGAs[fpga->GetID()];
        entry = CAssemblyFPGA();
        entry.LoadDefinitions(*fpga);
    }
    DeleteReaders(fpgas);
}

void CAssembly::GetFPGAIDList(std::vector<unsigned char>& ids) const
{
    // Starts from an empty list, unlike the candidate-file getters, which append.
    ids.clear();
    for (const auto& [id, fpga] : mFPGAs)
        ids.push_back(id);
}

bool CAssembly::IsValidFPGA(unsigned char fpga) const
{
    return mFPGAs.count(fpga) != 0;
}

CVersion CAssembly::GetFPGAVersion(unsigned char fpga) const
{
    const auto it = mFPGAs.find(fpga);
    return it == mFPGAs.end() ? CVersion::_nullVersion : it->second.mVersion;
}

QString CAssembly::GetFPGAFilename(unsigned char fpga) const
{
    const auto it = mFPGAs.find(fpga);
    return it == mFPGAs.end() ? QString() : it->second.mFilename;
}

bool CAssembly::IsValidLUT(unsigned char fpga, unsigned char lut) const
{
    const auto it = mFPGAs.find(fpga);
    // The FPGA must be found first; the && keeps the end iterator from being dereferenced.
    return it != mFPGAs.end() && it->second.IsValidLUT(lut);
}

CVersion CAssembly::GetLUTVersion(unsigned char fpga, unsigned char lut) const
{
    const auto it = mFPGAs.find(fpga);
    return it == mFPGAs.end() ? CVersion::_nullVersion : it->second.GetLUTVersion(lut);
}

QString CAssembly::GetLUTFilename(unsigned char fpga, unsigned char lut) const
{
    const auto it = mFPGAs.find(fpga);
    return it == mFPGAs.end() ? QString() : it->second.GetLUTFilename(lut);
}

// Appends the boot and application images, then for each FPGA its own image followed by its
// tables. The module type file is not included.
void CAssembly::GetListOfCandidateFiles(std::vector<QString>& files) const
{
    files.push_back(mSafeBootFilename);
    files.push_back(mCNCAppFilename);
    for (const auto& [id, fpga] : mFPGAs)
    {
        files.push_back(fpga.mFilename);
        fpga.GetListOfCandidateFiles(files);
    }
}

void CAssembly::GetListsOfLUTFilenames(std::map<int, std::map<int, QString>>& files) const
{
    for (const auto& [id, fpga] : mFPGAs)
        fpga.GetListOfLUTFilenames(files[id]);
}

QString CAssembly::GetLabel(bool withBoard) const
{
    QString label = mReleaseVersion.GetVersionStr();
    if (withBoard && !mBoardAssembly.isEmpty())
        label += QStringLiteral(" (") + mBoardAssembly + QLatin1Char(')');
    return label;
}

void CAssemblies::LoadDefinitions(const CAssembliesXMLIF& reader)
{
    mAssemblies.clear();
    std::list<CAssemblyXMLIF*> assemblies;
    reader.GetListOfAssemblies(assemblies);
    for (const CAssemblyXMLIF* assembly : assemblies)
    {
        CAssembly& entry = mAssemblies[assembly->GetID()];
        entry = CAssembly();
        entry.LoadDefinitions(*assembly);
    }
    DeleteReaders(assemblies);
}

// The pointer refers into mAssemblies and is good only until the next LoadDefinitions, which
// clears the map. The other overloads hand out such pointers too.
const CAssembly* CAssemblies::GetAssembly(unsigned char id) const
{
    const auto it = mAssemblies.find(id);
    return it == mAssemblies.end() ? nullptr : &it->second;
}

const CAssembly* CAssemblies::GetAssembly() const
{
    const CAssembly* newest = nullptr;
    // The strict comparison keeps the earlier entry on a tie, and the map is walked by rising id.
    // Null comes back when there are no releases.
    for (const auto& [id, assembly] : mAssemblies)
        if (!newest || ReleaseOrder(assembly.mReleaseVersion) > ReleaseOrder(newest->mReleaseVersion))
            newest = &assembly;
    return newest;
}

const CAssembly* CAssemblies::GetAssembly(const CVersion& version) const
{
    if (!IsValidVersion(version))
        return GetAssembly();
    for (const auto& [id, assembly] : mAssemblies)
        if (IsSameVersion(assembly.mReleaseVersion, version))
            return &assembly;
    return nullptr;
}

// Settles the version first, then the board. Say 2.0 exists only for board "A": asking with "A" or
// with no board returns it, asking with "B" returns null. If a 2.0 without a board exists as well,
// "B" gets that one.
const CAssembly* CAssemblies::GetAssembly(const CVersion& version, const QString& board) const
{
    CVersion target = version;
    if (!IsValidVersion(version))
    {
        std::list<unsigned char> sorted;
        GetNumericallySortedList(QString(), sorted);
        if (sorted.empty())
            return nullptr;
        // Safe to look up with at(), because an entry's mID and its map key come from the same
        // reader's GetID.
        target = mAssemblies.at(sorted.front()).mReleaseVersion;
    }

    std::vector<const CAssembly*> candidates;
    for (const auto& [id, assembly] : mAssemblies)
        if (IsSameVersion(assembly.mReleaseVersion, target))
            candidates.push_back(&assembly);
    if (candidates.empty())
        return nullptr;

    // With the board unknown, a single candidate is taken even if it names a board. With several,
    // only one without a board will do.
    if (board.isEmpty() && candidates.size() == 1)
        return candidates.front();
    if (!board.isEmpty())
        for (const CAssembly* candidate : candidates)
            if (candidate->mBoardAssembly == board)
                return candidate;
    // An exact board match has been ruled out by now, so a release for any board is the fallback.
    for (const CAssembly* candidate : candidates)
        if (candidate->mBoardAssembly.isEmpty())
            return candidate;
    return nullptr;
}

void CAssemblies::GetNumericallySortedList(QString, std::list<unsigned char>& ids) const
{
    std::vector<const CAssembly*> sorted;
    for (const auto& [id, assembly] : mAssemblies)
        sorted.push_back(&assembly);
    // Sorts upwards and then reverses through push_front. With ids 1 (1.0), 2 (1.1) and 3 (1.1)
    // the stable sort keeps 1, 2, 3 and the list reads 3, 2, 1. Ids already in the list end up
    // behind these.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CAssembly* a, const CAssembly* b) {
        return ReleaseOrder(a->mReleaseVersion) < ReleaseOrder(b->mReleaseVersion);
    });
    for (const CAssembly* assembly : sorted)
        ids.push_front(assembly->mID);
}

// Finds the release the converter claims to run, then compares boot image, application, board,
// FPGAs and look-up tables in turn. The first mismatch gives the null version.
CVersion CAssemblies::ValidateReleaseVersion(const CModuleType& module) const
{
    const CVersion& release = module.mReleaseVersion;
    if (!IsValidVersion(release))
        return CVersion::_nullVersion;

    // The first release of that version decides, unless another release of
    // the same version was built for this very board: one version may be
    // released for several boards, and a converter on the second board must
    // be checked against its own release, not the first board's.
    const CAssembly* assembly = nullptr;
    for (const auto& [id, candidate] : mAssemblies)
    {
        if (!IsSameVersion(candidate.mReleaseVersion, release))
            continue;
        if (!assembly)
            assembly = &candidate;
        if (!candidate.mBoardAssembly.isEmpty() && candidate.mBoardAssembly == module.mBoardAssemblyID)
        {
            assembly = &candidate;
            // An exact board match is final; without the break the loop would go on through the
            // remaining releases.
            break;
        }
    }
    // A version that no release describes cannot be compared, so it is returned as the converter
    // reported it.
    if (!assembly)
        return release;

    if (!IsSameVersion(module.mSafeBoot.mVersion, assembly->mSafeBootVersion) ||
        !IsSameVersion(module.mCNCApp.mVersion, assembly->mCNCAppVersion))
        return CVersion::_nullVersion;
    // A release without a board fits any board; one with a board demands the same text.
    if (!assembly->mBoardAssembly.isEmpty() && module.mBoardAssemblyID != assembly->mBoardAssembly)
        return CVersion::_nullVersion;

    std::vector<uint8> fpgaIDs;
    module.GetFPGAIDList(fpgaIDs);
    // Walks the FPGAs the converter reports, so one that only the release lists does not cause a
    // mismatch.
    for (uint8 fpgaID : fpgaIDs)
    {
        const CVersion expected = assembly->GetFPGAVersion(fpgaID);
        const CVersion* actual = module.GetFPGAFirmwareVersion(fpgaID);
        // An FPGA the release does not list yields the null version as expected value, hence the
        // validity test before the comparison. The pointer is tested before it is dereferenced.
        if (!IsValidVersion(expected) || !actual || !IsSameVersion(expected, *actual))
            return CVersion::_nullVersion;

        const CFPGAInfo* fpga = module.GetFPGAInfo(fpgaID);
        std::vector<uint8> lutIDs;
        fpga->GetLUTIDList(lutIDs);
        for (uint8 lutID : lutIDs)
        {
            const CVersion expectedLUT = assembly->GetLUTVersion(fpgaID, lutID);
            const CLookupTableData* lut = fpga->GetLUT(lutID);
            if (!IsValidVersion(expectedLUT) || !lut || !IsSameVersion(expectedLUT, lut->mVersion))
                return CVersion::_nullVersion;
        }
    }
    return release;
}
