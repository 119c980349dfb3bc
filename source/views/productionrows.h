#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CConstruction;
class CConvoy;
class CConvoyDetails;
class CTradeRoute;

// The rows of the production screen's lists. Until they come in full, each
// shows only a name.
class CProductionNameRow : public CStandardlistboxItem
{
public:
    CProductionNameRow(CGui* gui, const CString& name);
    virtual void Refresh() {}
};

// An item of the production queue.
class CBuildQueueEntry : public CProductionNameRow
{
public:
    CBuildQueueEntry(CGui* gui, const CConstruction& item);
};

// A trade route of the player's country with another.
class CTradeItem : public CProductionNameRow
{
public:
    CTradeItem(CGui* gui, const CTradeRoute& route);
};

// One convoy of the player's country: a click opens its details.
class CConvoyEntry : public CProductionNameRow
{
public:
    CConvoyEntry(CGui* gui, CConvoy& convoy, CConvoyDetails& details);

    void OnClick();

private:
    CConvoy* m_convoy;
    CConvoyDetails* m_details;
    CButtonObserverGlue<CConvoyEntry> m_glue;
};
