// A stand-in for Qt's Wayland platform plugin: a file with the plugin's
// interface and keys, which the display check reads and Qt never loads, so
// that the check can be tried with the plugin installed on a machine that
// has none.
#include <QObject>

class StandInWaylandPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "standinwaylandplugin.json")
};

#include "standinwaylandplugin.moc"
