#pragma once

#include <array>
#include <vector>

#include "morvanelib/core/string.h"

class CColor;

// Stands for a unit's animated map model and its two counters until they
// come: it keeps what the unit asks of it and tells it as text, drawing
// nothing. The calls are those the model will take.
class CBrelAvatar
{
public:
    // The counters: the small one that rides on the model, the map one.
    static constexpr int kSmallCounter = 0;
    static constexpr int kMapCounter = 1;

    CBrelAvatar(const CString& typeName, int echelonSize, float idleTurn);

    void SetCountersAlwaysShown(bool shown) { m_countersAlwaysShown = shown; }
    // Slot 1 at "GunNode" and slot 0 at "HelmetNode".
    void AttachAtGunNode(const CString& prefix, const CString& name);
    void AttachAtHelmetNode(const CString& prefix, const CString& name);
    // Replaces what the slot held.
    void AttachSubModel(const CString& prefix, const CString& name, int slot, const CString& node);
    void SetCountry(const CString& tag) { m_tag = tag; }
    void SetUpCounter(int counter, const CColor& colour, int echelonSize, const CString& sprite, const CString& owner);
    void SetCounterEchelonSize(int counter, int echelonSize);
    // The map counter's value.
    void SetCounterValue(int value) { m_counterValue = value; }
    // Attack and defence, "?" when negative.
    void SetCounterText(int attack, int defence);
    void SetName(const CString& name) { m_name = name; }
    void PlayAnimation(const CString& name) { m_animation = name; }
    // Flag 0 is the first display flag, 1 the second.
    void SetDisplayFlag(int flag, bool set);
    void SetRotationY(float angle) { m_rotation = angle; }
    void SetSelectionState(int state) { m_selectionState = state; }
    void Show() { m_shown = true; }
    void Hide() { m_shown = false; }
    bool IsShown() const { return m_shown; }

    // One line per part: what it was built from and was last told.
    CString Describe() const;

private:
    struct CCounter
    {
        CString colour;
        int echelonSize = 0;
        CString sprite;
        CString owner;
    };
    struct CAttachment
    {
        CString type;
        CString node;
    };

    CString m_typeName;
    int m_echelonSize;
    float m_idleTurn;
    bool m_countersAlwaysShown = false;
    std::vector<CAttachment> m_attachments;
    CString m_tag;
    std::array<CCounter, 2> m_counters{};
    int m_counterValue = 0;
    CString m_counterText;
    CString m_name;
    CString m_animation;
    std::array<bool, 2> m_displayFlags{};
    float m_rotation = 0.0f;
    int m_selectionState = 0;
    bool m_shown = false;
};

// An object type of the name in the graphical map's type tables; false
// without a map.
bool HasMapObjectType(const CString& name);
