// Feeds arbitrary bytes to both definition-file readers as a file, then
// through the release catalogue and the module model, reading every value.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include <QFile>
#include <QString>
#include <QtGlobal>
#include <unistd.h>

#include "../fuzz/fuzzseeds.h"
#include "catalogue/assemblies.h"
#include "catalogue/assembliesxml.h"
#include "catalogue/moduletype.h"
#include "catalogue/moduletypexml.h"

namespace
{
// Drops Qt's messages, which broken input would otherwise print run after run.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QString InputPath()
{
    // The process id keeps fuzzers that run side by side from overwriting each other's file.
    static const QString path = QStringLiteral("/tmp/vyr_catalogue_fuzz_%1.xml").arg(::getpid());
    return path;
}

// The largest file the fuzz run gives the target (its -max_len).
constexpr int kWholeBytes = 64 * 1024;

// A release bundle or a definition file: the head, as many entries as fit in
// kWholeBytes with the tail, and the tail.
QByteArray FillWith(const QByteArray& head, const std::function<QByteArray(int)>& entry,
                    const QByteArray& tail)
{
    QByteArray file = head;
    // The loop ends only when an entry no longer fits, so entry must not go on returning empty
    // data.
    for (int n = 0;; ++n)
    {
        const QByteArray next = entry(n);
        // The tail is counted before an entry is added, so the closing tags always fit and the
        // file stays well formed. The limit holds as long as head and tail alone are within it.
        if (file.size() + next.size() + tail.size() > kWholeBytes)
            break;
        file += next;
    }
    return file + tail;
}

// A model's whole catalogue: release after release, each for two boards.
QByteArray WholeCatalogue()
{
    return FillWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Assemblies>\n"
        "  <Module type=\"PAV-4K\" version=\"0.1\">\n",
        [](int n)
        {
            // Entry 0 is id 1, version 2.0, board A1; entry 21 is id 22, version 3.1, board B1. An
            // entry takes over 500 bytes, so fewer than 131 fit and the ids stay within a byte.
            return QStringLiteral("    <Assembly id=\"%1\">\n"
                                  "      <Release version=\"%2.%3\"/>\n"
                                  "      <BoardAssembly number=\"%4\"/>\n"
                                  "      <ModuleType filename=\"types/pav4k/pav4k.xml\"/>\n"
                                  "      <SafeBoot version=\"1.3\" "
                                  "filename=\"types/pav4k/safeboot_1_3.bin\"/>\n"
                                  "      <CNCApp version=\"%2.%3\" "
                                  "filename=\"types/pav4k/cncapp_%2_%3.bin\"/>\n"
                                  "      <FPGA id=\"0\" version=\"1.4.%3\" "
                                  "filename=\"types/pav4k/io_1_4_%3.bin\"/>\n"
                                  "      <FPGA id=\"1\" version=\"5.%3.0\" "
                                  "filename=\"types/pav4k/video_5_%3_0.bin\">\n"
                                  "        <LookupTable id=\"0\" version=\"1.%3\" "
                                  "filename=\"types/pav4k/lut0_1_%3.bin\"/>\n"
                                  "      </FPGA>\n"
                                  "    </Assembly>\n")
                .arg(n + 1)
                .arg(2 + n / 20)
                .arg(n % 20)
                .arg(n % 2 ? QStringLiteral("B1") : QStringLiteral("A1"))
                .toUtf8();
        },
        "  </Module>\n</Assemblies>\n");
}

// A model's whole definition: FPGA after FPGA, each with its firmware, blocks and tables.
QByteArray WholeDefinition()
{
    return FillWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ModuleTypes>\n"
        "  <ModuleType type=\"PAV-4K\" version=\"0.1\" fpgaID=\"1\" addr=\"0x0003\">\n",
        [](int n)
        {
            QString fpga =
                QStringLiteral("    <FPGA id=\"%1\" name=\"FPGA %1\" interfaceID=\"SPI Control\" "
                               "deviceID=\"%1\">\n"
                               "      <Firmware interfaceID=\"SPI Config\" deviceID=\"0x01\" "
                               "start=\"0x80000000\"/>\n"
                               "      <FirmwareRevision start=\"0x0002\"/>\n"
                               "      <LookupTableRegister start=\"0x40\"/>\n")
                    .arg(n);
            // Starts are written in hexadecimal, from 0x100 for block 0 to 0x800 for block 7. They
            // lie 0x100 apart and each block is 0x80 long, so none overlap.
            for (int block = 0; block < 8; ++block)
                fpga += QStringLiteral("      <ParamBlock id=\"%1\" name=\"Block %1\" "
                                       "start=\"0x%2\" length=\"0x80\"/>\n")
                            .arg(block)
                            .arg(0x100 * (block + 1), 0, 16);
            fpga += QStringLiteral("      <LookupTable id=\"0\" name=\"Gamma\" deviceID=\"2\" "
                                   "start=\"0x100000\" length=\"32768\"/>\n"
                                   "    </FPGA>\n");
            return fpga.toUtf8();
        },
        "  </ModuleType>\n</ModuleTypes>\n");
}

// Both whole files, each checked with the reader it is for.
FuzzSeeds WholeFiles()
{
    const FuzzSeeds seeds = {{QStringLiteral("whole_catalogue.xml"), WholeCatalogue()},
                             {QStringLiteral("whole_definition.xml"), WholeDefinition()}};
    // A seed its reader refuses would take the fuzzer no further than the parse error, so each is
    // loaded once, and one failure gives up the whole set.
    for (const auto& [name, bytes] : seeds)
    {
        QFile file(InputPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            return {};
        // Closing writes out what QFile still buffers, before the reader opens the same path.
        file.close();
        // The name decides the reader, so a new release seed needs "catalogue" in its name.
        const bool read = name.contains(QLatin1String("catalogue"))
                              ? CAssembliesXML().load(QString(), InputPath())
                              : CModuleTypeXML().load(QString(), InputPath());
        if (!read)
        {
            std::fprintf(stderr, "the seed %s does not load\n", qPrintable(name));
            return {};
        }
    }
    QFile::remove(InputPath());
    return seeds;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The function is passed uncalled, which leaves building the seeds to WriteSeedsIfAsked.
    WriteSeedsIfAsked(WholeFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The initialiser of a static runs once, so the handler is installed with the first input.
    // Messages printed while seeds are being written still appear.
    static bool once = (qInstallMessageHandler(Quiet), true);
    (void)once;

    {
        // The enclosing block matters: leaving it destroys the QFile, which flushes and closes it
        // before the readers open the path. Truncate keeps the end of a longer earlier input out
        // of this one.
        QFile file(InputPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    CAssembliesXML bundle;
    // The result is not looked at, so whatever a refused file leaves in the reader also goes
    // through the catalogue.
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
    // The same bytes are now read as a module definition, so one input exercises both readers. The
    // module is then streamed out and validated against the catalogue built above, whether or not
    // either load succeeded.
    module.LoadModuleTypeDefinition(definition, InputPath());
    std::string header;
    module.StreamOut(header);
    (void)catalogue.ValidateReleaseVersion(module);
    // A finding shows as a crash or a sanitizer report, so the return value is 0 for every input.
    return 0;
}
