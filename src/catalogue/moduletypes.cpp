/*
 * Finds the folder that belongs to each module type. FindTypes reads the assembly.xml of every
 * subfolder of "types" and files the folder's path under the type id named there. GetPath only
 * looks into that map, so it answers with an empty path until FindTypes has run.
 */
#include "catalogue/moduletypes.h"

#include <QDir>
#include <QtDebug>

#include "base/log/logcategories.h"
#include "catalogue/assembliesxml.h"

CModuleTypes::CModuleTypes(const QString& resourceRoot) : mResourceRoot(resourceRoot) {}

CModuleTypes::~CModuleTypes() = default;

void CModuleTypes::FindTypes()
{
    const QString typesFolder = QStringLiteral("%1/types").arg(mResourceRoot);
    const QDir dir(typesFolder);
    if (!dir.exists())
    {
        qCWarning(lcCatalogue).noquote()
            << "CModuleTypes::FindTypes - ERROR - Failed to locate resource directory " +
                   typesFolder;
        return;
    }

    // Name order settles duplicates: when two folders name the same type, the later one in the
    // list overwrites the earlier.
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& folder : folders)
    {
        CAssembliesXML reader;
        const QString file = QStringLiteral("%1/%2/%3").arg(typesFolder, folder, QStringLiteral("assembly.xml"));
        if (!reader.load(QString(), file))
            continue;
        const int id = reader.GetModuleTypeID();
        if (id <= kLastModuleType)
            mTypePaths[id] = QStringLiteral("%1/%2/").arg(typesFolder, folder);
    }
}

QString CModuleTypes::GetPath(ModuleTypeID id) const
{
    const auto it = mTypePaths.find(id);
    return it == mTypePaths.end() ? QString() : it->second;
}
