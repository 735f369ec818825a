#pragma once

// The hosts tests hang an engine or a window on, in place of MacIF.

#include <QString>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/assembliesxml.h"
#include "catalogue/moduletypexml.h"
#include "platform/appif.h"
#include "platform/runmode.h"
#include "protocol/errorreportif.h"

// A host without a window: it records the engine's notifications and, where
// a test hangs blocks on the module model the way the window does, runs the
// hook at every module-type change.
class CFakeHost : public CAppIF
{
public:
    explicit CFakeHost(QString resources = QString()) : mResources(std::move(resources)) {}

    void ChangeModuleType() override
    {
        mEvents.push_back("ChangeModuleType");
        if (mOnChangeModuleType)
            mOnChangeModuleType();
    }
    void NewConnection() override { mEvents.push_back("NewConnection"); }
    void DisConnection() override { mEvents.push_back("DisConnection"); }
    bool IsManufacturingMode() const override { return false; }
    bool IsDevelopmentMode() const override { return false; }
    CModuleTypeXMLIF* GetModuleTypeXMLObject() const override { return new CModuleTypeXML; }
    CAssembliesXMLIF* GetAssembliesXMLObject() const override { return new CAssembliesXML; }
    CSerialIF* GetSerialIF() const override { return nullptr; }
    QString GetResourcePath() const override { return mResources; }
    QString GetFont() const override { return {}; }
    QString GetAppLevelCustomStyle() const override { return {}; }
    QString GetDeviceUICustomStyle() const override { return {}; }
    QString GetAppVersionNumber() const override { return {}; }

    // How often the notification came.
    int Count(const char* event) const
    {
        return int(std::count(mEvents.begin(), mEvents.end(), event));
    }

    QString mResources;
    std::vector<std::string> mEvents;
    std::function<void()> mOnChangeModuleType;
};

class CNullReport : public CErrorReportIF
{
public:
    void PostUserMessage(QString) override {}
};

// The window's host: the window's signals raised the way MacIF raises them,
// the run modes from the current user run mode.
class CWindowHost : public CAppIF
{
public:
    CWindowHost(QObject* parent, QString resources, QString font = QString())
        : CAppIF(parent), mResources(std::move(resources)), mFont(std::move(font))
    {
    }

    void ChangeModuleType() override { emit ChangeModuleTypeSignal(); }
    void NewConnection() override { emit NewConnectionSignal(); }
    void DisConnection() override {}
    bool IsManufacturingMode() const override { return sUserRunMode >= kManufacturingMode; }
    bool IsDevelopmentMode() const override { return sUserRunMode >= kDeveloperMode; }
    CModuleTypeXMLIF* GetModuleTypeXMLObject() const override { return new CModuleTypeXML; }
    CAssembliesXMLIF* GetAssembliesXMLObject() const override { return new CAssembliesXML; }
    CSerialIF* GetSerialIF() const override { return nullptr; }
    QString GetResourcePath() const override { return mResources; }
    QString GetFont() const override { return mFont; }
    QString GetAppLevelCustomStyle() const override { return {}; }
    QString GetDeviceUICustomStyle() const override { return {}; }
    QString GetAppVersionNumber() const override { return QStringLiteral("v1.0.0"); }

private:
    QString mResources;
    QString mFont;
};
