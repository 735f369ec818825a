/*
 * Finds panels by id and makes them on demand. Add and SetFallback only record how and where a
 * panel would be made; Panel makes it on first request. Lookups by id go through PlaceFor, so an
 * id without a row ends at the fallback place, or at null when none was set.
 */
#include "app/panelshelf.h"

#include "app/modelpanel.h"

CPanelShelf::CPanelShelf(MainWindow& window, SetUp setUp)
    : mWindow(window), mSetUp(std::move(setUp))
{
}

CPanelShelf::~CPanelShelf()
{
    Clear();
}

void CPanelShelf::Add(const ModelPanelRow& row, QWidget* container)
{
    auto place = std::make_unique<Place>();
    place->row = row;
    place->container = container;
    for (const ModuleTypeID id : row.ids)
    {
        if (id < 0)
            continue;
        // The index grows to the largest id seen: id 5 on an empty index gives six entries, 0 to 4
        // null.
        if (size_t(id) >= mById.size())
            mById.resize(size_t(id) + 1, nullptr);
        mById[size_t(id)] = place.get();
    }
    // Moving the pointer leaves the Place where it is, so the addresses in mById stay good as
    // mPlaces grows.
    mPlaces.push_back(std::move(place));
}

void CPanelShelf::SetFallback(const ModelPanelRow& row, QWidget* container)
{
    mFallback = std::make_unique<Place>();
    mFallback->row = row;
    mFallback->container = container;
}

const CPanelShelf::Place* CPanelShelf::PlaceFor(int id) const
{
    if (id >= 0 && size_t(id) < mById.size() && mById[size_t(id)])
        return mById[size_t(id)];
    return mFallback.get();
}

CPanelShelf::Place* CPanelShelf::PlaceFor(int id)
{
    return const_cast<Place*>(static_cast<const CPanelShelf*>(this)->PlaceFor(id));
}

bool CPanelShelf::Serves(int id) const
{
    const Place* place = PlaceFor(id);
    return place && place != mFallback.get();
}

QWidget* CPanelShelf::ContainerFor(int id) const
{
    const Place* place = PlaceFor(id);
    return place ? place->container : nullptr;
}

ModelPanel* CPanelShelf::Panel(int id)
{
    Place* place = PlaceFor(id);
    if (!place)
        return nullptr;
    if (!place->panel && place->row.makePanel && place->container)
    {
        // Stored before mSetUp runs, so a set-up asking for the same id gets this panel. A null
        // result is not remembered: the next call tries again.
        place->panel = place->row.makePanel(mWindow, place->container);
        if (place->panel && mSetUp)
            mSetUp(*place->panel);
    }
    return place->panel.get();
}

ModelPanel* CPanelShelf::MadePanel(int id) const
{
    const Place* place = PlaceFor(id);
    return place ? place->panel.get() : nullptr;
}

ModelPanel* CPanelShelf::MadeModelPanel(int id) const
{
    const Place* place = PlaceFor(id);
    return place && place != mFallback.get() ? place->panel.get() : nullptr;
}

std::vector<const ModelPanel*> CPanelShelf::MadePanels() const
{
    std::vector<const ModelPanel*> made;
    for (const std::unique_ptr<Place>& place : mPlaces)
        if (place->panel)
            made.push_back(place->panel.get());
    return made;
}

void CPanelShelf::Clear()
{
    // Rows, containers and index stay, so a later Panel call makes a new panel.
    for (const std::unique_ptr<Place>& place : mPlaces)
        place->panel.reset();
    if (mFallback)
        mFallback->panel.reset();
}
