/*
 * Checks how module type names become ids and how a scan of a resource tree links types to
 * folders. CModuleTypes is built with a root path and knows no folder until FindTypes has run;
 * GetPath then gives the folder of a type, or an empty string. The scans use the shared data tree
 * or a temporary one, and one test installs a Qt message handler to catch the log line of a failed
 * scan.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "catalogue/moduletype.h"
#include "catalogue/moduletypes.h"
#include "testdata.h"

// The table is indexed by id, so a row put in out of order fails here. Each name must also lead
// back to its own id, which rules out two rows with the same name.
TEST(ModuleTypeNamesTest, EveryRowMapsBackToItsId)
{
    for (int id = 0; id < kModuleTypeCount; ++id)
    {
        const CModuleType::IDName& row = CModuleType::_moduleTypeIDNames[id];
        EXPECT_EQ(row.mID, id);
        EXPECT_EQ(row.mName, QString::fromUtf8(row.mModuleName));
        EXPECT_EQ(CModuleType::GetModuleTypeID(row.mName), id) << row.mModuleName;
    }
    struct Case
    {
        const char* name;
        ModuleTypeID id;
    };
    // Letter case and trailing spaces count, and a name without a match gives the unknown type.
    const Case cases[] = {
        {"PAV-4K", kPav4KModuleType},       {"ZEB-4K", kZeb4KModuleType},
        {"Q9DIGITL", kQ9DigitalModuleType}, {"ZUNTF", kZuntFullModuleType},
        {"pav-4k", kUnknownModuleType},     {"PAV-4K ", kUnknownModuleType},
        {"Unknown", kUnknownModuleType},    {"", kUnknownModuleType},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CModuleType::GetModuleTypeID(QString::fromUtf8(c.name)), c.id) << c.name;
}

TEST(ModuleTypeNamesTest, InterfaceNamesAreExact)
{
    struct Case
    {
        const char* name;
        int id;
    };
    const Case cases[] = {{"I2C", 0},  {"SPI Control", 1},  {"SPI Config", 2},  {"JTAG", 3},
                          {"i2c", -1}, {"spi control", -1}, {"SPIControl", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CModuleType::GetInterfaceID(QString::fromUtf8(c.name)), c.id) << c.name;
}

TEST(ModuleTypesTest, ScanKeepsTheLastFolderOfEachTypeInCaseInsensitiveOrder)
{
    const QString root = TestData(QStringLiteral("catalogue/scan"));
    CModuleTypes types(root);
    EXPECT_EQ(types.GetPath(kPav3GModuleType), "");
    types.FindTypes();

    struct Case
    {
        ModuleTypeID id;
        const char* folder; // empty: not found
    };
    // Where two folders name one type, the later one wins. Ignoring case, Beta follows alpha; by
    // character code B (0x42) would come before a (0x61), and alpha would win. A folder whose type
    // name has no match is kept under the unknown type.
    const Case cases[] = {
        {kPav3GModuleType, "Beta"}, // alpha and Beta both name PAV-3G
        {kZeb4KModuleType, "gamma"}, {kUnknownModuleType, "not_a_model"},
        {kMub2ModuleType, ""},  // only in a hidden folder
        {kPav3DModuleType, ""}, // data format 0.2
        {kPav4KModuleType, ""},
    };
    for (const Case& c : cases)
    {
        const QString expected =
            *c.folder ? QStringLiteral("%1/types/%2/").arg(root, QString::fromUtf8(c.folder))
                      : QString();
        EXPECT_EQ(types.GetPath(c.id), expected) << c.id;
    }
}

TEST(ModuleTypesTest, ScanFindsTheSharedResourceTree)
{
    CModuleTypes types(TestDataRoot());
    types.FindTypes();
    for (ModuleTypeID id : {kPav3GModuleType, kPav4KModuleType, kDyeBinModuleType})
        EXPECT_TRUE(types.GetPath(id).endsWith(QLatin1Char('/'))) << id;
}

namespace
{
// Holds only the latest message, since each call of the handler overwrites it.
QString gLastDebugLine;
void CaptureDebug(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gLastDebugLine = message;
}
} // namespace

TEST(ModuleTypesTest, MissingTypesFolderLogsAndFindsNothing)
{
    const QString root = TestData(QStringLiteral("catalogue/no_such_root"));
    CModuleTypes types(root);
    // The handler is global to the process, so the previous one goes back before the checks run.
    const QtMessageHandler previous = qInstallMessageHandler(CaptureDebug);
    types.FindTypes();
    qInstallMessageHandler(previous);
    EXPECT_EQ(gLastDebugLine,
              QStringLiteral(
                  "CModuleTypes::FindTypes - ERROR - Failed to locate resource directory %1/types")
                  .arg(root));
    EXPECT_EQ(types.GetPath(kUnknownModuleType), "");
}

// A FIFO where a type's assembly.xml belongs would block start-up for ever; the scan
// passes over it and finds the other types.
TEST(ModuleTypesTest, ScanPassesOverAFifo)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("types/fifo")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("types/pav3g")));
    // mkfifo needs the path in the file system's own encoding, which encodeName gives.
    ASSERT_EQ(
        mkfifo(QFile::encodeName(root.filePath(QStringLiteral("types/fifo/assembly.xml"))), 0600),
        0);
    ASSERT_TRUE(QFile::copy(TestData(QStringLiteral("types/pav3g/assembly.xml")),
                            root.filePath(QStringLiteral("types/pav3g/assembly.xml"))));
    CModuleTypes types(root.path());
    types.FindTypes();
    EXPECT_EQ(types.GetPath(kPav3GModuleType), root.filePath(QStringLiteral("types/pav3g/")));
}
