#pragma once

#include <list>
#include <map>
#include <vector>

#include <QString>

#include "base/vyrtypes.h"
#include "catalogue/version.h"

class CAssembliesXMLIF;
class CAssemblyFPGAXMLIF;
class CAssemblyLookupTableXMLIF;
class CAssemblyXMLIF;
class CModuleType;

// A file name from a release bundle may only name something inside the
// resource folder: images read through it end up flashed into a converter.
// Empty names pass (they name nothing); absolute names and ".." do not.
bool IsSafeResourceName(const QString& name);

// One look-up-table image of a release.
class CAssemblyLookupTable
{
public:
    void LoadDefinitions(const CAssemblyLookupTableXMLIF& reader);

    CVersion mVersion;
    QString mFilename;
};

// One FPGA image of a release and its look-up-table images.
class CAssemblyFPGA
{
public:
    CAssemblyFPGA();

    void LoadDefinitions(const CAssemblyFPGAXMLIF& reader);

    bool IsValidLUT(unsigned char lut) const;
    CVersion GetLUTVersion(unsigned char lut) const;
    QString GetLUTFilename(unsigned char lut) const;
    void GetListOfCandidateFiles(std::vector<QString>& files) const;
    void GetListOfLUTFilenames(std::map<int, QString>& files) const;

    CVersion mVersion;
    QString mFilename;
    std::map<uint8, CAssemblyLookupTable> mLookupTables;
};

// One release of a module type.
class CAssembly
{
public:
    CAssembly();

    void LoadDefinitions(const CAssemblyXMLIF& reader);

    void GetFPGAIDList(std::vector<unsigned char>& ids) const;
    bool IsValidFPGA(unsigned char fpga) const;
    CVersion GetFPGAVersion(unsigned char fpga) const;
    QString GetFPGAFilename(unsigned char fpga) const;
    bool IsValidLUT(unsigned char fpga, unsigned char lut) const;
    CVersion GetLUTVersion(unsigned char fpga, unsigned char lut) const;
    QString GetLUTFilename(unsigned char fpga, unsigned char lut) const;
    void GetListOfCandidateFiles(std::vector<QString>& files) const;
    void GetListsOfLUTFilenames(std::map<int, std::map<int, QString>>& files) const;
    // The release version as shown, with " (board)" when asked and known.
    QString GetLabel(bool withBoard) const;

    uint8 mID = 0;
    CVersion mReleaseVersion;
    QString mBoardAssembly; // empty: any board
    QString mModuleTypeFilename;
    CVersion mSafeBootVersion;
    QString mSafeBootFilename;
    CVersion mCNCAppVersion;
    QString mCNCAppFilename;
    std::map<uint8, CAssemblyFPGA> mFPGAs;
};

// The releases of one module type, by assembly id: which release describes a
// converter, which one to bring it to, and whether its images match.
class CAssemblies
{
public:
    void LoadDefinitions(const CAssembliesXMLIF& reader);

    const CAssembly* GetAssembly(unsigned char id) const;
    // The newest release: greatest major.minor, lowest id among equals.
    const CAssembly* GetAssembly() const;
    // The first release of this version; the newest for an invalid one.
    const CAssembly* GetAssembly(const CVersion& version) const;
    // The release to bring a converter on this board to.
    const CAssembly* GetAssembly(const CVersion& version, const QString& board) const;
    // Puts the ids at the front of the list, so an empty list ends up newest
    // first (higher id first among equal versions).
    void GetNumericallySortedList(QString, std::list<unsigned char>& ids) const;
    // The converter's release version when its images are its release's,
    // else the null version.
    CVersion ValidateReleaseVersion(const CModuleType& module) const;

    std::map<uint8, CAssembly> mAssemblies;
};
