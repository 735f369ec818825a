#pragma once

// What a model panel sees: the window's services through ModelPanel, the
// engine as ModelPanel::Engine() gives it, a settings block. Each planted
// file next to this one tries one road to the converter around the door.
#include "app/modelpanel.h"
#include "engine/cmdengine.h"
#include "protocol/commprotocol.h"
#include "protocol/configblockif.h"

class PlantedPanel : public ModelPanel
{
public:
    using ModelPanel::ModelPanel;
    void Plant();
};
