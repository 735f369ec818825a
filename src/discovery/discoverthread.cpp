#include "discovery/discoverthread.h"

#include <QDebug>

#include "base/log/logcategories.h"
#include "catalogue/moduletype.h"
#include "engine/cmdengine.h"
#include "engine/moduleinfo.h"
#include "platform/portrefusal.h"
#include "protocol/identitytext.h"
#include "protocol/serialif.h"

namespace
{
// Controller applications 0.40 to 0.99 keep the module name in its 16-byte
// form, the others in the 8-byte one; the engine applies the same rule to the
// converter it is connected to.
bool UsesLongModuleName(const CVersion& app)
{
    const int version = app.mMajor * 100 + app.mMinor;
    return version >= 40 && version < 100;
}

// The name of the converter on the open port, in the form its own
// controller application keeps it.
int ReadProbedModuleName(CCmdEngine& engine, QString& name)
{
    CModuleType probed;
    const bool haveInfo = ReadModuleInfo(engine.mProtocol, probed) == CCommProtocol::kOK;
    const bool longForm = haveInfo && UsesLongModuleName(probed.mCNCApp.mVersion);
    return longForm ? engine.mProtocol.ReadModuleName16(name)
                    : engine.mProtocol.ReadModuleName8(name);
}
} // namespace

DiscoverThread::DiscoverThread(QObject* parent) : QThread(parent) {}

DiscoverThread::~DiscoverThread()
{
    wait();
}

QString DiscoverThread::PortLabel(int index)
{
    return QStringLiteral("Port:%1").arg(index);
}

QString DiscoverThread::DeviceLabel(int index, const QString& name)
{
    const QString shown = ShownIdentityText(name);
    return QStringLiteral("%1 (%2)").arg(PortLabel(index), shown.isEmpty() ? tr("untitled") : shown);
}

void DiscoverThread::run()
{
    mUnanswering = CUnanswering();
    emit PostAppStatusMessage(tr("Looking for devices"));

    QStringList deviceNameList;
    QIntList deviceIndexList;
    QStringList serialIDList;
    QString refusal; // why the system refused a port, if it did
    CUnanswering unanswering;

    CCmdEngine* engine = mCmdEngine;
    CSerialIF* serial = engine ? engine->SerialIF() : nullptr;
    if (serial)
    {
        // A converter stuck busy is named as not answering as soon as a
        // silent one would be: it is asked no longer than the read time-out.
        engine->mProtocol.CapBusyWaitsOn(this, serial->ReadTimeoutMs());
        serial->QuerySerialPorts();
        const int count = serial->GetSerialPortCount();
        for (int i = 0; i < count; ++i)
        {
            serial->OpenSerialPort(i);
            if (!serial->IsSerialPortOpen())
            {
                if (refusal.isEmpty())
                    refusal = PortRefusalText(*serial, i);
                continue;
            }
            // Every port is asked, also while the engine thinks it is
            // connected: a stale flag must not list a port without a converter.
            const CExchangeMark probed = engine->mProtocol.Mark();
            const CCmdEngine::ResultCode probe = engine->CheckModule();
            if (probe != CCmdEngine::kOk && probe != CCmdEngine::kProtocolMismatch)
            {
                // Silent, busy past the bound or garbling: a converter is
                // there (the port is one a converter's bridge makes), but
                // it does not answer as it should. A port gone is not one.
                const CExchangeRecord record = engine->mProtocol.Since(probed);
                if (record.Failed() && !serial->IsDeviceGone() && unanswering.mPort < 0)
                    unanswering = CUnanswering{i, serial->PortName(i), record};
                serial->CloseSerialPort();
                continue;
            }
            QString name;
            if (ReadProbedModuleName(*engine, name) != CCommProtocol::kOK)
                name.clear();
            qCDebug(lcCatalogue, "%s: Port: %d, dev: %s", "run", i, name.toUtf8().constData());
            deviceNameList.append(DeviceLabel(i, name));
            deviceIndexList.append(i);
            QString serialID;
            if (engine->GetSerialID(serialID) != CCmdEngine::kOk)
                serialIDList.append(QStringLiteral("%1").arg(i));
            else
                serialIDList.append(serialID);
            serial->CloseSerialPort();
        }
    }

    if (!deviceNameList.isEmpty())
        emit PostAppStatusMessage(
            QStringLiteral("Found %1 Vyr converter devices").arg(deviceNameList.size()));
    else if (unanswering.mPort >= 0)
        mUnanswering = unanswering; // the window names it, with when it is tried next
    else if (!refusal.isEmpty())
        emit PostAppStatusMessage(refusal);
    else
        emit PostAppStatusMessage(tr("No Vyr Converter Devices found"));
    emit PostDeviceAddedList(deviceNameList, deviceIndexList, serialIDList);

    qCDebug(lcCatalogue) << "End DiscoverThread";
    qCDebug(lcCatalogue, "%s: mDiscoverThread running? %d", "run", isRunning() ? 1 : 0);
}
