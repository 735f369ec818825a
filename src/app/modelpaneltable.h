#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "protocol/moduletypeid.h"

class CCmdEngine;
class CConfigBlockIF;
class MainWindow;
class ModelPanel;
class QWidget;

// One model the window knows: the ids it serves, the main form's container
// its form is built into, how to make its panel and its configuration block.
// The window builds a row's panel the first time one of its ids is shown (or
// MainWindow::PanelFor asks for it), shows the row's container for each of its
// ids and creates its block on a module-type change. An id without a row gets
// the unrecognised-converter panel.
struct ModelPanelRow
{
    // The first id names the panel; more ids share it (a model sold under two ids).
    std::vector<ModuleTypeID> ids;
    // Object name of the container widget in the main form, "mMyWidget".
    const char* container = nullptr;
    std::function<std::unique_ptr<ModelPanel>(MainWindow& window, QWidget* container)> makePanel;
    // The model's configuration block with FPGA id 0 and block id 0; empty
    // for a model without one.
    std::function<std::unique_ptr<CConfigBlockIF>(const CCmdEngine& engine)> makeBlock;
};

using ModelPanelTable = std::vector<ModelPanelRow>;

// A row for Panel, constructed as Panel(MainWindow&, QWidget* container), and
// its block class Block, constructed as Block(CCmdEngine&, 0, 0); Block void
// for a model without one. Include the panel's and the block's headers first.
template <class Panel, class Block = void>
ModelPanelRow MakeModelPanelRow(std::vector<ModuleTypeID> ids, const char* container)
{
    ModelPanelRow row;
    row.ids = std::move(ids);
    row.container = container;
    row.makePanel = [](MainWindow& window, QWidget* widget) -> std::unique_ptr<ModelPanel> {
        return std::make_unique<Panel>(window, widget);
    };
    if constexpr (!std::is_void_v<Block>)
        row.makeBlock = [](const CCmdEngine& engine) -> std::unique_ptr<CConfigBlockIF> {
            return std::make_unique<Block>(engine, 0, 0);
        };
    return row;
}
