#include "app/modelpanel.h"
#include "protocol/configblockif.h"

// A panel that keeps settings to write later itself.
class KeptImagePanel : public ModelPanel
{
    void Hold(CConfigBlockIF& block)
    {
        mHeld = block.SettingsImage();
        mHeldToo.push_back(
            block.SettingsImage());
        this->mThird = block.SettingsImage();
    }
    std::vector<uint8> mHeld;
    std::vector<std::vector<uint8>> mHeldToo;
    std::vector<uint8> mThird;
};
