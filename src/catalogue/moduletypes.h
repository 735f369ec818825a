#pragma once

#include <map>

#include <QString>

#include "protocol/moduletypeid.h"

// The type folders found under the resource folder's "types" folder, one per
// module type, by the module named in each folder's "assembly.xml".
class CModuleTypes
{
public:
    explicit CModuleTypes(const QString& resourceRoot);
    virtual ~CModuleTypes();

    // Scans the types folder once; later changes are not noticed.
    virtual void FindTypes();

    // The type's folder ending in "/", empty when none was found.
    QString GetPath(ModuleTypeID id) const;

private:
    QString mResourceRoot;
    std::map<int, QString> mTypePaths;
};
