#pragma once

// The real MainWindow over a simulated converter: the tests' window host in
// place of MacIF, a simulator's link in place of the serial port, no sleep
// watch. Discovery is the caller's to wait for (WaitForDiscovery).

#include <QString>

#include <functional>
#include <memory>
#include <utility>

#include "app/mainwindow.h"
#include "app/modelpaneltable.h"
#include "testhost.h"

// The font the tests' host gives the window: the one the forms are laid out for.
inline const QString kTestHostFont = QStringLiteral("font: 13pt \"DejaVu Sans\";");

struct CSimWindowSetup
{
    QString resources;                    // the resource folder the host names
    QString font;                         // the host's font; none by default
    std::function<CSerialIF*()> makeLink; // the engine's link, owned by the engine
    bool discoverAtStart = true;
    bool watchSleep = false;
    CWindowHost** host = nullptr; // where to keep the window's host, if anywhere
};

inline std::unique_ptr<MainWindow> OpenSimWindow(ModelPanelTable table,
                                                 const CSimWindowSetup& setup)
{
    MainWindow::Options options;
    options.makeAppIF = [setup](QObject* parent)
    {
        auto* host = new CWindowHost(parent, setup.resources, setup.font);
        if (setup.host != nullptr)
            *setup.host = host;
        return host;
    };
    options.makeSerialIF = setup.makeLink;
    options.watchSleep = setup.watchSleep;
    options.discoverAtStart = setup.discoverAtStart;
    return std::make_unique<MainWindow>(std::move(table), std::move(options));
}
