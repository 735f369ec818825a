#pragma once

#include <memory>

#include "platform/appif.h"

class CUsbEventSourceIF;
class TovrexNotifier;

// The host services on Linux: the resource folder, the XML readers, the
// serial port, the texts, the run mode, and converters being plugged in and
// pulled out, as CAppIF's signals on the GUI thread.
class MacIF : public CAppIF
{
    Q_OBJECT

public:
    explicit MacIF(QObject* parent = nullptr);
    // usbEvents feeds the hot-plug notifier in place of the system's udev
    // monitor (tests).
    MacIF(QObject* parent, std::unique_ptr<CUsbEventSourceIF> usbEvents);
    ~MacIF() override;

    void ChangeModuleType() override;
    void NewConnection() override;
    void DisConnection() override;

    bool IsManufacturingMode() const override;
    bool IsDevelopmentMode() const override;

    CModuleTypeXMLIF* GetModuleTypeXMLObject() const override;
    CAssembliesXMLIF* GetAssembliesXMLObject() const override;
    CSerialIF* GetSerialIF() const override;

    QString GetResourcePath() const override;
    QString GetFont() const override;
    QString GetAppLevelCustomStyle() const override;
    QString GetDeviceUICustomStyle() const override;
    QString GetAppVersionNumber() const override;

    // The notifier's client: refcon is the CAppIF whose signal is raised.
    static void DeviceNotifierCallback(unsigned long message, void* refcon);

    // overridePath (TRIMDECK_RESOURCES) when not empty, else the folder
    // Resources beside the executable's folder; no trailing separator.
    static QString ResourcePathFor(const QString& applicationDirPath, const QString& overridePath);
    // "v1.2.3" from "1.2.3.4", or "v1.2.3 Build #4" in development mode.
    static QString VersionText(const QString& version, bool development);

private:
    QString mResourcePath;
    std::unique_ptr<TovrexNotifier> mNotifier;
};
