#pragma once

#include <QObject>
#include <QString>

class CModuleTypeXMLIF;
class CAssembliesXMLIF;
class CSerialIF;

// What the converter code asks of the host: the resource folder, new XML
// readers, the serial transport, style and version texts, the run mode, and
// word of converters being plugged in and out. MacIF is the implementation.
class CAppIF : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~CAppIF() override = default;

    // Raised by the engine after it switched its module type / finished a
    // connect sequence; DisConnection is told of a disconnect.
    virtual void ChangeModuleType() = 0;
    virtual void NewConnection() = 0;
    virtual void DisConnection() = 0;

    virtual bool IsManufacturingMode() const = 0;
    virtual bool IsDevelopmentMode() const = 0;

    // New objects; the caller deletes them.
    virtual CModuleTypeXMLIF* GetModuleTypeXMLObject() const = 0;
    virtual CAssembliesXMLIF* GetAssembliesXMLObject() const = 0;
    virtual CSerialIF* GetSerialIF() const = 0;

    // The resource folder, without a trailing separator.
    virtual QString GetResourcePath() const = 0;
    virtual QString GetFont() const = 0;
    virtual QString GetAppLevelCustomStyle() const = 0;
    virtual QString GetDeviceUICustomStyle() const = 0;
    virtual QString GetAppVersionNumber() const = 0;

signals:
    void DeviceAddedSignal();
    void DeviceRemovedSignal();
    void NewConnectionSignal();
    void ChangeModuleTypeSignal();
};
