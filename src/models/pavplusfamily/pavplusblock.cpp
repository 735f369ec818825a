#include "models/pavplusfamily/pavplusblock.h"

namespace
{
using B = CSdiExtenderBlock;

// Each setting takes the values its control offers, and a preset's other
// values load as the factory value; a setting without a control takes the
// values its member stands for.

// An entry of a channel-pair map: a pair 0 to 3.
constexpr CBlockField Pair(int32 B::*member, const char* key, uint8 byte, uint8 mask, int32 factory)
{
    return Field(member, key, Bits(byte, mask), factory, Range(0, 3));
}

// In preset-key order; the analog select sits between the audio fields and
// the pair maps where a model has it.
#define SDI_EXTENDER_VIDEO_FIELDS                                                                  \
    Field(&B::_inputVideoFormat, "_inputVideoFormat", Bits(0, 0x03), 0, Range(0, 3))               \
        .Named("Input > Video Format"),                                                            \
        Field(&B::_inputVideoBitDepth, "_inputVideoBitDepth", Bits(0, 0x60), 0, Range(0, 3))       \
            .Named("Input > Bit Depth"),                                                           \
        Field(&B::_inputVideoColor, "_inputVideoColor", Bits(0, 0x1C), 0, Range(0, 3))             \
            .Named("Input > Color Space"),                                                         \
        Field(&B::_inputVideoRGBRange, "_inputVideoRGBRange", Bits(0, 0x80), 0, Range(0, 1))       \
            .Named("Input > RGB Range"),                                                           \
        Field(&B::_inputLinkMode, "_inputLinkMode", Bits(1, 0x70), 0, Choices({0, 1, 4, 5}))       \
            .Named("Input > 3G-B Mode"),                                                           \
        Field(&B::_outputVideoFormat, "_outputVideoFormat", Bits(3, 0x0C), 0, Range(0, 3))         \
            .Named("Output > Color Space"),                                                        \
        Field(&B::_outputVideoBitDepth, "_outputVideoBitDepth", Bits(3, 0x30), 0, Range(0, 3))     \
            .Named("Output > Bit Depth"),                                                          \
        Field(&B::_outputVideoRGBRange, "_outputVideoRGBRange", Bits(3, 0xC0), 0, Range(0, 2))     \
            .Named("Output > RGB Range")

// The video source has no control and travels as its three bits hold it.
// The dither takes any number as on, as the converters' own preset files
// write it. The delay goes out as a signed byte: a delay the slider does not
// offer would reach the converter as another one. The source list names the
// first SDI input's two channel groups only.
#define SDI_EXTENDER_AUDIO_FIELDS                                                                  \
    Field(&B::_videoSource, "_videoSource", Bits(1, 0x07), 0, Range(0, 7)).Named("Video Source"),  \
        Field(&B::_outputVideo2K, "_outputVideo2K", Bits(4, 0x0C), 0, Range(0, 2))                 \
            .Named("Output > 2K Crop"),                                                            \
        Switch(&B::_outputVideoDitherMode, "_outputVideoDitherMode", Bits(4, 0x10), false)         \
            .Named("Output > Color Dithering"),                                                    \
        Field(&B::_outputAudioDelay, "_outputAudioDelay", Bits(8, 0xFF), 0,                        \
              Range(B::kMinAudioDelay, B::kMaxAudioDelay))                                         \
            .Signed()                                                                              \
            .Named("Audio > Audio Offset In Frames"),                                              \
        Field(&B::_inputAudioChannelSource, "_inputAudioChannelSource", Bits(7, 0x01), 0,          \
              Range(0, 1))                                                                         \
            .Named("Audio > Input Source"),                                                        \
        Field(&B::_inputAudioSDISource, "_inputAudioSDISource", Bits(7, 0x30), 0, Range(0, 0))     \
            .Named("Audio Input SDI Source"),                                                      \
        Field(&B::_outputAudioChannels, "_outputAudioChannels", Bits(7, 0xC0), 2, Range(0, 2))     \
            .Named("Audio > Output Channel Count")

#define SDI_EXTENDER_PAIR_FIELDS                                                                   \
    Pair(&B::_delayedAudIn1ChPair, "_delayedAudIn1ChPair", 27, 0x03, 0)                            \
        .Named("Delayed Audio Input 1 Channel Pair"),                                              \
        Pair(&B::_delayedAudIn2ChPair, "_delayedAudIn2ChPair", 27, 0x0C, 1)                        \
            .Named("Delayed Audio Input 2 Channel Pair"),                                          \
        Pair(&B::_delayedAudIn3ChPair, "_delayedAudIn3ChPair", 27, 0x30, 2)                        \
            .Named("Delayed Audio Input 3 Channel Pair"),                                          \
        Pair(&B::_delayedAudIn4ChPair, "_delayedAudIn4ChPair", 27, 0xC0, 3)                        \
            .Named("Delayed Audio Input 4 Channel Pair"),                                          \
        Pair(&B::_audIn1ChPair, "_audIn1ChPair", 28, 0x03, 0).Named("Audio Input 1 Channel Pair"), \
        Pair(&B::_audIn2ChPair, "_audIn2ChPair", 28, 0x0C, 1).Named("Audio Input 2 Channel Pair"), \
        Pair(&B::_audIn3ChPair, "_audIn3ChPair", 28, 0x30, 2).Named("Audio Input 3 Channel Pair"), \
        Pair(&B::_audIn4ChPair, "_audIn4ChPair", 28, 0xC0, 3).Named("Audio Input 4 Channel Pair")

constexpr CBlockField kSdiHdmiFields[] = {
    SDI_EXTENDER_VIDEO_FIELDS,
    Field(&B::_outputVideoMode, "_outputVideoMode", Bits(3, 0x03), 0, Range(0, 2))
        .Named("Output > HDMI/DVI"),
    SDI_EXTENDER_AUDIO_FIELDS,
    Field(&CSdiHdmiBlock::_analogAudioSelect, "_analogAudioSelect", Bits(7, 0x0C), 0, Range(0, 3))
        .Named("Audio > Analog Audio Select"),
    SDI_EXTENDER_PAIR_FIELDS,
};
static_assert(IsSoundFieldTable(kSdiHdmiFields, CSdiExtenderBlock::kBlockSize));

constexpr CBlockField kJxTSdiFields[] = {
    SDI_EXTENDER_VIDEO_FIELDS,
    // No control: the protocols the block stands for, HDMI out of the box.
    Field(&B::_outputVideoMode, "_outputVideoMode", Bits(3, 0x03), 1, Range(0, 2))
        .Named("Output > HDMI/DVI"),
    SDI_EXTENDER_AUDIO_FIELDS,
    SDI_EXTENDER_PAIR_FIELDS,
};
static_assert(IsSoundFieldTable(kJxTSdiFields, CSdiExtenderBlock::kBlockSize));

#undef SDI_EXTENDER_VIDEO_FIELDS
#undef SDI_EXTENDER_AUDIO_FIELDS
#undef SDI_EXTENDER_PAIR_FIELDS
} // namespace

CSdiExtenderBlock::CSdiExtenderBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId,
                                     CFieldTable fields)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, fields)
{
}

CSdiHdmiBlock::CSdiHdmiBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CSdiExtenderBlock(engine, fpgaId, blockId, kSdiHdmiFields)
{
    ClearToFactoryDefaults();
}

CPavPlus::CPavPlus(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CSdiHdmiBlock(engine, fpgaId, blockId)
{
}

CPavFiber::CPavFiber(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CSdiHdmiBlock(engine, fpgaId, blockId)
{
}

CJxTSdi::CJxTSdi(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CSdiExtenderBlock(engine, fpgaId, blockId, kJxTSdiFields)
{
    ClearToFactoryDefaults();
}
