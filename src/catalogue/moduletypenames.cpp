// The module-type and interface name tables, and the look-ups by name. Kept
// apart from the module model so that the XML readers need nothing else.
#include <QCoreApplication>

#include "catalogue/moduletype.h"

#define VYR_ROW(id, name) {id, QCoreApplication::translate("CModuleType", name), name}

const CModuleType::IDName CModuleType::_InterfaceIDNames[4] = {
    VYR_ROW(0, "I2C"),
    VYR_ROW(1, "SPI Control"),
    VYR_ROW(2, "SPI Config"),
    VYR_ROW(3, "JTAG"),
};

const CModuleType::IDName CModuleType::_moduleTypeIDNames[kModuleTypeCount] = {
    VYR_ROW(0, "Unknown"),    VYR_ROW(1, "PAV-3G"),     VYR_ROW(2, "MUB2"),       VYR_ROW(3, "PAV-3D"),
    VYR_ROW(4, "ZEB"),        VYR_ROW(5, "KIV"),        VYR_ROW(6, "PAV-4K"),     VYR_ROW(7, "TULVA"),
    VYR_ROW(8, "Q9DIGITL"),   VYR_ROW(9, "Q9ANALOG"),   VYR_ROW(10, "RUK-PLUS"),  VYR_ROW(11, "PAV-PLUS"),
    VYR_ROW(12, "DYE-BIN"),   VYR_ROW(13, "3G-OXA"),    VYR_ROW(14, "KIV-DP"),    VYR_ROW(15, "3G-OX"),
    VYR_ROW(16, "RUK-4K"),    VYR_ROW(17, "FENWIX4"),   VYR_ROW(18, "KIV-DVI"),   VYR_ROW(19, "KIV-HDMI"),
    VYR_ROW(20, "JX-R-SDI"),  VYR_ROW(21, "JX-T-SDI"),  VYR_ROW(22, "MUB3"),      VYR_ROW(23, "PAV-4K-P"),
    VYR_ROW(24, "OG3GOX"),    VYR_ROW(25, "PAV-FIBR"),  VYR_ROW(26, "RUK-FIBR"),  VYR_ROW(27, "DIDIRODO"),
    VYR_ROW(28, "OBELSDI"),   VYR_ROW(29, "KIV-SDI"),   VYR_ROW(30, "VUZADE-Z"),  VYR_ROW(31, "ZUNT"),
    VYR_ROW(32, "PAV-12G"),   VYR_ROW(33, "RUK-12G"),   VYR_ROW(34, "OG3GOXA"),   VYR_ROW(35, "PARUK12G"),
    VYR_ROW(36, "RUK12GT2"),  VYR_ROW(37, "FS-WISP"),   VYR_ROW(38, "12G-OXA"),   VYR_ROW(39, "ZUNTF"),
    VYR_ROW(40, "PELK"),      VYR_ROW(41, "12G-OX"),    VYR_ROW(42, "PAV-PL-1"),  VYR_ROW(43, "PAV-FB-1"),
    VYR_ROW(44, "3G-OXA-1"),  VYR_ROW(45, "SEF-12G"),   VYR_ROW(46, "ZEB-4K"),
};

#undef VYR_ROW

ModuleTypeID CModuleType::GetModuleTypeID(QString name)
{
    for (const IDName& row : _moduleTypeIDNames)
        if (row.mName == name)
            return static_cast<ModuleTypeID>(row.mID);
    return kUnknownModuleType;
}

int CModuleType::GetInterfaceID(QString name)
{
    for (const IDName& row : _InterfaceIDNames)
        if (row.mName == name)
            return row.mID;
    return -1;
}
