// A model file that breaks every rule the status guard keeps.
const char* const kRates[] = {"60", "59.94", "30"};
struct CFormat
{
    const char* mSize;
    const char* mScan;
};
const CFormat kFormats[] = {{"1080", "i"}, {"720", "p"}};
class CFakePanel
{
    unsigned char* mUnused = nullptr;
    uint8 mStatusBytes[256] = {};
};
