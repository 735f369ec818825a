#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>
#include <type_traits>

// A panel wires its controls from tables, one per signal kind: each row is a
// control and what its signal calls, a slot of the panel (or of a base) or a
// function object run in the panel's context.
//
//     WireControls(this, qOverload<int>(&QComboBox::activated),
//                  {
//                      {ui.mInputVideoSourceComboBox, &Pav12GPanel::Pav12GInVideoSourceSelect},
//                      {ui.mInputBitDepthComboBox, &Pav12GPanel::Pav12GSelectVideoInBitDepth},
//                  });
//
// The rows are connected in their order with the compile-checked connect(),
// so a slot that does not fit the signal does not compile. A row whose control
// the form lacks, or whose slot the model lacks (a null widget or member
// pointer), is left out.
template <class Panel, class Control, class Signal> class ControlSlot
{
public:
    template <class Slot>
    ControlSlot(Control* control, Slot slot)
        : mControl(IsNull(slot) ? nullptr : control),
          mConnect([slot](Control* sender, Signal signal, Panel* panel)
                   { QObject::connect(sender, signal, panel, slot); })
    {
    }

    void ConnectTo(Panel* panel, Signal signal) const
    {
        if (mControl)
            mConnect(mControl, signal, panel);
    }

private:
    template <class Slot> static bool IsNull(const Slot& slot)
    {
        if constexpr (std::is_member_function_pointer_v<Slot>)
            return slot == nullptr;
        else
            return false;
    }

    Control* mControl;
    std::function<void(Control*, Signal, Panel*)> mConnect;
};

// Connects `signal` of every control in `rows` to its slot on `panel`.
template <class Panel, class Control, class... Args>
void WireControls(
    Panel* panel, void (Control::*signal)(Args...),
    std::initializer_list<ControlSlot<Panel, Control, void (Control::*)(Args...)>> rows)
{
    for (const auto& row : rows)
        row.ConnectTo(panel, signal);
}
