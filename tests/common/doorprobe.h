#pragma once

// The tests' reach into a panel's door: the window's side of it (flushes,
// what is owed, the pauses), which model code cannot call.
#include "app/modelpanel.h"
#include "app/paneldoor.h"

class CDoorProbe
{
public:
    static CPanelDoor& Of(ModelPanel& panel) { return panel.Door(); }
    static const CPanelDoor& Of(const ModelPanel& panel) { return panel.Door(); }
};

inline CPanelDoor& DoorOf(ModelPanel& panel)
{
    return CDoorProbe::Of(panel);
}

inline const CPanelDoor& DoorOf(const ModelPanel& panel)
{
    return CDoorProbe::Of(panel);
}
