// The module-type table and the interface names, and the look-ups. Kept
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

namespace
{
constexpr bool kPanelOff = true;
constexpr bool kPanelOn = false;
constexpr bool kFpgaFirst = true;
constexpr bool kAppFirst = false;
} // namespace

// One row per module type, in id order: the names, the minutes the update's
// confirmation names, whether the panel is switched off while the update
// runs, whether the update starts with the FPGA image (a converter without a
// controller application of its own), and the manual's file in the resource
// folder's documentation/. Several models share a manual: the second-generation
// scan converters, the twisted-pair extenders, the 12G multiplexers and
// cross-converter, and the second PAV-PLUS and PAV-FIBR ids.
// clang-format off
const CModuleType::ModuleTypeRow CModuleType::_moduleTypeIDNames[kModuleTypeCount] = {
    //       id  name          min panel      update      manual
    {VYR_ROW(0, "Unknown"),    1,  kPanelOn,  kAppFirst,  nullptr},
    {VYR_ROW(1, "PAV-3G"),     2,  kPanelOff, kAppFirst,  "Vyr_Pav-3G_Manual_v2.2r2.pdf"},
    {VYR_ROW(2, "MUB2"),       2,  kPanelOff, kAppFirst,  "Vyr_MUB2_Manual_v1.5r1.pdf"},
    {VYR_ROW(3, "PAV-3D"),     4,  kPanelOff, kAppFirst,  "Vyr_Pav-3D_Manual_v3.3r1.pdf"},
    {VYR_ROW(4, "ZEB"),        4,  kPanelOff, kAppFirst,  "Vyr_ZEB_Manual_v2.23.pdf"},
    {VYR_ROW(5, "KIV"),        2,  kPanelOff, kAppFirst,  "Vyr_KIV_manual_v2.3r1.pdf"},
    {VYR_ROW(6, "PAV-4K"),     4,  kPanelOff, kAppFirst,  "Vyr_Pav-4K_Manual_v2.7r3.pdf"},
    {VYR_ROW(7, "TULVA"),      4,  kPanelOff, kAppFirst,  "Vyr_TULVA_Manual_v1.18.pdf"},
    {VYR_ROW(8, "Q9DIGITL"),   2,  kPanelOff, kAppFirst,  "Vyr_Q9Digital_Manual_v2.3r3.pdf"},
    {VYR_ROW(9, "Q9ANALOG"),   2,  kPanelOff, kAppFirst,  "Vyr_Q9Analog_Manual_v2.1r1.pdf"},
    {VYR_ROW(10, "RUK-PLUS"),  2,  kPanelOff, kAppFirst,  "Vyr_RUK-Plus_Manual_v1.9r1.pdf"},
    {VYR_ROW(11, "PAV-PLUS"),  2,  kPanelOff, kAppFirst,  "Vyr_Pav-Plus_Manual_v1.7r1.pdf"},
    {VYR_ROW(12, "DYE-BIN"),   4,  kPanelOff, kAppFirst,  "Vyr_Dye-bin_Manual_v2.7.pdf"},
    {VYR_ROW(13, "3G-OXA"),    2,  kPanelOff, kAppFirst,  "Vyr_3G-OXA_Manual_v1.2r1.pdf"},
    {VYR_ROW(14, "KIV-DP"),    5,  kPanelOff, kAppFirst,  "Vyr_KIV-Series_Manual_v1.10.pdf"},
    {VYR_ROW(15, "3G-OX"),     2,  kPanelOff, kAppFirst,  "Vyr_3G-OX_Manual_v1.3.pdf"},
    {VYR_ROW(16, "RUK-4K"),    5,  kPanelOff, kAppFirst,  "Vyr_RUK-4K_Manual_v1.18r2.pdf"},
    {VYR_ROW(17, "FENWIX4"),   3,  kPanelOff, kAppFirst,  "Vyr_FENWIX4_Manual_v1.1r2.pdf"},
    {VYR_ROW(18, "KIV-DVI"),   2,  kPanelOff, kAppFirst,  "Vyr_KIV-Series_Manual_v1.10.pdf"},
    {VYR_ROW(19, "KIV-HDMI"),  2,  kPanelOff, kAppFirst,  "Vyr_KIV-Series_Manual_v1.10.pdf"},
    {VYR_ROW(20, "JX-R-SDI"),  2,  kPanelOff, kAppFirst,  "Vyr_JX-TxRx-SDI_manual_v1.0r4.pdf"},
    {VYR_ROW(21, "JX-T-SDI"),  2,  kPanelOff, kAppFirst,  "Vyr_JX-TxRx-SDI_manual_v1.0r4.pdf"},
    {VYR_ROW(22, "MUB3"),      2,  kPanelOff, kAppFirst,  "Vyr_MUB3_Manual_v1.3.pdf"},
    {VYR_ROW(23, "PAV-4K-P"),  4,  kPanelOff, kAppFirst,  "Vyr_Pav-4K-Plus_Manual_v1.16.pdf"},
    {VYR_ROW(24, "OG3GOX"),    2,  kPanelOff, kAppFirst,  "Vyr_OG-3G-OX_manual_v1.0.pdf"},
    {VYR_ROW(25, "PAV-FIBR"),  2,  kPanelOff, kAppFirst,  "Vyr_Pav-Fiber_Manual_v2.3r1.pdf"},
    {VYR_ROW(26, "RUK-FIBR"),  2,  kPanelOff, kAppFirst,  "Vyr_RUK-Fiber_Manual_v1.3.pdf"},
    {VYR_ROW(27, "DIDIRODO"),  1,  kPanelOn,  kAppFirst,  nullptr},
    {VYR_ROW(28, "OBELSDI"),   1,  kPanelOn,  kAppFirst,  nullptr},
    {VYR_ROW(29, "KIV-SDI"),   2,  kPanelOff, kAppFirst,  "Vyr_KIV-Series_Manual_v1.10.pdf"},
    {VYR_ROW(30, "VUZADE-Z"),  8,  kPanelOff, kAppFirst,  "Vyr_TeskRX_Manual_v1.1r1.pdf"},
    {VYR_ROW(31, "ZUNT"),      7,  kPanelOff, kAppFirst,  "Vyr_ZUNT_Manual_v1.16.pdf"},
    {VYR_ROW(32, "PAV-12G"),   7,  kPanelOff, kAppFirst,  "Vyr_Pav-12G_Manual_v1.17.pdf"},
    {VYR_ROW(33, "RUK-12G"),   7,  kPanelOff, kAppFirst,  "Vyr_RUK-12G_Manual_v1.9.pdf"},
    {VYR_ROW(34, "OG3GOXA"),   1,  kPanelOn,  kAppFirst,  nullptr},
    {VYR_ROW(35, "PARUK12G"),  1,  kPanelOn,  kAppFirst,  nullptr},
    {VYR_ROW(36, "RUK12GT2"),  1,  kPanelOn,  kAppFirst,  nullptr},
    {VYR_ROW(37, "FS-WISP"),   2,  kPanelOff, kAppFirst,  "Vyr_FS-Wisp_Manual_v1.6.pdf"},
    {VYR_ROW(38, "12G-OXA"),   7,  kPanelOff, kAppFirst,  "Vyr_12G-OXA_Series-Manual_v1.4.pdf"},
    {VYR_ROW(39, "ZUNTF"),     7,  kPanelOff, kAppFirst,  "Vyr_ZUNT_Manual_v1.16.pdf"},
    {VYR_ROW(40, "PELK"),      7,  kPanelOff, kAppFirst,  "Vyr_ZUNT_Manual_v1.16.pdf"},
    {VYR_ROW(41, "12G-OX"),    7,  kPanelOff, kAppFirst,  "Vyr_12G-OX_Series-Manual_v1.5.pdf"},
    {VYR_ROW(42, "PAV-PL-1"),  2,  kPanelOff, kAppFirst,  "Vyr_Pav-Plus_Manual_v1.7r1.pdf"},
    {VYR_ROW(43, "PAV-FB-1"),  2,  kPanelOff, kAppFirst,  "Vyr_Pav-Fiber_Manual_v2.3r1.pdf"},
    {VYR_ROW(44, "3G-OXA-1"),  1,  kPanelOn,  kAppFirst,  nullptr},
    {VYR_ROW(45, "SEF-12G"),   1,  kPanelOn,  kAppFirst,  nullptr},
    {VYR_ROW(46, "ZEB-4K"),    10, kPanelOff, kFpgaFirst, "Vyr_ZEB-4K_Manual_v1.4.pdf"},
};
// clang-format on

#undef VYR_ROW

const CModuleType::ModuleTypeRow& CModuleType::ModuleTypeRowOf(int id)
{
    // An id outside the table is no model we know.
    return _moduleTypeIDNames[id >= 0 && id < kModuleTypeCount ? id : kUnknownModuleType];
}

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
