#pragma once

// The real window connected to an in-process simulated converter of one
// type, made from the program's own resource files and with the model's
// simulated behaviour, discovery done: what the panel benchmarks start from.

#include <QCoreApplication>
#include <QString>

#include <memory>

#include "app/mainwindow.h"
#include "models/modelpanels.h"
#include "simconverter.h"
#include "simmodels.h"
#include "simresources.h"
#include "simseriallink.h"
#include "simwindow.h"

struct CSimBenchWindow
{
    explicit CSimBenchWindow(ModuleTypeID type)
    {
        SimConverterFromResources(mConverter, QStringLiteral(VYR_PROGRAM_RESOURCES), type);
        mConverter.SetSerialID("SN000042");
        AttachSimModel(mConverter, type);
        CSimWindowSetup setup;
        setup.resources = QStringLiteral(VYR_PROGRAM_RESOURCES);
        setup.font = kTestHostFont;
        setup.makeLink = [this] { return new CSimSerialLink(mConverter); };
        setup.discoverAtStart = true;
        mWindow = OpenSimWindow(ModelPanels(), setup);
        while (mWindow->IsDiscovering() || !Probe().CmdEngine()->isConnected())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }

    CWindowProbe Probe() const { return CWindowProbe(*mWindow); }

    CSimConverter mConverter;
    std::unique_ptr<MainWindow> mWindow;
};
