#pragma once

#include "panelrig.h"

// A family's panels in the real window, one model per test parameter (a
// row with at least mType): the family's rows open on the parameter's
// model over a converter holding a given block, the current panel and its
// widgets are found by the family's base and by name, and the status poll
// reads registers 0 to kStatusRegisters - 1.
template <class FamilyPanel, class Model, uint32 kStatusRegisters = 64>
class FamilyPanelRig : public PanelRig, public ::testing::WithParamInterface<Model>
{
protected:
    // The window refreshed over the converter's block, with no frames yet.
    void StartFamilyModel(ModelPanelTable rows, const Bytes& block, UserRunMode mode)
    {
        Start(std::move(rows), this->GetParam().mType, mode);
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, block));
        mWindow->UpdateUi();
        ASSERT_TRUE(Probe().ConfigEnabled());
        mConverter.ClearFrames();
    }
    FamilyPanel* Panel() const { return dynamic_cast<FamilyPanel*>(mWindow->CurrentPanel()); }
    template <class T = QWidget> T* W(const char* name) const
    {
        T* widget = qobject_cast<T*>(PanelWidget(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLabel* Label(const char* name) const { return W<QLabel>(name); }
    // The status registers as the poll finds them (the rest 0), then one poll.
    void PollRegisters(const std::vector<std::pair<uint32, uint8>>& registers)
    {
        PollRegisterImage(0, kStatusRegisters, registers);
    }
};
