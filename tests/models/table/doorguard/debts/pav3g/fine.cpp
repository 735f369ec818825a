#include "app/modelpanel.h"
#include "protocol/configblockif.h"

// What model code may do with a settings image: a local to undo a change
// with, or the image handed to the door to owe.
class FinePanel : public ModelPanel
{
    void Change(CConfigBlockIF& block)
    {
        const std::vector<uint8> before = block.SettingsImage();
        if (!Write(block))
            block.RestoreSettings(before);
        // mHeld = block.SettingsImage(); in a comment is no member kept
        mOwed->Owe(block.SettingsImage(), QString());
        const bool same = mImages == before;
        Q_UNUSED(same);
    }
    OwedWrite* mOwed = nullptr;
    std::vector<uint8> mImages;
};
