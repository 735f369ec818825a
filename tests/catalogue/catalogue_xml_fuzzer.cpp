// Feeds arbitrary bytes to both definition-file readers as a file, then
// through the release catalogue and the module model, reading every value.
#include <cstdint>
#include <cstdio>
#include <string>

#include <QFile>
#include <QString>
#include <QtGlobal>
#include <unistd.h>

#include "catalogue/assemblies.h"
#include "catalogue/assembliesxml.h"
#include "catalogue/moduletype.h"
#include "catalogue/moduletypexml.h"

namespace
{
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QString InputPath()
{
    static const QString path = QStringLiteral("/tmp/vyr_catalogue_fuzz_%1.xml").arg(::getpid());
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = (qInstallMessageHandler(Quiet), true);
    (void)once;

    {
        QFile file(InputPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    CAssembliesXML bundle;
    bundle.load(QString(), InputPath());
    bundle.TakeErrorText();
    (void)bundle.GetModuleTypeID();
    CAssemblies catalogue;
    catalogue.LoadDefinitions(bundle);
    for (const auto& [id, release] : catalogue.mAssemblies)
    {
        std::vector<QString> files;
        release.GetListOfCandidateFiles(files);
        (void)release.GetLabel(true);
    }
    (void)catalogue.GetAssembly(CVersion::_nullVersion, QStringLiteral("A1"));

    CModuleTypeXML definition;
    CModuleType module;
    module.LoadModuleTypeDefinition(definition, InputPath());
    std::string header;
    module.StreamOut(header);
    (void)catalogue.ValidateReleaseVersion(module);
    return 0;
}
