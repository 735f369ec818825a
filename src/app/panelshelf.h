#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/modelpaneltable.h"

class MainWindow;
class ModelPanel;
class QWidget;

// The window's model panels, each made the first time it is asked for: a
// panel's form, widgets and connections cost nothing until a converter of its
// model is shown (or a test asks for its panel). Made panels stay until Clear.
//
// Every id without a row of its own gets the fallback panel (the one for
// unrecognised converters), made the same way on first use.
class CPanelShelf
{
public:
    // Runs once on every panel right after it was made into its container.
    using SetUp = std::function<void(ModelPanel& panel)>;

    CPanelShelf(MainWindow& window, SetUp setUp);
    ~CPanelShelf();

    CPanelShelf(const CPanelShelf&) = delete;
    CPanelShelf& operator=(const CPanelShelf&) = delete;

    // A place for row's panel in container; no two rows share an id.
    void Add(const ModelPanelRow& row, QWidget* container);
    // The place for every id without a row.
    void SetFallback(const ModelPanelRow& row, QWidget* container);

    // Whether id has a row of its own.
    bool Serves(int id) const;
    // The container of id's panel (the fallback's for an id without a row).
    QWidget* ContainerFor(int id) const;
    // id's panel, made and set up now when it is asked for the first time;
    // null when it could not be made.
    ModelPanel* Panel(int id);
    // id's panel when it was made already; null otherwise.
    ModelPanel* MadePanel(int id) const;
    // The same for an id with a row of its own; null for the fallback's:
    // one look, where Serves and MadePanel take one each.
    ModelPanel* MadeModelPanel(int id) const;

    // Every model's panel made so far (not the fallback's).
    std::vector<const ModelPanel*> MadePanels() const;

    // Destroys every panel; they go before the widgets they point into.
    void Clear();

private:
    struct Place
    {
        ModelPanelRow row;
        QWidget* container = nullptr;
        std::unique_ptr<ModelPanel> panel;
    };
    const Place* PlaceFor(int id) const;
    Place* PlaceFor(int id);

    MainWindow& mWindow;
    SetUp mSetUp;
    std::vector<std::unique_ptr<Place>> mPlaces;
    // Each id's place, at the id (ids are small; null: no row). The window
    // asks for the panel shown several times a status tick: one look into
    // one array, where walking the rows would touch every row's ids.
    std::vector<Place*> mById;
    std::unique_ptr<Place> mFallback;
};
