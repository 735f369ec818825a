#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    // The forms are laid out in pixels for a 72-dpi system font.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "72");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Vyr");
    QCoreApplication::setApplicationName("Vyr Trimdeck");
    QCoreApplication::setApplicationVersion(VYR_VERSION_TEXT);

    QLabel window(QObject::tr("Vyr Trimdeck %1").arg(VYR_VERSION_TEXT));
    window.setWindowTitle("Vyr Trimdeck");
    window.resize(480, 200);
    window.show();
    return app.exec();
}
