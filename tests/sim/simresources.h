#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "catalogue/version.h"
#include "protocol/moduletypeid.h"

class CSimConverter;

// Results of SimConverterFromResources.
enum ESimLoadResult : int
{
    kSimLoadOk = 0,
    kSimNoType = -1,       // no type folder for the type or name
    kSimNoBundle = -2,     // the folder's assembly.xml is missing or does not load
    kSimNoRelease = -3,    // no release of that version (for that board)
    kSimNoDefinition = -4, // the release's definition file is unnamed, missing or broken
};

// What a load chose, for callers that report it.
struct CSimLoadedRelease
{
    int mModuleTypeID = kUnknownModuleType;
    QString mTypeName;   // as the definition files spell it
    QString mTypeFolder; // ends in "/"
    uint8 mAssemblyID = 0;
    CVersion mReleaseVersion;
    QString mBoardAssembly;      // what the converter now reports
    QString mModuleTypeFilename; // relative to the resource folder
    QString mErrorText;          // why a load failed
};

// Makes the converter one of the type, as the release bundle and definition
// files of the resource folder describe it at one release: module type,
// release version, board assembly id, the module-info record (identity
// readable, with the release's safe-boot and controller-application versions
// where it names them), the module-type header, every FPGA on its control bus
// with its revision address and the release's version, every configuration
// block at its size, every LUT with the release's version, and the patch
// register the host reads for the FPGAs' third version number.
//
// The release is the one the program would bring a converter of that board
// to (the newest, for a null version); with no board given and no release
// that fits, the first release of that version (the newest for a null one).
// A board given is what the converter reports; otherwise the release's own.
// Meant for a fresh converter: names, serial id and anything already set up
// that the files do not mention stay as they are. Nothing changes on failure.
int SimConverterFromResources(CSimConverter& converter, const QString& resourceRoot,
                              ModuleTypeID type, const CVersion& release = CVersion::_nullVersion,
                              const QString& board = QString(),
                              CSimLoadedRelease* loaded = nullptr);

// The same by name: a module-type name ("PAV-3G") or the name of a folder
// under the resource folder's "types" folder ("pav3g").
int SimConverterFromResources(CSimConverter& converter, const QString& resourceRoot,
                              const QString& typeName,
                              const CVersion& release = CVersion::_nullVersion,
                              const QString& board = QString(),
                              CSimLoadedRelease* loaded = nullptr);
