/*
 * Checks the XML readers for release bundles and module type definitions, from number parsing up
 * to refused files. A reader's load returns false on failure and keeps its messages until
 * TakeErrorText fetches them. After a load the top-level readers list item readers, and those can
 * list further ones, as an assembly lists FPGAs and an FPGA lists lookup tables. The caller owns
 * the listed items, so the tests pass them through Owned, mostly by way of Listed, which puts the
 * raw pointers into unique_ptrs. Input comes from the test data tree or from files that a test
 * writes to a temporary folder.
 */
#include <memory>
#include <vector>

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "catalogue/assembliesxml.h"
#include "catalogue/moduletypexml.h"
#include "testdata.h"

namespace
{
// Item readers belong to the caller; this takes them over.
template <class T> std::vector<std::unique_ptr<T>> Owned(std::list<T*>& readers)
{
    std::vector<std::unique_ptr<T>> owned;
    for (T* reader : readers)
        owned.emplace_back(reader);
    // Empties the list so that the caller is not left holding pointers that the unique_ptrs will
    // delete.
    readers.clear();
    return owned;
}

// Loads a file that is expected to load and hands over the reader. The error text is taken only
// when the expectation fails; the reader is returned even then.
template <class Reader> std::unique_ptr<Reader> Loaded(const QString& relative)
{
    auto reader = std::make_unique<Reader>();
    EXPECT_TRUE(reader->load(QString(), TestData(relative)))
        << reader->TakeErrorText().toStdString();
    return reader;
}

// A file of the bytes in the folder; its path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    // The file is closed when this goes out of scope at the return, which also flushes the bytes,
    // so the caller can open the path at once.
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// The items a reader lists through get, taken over.
template <class Reader, class Item, class Lister>
std::vector<std::unique_ptr<Item>> Listed(const Reader& reader,
                                          void (Lister::*get)(std::list<Item*>&) const)
{
    // Lister is deduced apart from Reader because the method may belong to a base class: a
    // CAssembliesXML is listed through &CAssembliesXMLIF::GetListOfAssemblies. The list starts
    // empty, as the readers append to it.
    std::list<Item*> list;
    (reader.*get)(list);
    return Owned(list);
}

// Shows the raw fields, with "/3" for the three-part flag, as in "3.5.0/3". GetVersionStr would
// not do, as it turns 0.0.0 into "None" and leaves out the patch of a two-part version.
std::string Str(const CVersion& v)
{
    return QStringLiteral("%1.%2.%3%4")
        .arg(v.mMajor)
        .arg(v.mMinor)
        .arg(v.mPatch)
        .arg(v.mThreePart ? "/3" : "")
        .toStdString();
}
} // namespace

// --- shared conventions ---------------------------------------------------

TEST(CommonXMLTest, NumbersAreDecimalOrLowerCaseHexAndMissingLeavesTheDefault)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral(
        R"(<r hex="0x1F" dec="31" upper="0X1F" empty="" suffix="16h" neg="-1" high="0x80000000"
              big="4294967296" huge="0xFFFFFFFFFFFFFFFF" spaced=" 7 " yes="YES" lower="yes"/>)")));
    const QDomElement e = doc.documentElement();
    const CCommonXML xml;

    struct Case
    {
        const char* name;
        bool present;
        int value;
    };
    // The hex prefix must be 0x in lower case; "0X1F" and "16h" are not numbers here and give 0.
    // Values keep their low 32 bits: 4294967296 is 2 to the power 32 and becomes 0, sixteen F
    // digits become -1, and 0x80000000 turns negative. Spaces around a number are ignored.
    const Case cases[] = {
        {"hex", true, 31},
        {"dec", true, 31},
        {"upper", true, 0},
        {"empty", true, 0},
        {"suffix", true, 0},
        {"neg", true, -1},
        {"high", true, int(0x80000000u)},
        {"big", true, 0},
        {"huge", true, -1},
        {"spaced", true, 7},
        {"missing", false, 1234},
    };
    for (const Case& c : cases)
    {
        // A fresh 1234 for each case separates two outcomes: a missing attribute leaves it and
        // returns false, while an unreadable one is overwritten with 0 and returns true.
        int value = 1234;
        EXPECT_EQ(xml.getValue(e, QString::fromUtf8(c.name), value), c.present) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }

    // Flags depend on letter case: "YES" gives true, and "yes" sets the flag to false.
    bool flag = true;
    xml.getValue(e, QStringLiteral("yes"), flag);
    EXPECT_TRUE(flag);
    xml.getValue(e, QStringLiteral("lower"), flag);
    EXPECT_FALSE(flag);
    // Text differs from numbers: a missing attribute clears the string instead of keeping what was
    // there.
    QString text = QStringLiteral("x");
    xml.GetValue(e, QStringLiteral("missing"), text);
    EXPECT_TRUE(text.isEmpty());
}

TEST(CommonXMLTest, GetElementSearchesDescendantsDepthFirstNeverTheParent)
{
    QDomDocument doc;
    ASSERT_TRUE(
        doc.setContent(QStringLiteral(R"(<A n="root"><B><A n="deep"/></B><A n="second"/></A>)")));
    const CCommonXML xml;
    const QDomElement root = doc.documentElement();
    // The root is an A too but is passed over. The A inside B is found first because B's subtree
    // is searched before B's next sibling.
    EXPECT_EQ(xml.getElement(root, QStringLiteral("A")).attribute("n"), "deep");
    EXPECT_TRUE(xml.getElement(root, QStringLiteral("Z")).isNull());
    // A null parent gives a null element, so lookups can be chained without a test after each
    // step.
    EXPECT_TRUE(xml.getElement(QDomElement(), QStringLiteral("A")).isNull());
    // The walk stays inside the parent: B's subtree ends before "second".
    EXPECT_TRUE(xml.getElement(xml.getElement(root, QStringLiteral("B")).firstChildElement(), "A")
                    .isNull());
}

// --- release bundle readers ---------------------------------------------------

TEST(AssembliesXMLTest, ReadsARealBundleInDocumentOrder)
{
    auto bundle = Loaded<CAssembliesXML>(QStringLiteral("types/pav3g/assembly.xml"));
    EXPECT_EQ(bundle->GetModuleTypeID(), kPav3GModuleType);
    EXPECT_EQ(bundle->GetDataFormatVersion(), "0.1");
    EXPECT_FALSE(bundle->HasError());

    // Two calls give four items for two assemblies. Each call has to create its own readers, as
    // Owned puts every pointer into a separate unique_ptr and a repeated one would be deleted
    // twice.
    std::list<CAssemblyXMLIF*> list;
    bundle->GetListOfAssemblies(list);
    bundle->GetListOfAssemblies(list); // appends, never clears
    const auto assemblies = Owned(list);
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // vector.
    ASSERT_EQ(assemblies.size(), 4u);
    EXPECT_EQ(assemblies[0]->GetID(), 1);
    EXPECT_EQ(assemblies[1]->GetID(), 2);
    EXPECT_EQ(assemblies[2]->GetID(), 1);

    const CAssemblyXMLIF& second = *assemblies[1];
    // No "/3" here, so the release has two parts, while the FPGA version further down has three.
    EXPECT_EQ(Str(second.GetReleaseVersion()), "1.1.0");
    EXPECT_EQ(second.GetBoardAssemblyNumber(), "");
    EXPECT_EQ(second.GetModuleTypeFilename(), "types/pav3g/pav3g_r11.xml");
    EXPECT_EQ(Str(second.GetSafeBootVersion()), "1.2.0");
    EXPECT_EQ(second.GetSafeBootFilename(), "types/pav3g/safeboot_1_2.bin");
    EXPECT_EQ(Str(second.GetCNCAppVersion()), "1.40.0");
    EXPECT_EQ(second.GetCNCAppFilename(), "types/pav3g/cncapp_1_40.bin");
    const auto fpgas = Listed(second, &CAssemblyXMLIF::GetListOfFPGAs);
    ASSERT_EQ(fpgas.size(), 1u);
    EXPECT_EQ(Str(fpgas[0]->GetVersion()), "3.5.0/3");
    EXPECT_EQ(fpgas[0]->GetFilename(), "types/pav3g/fpga0_3_5_0.bin");
}

TEST(AssembliesXMLTest, DefaultsWidthsAndFirstOneCounts)
{
    auto bundle = Loaded<CAssembliesXML>(QStringLiteral("catalogue/assembly_edges.xml"));
    EXPECT_EQ(bundle->GetModuleTypeID(), kZeb4KModuleType);

    const auto assemblies = Listed(*bundle, &CAssembliesXMLIF::GetListOfAssemblies);
    // The Assembly outside Module is not a release.
    ASSERT_EQ(assemblies.size(), 4u);

    struct Expected
    {
        int id;
        std::string release, board, moduleFile, safeBoot, safeBootFile, cncApp, cncAppFile;
    };
    // A missing element cannot be told from one without attributes: both give empty texts and
    // version 0.0.0. The search for an element goes below the direct children, so a Release nested
    // in an FPGA is found from the Assembly.
    const Expected expected[] = {
        // First Release below the Assembly is the one nested in the FPGA.
        {16, "4.5.0", "X7", "deep.xml", "1.1.0", "", "0.0.0", "app.bin"},
        // Elements present without their attributes.
        {44, "0.0.0", "", "", "0.0.0", "", "0.0.0", ""},
        // No attributes and no elements at all.
        {0, "0.0.0", "", "", "0.0.0", "", "0.0.0", ""},
        {5, "2.1.5/3", "", "", "0.0.0", "", "0.0.0", ""},
    };
    for (std::size_t i = 0; i < 4; ++i)
    {
        const CAssemblyXMLIF& a = *assemblies[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(a.GetID(), e.id);
        EXPECT_EQ(Str(a.GetReleaseVersion()), e.release);
        EXPECT_EQ(a.GetBoardAssemblyNumber().toStdString(), e.board);
        EXPECT_EQ(a.GetModuleTypeFilename().toStdString(), e.moduleFile);
        EXPECT_EQ(Str(a.GetSafeBootVersion()), e.safeBoot);
        EXPECT_EQ(a.GetSafeBootFilename().toStdString(), e.safeBootFile);
        EXPECT_EQ(Str(a.GetCNCAppVersion()), e.cncApp);
        EXPECT_EQ(a.GetCNCAppFilename().toStdString(), e.cncAppFile);
    }

    // Every FPGA is listed, nested ones too, and their tables under both.
    const auto fpgas = Listed(*assemblies[0], &CAssemblyXMLIF::GetListOfFPGAs);
    ASSERT_EQ(fpgas.size(), 2u);
    EXPECT_EQ(fpgas[0]->GetID(), 0xFF);
    EXPECT_EQ(Str(fpgas[0]->GetVersion()), "1.2.3/3");
    EXPECT_EQ(fpgas[1]->GetID(), 2);
    EXPECT_EQ(Str(fpgas[1]->GetVersion()), "0.0.0");
    EXPECT_EQ(fpgas[1]->GetFilename(), "");

    // The outer FPGA lists two tables and the nested one lists one. Code that walks all FPGAs and
    // their tables therefore meets a nested table more than once.
    const auto outer = Listed(*fpgas[0], &CAssemblyFPGAXMLIF::GetListOfLookupTables);
    const auto inner = Listed(*fpgas[1], &CAssemblyFPGAXMLIF::GetListOfLookupTables);
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[0]->GetID(), 0xFF);
    EXPECT_EQ(Str(outer[0]->GetVersion()), "2.0.0");
    EXPECT_EQ(outer[0]->GetFilename(), "lut_a.bin");
    EXPECT_EQ(outer[1]->GetID(), 3);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0]->GetFilename(), "lut_b.bin");

    // Repeated ids are all listed; the catalogue decides which one wins.
    EXPECT_EQ(Listed(*assemblies[3], &CAssemblyXMLIF::GetListOfFPGAs).size(), 2u);
}

TEST(AssembliesXMLTest, ItemReaderOnANullElementGivesDefaults)
{
    // Braces are needed: with parentheses this line would declare a function instead of an object.
    const CAssemblyXML assembly{QDomElement()};
    EXPECT_EQ(assembly.GetID(), 0);
    EXPECT_EQ(Str(assembly.GetReleaseVersion()), "0.0.0");
    EXPECT_TRUE(assembly.GetModuleTypeFilename().isEmpty());
    EXPECT_TRUE(Listed(assembly, &CAssemblyXMLIF::GetListOfFPGAs).empty());
}

TEST(AssembliesXMLTest, TopLevelModuleRules)
{
    struct Case
    {
        const char* file;
        bool loads;
        ModuleTypeID type;
        std::size_t releases;
    };
    // Type name and version are judged differently. A name without a match still loads, as the
    // unknown type and with its releases, but data format 0.2 or a second Module makes the load
    // fail and leaves nothing to list.
    const Case cases[] = {
        {"catalogue/assembly_lowercase_type.xml", true, kUnknownModuleType, 1},
        // A document element that is itself Module loads but lists nothing.
        {"catalogue/assembly_module_root.xml", true, kMub3ModuleType, 0},
        {"catalogue/assembly_version_02.xml", false, kUnknownModuleType, 0},
        {"catalogue/assembly_two_modules.xml", false, kUnknownModuleType, 0},
        {"catalogue/deep_ok.xml", true, kPav3GModuleType, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // A new reader for each file, so the result of an earlier one cannot show through.
        CAssembliesXML bundle;
        EXPECT_EQ(bundle.load(QString(), TestData(QString::fromUtf8(c.file))), c.loads);
        EXPECT_EQ(bundle.GetModuleTypeID(), c.type);
        EXPECT_EQ(Listed(bundle, &CAssembliesXMLIF::GetListOfAssemblies).size(), c.releases);
    }
}

// --- module-type definition readers ----------------------------------------

TEST(ModuleTypeXMLTest, ReadsARealDefinition)
{
    auto definition = Loaded<CModuleTypeXML>(QStringLiteral("types/pav4k/pav4k.xml"));
    EXPECT_EQ(definition->GetModuleTypeID(), kPav4KModuleType);
    EXPECT_EQ(definition->GetPrimaryFPGA(), 1);
    EXPECT_EQ(definition->GetModuleTypeIDAddress(), 3);

    const auto fpgas = Listed(*definition, &CModuleTypeXMLIF::GetListOfFPGAs);
    ASSERT_EQ(fpgas.size(), 2u);
    // Readers keep document order, so FPGA 1 comes before FPGA 0 here. The model built from this
    // file gives them by ascending id.
    const CModuleTypeFPGAXMLIF& video = *fpgas[0];
    EXPECT_EQ(video.GetID(), 1);
    EXPECT_EQ(video.GetName(), "Video");
    // The ids stand for interface names: 1 is SPI Control and 2 is SPI Config, and further down 0
    // is I2C and 3 is JTAG.
    EXPECT_EQ(video.GetFPGAInterfaceID(), 1);
    EXPECT_EQ(video.GetFirmwareInterfaceID(), 2);
    EXPECT_EQ(video.GetFirmwareDeviceID(), 1);
    EXPECT_EQ(video.GetFirmwareStart(), 0x80000000u);
    EXPECT_EQ(video.GetFirmwareVersionStart(), 2u);
    EXPECT_EQ(video.GetLUTRegAddress(), 0x40u);

    const auto blocks = Listed(video, &CModuleTypeFPGAXMLIF::GetListOfBlocks);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1]->GetName(), "Settings");
    EXPECT_EQ(blocks[1]->GetStartAddr(), 0x10);
    EXPECT_EQ(blocks[1]->GetByteCount(), 0x80);

    const auto luts = Listed(video, &CModuleTypeFPGAXMLIF::GetListOfLookupTables);
    ASSERT_EQ(luts.size(), 1u);
    EXPECT_EQ(luts[0]->GetName(), "Gamma");
    EXPECT_EQ(luts[0]->GetDeviceID(), 2);
    // 0x100000 does not fit in 16 bits. Table addresses are four bytes wide, whereas block
    // addresses have two.
    EXPECT_EQ(luts[0]->GetStartAddr(), 0x100000u);
    EXPECT_EQ(luts[0]->GetByteCount(), 32768u);

    EXPECT_EQ(fpgas[1]->GetFPGAInterfaceID(), 0);
    EXPECT_EQ(fpgas[1]->GetFPGADeviceID(), 0x50);
    // Firmware with only its bus named: the present-element defaults.
    EXPECT_EQ(fpgas[1]->GetFirmwareInterfaceID(), 3);
    EXPECT_EQ(fpgas[1]->GetFirmwareDeviceID(), 102);
    EXPECT_EQ(fpgas[1]->GetFirmwareStart(), 119u);
    // No FirmwareRevision or LookupTableRegister element at all.
    EXPECT_EQ(fpgas[1]->GetFirmwareVersionStart(), 0u);
    EXPECT_EQ(fpgas[1]->GetLUTRegAddress(), 0u);
}

TEST(ModuleTypeXMLTest, DefaultsWidthsAndInterfaceNames)
{
    auto definition = Loaded<CModuleTypeXML>(QStringLiteral("catalogue/moduletype_edges.xml"));
    EXPECT_EQ(definition->GetModuleTypeID(), kZeb4KModuleType);
    EXPECT_EQ(definition->GetPrimaryFPGA(), 0x02);
    EXPECT_EQ(definition->GetModuleTypeIDAddress(), 0x2345);

    const auto fpgas = Listed(*definition, &CModuleTypeXMLIF::GetListOfFPGAs);
    ASSERT_EQ(fpgas.size(), 4u);

    struct Expected
    {
        int id;
        const char* name;
        int interfaceID, deviceID, fwInterface, fwDevice;
        uint32 fwStart, revisionStart, lutReg;
    };
    // Two levels of default meet here. A Firmware element without attributes gives device 102 and
    // start address 119, and a revision or table register element without its address gives 85.
    // Where the element is absent, the same fields read 0 and the interface reads -1. A change to
    // one level must leave the other alone.
    const Expected expected[] = {
        // First Firmware counts; 4-byte fields keep 0x80000000 and above.
        {0, "Full", 2, 255, 3, 7, 0xFFFFFFFFu, 0x80000000u, 0xFFFFFFFFu},
        // Elements present without attributes; interface names are case sensitive.
        {1, "", -1, 0, 0, 102, 119, 85, 85},
        // No attributes, no child elements.
        {0, "", -1, 0, -1, 0, 0, 0, 0},
        // A nested FirmwareRevision counts; an empty interface name is none.
        {3, "Bare", -1, 0, -1, 0, 0, 0x66, 0},
    };
    for (std::size_t i = 0; i < 4; ++i)
    {
        const CModuleTypeFPGAXMLIF& f = *fpgas[i];
        const Expected& e = expected[i];
        // Traced by index, because two of the rows have id 0.
        SCOPED_TRACE(i);
        EXPECT_EQ(f.GetID(), e.id);
        EXPECT_EQ(f.GetName(), QString::fromUtf8(e.name));
        EXPECT_EQ(f.GetFPGAInterfaceID(), e.interfaceID);
        EXPECT_EQ(f.GetFPGADeviceID(), e.deviceID);
        EXPECT_EQ(f.GetFirmwareInterfaceID(), e.fwInterface);
        EXPECT_EQ(f.GetFirmwareDeviceID(), e.fwDevice);
        EXPECT_EQ(f.GetFirmwareStart(), e.fwStart);
        EXPECT_EQ(f.GetFirmwareVersionStart(), e.revisionStart);
        EXPECT_EQ(f.GetLUTRegAddress(), e.lutReg);
    }

    const auto blocks = Listed(*fpgas[0], &CModuleTypeFPGAXMLIF::GetListOfBlocks);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0]->GetStartAddr(), 0x2345); // two bytes wide
    // 70000 - 65536 = 4464: the count wraps to its low 16 bits and the load still succeeds, so the
    // block looks shorter than the file says.
    EXPECT_EQ(blocks[0]->GetByteCount(), 70000 & 0xFFFF);
    EXPECT_EQ(blocks[1]->GetID(), 3); // nested at any depth
    EXPECT_EQ(blocks[1]->GetStartAddr(), 0);
    EXPECT_EQ(blocks[1]->GetByteCount(), 0);
    EXPECT_EQ(blocks[2]->GetID(), 0);
    EXPECT_EQ(blocks[2]->GetName(), "");

    const auto luts = Listed(*fpgas[0], &CModuleTypeFPGAXMLIF::GetListOfLookupTables);
    ASSERT_EQ(luts.size(), 2u);
    EXPECT_EQ(luts[0]->GetDeviceID(), 255);
    EXPECT_EQ(luts[0]->GetStartAddr(), 0x12345u); // four bytes wide
    EXPECT_EQ(luts[0]->GetByteCount(), 0x80000000u);
    EXPECT_EQ(luts[1]->GetID(), 0);
    EXPECT_EQ(luts[1]->GetStartAddr(), 0u);
}

TEST(ModuleTypeXMLTest, TopLevelModuleTypeRules)
{
    {
        // A document element that is itself ModuleType: type read, nothing below it.
        auto root = Loaded<CModuleTypeXML>(QStringLiteral("catalogue/moduletype_root.xml"));
        EXPECT_EQ(root->GetModuleTypeID(), kMub2ModuleType);
        EXPECT_EQ(root->GetPrimaryFPGA(), 0);
        EXPECT_EQ(root->GetModuleTypeIDAddress(), 0);
        EXPECT_TRUE(Listed(*root, &CModuleTypeXMLIF::GetListOfFPGAs).empty());
    }
    // Two ModuleType elements are refused as a whole: no type is kept and the version reads
    // "unknown".
    CModuleTypeXML two;
    EXPECT_FALSE(two.load(QString(), TestData(QStringLiteral("catalogue/moduletype_two.xml"))));
    EXPECT_EQ(two.GetModuleTypeID(), kUnknownModuleType);
    EXPECT_EQ(two.GetDataFormatVersion(), "unknown");
}

// --- load errors ------------------------------------------------------------

TEST(XMLLoadTest, ErrorTextsAreExact)
{
    const QString missing = TestData(QStringLiteral("catalogue/no_such_file.xml"));

    CAssembliesXML bundle;
    EXPECT_FALSE(bundle.load(QString(), missing));
    EXPECT_TRUE(bundle.HasError());
    // The two readers word this failure differently: CAssembliesXML adds the file error code and
    // CModuleTypeXML does not. Both end the message with a newline, which keeps piled-up messages
    // apart.
    const QString openLine =
        QStringLiteral("CAssembliesXML::load - File open failed: %1 fileError=%2\n")
            .arg(missing)
            .arg(int(QFileDevice::OpenError));
    // Taking the text also clears it, so HasError turns false and a second call gives an empty
    // string.
    EXPECT_EQ(bundle.TakeErrorText(), openLine);
    EXPECT_FALSE(bundle.HasError());
    EXPECT_EQ(bundle.TakeErrorText(), "");

    // Messages pile up until taken.
    bundle.load(QString(), missing);
    bundle.load(QString(), missing);
    EXPECT_EQ(bundle.TakeErrorText(), openLine + openLine);

    CModuleTypeXML definition;
    EXPECT_FALSE(definition.load(QString(), missing));
    EXPECT_EQ(definition.TakeErrorText(),
              QStringLiteral("CModuleTypeXML::load - File open failed: %1\n").arg(missing));

    struct VersionCase
    {
        const char* file;
        const char* text;
    };
    // A file with two modules gives the same text as one without a version, so the message alone
    // does not tell the two apart.
    const VersionCase versions[] = {
        {"catalogue/assembly_version_02.xml",
         "Expected data format version '0.1', received '0.2\n"},
        {"catalogue/assembly_no_version.xml",
         "Expected data format version '0.1', received 'unknown\n"},
        {"catalogue/assembly_two_modules.xml",
         "Expected data format version '0.1', received 'unknown\n"},
    };
    for (const VersionCase& c : versions)
    {
        EXPECT_FALSE(bundle.load(QString(), TestData(QString::fromUtf8(c.file))));
        // Fetching the text in each round also empties it, which lets one reader serve all the
        // files without old messages mixing in.
        EXPECT_EQ(bundle.TakeErrorText(), QString::fromUtf8(c.text)) << c.file;
    }
    EXPECT_FALSE(
        definition.load(QString(), TestData(QStringLiteral("catalogue/moduletype_two.xml"))));
    EXPECT_EQ(definition.TakeErrorText(),
              "Expected data format version '0.1', received 'unknown\n");
}

TEST(XMLLoadTest, ParseFailureReplacesEarlierMessages)
{
    CAssembliesXML bundle;
    // Leaves an open failure in the reader, which the parse failure on the next line has to
    // replace. Open failures, by contrast, add up when they follow one another.
    bundle.load(QString(), TestData(QStringLiteral("catalogue/no_such_file.xml")));
    EXPECT_FALSE(bundle.load(QString(), TestData(QStringLiteral("catalogue/malformed.xml"))));
    const QString text = bundle.TakeErrorText();
    EXPECT_FALSE(text.contains("File open failed")) << text.toStdString();
    // The dot does not match a newline and the pattern is tied to both ends, so the text has to be
    // a single line, with some text of its own in front of the reader's name.
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("^.+CAssembliesXML::load - Parse failed line=\\d+ colomn=\\d+\n$"))))
        << text.toStdString();

    CModuleTypeXML definition;
    EXPECT_FALSE(definition.load(QString(), TestData(QStringLiteral("catalogue/malformed.xml"))));
    EXPECT_TRUE(definition.TakeErrorText().contains("CModuleTypeXML::load - Parse failed line="));
}

TEST(XMLLoadTest, FailedLoadEmptiesAReaderThatHadLoaded)
{
    CAssembliesXML bundle;
    // Without a successful first load, the checks below would also pass for a reader that had
    // never held anything.
    ASSERT_TRUE(bundle.load(QString(), TestData(QStringLiteral("types/pav3g/assembly.xml"))));
    EXPECT_FALSE(bundle.load(QString(), TestData(QStringLiteral("catalogue/malformed.xml"))));
    EXPECT_EQ(bundle.GetModuleTypeID(), kUnknownModuleType);
    EXPECT_EQ(bundle.GetDataFormatVersion(), "unknown");
    EXPECT_TRUE(Listed(bundle, &CAssembliesXMLIF::GetListOfAssemblies).empty());
}

TEST(XMLLoadTest, HostileFilesFailWithALoadErrorAndNoCrash)
{
    // The folder and the large files in it are deleted when this goes out of scope.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const auto write = [&](const QString& name, const QByteArray& bytes)
    { return WriteFile(temp, name, bytes); };
    // The tags are well formed and the type and version are acceptable, so only the depth can make
    // this load fail.
    const int depth = 100000;
    const QString veryDeep = write(QStringLiteral("deep.xml"),
                                   "<Bundle><Module type=\"PAV-3G\" version=\"0.1\">" +
                                       QByteArray("<g>").repeated(depth) +
                                       QByteArray("</g>").repeated(depth) + "</Module></Bundle>");
    const QString huge = write(QStringLiteral("huge.xml"), "<Bundle><Module type=\"" +
                                                               QByteArray(17 * 1024 * 1024, 'A') +
                                                               "\" version=\"0.1\"/></Bundle>");
    const QString paths[] = {
        veryDeep,
        huge,
        TestData(QStringLiteral("catalogue/too_deep.xml")),
        TestData(QStringLiteral("catalogue/malformed.xml")),
        TestData(QStringLiteral("catalogue/empty.xml")),
    };
    // Each path goes through both readers, since the bundle and the definition reader each have to
    // refuse it.
    for (const QString& path : paths)
    {
        SCOPED_TRACE(path.toStdString());
        CAssembliesXML bundle;
        EXPECT_FALSE(bundle.load(QString(), path));
        // Even the empty file counts as a parse failure, not as an open failure or a wrong
        // version.
        EXPECT_TRUE(bundle.TakeErrorText().contains("CAssembliesXML::load - Parse failed line="));
        CModuleTypeXML definition;
        EXPECT_FALSE(definition.load(QString(), path));
        EXPECT_TRUE(definition.HasError());
    }

    // Bytes that are not what the file declares: loaded or refused, never a
    // crash, and never a model name made out of the garbage.
    CAssembliesXML garbled;
    if (garbled.load(QString(), TestData(QStringLiteral("catalogue/bad_utf8.xml"))))
    {
        EXPECT_EQ(garbled.GetModuleTypeID(), kUnknownModuleType);
    }
    // There is no expectation on the result here; the load only has to return.
    CAssembliesXML unknownEncoding;
    unknownEncoding.load(QString(), TestData(QStringLiteral("catalogue/unknown_encoding.xml")));
}

// Files that would take the readers gigabytes or minutes are refused at load, and a
// FIFO among the definition files never blocks.
TEST(XMLLoadTest, ExpandingNestedAndNonRegularFilesAreRefused)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const auto write = [&](const QString& name, const QByteArray& bytes)
    { return WriteFile(temp, name, bytes); };
    // Type, version and structure are those of an acceptable bundle, so a refusal can only come
    // from what is put between head and tail or in front of them.
    const QByteArray head = "<Bundle><Module type=\"PAV-3G\" version=\"0.1\"><Assembly id=\"1\">";
    const QByteArray tail = "</Assembly></Module></Bundle>";
    // One 4,000-character entity referenced 200,000 times: 800 MB expanded.
    const QString expanding =
        write(QStringLiteral("expanding.xml"),
              "<!DOCTYPE Bundle [<!ENTITY e \"" + QByteArray(4000, 'e') + "\">]>" + head +
                  "<Release version=\"" + QByteArray("&e;").repeated(200000) + "\"/>" + tail);
    // 250 nested FPGAs around 200,000 tables: each FPGA lists every table below it.
    const QString nested = write(QStringLiteral("nested.xml"),
                                 head + QByteArray("<FPGA id=\"1\">").repeated(250) +
                                     QByteArray("<LookupTable id=\"1\"/>").repeated(200000) +
                                     QByteArray("</FPGA>").repeated(250) + tail);
    // The nested file would give 250 * 200,000 = 50 million table entries if every FPGA were
    // listed, so the number of elements is limited at load. For entities the reason names the
    // declaration itself, not the size of the text it expands to.
    const struct
    {
        QString path;
        const char* reason;
    } refused[] = {
        {TestData(QStringLiteral("catalogue/entities.xml")), "entity declarations are not allowed"},
        {expanding, "entity declarations are not allowed"},
        {nested, "more elements than a definition file has"},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.path.toStdString());
        CAssembliesXML bundle;
        EXPECT_FALSE(bundle.load(QString(), c.path));
        const QString text = bundle.TakeErrorText();
        // The reason leads the text and the usual parse failure line follows, so code that looks
        // for that line still finds it.
        EXPECT_TRUE(text.startsWith(QLatin1String(c.reason))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("CAssembliesXML::load - Parse failed line=")));
        CModuleTypeXML definition;
        EXPECT_FALSE(definition.load(QString(), c.path));
        EXPECT_TRUE(definition.TakeErrorText().startsWith(QLatin1String(c.reason)));
    }

    const QString fifo = temp.filePath(QStringLiteral("assembly.xml"));
    // Nothing opens this FIFO for writing, so a plain blocking open for reading would wait without
    // end. Both readers have to refuse it without such an open.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CAssembliesXML bundle;
    EXPECT_FALSE(bundle.load(QString(), fifo));
    // Code 5 is QFileDevice::OpenError, so a FIFO is reported in the same way as a missing file.
    EXPECT_EQ(
        bundle.TakeErrorText(),
        QStringLiteral("CAssembliesXML::load - File open failed: %1 fileError=5\n").arg(fifo));
    CModuleTypeXML definition;
    EXPECT_FALSE(definition.load(QString(), fifo));
    EXPECT_EQ(definition.TakeErrorText(),
              QStringLiteral("CModuleTypeXML::load - File open failed: %1\n").arg(fifo));
}
