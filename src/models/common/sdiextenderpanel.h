#pragma once

#include <QComboBox>

#include "app/modelpanel.h"

// What the panels of the SDI extender families share: the connected block
// of the panel's own model, one setting written at a time; status registers
// 0 to 63 read in two runs; the shared pages and the Debug page rule.
template <class ModelBlockType> class SdiExtenderPanel : public ModelPanel
{
public:
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine&) override
    {
        LoadRegisterRun(0, 32);
        return LoadRegisterRun(32, 32);
    }

    int DebugTabIndex() const { return mDebugTabIndex; }

protected:
    SdiExtenderPanel(MainWindow& window, QWidget* container) : ModelPanel(window, container) {}

    // The connected block of this panel's model; null without a converter
    // or with another model's block.
    virtual ModelBlockType* ModelBlock() const = 0;

    // A setting slot's body: the value into the model's block, then written.
    void StoreAndWrite(int32 ModelBlockType::*member, int32 value)
    {
        ModelPanel::StoreAndWrite(ModelBlock(), member, value);
    }

    // The last step of wiring a form: the shared pages and the Debug page.
    void InitSharedPages(const CommonWidgets& common, QWidget* debugTab)
    {
        InitCommonUi(common);
        mDebugTabIndex = ApplyDebugPageRule(debugTab);
    }

    bool DebugPageShown() const { return IsDebugPageShown(mDebugTabIndex); }

private:
    int mDebugTabIndex = -1;
};
