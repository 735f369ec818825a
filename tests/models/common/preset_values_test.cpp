// Preset values that are not among a setting's values load as the factory
// value, as a missing key does, and are named in a warning; the values that
// are among them load as they are. One preset file holds a group per model.
#include "blockrig.h"

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include "models/kiv/kivblock.h"
#include "models/kivdp/kivdpblock.h"
#include "models/kivdvi/kivsdiblock.h"
#include "models/mub/mub2block.h"
#include "models/mub/mub3block.h"
#include "models/pav12g/pav12gblock.h"
#include "models/pav3d/pav3dblock.h"
#include "models/pav3g/pav3gblock.h"
#include "models/pav4k/pav4kblock.h"
#include "models/pav4kplus/pav4kplusblock.h"
#include "models/pavplusfamily/pavplusblock.h"
#include "models/q9/q9analogblock.h"
#include "models/q9/q9digitalblock.h"
#include "models/ruk12g/ruk12gblock.h"
#include "models/teskrxsdi/teskrxsdiblock.h"
#include "models/tulva/tulvablock.h"
#include "models/zeb4k/zeb4kblock.h"
#include "models/zebfamily/fswispblock.h"
#include "models/zebfamily/zebblock.h"

namespace
{
// Loads presets into blocks of many models and compares the field values, the load tally and the
// warnings that result. Each case carries a factory for its block, and the settings come either
// from a shared data file or from a file the test writes itself. Warnings reach the tests through
// a Qt message handler that appends to this list. The handler is a plain function without a
// context argument, hence the global; the list must be cleared before each load whose warnings are
// counted.
QStringList gWarnings;

// Keeps warnings and drops other message types, so debug output from a load cannot upset the
// counts.
void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        gWarnings << text;
}

// The data folder comes from the VYR_TEST_DATA environment variable, which has to be set before
// the test runs.
QString OutOfRangePreset()
{
    return QString::fromLocal8Bit(qgetenv("VYR_TEST_DATA")) +
           QStringLiteral("/presets/out_of_range.ini");
}

// Finds a field by its preset key and reads its current value from the block, so one test can
// serve blocks with different members. Fields without a key are skipped before the comparison.
int32 ValueOfKey(const CFieldBlock& block, const char* key)
{
    for (const CBlockField& field : block.Fields())
        if (field.mKey && QLatin1String(field.mKey) == QLatin1String(key))
            return block.FieldValue(field);
    // ADD_FAILURE records the failure and carries on, which a function returning a value needs, as
    // the fatal assertions work only in void functions. The -1000 then makes the caller's
    // comparison fail as well.
    ADD_FAILURE() << "no field has the key " << key;
    return -1000;
}

// Gives the block constructors one common signature, so that different types fit the same
// std::function column of a case table.
template <class Block> std::unique_ptr<CFieldBlock> Make(CCmdEngine& engine)
{
    return std::make_unique<Block>(engine, 0, 0);
}

TEST(PresetValues, OutsideTheirChoicesLoadAsFactoryValuesWithAWarning)
{
    // loaded lists keys with the value expected after the load; refused lists the keys that must
    // be warned about, in the order the warnings arrive. A key in loaded but not in refused was
    // either accepted or, like _outputVideoFormat of PAV-3G, absent, which brings no warning.
    const struct
    {
        const char* group;
        std::function<std::unique_ptr<CFieldBlock>(CCmdEngine&)> make;
        std::vector<std::pair<const char*, int32>> loaded;
        QStringList refused;
    } cases[] = {
        {"PAV-3G",
         Make<CPav>,
         {{"_inputVideoFormat", 2},
          {"_inputVideoBitDepth", 0}, // 1 is not offered
          {"_inputVideoColor", 0},    // not a number
          {"_outputVideoMode", 0},
          {"_output2KCenterCutIsOn", 1},
          {"_outputAnalogAudio", 0},
          {"_outputHDMIAudioChannels", 2},
          {"_outputVideoFormat", 0}}, // missing
         {"_inputVideoBitDepth", "_inputVideoColor", "_outputVideoMode", "_outputAnalogAudio"}},
        {"PAV-3D",
         Make<CPav3d>,
         {{"_hdmi3dMode", 0}, {"_colorSpace", 3}, {"_lrSynchronizer", 0}, {"_analogAudioOut", 1}},
         {"_hdmi3dMode", "_lrSynchronizer"}},
        // The twins differ in the standards they offer.
        {"MUB2", Make<CMub2>, {{"_outputFormat", 0}, {"_outputFrameRate", 15}}, {"_outputFormat"}},
        {"MUB3",
         Make<CMub3>,
         {{"_outputFormat", 10}, {"_outputFrameRate", 0}},
         {"_outputFrameRate"}},
        {"Q9DIGITL",
         Make<CQ9Digital>,
         {{"_inputFormat", CQ9Digital::kInputFormat_Composite},
          {"_inputColorSpace", kInputColorSpace_Beta},
          {"_inputPedestal", 1}}, // any non-zero value is on
         {"_inputFormat"}},
        {"Q9ANALOG",
         Make<CQ9Analog>,
         {{"_outputFormat", CQ9Analog::kOutputFormat_Composite},
          {"_outputColorSpace", kInputColorSpace_SMPTE},
          {"_outputPedestal", 1}},
         {"_outputFormat"}},
    };

    // Installed once around the loop, with the earlier handler kept so that it can be put back
    // afterwards.
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.group);
        // A new rig and block for each case keep values from leaking between models. The block is
        // declared after the rig and so is destroyed before the engine it was made with.
        BlockRig rig(4);
        auto block = c.make(*rig.mEngine);
        QSettings preset(OutOfRangePreset(), QSettings::IniFormat);
        ASSERT_EQ(preset.status(), QSettings::NoError);
        // The block reads its keys relative to the open group, so the group picks the model's
        // section of the shared file.
        preset.beginGroup(QLatin1String(c.group));

        gWarnings.clear();
        EXPECT_TRUE(block->Load(preset));
        for (const auto& [key, value] : c.loaded)
            EXPECT_EQ(ValueOfKey(*block, key), value) << key;

        // Fatal on purpose: the loop below indexes gWarnings up to refused.size(), which would run
        // past the end if warnings were lacking.
        ASSERT_EQ(gWarnings.size(), c.refused.size()) << gWarnings.join('\n').toStdString();
        // The tally and the messages are two separate reports of the same event, so both are held
        // to the same count.
        EXPECT_EQ(block->PresetTally().mReplaced, c.refused.size());
        for (int i = 0; i < c.refused.size(); ++i)
        {
            // Warning i must name the preset file and refused[i], which makes the order of the
            // refused list significant.
            EXPECT_TRUE(gWarnings[i].contains(OutOfRangePreset())) << gWarnings[i].toStdString();
            EXPECT_TRUE(gWarnings[i].contains(QLatin1String(c.group) + '/' + c.refused[i]))
                << gWarnings[i].toStdString();
        }
    }
    qInstallMessageHandler(previous);
}

// The HDR switch the 4K and 12G blocks read by hand: a value it does not
// take is named in the warning a table's setting gets.
TEST(PresetValues, AnHdrSwitchNotTakenIsNamedAsATablesSettingIs)
{
    const struct
    {
        const char* group;
        std::function<std::unique_ptr<CFieldBlock>(CCmdEngine&)> make;
    } cases[] = {
        {"PAV-4K", Make<CPav4k>},
        {"PAV-4K-P", Make<CPav4kPlus>},
        {"PAV-12G", Make<CPav12G>},
    };
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.group);
        BlockRig rig(4);
        auto block = c.make(*rig.mEngine);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hdr.ini"));
        {
            // The inner scope ends the writer's life before the file is read again; QSettings
            // writes pending changes out when it is destroyed.
            QSettings saved(path, QSettings::IniFormat);
            saved.beginGroup(QLatin1String(c.group));
            block->Save(saved);
            // Replaces one value after a full save, so the rest of the preset stays valid and the
            // tally must be exactly 1.
            saved.setValue(QStringLiteral("_HdrEnabled"), QStringLiteral("maybe"));
        }
        QSettings preset(path, QSettings::IniFormat);
        preset.beginGroup(QLatin1String(c.group));
        gWarnings.clear();
        EXPECT_TRUE(block->Load(preset));
        EXPECT_EQ(block->PresetTally().mReplaced, 1);
        // The whole list is compared, so a second warning fails as surely as a different wording.
        // The two-argument arg() fills both places in one pass, so a percent sign in the path is
        // not taken for a place marker.
        EXPECT_EQ(
            gWarnings,
            QStringList{QStringLiteral("Preset %1: %2/_HdrEnabled = \"maybe\" is not one of the "
                                       "setting's values; the factory value 0 is used")
                            .arg(path, QLatin1String(c.group))});
    }
    qInstallMessageHandler(previous);
}

// Load counts every setting a saved preset holds, those a block reads by hand
// beside its table too: a saved preset loads with nothing missing or
// replaced, and each key taken out of it counts as missing.
TEST(PresetValues, LoadCountsEveryKeySaveWrites)
{
    const struct
    {
        const char* model;
        std::function<std::unique_ptr<CFieldBlock>(CCmdEngine&)> make;
    } cases[] = {
        {"PAV-3G", Make<CPav>},          {"KIV", Make<CVik>},          {"KIV-DP", Make<CKivDp>},
        {"KIV-SDI", Make<CKivSdi>},      {"RUK-12G", Make<CRuk12G>},   {"PAV-4K", Make<CPav4k>},
        {"PAV-4K-P", Make<CPav4kPlus>},  {"PAV-12G", Make<CPav12G>},   {"TULVA", Make<CTulva>},
        {"TESKRXSDI", Make<CTeskRxSdi>}, {"ZEB", Make<CZeb>},          {"FS-WISP", Make<CFsWisp>},
        {"ZEB-4K", Make<CZeb4K>},        {"PAV-PLUS", Make<CPavPlus>}, {"JX-T-SDI", Make<CJxTSdi>},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.model);
        BlockRig rig(4);
        auto block = c.make(*rig.mEngine);
        // Each model gets its own file in the folder, so keys saved by one block never count for
        // the next.
        QSettings preset(folder.filePath(QLatin1String(c.model)), QSettings::IniFormat);
        preset.beginGroup(QStringLiteral("G"));
        ASSERT_TRUE(block->Save(preset));
        // What Save wrote is the measure here: the keys are read back from the preset, not listed
        // by hand, so a newly saved setting is covered without touching the test.
        QStringList keys = preset.childKeys();
        // The format's version is no setting.
        keys.removeAll(QStringLiteral("VERSION"));

        ASSERT_TRUE(block->Load(preset));
        // Fails if Save writes a key that Load does not count, or if Load counts one that Save
        // leaves out.
        EXPECT_EQ(block->PresetTally().mSettings, keys.size());
        EXPECT_EQ(block->PresetTally().Unloaded(), 0);
        for (const QString& key : keys)
        {
            SCOPED_TRACE(key.toStdString());
            // The value is kept so that it can be put back after the load; otherwise the second
            // key would report two missing settings, the third three.
            const QVariant value = preset.value(key);
            preset.remove(key);
            ASSERT_TRUE(block->Load(preset));
            // The number of settings stays the same with a key gone, because a missing setting is
            // still one that Load looked for.
            EXPECT_EQ(block->PresetTally().mSettings, keys.size());
            EXPECT_EQ(block->PresetTally().mMissing, 1);
            EXPECT_EQ(block->PresetTally().mReplaced, 0);
            preset.setValue(key, value);
        }
    }
}

// The on/off settings whose preset value counts as on for any number other
// than 0 (the converters' own preset files write other values than 1): each
// loads 5 and -1 as on and 0 as off, none of them replaced; a value that is
// not a number still takes the factory value.
TEST(PresetValues, OnOffSettingsTakeEveryNonZeroNumberAsOn)
{
    const struct
    {
        const char* model;
        std::function<std::unique_ptr<CFieldBlock>(CCmdEngine&)> make;
        std::vector<const char*> keys;
    } cases[] = {
        {"PAV-3G", Make<CPav>, {"_output2KCenterCutIsOn"}},
        {"Q9DIGITL", Make<CQ9Digital>, {"_inputPedestal"}},
        {"Q9ANALOG", Make<CQ9Analog>, {"_outputPedestal"}},
        {"PAV-4K", Make<CPav4k>, {"_outputVideoDitherMode"}},
        {"RUK-12G",
         Make<CRuk12G>,
         {"_inPpc", "_pair4Mute", "_pair3Mute", "_pair2Mute", "_pair1Mute",
          "_ctrlBypassAudSampleRateConvert", "_ctrlEnableAnlgAudio"}},
        {"KIV", Make<CVik>, {"_isSmpte", "_sharpBlanking", "_flickerFiltering"}},
        {"KIV-DP",
         Make<CKivDp>,
         {"_isSmpte", "_sharpBlanking", "_flickerFiltering", "_verticalFlip", "_horizontalFlip",
          "_frameDelay", "_roiEdgeFiltering", "_muteOnBlack", "_edidSwitch",
          "_audioDpSelectIndexControl", "_audioDpAnalogAndDP", "_audioDpAnalogOnly"}},
        {"KIV-SDI",
         Make<CKivSdi>,
         {"_isSmpte", "_sharpBlanking", "_flickerFiltering", "_verticalFlip", "_horizontalFlip",
          "_frameDelay", "_roiEdgeFiltering", "_muteOnBlack", "_muteHdmi", "_muteEmbedded",
          "_muteAnalog"}},
        {"TULVA", Make<CTulva>, {"_p2iEnable", "_outputVideoDitherMode"}},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Runs on across models, keys and values, so that no file name comes up twice.
    int files = 0;
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    for (const auto& c : cases)
    {
        BlockRig rig(4);
        auto block = c.make(*rig.mEngine);
        for (const char* key : c.keys)
        {
            SCOPED_TRACE(std::string(c.model) + " " + key);
            const struct
            {
                const char* stored;
                int32 loaded; // -1: the factory value
                // Serves as the expected tally and also as the expected number of warnings.
                int replaced;
            } values[] = {{"5", 1, 0}, {"-1", 1, 0}, {"0", 0, 0}, {"1", 1, 0}, {"on", -1, 1}};
            for (const auto& v : values)
            {
                // A file of its own each time: QSettings keeps what it read of a path.
                const QString path = folder.filePath(QStringLiteral("%1.ini").arg(++files));
                {
                    // Written as raw bytes, so the value stands in the file exactly as given. The
                    // scope closes the file, and with that flushes it, before QSettings opens the
                    // path.
                    QFile file(path);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    // For the key _isSmpte and the value 5 the file is a [G] line followed by
                    // _isSmpte=5.
                    file.write(QByteArray("[G]\n") + key + '=' + v.stored + '\n');
                }
                QSettings preset(path, QSettings::IniFormat);
                preset.beginGroup(QStringLiteral("G"));
                // The block is reused for all values of a model, so it is reset first; the factory
                // value is then read from it before the load can change it.
                block->ClearToFactoryDefaults();
                const int32 factory = ValueOfKey(*block, key);
                gWarnings.clear();
                // The file holds a single key, so the block's other settings are missing. Those
                // bring no warning, which is why the counts below concern the tested key alone.
                ASSERT_TRUE(block->Load(preset));
                // A negative entry in the table selects the factory value read above, as for the
                // text on.
                EXPECT_EQ(ValueOfKey(*block, key), v.loaded < 0 ? factory : v.loaded) << v.stored;
                EXPECT_EQ(block->PresetTally().mReplaced, v.replaced) << v.stored;
                EXPECT_EQ(gWarnings.size(), v.replaced) << v.stored;
            }
        }
    }
    qInstallMessageHandler(previous);
}
} // namespace
