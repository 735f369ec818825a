// Preset values that are not among a setting's values load as the factory
// value, as a missing key does, and are named in a warning; the values that
// are among them load as they are. One preset file holds a group per model.
#include "blockrig.h"

#include <QStringList>

#include <functional>

#include "models/mub/mub2block.h"
#include "models/mub/mub3block.h"
#include "models/pav3d/pav3dblock.h"
#include "models/pav3g/pav3gblock.h"
#include "models/q9/q9analogblock.h"
#include "models/q9/q9digitalblock.h"

namespace
{
QStringList gWarnings;

void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        gWarnings << text;
}

QString OutOfRangePreset()
{
    return QString::fromLocal8Bit(qgetenv("VYR_TEST_DATA")) +
           QStringLiteral("/presets/out_of_range.ini");
}

int32 ValueOfKey(const CFieldBlock& block, const char* key)
{
    for (const CBlockField& field : block.Fields())
        if (field.mKey && QLatin1String(field.mKey) == QLatin1String(key))
            return block.FieldValue(field);
    ADD_FAILURE() << "no field has the key " << key;
    return -1000;
}

template <class Block> std::unique_ptr<CFieldBlock> Make(CCmdEngine& engine)
{
    return std::make_unique<Block>(engine, 0, 0);
}

TEST(PresetValues, OutsideTheirChoicesLoadAsFactoryValuesWithAWarning)
{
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
         {"_inputVideoBitDepth", "_inputVideoColor", "_outputVideoMode", "_output2KCenterCutIsOn",
          "_outputAnalogAudio"}},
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
          {"_inputPedestal", 0}},
         {"_inputFormat", "_inputPedestal"}},
        {"Q9ANALOG",
         Make<CQ9Analog>,
         {{"_outputFormat", CQ9Analog::kOutputFormat_Composite},
          {"_outputColorSpace", kInputColorSpace_SMPTE},
          {"_outputPedestal", 1}},
         {"_outputFormat"}},
    };

    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.group);
        BlockRig rig(4);
        auto block = c.make(*rig.mEngine);
        QSettings preset(OutOfRangePreset(), QSettings::IniFormat);
        ASSERT_EQ(preset.status(), QSettings::NoError);
        preset.beginGroup(QLatin1String(c.group));

        gWarnings.clear();
        EXPECT_TRUE(block->Load(preset));
        for (const auto& [key, value] : c.loaded)
            EXPECT_EQ(ValueOfKey(*block, key), value) << key;

        ASSERT_EQ(gWarnings.size(), c.refused.size()) << gWarnings.join('\n').toStdString();
        for (int i = 0; i < c.refused.size(); ++i)
        {
            EXPECT_TRUE(gWarnings[i].contains(OutOfRangePreset())) << gWarnings[i].toStdString();
            EXPECT_TRUE(gWarnings[i].contains(QLatin1String(c.group) + '/' + c.refused[i]))
                << gWarnings[i].toStdString();
        }
    }
    qInstallMessageHandler(previous);
}
} // namespace
