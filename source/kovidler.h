#pragma once

class CCombat;
class CProvince;
struct CMapCamera;

// The running game's screen, as the world model sees it: it takes refresh
// requests and selection changes. So far every request does nothing; the
// in-game screen overrides them.
class CKovIdler
{
public:
    CKovIdler() = default;
    CKovIdler(const CKovIdler&) = delete;
    CKovIdler& operator=(const CKovIdler&) = delete;
    virtual ~CKovIdler() = default;

    // Refresh bits with the id of what changed; -1 refreshes everything.
    virtual void PostRefresh(int, int) {}
    virtual void SelectProvince(CProvince*) {}
    virtual void ClearSelection() {}
    // Called when a province leaves the selection.
    virtual void OnDeselect() {}
    virtual void SelectAndShowCombat(CCombat*) {}
    // Null while no map is shown.
    virtual const CMapCamera* GetCamera() const { return nullptr; }
};
