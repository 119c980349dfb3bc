#include "source/app/brelavatar.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/tokens/color.h"
#include "source/app/kovgraphics.h"
#include "source/render/graphicalmap.h"

namespace {

constexpr int kHelmetSlot = 0;
constexpr int kGunSlot = 1;
constexpr int kRotationDecimals = 6;
constexpr int kColourDecimals = 3;

CString Rating(int value)
{
    return value < 0 ? CString("?") : CString::FromInt(value);
}

CString ColourText(const CColor& colour)
{
    const CColor::RGBA rgba = colour.GetRGBA();
    return CString::FromFloatDecimals(rgba.r, kColourDecimals) + " " +
           CString::FromFloatDecimals(rgba.g, kColourDecimals) + " " +
           CString::FromFloatDecimals(rgba.b, kColourDecimals);
}

CString Flag(bool set)
{
    return set ? CString("1") : CString("0");
}

} // namespace

CBrelAvatar::CBrelAvatar(const CString& typeName, int echelonSize, float idleTurn)
    : m_typeName(typeName), m_echelonSize(echelonSize), m_idleTurn(idleTurn)
{
}

void CBrelAvatar::AttachAtGunNode(const CString& prefix, const CString& name)
{
    AttachSubModel(prefix, name, kGunSlot, "GunNode");
}

void CBrelAvatar::AttachAtHelmetNode(const CString& prefix, const CString& name)
{
    AttachSubModel(prefix, name, kHelmetSlot, "HelmetNode");
}

void CBrelAvatar::AttachSubModel(const CString& prefix, const CString& name, int slot, const CString& node)
{
    if (slot < 0)
        return;
    if (m_attachments.size() <= static_cast<std::size_t>(slot))
        m_attachments.resize(slot + 1);
    m_attachments[slot] = {prefix + name, node};
}

void CBrelAvatar::SetUpCounter(int counter, const CColor& colour, int echelonSize, const CString& sprite,
                               const CString& owner)
{
    m_counters.at(counter) = {ColourText(colour), echelonSize, sprite, owner};
}

void CBrelAvatar::SetCounterEchelonSize(int counter, int echelonSize)
{
    m_counters.at(counter).echelonSize = echelonSize;
}

void CBrelAvatar::SetCounterText(int attack, int defence)
{
    m_counterText = Rating(attack) + " - " + Rating(defence);
}

void CBrelAvatar::SetDisplayFlag(int flag, bool set)
{
    m_displayFlags.at(flag) = set;
}

CString CBrelAvatar::Describe() const
{
    CString text = "avatar " + m_typeName + " echelon " + CString::FromInt(m_echelonSize) + " turn " +
                   CString::FromFloatDecimals(m_idleTurn, 1) + " counters " + Flag(m_countersAlwaysShown) + "\n";
    for (std::size_t slot = 0; slot < m_attachments.size(); ++slot) {
        if (!m_attachments[slot].type.IsEmpty())
            text += "attach " + CString::FromInt(static_cast<int>(slot)) + " " + m_attachments[slot].type + " at " +
                    m_attachments[slot].node + "\n";
    }
    text += "country " + m_tag + "\n";
    for (const CCounter& counter : m_counters)
        text += "counter " + counter.sprite + " echelon " + CString::FromInt(counter.echelonSize) + " colour " +
                counter.colour + " owner " + counter.owner + "\n";
    text += "value " + CString::FromInt(m_counterValue) + " ratings " + m_counterText + "\n";
    text += "name " + m_name + "\n";
    text += "animation " + m_animation + " flags " + Flag(m_displayFlags[0]) + Flag(m_displayFlags[1]) + "\n";
    text += "rotation " + CString::FromFloatDecimals(m_rotation, kRotationDecimals) + " state " +
            CString::FromInt(m_selectionState) + " shown " + Flag(m_shown) + "\n";
    return text;
}

bool HasMapObjectType(const CString& name)
{
    CGraphicalMap* map = GetCurrentGraphicalMap();
    return map && map->GetGraphics().FindObjectType(name) != nullptr;
}
