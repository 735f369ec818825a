// The MUB2 and MUB3 configuration blocks against the simulated converter.
#include "blockrig.h"

#include <functional>

#include "models/mub/mub2block.h"
#include "models/mub/mub3block.h"

namespace
{
using Member = int32 CMubBlock::*;

// One twin as the looping tests see it: a name for traces and preset groups, the block length in
// bytes, and a factory. The factory returns the common base, so a test can set fields through
// pointers to CMubBlock members and run the same steps on both twins.
struct CMubModel
{
    const char* mName;
    uint16 mLength;
    // Hands ownership to the caller. The block is built on the rig's engine, so the tests declare
    // it after the rig and it is destroyed first.
    std::function<std::unique_ptr<CMubBlock>(CCmdEngine&)> mMake;
};

const CMubModel kModels[] = {
    {"MUB2", 4, [](CCmdEngine& e) { return std::make_unique<CMub2>(e, 0, 0); }},
    {"MUB3", 5, [](CCmdEngine& e) { return std::make_unique<CMub3>(e, 0, 0); }},
};

// The first four bytes; a MUB3 block adds a fifth that is always 0.
Bytes Sent(const CMubModel& model, Bytes first4)
{
    // Resizing also trims: a list of five bytes loses its last one for a MUB2 and keeps it for a
    // MUB3, which the unpacking test uses.
    first4.resize(model.mLength, 0);
    return first4;
}

TEST(MubBlock, PacksEveryFieldIntoItsBits)
{
    const struct
    {
        const char* what;
        // Members not listed here stay as the constructor left them, which the empty first case
        // shows to be all zero on the wire.
        std::vector<std::pair<Member, int32>> set;
        // For the case with all fields set, byte 1 is mode 1 + colour space 2<<2 + deep colour
        // 2<<4 + range 2<<6 = 0xA9, byte 2 is 2 + (3<<2) + (1<<4) = 0x1E, and byte 3 is rate 15 +
        // standard 4<<4 = 0x4F.
        Bytes bytes;
    } cases[] = {
        {"factory values", {}, {0x00, 0x00, 0x00, 0x00}},
        {"all fields set",
         {{&CMubBlock::mOutputVideoFormat, 2},
          {&CMubBlock::mOutputVideoDeepColor, 2},
          {&CMubBlock::mOutputVideoColorRange, 2},
          {&CMubBlock::mOutputFormat, 4},
          {&CMubBlock::mOutputVideoMode, 1},
          {&CMubBlock::mOutputFrameRate, 15},
          {&CMubBlock::mOutputScaling, 1},
          {&CMubBlock::mOutputSDFormat, 1},
          {&CMubBlock::mOutputHDMIAudioChannels, 2},
          {&CMubBlock::mOutputAnalogAudio, 3}},
         {0x04, 0xA9, 0x1E, 0x4F}},
        {"SD format", {{&CMubBlock::mOutputSDFormat, 1}}, {0x04, 0, 0, 0}},
        {"video mode", {{&CMubBlock::mOutputVideoMode, 3}}, {0, 0x03, 0, 0}},
        {"colour space", {{&CMubBlock::mOutputVideoFormat, 3}}, {0, 0x0C, 0, 0}},
        {"deep colour", {{&CMubBlock::mOutputVideoDeepColor, 3}}, {0, 0x30, 0, 0}},
        {"colour range", {{&CMubBlock::mOutputVideoColorRange, 3}}, {0, 0xC0, 0, 0}},
        {"HDMI audio", {{&CMubBlock::mOutputHDMIAudioChannels, 3}}, {0, 0, 0x03, 0}},
        {"analog audio", {{&CMubBlock::mOutputAnalogAudio, 3}}, {0, 0, 0x0C, 0}},
        {"scaling", {{&CMubBlock::mOutputScaling, 3}}, {0, 0, 0x30, 0}},
        {"frame rate", {{&CMubBlock::mOutputFrameRate, 15}}, {0, 0, 0, 0x0F}},
        {"standard", {{&CMubBlock::mOutputFormat, 13}}, {0, 0, 0, 0xD0}},
        // Only a member's low bits reach the wire, never a neighbour's field.
        {"SD format 2 is Normal", {{&CMubBlock::mOutputSDFormat, 2}}, {0, 0, 0, 0}},
        {"colour range 5 sends 1",
         {{&CMubBlock::mOutputVideoColorRange, 5}, {&CMubBlock::mOutputVideoFormat, 1}},
         {0, 0x44, 0, 0}},
        {"standard 16 sends Auto", {{&CMubBlock::mOutputFormat, 16}}, {0, 0, 0, 0}},
        {"scaling 7 sends 3", {{&CMubBlock::mOutputScaling, 7}}, {0, 0, 0x30, 0}},
        {"frame rate 0x1F sends 15", {{&CMubBlock::mOutputFrameRate, 0x1F}}, {0, 0, 0, 0x0F}},
    };
    for (const CMubModel& model : kModels)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(model.mName) + ": " + c.what);
            // A new rig and block for each case keep the bytes of one write out of the next
            // comparison.
            BlockRig rig(model.mLength);
            auto block = model.mMake(*rig.mEngine);
            for (const auto& [member, value] : c.set)
                (*block).*member = value;
            // StreamOut reports success as 0, unlike StreamIn, which returns the number of bytes
            // read.
            ASSERT_EQ(block->StreamOut(rig.Protocol()), 0);
            const Bytes sent = Sent(model, c.bytes);
            EXPECT_EQ(rig.Stored(), sent);
            // The index runs past the end of both blocks on purpose: GetConfigByte must answer 0
            // there, from index 4 on a MUB2 and from 5 on a MUB3.
            for (uint16 i = 0; i < 8; ++i)
                EXPECT_EQ(block->GetConfigByte(i), i < sent.size() ? sent[i] : 0) << i;
        }
}

TEST(MubBlock, UnpacksEveryFieldAsItsBitsSay)
{
    for (const CMubModel& model : kModels)
    {
        SCOPED_TRACE(model.mName);
        BlockRig rig(model.mLength);
        // A MUB3's fifth byte carries nothing.
        rig.Store(Sent(model, {0xFF, 0xE7, 0xFF, 0xF7, 0xFF}));
        auto block = model.mMake(*rig.mEngine);
        ASSERT_EQ(block->StreamIn(rig.Protocol()), model.mLength);
        // Byte 0 is 0xFF, yet the field is one bit wide (0x04), so the result is 1 and the other
        // bits are ignored.
        EXPECT_EQ(block->mOutputSDFormat, 1);
        EXPECT_EQ(block->mOutputVideoMode, 3);
        // 0xE7 is 11 10 01 11 from the top: range 3, deep colour 2, colour space 1, mode 3.
        // Neighbouring fields differ, so a wrong shift shows up.
        EXPECT_EQ(block->mOutputVideoFormat, 1);
        EXPECT_EQ(block->mOutputVideoDeepColor, 2);
        EXPECT_EQ(block->mOutputVideoColorRange, 3);
        EXPECT_EQ(block->mOutputHDMIAudioChannels, 3);
        EXPECT_EQ(block->mOutputAnalogAudio, 3);
        EXPECT_EQ(block->mOutputScaling, 3);
        // 0xF7 splits into standard 15 in the high four bits and rate 7 in the low four.
        EXPECT_EQ(block->mOutputFrameRate, 7);
        EXPECT_EQ(block->mOutputFormat, 15);
    }
}

TEST(MubBlock, FailedReadKeepsTheSettings)
{
    for (const CMubModel& model : kModels)
    {
        SCOPED_TRACE(model.mName);
        BlockRig rig(model.mLength);
        rig.Store(Sent(model, {0xFF, 0xFF, 0xFF, 0xFF}));
        auto block = model.mMake(*rig.mEngine);
        // These values differ from what the stored 0xFF bytes would unpack to (standard 15,
        // scaling 3), so a parse after the failed read would be noticed.
        block->mOutputFormat = 9;
        block->mOutputScaling = 2;
        rig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusBadConfigBlockID);
        EXPECT_EQ(block->StreamIn(rig.Protocol()), 0);
        EXPECT_EQ(block->mOutputFormat, 9);
        EXPECT_EQ(block->mOutputScaling, 2);
        // Not set above, so it must still hold its initial 0; unpacking would have made it 3.
        EXPECT_EQ(block->mOutputVideoMode, 0);
    }
}

TEST(MubBlock, PresetKeysRoundTripAndMissingKeysGiveFactoryValues)
{
    for (const CMubModel& model : kModels)
    {
        SCOPED_TRACE(model.mName);
        BlockRig rig(model.mLength);
        auto saved = model.mMake(*rig.mEngine);
        saved->mOutputVideoFormat = 1;
        saved->mOutputVideoDeepColor = 2;
        saved->mOutputVideoColorRange = 1;
        saved->mOutputFormat = 9; // WUXGA: a standard both twins offer
        saved->mOutputVideoMode = 2;
        saved->mOutputFrameRate = 15;
        saved->mOutputScaling = 1;
        saved->mOutputSDFormat = 1;
        saved->mOutputHDMIAudioChannels = 2;
        saved->mOutputAnalogAudio = 3;
        {
            // The scope closes the first preset object after the sync, so the checks below read
            // through a newly opened one.
            auto preset = rig.Preset(model.mName);
            EXPECT_TRUE(saved->Save(*preset));
            preset->sync();
        }
        auto preset = rig.Preset(model.mName);
        // One key for each of the ten members set above.
        EXPECT_EQ(preset->childKeys().size(), 10);
        EXPECT_EQ(preset->value("_outputHDMIAudioChannels").toInt(), 2);
        EXPECT_EQ(preset->value("_outputFormat").toInt(), 9);

        auto loaded = model.mMake(*rig.mEngine);
        ASSERT_TRUE(loaded->Load(*preset));
        // Comparing the packed bytes covers all ten fields at once: 0x04, 0x66, 0x1E and 0x9F for
        // the values saved above.
        EXPECT_EQ(loaded->GetConfigByte(0), saved->GetConfigByte(0));
        EXPECT_EQ(loaded->GetConfigByte(1), saved->GetConfigByte(1));
        EXPECT_EQ(loaded->GetConfigByte(2), saved->GetConfigByte(2));
        EXPECT_EQ(loaded->GetConfigByte(3), saved->GetConfigByte(3));

        // Keys that are missing or not numbers give the factory value 0.
        preset->remove("_outputFormat");
        preset->setValue("_outputScaling", "wide");
        // The same block is loaded again while it holds standard 9 and scaling 1, so the zeros
        // must come from Load and not from the constructor.
        ASSERT_TRUE(loaded->Load(*preset));
        EXPECT_EQ(loaded->mOutputFormat, 0);
        EXPECT_EQ(loaded->mOutputScaling, 0);
        EXPECT_EQ(loaded->mOutputFrameRate, 15);

        preset->endGroup();
        preset->beginGroup("empty");
        // An empty group is no error: Load still returns true and puts all the fields back to 0.
        ASSERT_TRUE(loaded->Load(*preset));
        for (uint16 i = 0; i < model.mLength; ++i)
            EXPECT_EQ(loaded->GetConfigByte(i), 0);
    }
}

TEST(MubBlock, FactoryResetTouchesNeitherConverterNorOtherState)
{
    BlockRig rig(CMub3::kBlockLength);
    CMub3 block(*rig.mEngine, 0, 0);
    block.mOutputFrameRate = 6;
    block.mOutputAnalogAudio = 2;
    // Changes only the members in memory. No frame goes out, so the converter keeps its settings
    // until the block is written separately.
    block.ClearToFactoryDefaults();
    EXPECT_EQ(block.mOutputFrameRate, 0);
    EXPECT_EQ(block.mOutputAnalogAudio, 0);
    EXPECT_EQ(rig.mSim.FrameCount(), 0u);
}
} // namespace
