#pragma once

#include <array>
#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "source/app/smallavatarbase.h"

class C3dObjectGroup;
class CColor;
class CCounterObject;
class CEMFXActorObject;
class CGraphics;

// A unit's animated map model with its rank mark and the equipment hung at
// its nodes, and the close counter that the province's counter stack draws
// for the unit. The other counters are kept as the unit sets them up. An
// avatar whose model type is missing has no model parts; the close counter
// needs only its type, so that the stacks show the unit all the same.
class CBrelAvatar : public CSmallAvatarBase
{
public:
    // The counters: the small one that rides on the model, the map one.
    static constexpr int kSmallCounter = 0;
    static constexpr int kMapCounter = 1;

    // Without graphics only what the unit asks is kept.
    CBrelAvatar(const CString& typeName, int echelonSize, CGraphics* graphics, float idleTurn);
    ~CBrelAvatar() override;

    void SetCountersAlwaysShown(bool shown) { m_countersAlwaysShown = shown; }
    // Slot 1 at "GunNode" and slot 0 at "HelmetNode".
    void AttachAtGunNode(const CString& prefix, const CString& name);
    void AttachAtHelmetNode(const CString& prefix, const CString& name);
    // Replaces what the slot held: prefix + name, else "Generic" + name,
    // else nothing.
    void AttachSubModel(const CString& prefix, const CString& name, int slot, const CString& node);
    // The model wears the country's first two colours; with the flag it
    // also shows the country's cell of the flag atlas through the texture
    // named "flagmap".
    void SetCountry(const CString& tag, bool withFlag = false);
    void SetUpCounter(int counter, const CColor& colour, int echelonSize, const CString& sprite, const CString& owner);
    void SetCounterEchelonSize(int counter, int echelonSize);
    // The map counter's value.
    void SetCounterValue(int value) { m_counterValue = value; }
    // Attack and defence, "?" when negative.
    void SetCounterText(int attack, int defence);
    // Names of 9 characters or more keep their first 8.
    void SetName(const CString& name);
    // Flag 0 is the first display flag, 1 the second.
    void SetDisplayFlag(int flag, bool set);
    // The model turns, not the avatar; an idle one turns less by the idle
    // turn (in half turns).
    void SetRotationY(float angle) override;
    // A shown avatar's model, once made, faces the angle at the avatar's
    // scale: its matrix is made anew, without the idle turn.
    void TurnModelAtScale(float angle);
    // The close counter shows the state as its selection.
    void SetSelectionState(int state);
    void Show() override;
    void Hide() override;
    // The model's ray test, the ray (view-space direction) brought into the
    // model's space by the inverse of the matrix; -1 in counter mode. While
    // counters are always shown only a close counter on top of its stack is
    // hit, by its own test.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f), const glm::vec3& vector = glm::vec3(0.0f),
                  void* passed = nullptr, bool flag = false) const override;

    bool PlayAnimation(const CString& name) override;
    C3dObject* GetModel() const override { return m_model.get(); }
    void SetCounterMode(bool counterMode) override { m_counterMode = counterMode; }
    void PlayModelAnimation(const CString&) override {}
    int GetModelState() const override { return 0; }
    // The model's own busy answer; only a model that is an avatar has one.
    bool IsAnimationBusy() const;
    C3dObject* GetRankModel() const { return m_rankModel.get(); }
    // Null without the type "unit_counter_close" or once released.
    CCounterObject* GetCloseCounter() const { return m_closeCounter.get(); }
    // Null for an empty slot.
    C3dObject* GetSubModel(int slot) const;

    // The map's layer draws the parts from now on, and the parts' world
    // matrices are taken from the avatar's; the parts of an avatar under a
    // visible parent go into the layer's draw list at once.
    void LinkToLayer(C3dObjectGroup& layer);
    void UnlinkFromLayer();
    // Out of the layer and deleted, the close counter too: the graphics they
    // were made by are going. The avatar is left empty.
    void ReleaseParts();
    bool IsReleased() const { return m_released; }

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
        std::unique_ptr<C3dObject> model;
    };

    std::unique_ptr<C3dObject> CreatePart(const CString& typeName);
    CEMFXActorObject* GetActor() const;
    void WearFlag(CEMFXActorObject& actor, int countryIndex) const;
    template <typename TVisit>
    void ForEachPart(TVisit visit) const;

    CString m_typeName;
    int m_echelonSize;
    CGraphics* m_graphics;
    float m_idleTurn;
    std::unique_ptr<C3dObject> m_model;
    std::unique_ptr<C3dObject> m_rankModel;
    std::unique_ptr<CCounterObject> m_closeCounter;
    bool m_isIdle = false;
    bool m_counterMode = false;
    bool m_countersAlwaysShown = false;
    std::vector<CAttachment> m_attachments;
    C3dObjectGroup* m_layer = nullptr;
    bool m_released = false;
    CString m_tag;
    std::array<CCounter, 2> m_counters{};
    int m_counterValue = 0;
    CString m_counterText;
    CString m_name;
    CString m_animation;
    std::array<bool, 2> m_displayFlags{};
    float m_rotation = 0.0f;
    int m_selectionState = 0;
};

// Every avatar releases its parts: the map and its graphics are going.
void ReleaseAvatarParts();

// An object type of the name in the graphical map's type tables; false
// without a map.
bool HasMapObjectType(const CString& name);
