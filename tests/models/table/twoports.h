#pragma once

// The window over two simulated converters of one model, on the ports 0 and 1
// of one adapter's link: a switch from one to the other, and another converter
// put in a port's place.
#include "models/modelpanels.h"
#include "panelrig.h"
#include "simupdate.h"

// The first converter keeps its serial, the second answers as SN000043; both
// behave as the model's simulator does. The window opens as an end user's and
// has ended its discovery; ports is the link it made (the engine's). Null
// when a converter could not be set up.
inline std::unique_ptr<MainWindow> OpenOnTwoPorts(CSimConverter& first, CSimConverter& second,
                                                  ModuleTypeID id, const QString& resources,
                                                  CSimPortsLink*& ports)
{
    for (CSimConverter* sim : {&first, &second})
    {
        if (!SetUpModelConverter(*sim, id))
            return nullptr;
        AttachSimModel(*sim, id);
    }
    second.SetSerialID("SN000043");
    sUserRunMode = kEndUserMode;
    ClearPreferences();
    CSimWindowSetup setup;
    setup.resources = resources;
    setup.makeLink = [&first, &second, &ports]
    {
        ports = new CSimPortsLink(2);
        ports->Attach(0, &first);
        ports->Attach(1, &second);
        return ports;
    };
    std::unique_ptr<MainWindow> window = OpenSimWindow(ModelPanels(), setup);
    WaitForDiscovery(*window);
    return window;
}
