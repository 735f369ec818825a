/*
 * Tests how CAssemblies loads releases, chooses one by version and board, and validates what a
 * module reports. Small catalogues are filled in directly by Catalogue, larger ones are read from
 * XML test files by LoadedCatalogue, and IdOf turns a lookup result into a number to compare.
 * ValidationTest pairs a loaded catalogue with a module that matches release 2, so that a test can
 * change one detail and look at the version string that comes back.
 */
#include <initializer_list>

#include <gtest/gtest.h>

#include "catalogue/assemblies.h"
#include "catalogue/assembliesxml.h"
#include "catalogue/moduletype.h"
#include "catalogue/moduletypexml.h"
#include "testdata.h"

namespace
{
CVersion V(const char* text)
{
    CVersion version;
    version.SetVersion(QString::fromUtf8(text));
    return version;
}

// Builds a version from numbers, as the module side holds it, with 255 as the third part when none
// is given. The casts are needed because brace initialisation refuses to narrow an int to uint8.
CVersion Reported(int major, int minor, int third = 255)
{
    return CVersion{uint8(major), uint8(minor), uint8(third), false};
}

struct Release
{
    int id;
    const char* version;
    const char* board;
};

CAssemblies Catalogue(std::initializer_list<Release> releases)
{
    CAssemblies catalogue;
    for (const Release& r : releases)
    {
        // The map key and mID must agree. A repeated id would overwrite the earlier release, and
        // one above 255 would wrap.
        CAssembly& a = catalogue.mAssemblies[uint8(r.id)];
        a.mID = uint8(r.id);
        a.mReleaseVersion = V(r.version);
        a.mBoardAssembly = QString::fromUtf8(r.board);
    }
    return catalogue;
}

CAssemblies LoadedCatalogue(const char* file)
{
    // The reader ends with this function, so the tests see what LoadDefinitions took out of it.
    CAssembliesXML reader;
    reader.load(QString(), TestData(QString::fromUtf8(file)));
    CAssemblies catalogue;
    catalogue.LoadDefinitions(reader);
    return catalogue;
}

int IdOf(const CAssembly* assembly)
{
    // Ids are bytes, 0 to 255, so -1 cannot clash with a real one.
    return assembly ? assembly->mID : -1;
}
} // namespace

TEST(AssembliesTest, ReleaseChoice)
{
    const CVersion none = CVersion::_nullVersion;
    struct Case
    {
        const char* what;
        CAssemblies catalogue;
        CVersion version;
        const char* board;
        int expected; // -1: none
    };
    // The version is settled first, then the board, with no fall back to an older version: with
    // 2.1 for A1 and B1 only, board D1 gets nothing although 2.0 fits any board. A release for the
    // asked board is taken, or else one with an empty board. With no board asked, a lone candidate
    // is taken even if it names a board, while two that name different boards give none. Equal
    // candidates go to the lowest id, so the first case gives 2 and not 3.
    const Case cases[] = {
        {"newest, no boards", Catalogue({{1, "2.0", ""}, {2, "2.1", ""}, {3, "2.1", ""}}), none, "", 2},
        {"newest, both for boards", Catalogue({{1, "2.0", ""}, {2, "2.1", "A1"}, {3, "2.1", "B1"}}), none, "", -1},
        {"board B1", Catalogue({{1, "2.0", ""}, {2, "2.1", "A1"}, {3, "2.1", "B1"}}), none, "B1", 3},
        {"board A1", Catalogue({{1, "2.0", ""}, {2, "2.1", "A1"}, {3, "2.1", "B1"}}), none, "A1", 2},
        {"unknown board", Catalogue({{1, "2.0", ""}, {2, "2.1", "A1"}, {3, "2.1", "B1"}}), none, "D1", -1},
        {"unknown board, any-board release", Catalogue({{2, "2.1", "A1"}, {3, "2.1", ""}}), none, "D1", 3},
        {"single candidate for a board", Catalogue({{4, "1.0", "A1"}}), none, "", 4},
        {"three-part text is another version", Catalogue({{5, "2.1.3", ""}, {7, "2.1", ""}}), V("2.1"), "", 7},
        {"no such version", Catalogue({{5, "2.1.3", ""}, {7, "2.1", ""}}), V("1.9"), "", -1},
        {"zero version means newest", Catalogue({{1, "1.0", ""}, {2, "1.5", ""}}), CVersion(), "", 2},
        {"empty catalogue", Catalogue({}), none, "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdOf(c.catalogue.GetAssembly(c.version, QString::fromUtf8(c.board))), c.expected) << c.what;
}

TEST(AssembliesTest, NewestSortedAndByVersion)
{
    const CAssemblies catalogue = LoadedCatalogue("types/pav4k/assembly.xml");
    ASSERT_EQ(catalogue.mAssemblies.size(), 3u);
    EXPECT_EQ(IdOf(catalogue.GetAssembly()), 2); // lowest id among equals
    EXPECT_EQ(IdOf(catalogue.GetAssembly(CVersion::_nullVersion)), 2);
    EXPECT_EQ(IdOf(catalogue.GetAssembly(V("2.0"))), 1);
    EXPECT_EQ(IdOf(catalogue.GetAssembly(V("2.1"))), 2);
    EXPECT_EQ(IdOf(catalogue.GetAssembly(uint8(3))), 3);
    EXPECT_EQ(IdOf(catalogue.GetAssembly(uint8(9))), -1);

    // The 42 is there to tell adding to the list from replacing it.
    std::list<unsigned char> sorted{42};
    catalogue.GetNumericallySortedList(QString(), sorted);
    EXPECT_EQ(sorted, (std::list<unsigned char>{3, 2, 1, 42})); // put in front, higher id first

    const CAssemblies empty;
    EXPECT_EQ(empty.GetAssembly(), nullptr);
    EXPECT_EQ(empty.GetAssembly(V("2.1")), nullptr);
}

TEST(AssembliesTest, LoadsImagesAndLaterIdsReplaceEarlierOnes)
{
    const CAssemblies catalogue = LoadedCatalogue("catalogue/assembly_edges.xml");
    EXPECT_EQ(catalogue.mAssemblies.size(), 4u);

    // Id 5 occurs twice in the file, and the values of the later element must win.
    const CAssembly* repeated = catalogue.GetAssembly(uint8(5));
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(repeated->GetFPGAFilename(1), "second.bin");
    EXPECT_EQ(repeated->GetFPGAVersion(1).GetVersionStr(), "1.1");

    const CAssembly* first = catalogue.GetAssembly(uint8(16));
    ASSERT_NE(first, nullptr);
    // The 99 must be gone afterwards: this list is replaced, whereas the lists of files further
    // down are added to.
    std::vector<unsigned char> ids{99};
    first->GetFPGAIDList(ids);
    EXPECT_EQ(ids, (std::vector<unsigned char>{2, 255}));
    // 255 works as an ordinary id for an FPGA and for a table. Tables belong to their own FPGA:
    // 255 has tables 3 and 255, but 2 has only table 3, so the pair 2 and 255 is refused.
    EXPECT_TRUE(first->IsValidLUT(255, 3));
    EXPECT_TRUE(first->IsValidLUT(2, 3));
    EXPECT_FALSE(first->IsValidLUT(2, 255));
    EXPECT_FALSE(first->IsValidLUT(7, 0));
    EXPECT_EQ(first->GetLUTFilename(255, 255), "lut_a.bin");
    // An unknown id gives "None" for a version and an empty file name, so callers get a value and
    // not a failure.
    EXPECT_EQ(first->GetLUTVersion(9, 0).GetVersionStr(), "None");
    EXPECT_EQ(first->GetLUTFilename(9, 0), "");
    EXPECT_FALSE(first->IsValidFPGA(1));
    EXPECT_EQ(first->GetFPGAFilename(1), "");

    std::vector<QString> files{QStringLiteral("kept")};
    first->GetListOfCandidateFiles(files);
    // Empty names and repeats stay in the list, such as lut_b.bin, which two FPGAs use; a caller
    // has to expect both.
    EXPECT_EQ(files, (std::vector<QString>{"kept", "", "app.bin", "", "lut_b.bin", "a.bin", "lut_b.bin", "lut_a.bin"}));

    std::map<int, std::map<int, QString>> lutFiles;
    // An entry already present under the same FPGA must survive, which shows that the inner maps
    // are merged and not replaced.
    lutFiles[255][7] = QStringLiteral("left alone");
    first->GetListsOfLUTFilenames(lutFiles);
    EXPECT_EQ(lutFiles[255], (std::map<int, QString>{{3, "lut_b.bin"}, {7, "left alone"}, {255, "lut_a.bin"}}));
    EXPECT_EQ(lutFiles[2], (std::map<int, QString>{{3, "lut_b.bin"}}));

    EXPECT_EQ(first->GetLabel(true), "4.5 (X7)");
    EXPECT_EQ(first->GetLabel(false), "4.5");
    EXPECT_EQ(catalogue.GetAssembly(uint8(44))->GetLabel(true), "None");
}

TEST(AssembliesTest, FileNamesLeavingTheResourceFolderAreDropped)
{
    // Only a whole path part of two dots counts as leaving the folder, so "..hidden" and
    // "lut..bin" pass while "a/.." does not. Backslashes separate parts as well, and names that
    // start at a root or with Qt's resource colon are refused. The empty name passes.
    const char* const safe[] = {"types/pav3g/fpga.bin", "types/pav3g/..hidden/a.bin", "lut..bin", "", "a/./b"};
    const char* const unsafe[] = {"/etc/passwd", "../x", "types/../../x", "types\\..\\x", "\\\\server\\share",
                                  ":/resource", "a/.."};
    for (const char* name : safe)
        EXPECT_TRUE(IsSafeResourceName(QString::fromUtf8(name))) << name;
    for (const char* name : unsafe)
        EXPECT_FALSE(IsSafeResourceName(QString::fromUtf8(name))) << name;

    const CAssemblies catalogue = LoadedCatalogue("catalogue/assembly_unsafe_names.xml");
    const CAssembly* release = catalogue.GetAssembly(uint8(1));
    ASSERT_NE(release, nullptr);
    // A refused name becomes empty, while the release itself and its other names stay.
    EXPECT_EQ(release->mModuleTypeFilename, "");
    EXPECT_EQ(release->mSafeBootFilename, "");
    EXPECT_EQ(release->mCNCAppFilename, "");
    EXPECT_EQ(release->GetFPGAFilename(0), "types/pav3g/..hidden/fpga.bin");
    EXPECT_EQ(release->GetLUTFilename(0, 0), "");
    EXPECT_EQ(release->GetLUTFilename(0, 1), "types/pav3g/lut..bin");
    // The versions still count for validation and choice.
    EXPECT_EQ(release->mSafeBootVersion.GetVersionStr(), "1.0");
}

// A PAV-4K at release 2.1 on board A1 whose images are exactly release 2's.
class ValidationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Everything is loaded afresh, so a test can call SetUp again to undo its changes.
        mCatalogue = LoadedCatalogue("types/pav4k/assembly.xml");
        CModuleTypeXML reader;
        mModule.LoadModuleTypeDefinition(reader, TestData(QStringLiteral("types/pav4k/pav4k.xml")));
        // The FPGA pointers are dereferenced below, so stop here if the definition did not give
        // both.
        ASSERT_EQ(mModule.mFPGAs.size(), 2u);
        mModule.mReleaseVersion = Reported(2, 1);
        mModule.mBoardAssemblyID = QStringLiteral("A1");
        mModule.mSafeBoot.mVersion = Reported(1, 3);
        mModule.mCNCApp.mVersion = Reported(2, 1, 0);
        mModule.GetFPGAInfo(0)->mFirmware.mVersion = Reported(1, 4, 7);
        mModule.GetFPGAInfo(1)->mFirmware.mVersion = Reported(5, 1, 0);
        mModule.GetFPGAInfo(1)->GetLUT(0)->mVersion = Reported(1, 1);
    }

    std::string Validated() const
    {
        // The null version comes out as the text "None", which the tests take as a failed
        // validation.
        return mCatalogue.ValidateReleaseVersion(mModule).GetVersionStr().toStdString();
    }

    CAssemblies mCatalogue;
    CModuleType mModule;
};

TEST_F(ValidationTest, MatchingImagesValidate)
{
    EXPECT_EQ(Validated(), "2.1");
    // What the release has and the converter lacks is not looked at.
    mModule.GetFPGAInfo(1)->mLookupTables.clear();
    EXPECT_EQ(Validated(), "2.1");
}

TEST_F(ValidationTest, AnyMismatchGivesTheNullVersion)
{
    struct Case
    {
        const char* what;
        void (*change)(CModuleType&);
    };
    // Each entry spoils one detail. The added table 4 and FPGA 7 are the reverse of the cleared
    // tables above: what the module has and the release lacks is a mismatch. With no board, the
    // 2.1 releases for A1 and B1 leave no clear choice. Versions 0.0 and 255.255 fail here
    // although GetAssembly reads them as a request for the newest release.
    const Case cases[] = {
        {"FPGA third byte", [](CModuleType& m) { m.GetFPGAInfo(0)->mFirmware.mVersion.mPatch = 6; }},
        {"FPGA minor", [](CModuleType& m) { m.GetFPGAInfo(1)->mFirmware.mVersion.mMinor = 0; }},
        {"LUT version", [](CModuleType& m) { m.GetFPGAInfo(1)->GetLUT(0)->mVersion = Reported(1, 0); }},
        {"LUT the release lacks", [](CModuleType& m) { m.GetFPGAInfo(1)->mLookupTables[4] = CLookupTableData(); }},
        {"FPGA the release lacks", [](CModuleType& m) { m.mFPGAs[7] = CFPGAInfo(); }},
        {"safe boot", [](CModuleType& m) { m.mSafeBoot.mVersion = Reported(1, 2); }},
        {"controller application", [](CModuleType& m) { m.mCNCApp.mVersion = Reported(2, 0); }},
        {"other board", [](CModuleType& m) { m.mBoardAssemblyID = QStringLiteral("C1"); }},
        {"no board", [](CModuleType& m) { m.mBoardAssemblyID.clear(); }},
        {"release 0.0", [](CModuleType& m) { m.mReleaseVersion = Reported(0, 0); }},
        {"release 255.255", [](CModuleType& m) { m.mReleaseVersion = CVersion::_nullVersion; }},
    };
    for (const Case& c : cases)
    {
        // Go back to the matching module, or an earlier change would give "None" for the later
        // cases too.
        SetUp();
        c.change(mModule);
        EXPECT_EQ(Validated(), "None") << c.what;
    }
}

TEST_F(ValidationTest, ReleaseChoiceFollowsVersionAndBoard)
{
    // Release 3 is 2.1 for board B1, with its own FPGA 0 image.
    mModule.mBoardAssemblyID = QStringLiteral("B1");
    // Release 2 has 1.4.7 here, so 1.4.8 can validate only if the board has led to release 3.
    mModule.GetFPGAInfo(0)->mFirmware.mVersion = Reported(1, 4, 8);
    EXPECT_EQ(Validated(), "2.1");

    // Not in the catalogue: taken on trust, and so with an empty catalogue.
    mModule.mReleaseVersion = Reported(3, 0);
    // The reported version comes back unchanged, unlike a listed release whose images differ,
    // which gives "None".
    EXPECT_EQ(Validated(), "3.0");
    EXPECT_EQ(CAssemblies().ValidateReleaseVersion(mModule).GetVersionStr(), "3.0");
}
