// A simulated converter built from the definition and release bundle files:
// what the host reads back from it, byte for byte, and the engine's own
// verdict that its images are those of its release.

#include "simresources.h"
#include "simseriallink.h"
#include "simwire.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "catalogue/assemblies.h"
#include "engine/cmdengine.h"
#include "testhost.h"

using namespace SimCode;

namespace
{
// The root comes from the environment variable VYR_TEST_DATA. The text in below is appended as it
// stands, so it has to bring its own leading slash, as "/engine" does.
QString TestData(const char* below = "")
{
    return QString::fromLocal8Bit(qgetenv("VYR_TEST_DATA")) + QString::fromLatin1(below);
}

// Pads the text with zero bytes to a fixed width, and would cut a longer one. "B1" at width 9
// becomes two letters and seven zeros, which is how the board answer carries it.
Bytes Text(const std::string& text, size_t width)
{
    Bytes field(text.begin(), text.end());
    field.resize(width, 0);
    return field;
}

// The address goes out high byte first: 0x10 is sent as 00 10.
Bytes FPGARevision(uint8 interfaceId, uint8 device, uint16 address)
{
    return Frame(kReadFPGAFirmwareVersion,
                 {interfaceId, device, uint8(address >> 8), uint8(address)});
}

// The host asks at the LUT's start address + 1.
Bytes LUTRevision(uint8 interfaceId, uint8 device, uint8 lut, uint32 address)
{
    // The caller passes the address with the 1 already added. A LUT starting at 0x100000 is asked
    // for at 0x100001, sent as 00 10 00 01; the second DYE-BIN LUT, at 0x8000, is asked for at
    // 0x8001.
    return Frame(kReadLUTFirmwareVersion,
                 {interfaceId, device, lut, uint8(address >> 24), uint8(address >> 16),
                  uint8(address >> 8), uint8(address)});
}

// The register the host reads every FPGA's third version number from.
const Bytes kPatchRead = Frame(kReadDeviceDataImmediate, {0x01, 0x00, 0, 0, 0, 0x03, 0x01});

// A version of two parts, enough to select a release. The third number of an FPGA comes from the
// bundle and is checked through the patch register instead.
CVersion Version(uint8 major, uint8 minor)
{
    return CVersion{major, minor, 0, false};
}

// One question of the host and the complete answer expected, compared byte for byte. The label
// appears only when the comparison fails.
struct Exchange
{
    const char* mWhat;
    Bytes mFrame;
    Bytes mAnswer;
};

// A block is found by FPGA and block number together, as block 0 can exist on each FPGA.
struct Block
{
    uint8 mFpga;
    uint8 mBlock;
    uint16 mStart;
    size_t mSize;
};

// One load with its inputs first and the expected results after them. An empty board means that
// none is asked for, and an empty block list leaves the blocks to the header comparison.
struct LoadCase
{
    const char* mWhat;
    const char* mRoot; // below the test data
    const char* mType;
    CVersion mRelease;
    const char* mBoard;
    uint8 mAssemblyID;
    Bytes mHeader;
    std::vector<Block> mBlocks;
    std::vector<Exchange> mReads;
};

// The second and third cases read the same PAV-4K bundle and expect the same header, but differ in
// the release chosen: board B1 leads to assembly 3, no board to assembly 2 with board A1. In the
// DYE-BIN case the caller's board is reported back, and the patch register reads 9. The last case
// has no versions in its bundle, so the answers are those of a fresh converter: 1.0 and 2.0 in the
// module info, FF FF for the FPGA and 0 0 for the LUT.
const LoadCase kCases[] = {
    {"pav3g by folder, newest release",
     "",
     "pav3g",
     CVersion::_nullVersion,
     "",
     2,
     {0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40},
     {{0, 0, 0x0000, 64}},
     {{"module info", Frame(kReadModuleInfo), Answer(0xC1, 0, {1, 2, 1, 40, 0x01})},
      {"type", Frame(kReadModuleTypeID), Answer(0xC3, 0, {1})},
      {"release", Frame(kReadReleaseVersion), Answer(0xD5, 0, {1, 1})},
      {"board", Frame(kReadBoardAssemblyID), Answer(0xD9, 0, Text("", 9))},
      {"FPGA 0", FPGARevision(1, 0, 0x10), Answer(0xC4, 0, {3, 5})},
      {"patch", kPatchRead, Answer(0xDE, 0, {0x01, 0x00})}}},

    {"PAV-4K by name, release 2.1 for board B1",
     "",
     "PAV-4K",
     Version(2, 1),
     "B1",
     3,
     {0x02,                                                 // FPGAs
      0x00, 0x01, 0x00, 0x50, 0x00, 0x02, 0x00, 0x00, 0x10, // FPGA 0 on I2C 0x50
      0x01, 0x02, 0x01, 0x00,                               // FPGA 1 on SPI control 0
      0x00, 0x00, 0x10, 0x00, 0x80, 0x01, 0x01, 0x00, 0x00, 0x20},
     {{0, 0, 0x0200, 16}, {1, 0, 0x0010, 0x80}, {1, 1, 0x0100, 32}},
     {{"module info", Frame(kReadModuleInfo), Answer(0xC1, 0, {1, 3, 2, 1, 0x01})},
      {"type", Frame(kReadModuleTypeID), Answer(0xC3, 0, {6})},
      {"release", Frame(kReadReleaseVersion), Answer(0xD5, 0, {2, 1})},
      {"board", Frame(kReadBoardAssemblyID), Answer(0xD9, 0, Text("B1", 9))},
      {"FPGA 0 without revision address", FPGARevision(0, 0x50, 0), Answer(0xC4, 0, {1, 4})},
      {"FPGA 1", FPGARevision(1, 0, 2), Answer(0xC4, 0, {5, 1})},
      {"LUT 0 of FPGA 1", LUTRevision(1, 0, 0, 0x100001), Answer(0xE2, 0, {1, 1})},
      {"LUT 0 is not FPGA 0's", LUTRevision(0, 0x50, 0, 0x100001),
       Answer(0xE2, kStatusBadFPGAID)}}},

    {"PAV-4K for no board: the first 2.1 release",
     "",
     "pav4k",
     CVersion::_nullVersion,
     "",
     2,
     {0x02, 0x00, 0x01, 0x00, 0x50, 0x00, 0x02, 0x00, 0x00, 0x10, 0x01, 0x02,
      0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x01, 0x01, 0x00, 0x00, 0x20},
     {},
     {{"board", Frame(kReadBoardAssemblyID), Answer(0xD9, 0, Text("A1", 9))},
      {"FPGA 0", FPGARevision(0, 0x50, 0), Answer(0xC4, 0, {1, 4})}}},

    {"DYE-BIN: two LUTs and a patch number",
     "",
     "DYE-BIN",
     Version(3, 2),
     "BD-9",
     7,
     {0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20},
     {{0, 0, 0, 32}},
     {{"module info", Frame(kReadModuleInfo), Answer(0xC1, 0, {1, 0, 3, 2, 0x01})},
      {"board given wins", Frame(kReadBoardAssemblyID), Answer(0xD9, 0, Text("BD-9", 9))},
      {"FPGA 0", FPGARevision(1, 0, 2), Answer(0xC4, 0, {2, 2})},
      {"patch", kPatchRead, Answer(0xDE, 0, {0x01, 9})},
      {"LUT 0", LUTRevision(1, 0, 0, 1), Answer(0xE2, 0, {1, 0})},
      {"LUT 1", LUTRevision(1, 0, 1, 0x8001), Answer(0xE2, 0, {1, 0})}}},

    {"a bundle without versions keeps the converter's own",
     "/engine",
     "PAV-3G",
     Version(1, 0),
     "",
     1,
     {0x02, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x01, 0x00,
      0x10, 0x00, 0x08, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04},
     {{0, 0, 0, 16}, {0, 1, 0x10, 8}, {1, 0, 0, 4}},
     {{"module info", Frame(kReadModuleInfo), Answer(0xC1, 0, {1, 0, 2, 0, 0x01})},
      {"FPGA 1, version unset", FPGARevision(1, 1, 0x20), Answer(0xC4, 0, {0xFF, 0xFF})},
      {"LUT 3 of FPGA 1, version unset", LUTRevision(1, 1, 3, 0x200001), Answer(0xE2, 0, {0, 0})}}},
};
} // namespace

// Each case gets a fresh converter, so nothing set up by an earlier load can make a later one
// pass. The result is checked from two sides: through the converter's own accessors, and through
// the frames a host would send.
TEST(SimResourcesTest, HostReadsTheConverterTheFilesDescribe)
{
    for (const LoadCase& c : kCases)
    {
        SCOPED_TRACE(c.mWhat);
        CSimConverter converter;
        CSimLoadedRelease loaded;
        ASSERT_EQ(SimConverterFromResources(converter, TestData(c.mRoot),
                                            QString::fromLatin1(c.mType), c.mRelease,
                                            QString::fromLatin1(c.mBoard), &loaded),
                  kSimLoadOk)
            << loaded.mErrorText.toStdString();
        EXPECT_EQ(loaded.mAssemblyID, c.mAssemblyID);
        EXPECT_EQ(converter.ModuleTypeHeader(), c.mHeader);
        for (const Block& block : c.mBlocks)
        {
            EXPECT_EQ(converter.ConfigBlock(block.mFpga, block.mBlock).size(), block.mSize);
            // Must stop the test when the FPGA is absent, because the next check dereferences the
            // result.
            ASSERT_TRUE(converter.FPGA(block.mFpga));
            EXPECT_EQ(converter.FPGA(block.mFpga)->mBlocks.at(block.mBlock).mStartAddress,
                      block.mStart);
        }
        for (const Exchange& read : c.mReads)
        {
            // The answer is ready as soon as the frame is written. The buffer takes the size of
            // all pending output and is then cut to what was read, so a missing or overlong answer
            // shows up in the comparison.
            converter.Write(read.mFrame.data(), read.mFrame.size());
            Bytes answer(converter.PendingOutput());
            answer.resize(converter.Read(answer.data(), answer.size()));
            EXPECT_EQ(answer, read.mAnswer) << read.mWhat;
        }
    }
}

TEST(SimResourcesTest, FailuresNameTheCauseAndLeaveTheConverterAlone)
{
    // A tree of broken files next to the good ones.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Creates the parent folders first, as opening a file for writing does not. The file is closed
    // when the lambda returns, so its text is on disk before a load reads it. A failed assertion
    // leaves only the lambda, not the test.
    const auto write = [&](const QString& name, const QByteArray& text)
    {
        QDir(root.path()).mkpath(QFileInfo(root.path() + "/" + name).path());
        QFile file(root.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The elements are left unclosed, so the XML does not parse and the load ends at the bundle.
    write("types/broken/assembly.xml", "<Assemblies><Module type=\"ZEB\" version=\"0.1\">");
    // Both releases end in kSimNoDefinition, by different ways. Release 1.0 names a file inside
    // the folder that is not written here, so reading it fails; release 2.0 names one outside,
    // which the catalogue drops, leaving the name empty.
    write("types/nodef/assembly.xml",
          "<Assemblies><Module type=\"KIV\" version=\"0.1\"><Assembly id=\"1\">"
          "<Release version=\"1.0\"/><ModuleType filename=\"types/nodef/missing.xml\"/>"
          "</Assembly><Assembly id=\"2\"><Release version=\"2.0\"/>"
          "<ModuleType filename=\"../outside.xml\"/></Assembly></Module></Assemblies>");

    // The cases follow the order in which a load can fail: folder, bundle or release, then
    // definition. "KIV" is a known type name and goes through the search by type, while "pav9z" is
    // tried as a folder name.
    const struct
    {
        const char* mWhat;
        QString mRoot;
        QString mType;
        CVersion mRelease;
        const char* mBoard;
        int mResult;
    } cases[] = {
        {"type without a folder", TestData(), "KIV", CVersion::_nullVersion, "", kSimNoType},
        {"no such folder", TestData(), "pav9z", CVersion::_nullVersion, "", kSimNoType},
        {"folder outside types", TestData(), "../types/pav3g", CVersion::_nullVersion, "",
         kSimNoType},
        {"no types folder at all", root.path() + "/none", "PAV-3G", CVersion::_nullVersion, "",
         kSimNoType},
        {"release not in the bundle", TestData(), "pav3g", Version(9, 9), "", kSimNoRelease},
        {"board no release is for", TestData(), "pav4k", Version(2, 1), "Z9", kSimNoRelease},
        {"bundle does not load", root.path(), "broken", CVersion::_nullVersion, "", kSimNoBundle},
        {"definition file missing", root.path(), "nodef", Version(1, 0), "", kSimNoDefinition},
        {"definition outside the folder", root.path(), "nodef", Version(2, 0), "",
         kSimNoDefinition},
    };
    for (const auto& c : cases)
    {
        CSimConverter converter;
        // Taken before the load, because the record of a fresh converter is not all zeros.
        const std::vector<uint8> record = converter.ModuleInfo();
        CSimLoadedRelease loaded;
        EXPECT_EQ(SimConverterFromResources(converter, c.mRoot, c.mType, c.mRelease,
                                            QString::fromLatin1(c.mBoard), &loaded),
                  c.mResult)
            << c.mWhat;
        EXPECT_FALSE(loaded.mErrorText.isEmpty()) << c.mWhat;
        // 0xFF is the type id of a converter that has not been given one. With the record and the
        // empty FPGA list, it shows that no setter ran.
        EXPECT_EQ(converter.ModuleTypeID(), 0xFF) << c.mWhat;
        EXPECT_EQ(converter.ModuleInfo(), record) << c.mWhat;
        EXPECT_TRUE(converter.FPGAIds().empty()) << c.mWhat;
    }
}

// The program connects to the simulated converter and finds every image on
// it to be its release's: safe boot, application, board, FPGA versions with
// their third number, LUT versions.
TEST(SimResourcesEngineTest, ConnectedConverterValidatesAgainstItsRelease)
{
    // PAV-3G is loaded at its older release as well as its newest, so a load that always took the
    // newest would be noticed.
    const struct
    {
        const char* mType;
        CVersion mRelease;
        const char* mBoard;
    } cases[] = {
        {"PAV-3G", Version(1, 0), ""},
        {"PAV-3G", Version(1, 1), ""},
        {"DYE-BIN", Version(3, 2), "BD-9"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mType);
        // The converter, host and report are declared before the engine and so outlive it; it is
        // still using them when it is destroyed.
        CSimConverter converter;
        CSimLoadedRelease loaded;
        ASSERT_EQ(SimConverterFromResources(converter, TestData(), QString::fromLatin1(c.mType),
                                            c.mRelease, QString::fromLatin1(c.mBoard), &loaded),
                  kSimLoadOk);
        CFakeHost app(TestData());
        CNullReport report;
        auto* link = new CSimSerialLink(converter);
        CCmdEngine engine(link, report, app);
        // The port is opened before Connect, which talks to the converter over this link.
        link->OpenSerialPort(0);
        ASSERT_EQ(engine.Connect(QString()), CCmdEngine::kOk);

        // The bundle is read afresh from the folder the load reported, which already ends in "/".
        CAssembliesXML reader;
        ASSERT_TRUE(reader.load(QString(), loaded.mTypeFolder + "assembly.xml"));
        CAssemblies assemblies;
        assemblies.LoadDefinitions(reader);
        // The release is worked out from what the engine read over the link, not from what the
        // loader reported. It equals the one asked for only if the images on the converter fit
        // that release.
        const CVersion valid = assemblies.ValidateReleaseVersion(engine.mModuleType);
        EXPECT_TRUE(IsSameVersion(valid, c.mRelease)) << valid.GetVersionStr().toStdString();
        // For PAV-3G the converter sends nine zero bytes, which the engine must turn back into an
        // empty string.
        EXPECT_EQ(engine.mModuleType.mBoardAssemblyID, QString::fromLatin1(c.mBoard));
    }
}
