# Precompiled headers: the Qt, standard and test-framework headers most files
# include, parsed once per library instead of once per file (on a two-core
# machine parsing them was about two thirds of the build). Off with
# -DVYR_PCH=OFF, to check that every file includes what it uses.
option(VYR_PCH "Precompile the common Qt, standard and test headers" ON)

set(VYR_PCH_CORE_HEADERS
    <algorithm> <array> <functional> <map> <memory> <optional> <string> <vector>
    <QByteArray> <QDir> <QFile> <QObject> <QSettings> <QString> <QStringList> <QTimer>)
set(VYR_PCH_WIDGETS_HEADERS ${VYR_PCH_CORE_HEADERS}
    <QApplication> <QCheckBox> <QComboBox> <QLabel> <QLineEdit> <QPixmap> <QPushButton>
    <QSlider> <QSpinBox> <QTabWidget> <QTextEdit> <QWidget>)

# vyr_precompile(<target> CORE|WIDGETS): the target's own precompiled header of
# that set; a target that links Qt5::Widgets takes WIDGETS.
function(vyr_precompile target set)
    if(VYR_PCH)
        target_precompile_headers(${target} PRIVATE ${VYR_PCH_${set}_HEADERS})
    endif()
endfunction()
