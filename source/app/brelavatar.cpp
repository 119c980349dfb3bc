/*
 * Builds a unit's map model out of parts looked up by type name and keeps those parts in step with
 * the avatar. Showing, hiding and layer changes go through ForEachPart, which reaches the model,
 * the rank mark and the attached equipment. What the unit asks for is recorded even when no model
 * could be made, and Describe prints that record. Avatars that own a model or a close counter sit
 * in a static set, through which ReleaseAvatarParts frees their parts while the graphics still
 * exist.
 */
#include "source/app/brelavatar.h"

#include <numbers>
#include <set>
#include <string>
#include <utility>

#include <glm/matrix.hpp>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/matrixoperations.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/color.h"
#include "source/app/kovgraphics.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/map/unitmarkerlinks.h"
#include "source/render/counterobject.h"
#include "source/render/emfxactorobject.h"
#include "source/render/emfxactortype.h"
#include "source/render/graphicalmap.h"
#include "source/render/unitcounter.h"

namespace {

constexpr int kHelmetSlot = 0;
constexpr int kGunSlot = 1;
constexpr int kRotationDecimals = 6;
constexpr int kColourDecimals = 3;
// Corps and larger formations wear a rank mark above the model.
constexpr int kLowestRankedEchelon = 2;
const glm::vec3 kRankOffset(0.0f, 7.0f, 0.0f);
constexpr int kLongestName = 8;
const CString kIdle = "idle";
const CString kFallbackPrefix = "Generic";
const CString kFlagMap = "flagmap";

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

// Those with parts or a close counter.
std::set<CBrelAvatar*>& GetAvatars()
{
    static std::set<CBrelAvatar*> avatars;
    return avatars;
}

bool HasObjectType(const CGraphics* graphics, const CString& name)
{
    return graphics && graphics->FindObjectType(name) != nullptr;
}

} // namespace

CBrelAvatar::CBrelAvatar(const CString& typeName, int echelonSize, CGraphics* graphics, float idleTurn)
    : m_typeName(typeName), m_echelonSize(echelonSize), m_graphics(graphics), m_idleTurn(idleTurn)
{
    if (m_graphics)
        m_closeCounter = CreateCloseCounter(*m_graphics);
    m_model = CreatePart(typeName);
    // Registration comes before the early return below, because an avatar with only a close
    // counter also has something to release.
    if (m_model || m_closeCounter)
        GetAvatars().insert(this);
    if (!m_model)
        return;
    // This sets m_isIdle, which SetRotationY reads at the end of the constructor: with an idle
    // turn of 0.5 the model starts at minus half of pi, not at 0.
    PlayAnimation(kIdle);
    if (echelonSize >= kLowestRankedEchelon) {
        // The number in the type name is one above the echelon size, so size 2 looks for "Rank3".
        const CString rank = "Rank" + CString::FromInt(echelonSize + 1);
        m_rankModel = CreatePart(rank);
        if (m_rankModel)
            m_rankModel->Translate(kRankOffset);
        else {
            // The set outlives the avatar, so each missing rank type is logged once per run and
            // not once per unit.
            static std::set<std::string> logged;
            if (logged.insert(rank.GetString()).second)
                CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No rank model type '" << rank << "'\n";
        }
    }
    Hide();
    SetRotationY(0.0f);
}

CBrelAvatar::~CBrelAvatar()
{
    // This may be a second release, after ReleaseAvatarParts. The part pointers are null and the
    // layer is unset by then, so no part is freed twice.
    ReleaseParts();
}

// A part leaves the layer's draw list before it goes; shown actors hold
// their type.
void CBrelAvatar::ReleaseParts()
{
    Hide();
    // Unlinking visits the parts through their pointers, so it has to come before the resets.
    UnlinkFromLayer();
    // Only the models go; the slots keep their type and node names, which Describe still prints.
    for (CAttachment& attachment : m_attachments)
        attachment.model.reset();
    m_rankModel.reset();
    m_model.reset();
    m_closeCounter.reset();
    m_released = true;
    GetAvatars().erase(this);
}

float CBrelAvatar::HitTest(float x, float y, const glm::mat4& pick, const glm::vec3& vector, void* passed,
                          bool flag) const
{
    // Counter mode skips this branch and is answered with -1 below, even when counters are always
    // shown.
    if (m_countersAlwaysShown && !m_counterMode) {
        const bool onTop = m_closeCounter && IsTopOfACounterStack(*m_closeCounter);
        return onTop ? m_closeCounter->HitTest(x, y, pick, vector, passed, flag) : -1.0f;
    }
    const CEMFXActorObject* actor = GetActor();
    if (m_counterMode || !actor)
        return -1.0f;
    // The fourth column of the inverse is the view-space origin seen from the model, and the 3x3
    // part turns the direction without shifting it. If the matrix only moves by (0, 0, -10), the
    // ray starts at (0, 0, 10) and keeps its direction.
    const glm::mat4 toModel = glm::inverse(pick);
    return actor->HitTestRay(glm::vec3(toModel[3]), glm::mat3(toModel) * vector);
}

bool CBrelAvatar::IsAnimationBusy() const
{
    const auto* avatar = dynamic_cast<const CSmallAvatarBase*>(m_model.get());
    return avatar && avatar->IsModelBusy();
}

// Gives null without graphics, or when the name is unknown or is not a 3D object type, so callers
// must test the result. A part made while the avatar is linked takes the current layer as its
// group; before that the group is null.
std::unique_ptr<C3dObject> CBrelAvatar::CreatePart(const CString& typeName)
{
    auto* type = m_graphics ? dynamic_cast<C3dObjectType*>(m_graphics->FindObjectType(typeName)) : nullptr;
    std::unique_ptr<C3dObject> part(type ? type->CreateInstance(*m_graphics) : nullptr);
    if (part) {
        part->SetGroup(m_layer);
        part->AttachToParent(this);
    }
    return part;
}

CEMFXActorObject* CBrelAvatar::GetActor() const
{
    return dynamic_cast<CEMFXActorObject*>(m_model.get());
}

// Visits the model, the rank mark and then the attachments in slot order, passing over those that
// are missing. The close counter is not visited, so showing, hiding and linking leave it alone.
template <typename TVisit>
void CBrelAvatar::ForEachPart(TVisit visit) const
{
    if (m_model)
        visit(*m_model);
    if (m_rankModel)
        visit(*m_rankModel);
    for (const CAttachment& attachment : m_attachments) {
        if (attachment.model)
            visit(*attachment.model);
    }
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
    // Filling slot 1 first also creates an empty slot 0, which ForEachPart and Describe pass over.
    if (m_attachments.size() <= static_cast<std::size_t>(slot))
        m_attachments.resize(slot + 1);
    CAttachment& attachment = m_attachments[slot];
    // The layer must let go of the old model here, since the assignment below deletes it.
    if (attachment.model && m_layer)
        m_layer->RemoveObject(attachment.model.get());
    // The request is recorded before the check for a model, so Describe reports it either way.
    attachment = {prefix + name, node, nullptr};
    if (!m_model)
        return;
    // With prefix "Abc" and name "Gun" this takes "AbcGun" if that type exists, else "GenericGun".
    // The slot's recorded type stays "AbcGun" in both cases.
    const CString typeName = HasObjectType(m_graphics, prefix + name) ? prefix + name : kFallbackPrefix + name;
    attachment.model = CreatePart(typeName);
    auto* subModel = dynamic_cast<CEMFXActorObject*>(attachment.model.get());
    // Hanging at a node needs an actor on both sides; otherwise the part stays directly under the
    // avatar, where CreatePart put it.
    if (subModel && GetActor())
        GetActor()->AttachToNode(*subModel, node);
    // The avatar's earlier Show could not reach a part made only now.
    if (attachment.model && IsShown())
        attachment.model->Show();
}

C3dObject* CBrelAvatar::GetSubModel(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_attachments.size())
        return nullptr;
    return m_attachments[slot].model.get();
}

void CBrelAvatar::SetCountry(const CString& tag, bool withFlag)
{
    // The tag is kept even without an actor to colour, since Describe prints it.
    m_tag = tag;
    CEMFXActorObject* actor = GetActor();
    if (!actor)
        return;
    const CCountryTag countryTag = LookupCountryTag(tag);
    // A tag without a country leaves the colours as they were; the flag step below does not depend
    // on this test.
    if (const CCountry* country = CountryOf(countryTag)) {
        actor->SetModelColor(0, country->GetColor(0));
        actor->SetModelColor(1, country->GetColor(1));
    }
    if (withFlag)
        WearFlag(*actor, countryTag.GetIndex());
}

// The flag texture replaces the first texture of every part of the model's
// type, for every model of that type.
void CBrelAvatar::WearFlag(CEMFXActorObject& actor, int countryIndex) const
{
    auto* graphics = dynamic_cast<CKovGraphics*>(m_graphics);
    if (!graphics)
        return;
    const CFlagTextureMap& flags = graphics->GetFlags();
    const CPoint<int> grid = flags.GetGridSize();
    const auto [u, v] = flags.GetFlagCoords(countryIndex);
    // The grid size and the flag's cell are set on this one actor, so units that share a model
    // type, and with it the flag texture, can still show different flags.
    actor.SetTextureOffset(glm::vec4(static_cast<float>(grid.x), static_cast<float>(grid.y), u, v));
    CTextureHandler& textures = graphics->GetTextureHandler();
    const int slot = textures.GetTextureIndex(kFlagMap);
    if (slot == -1) {
        static bool logged = false;
        // The exchange returns the old value, so only the first failure is logged.
        if (!std::exchange(logged, true))
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No texture '" << kFlagMap << "' for the flags of unit models\n";
        return;
    }
    for (const std::unique_ptr<CActorMeshPart>& part : actor.GetActorType().GetMeshParts()) {
        int& first = part->textures[0];
        // An earlier avatar of the same type has already swapped this part, so there is nothing to
        // release or load again.
        if (first == slot)
            continue;
        // A negative index means that the part holds no texture to give back.
        if (first >= 0)
            textures.ReleaseTexture(first);
        first = textures.LoadTexture(kFlagMap, false);
    }
}

void CBrelAvatar::SetUpCounter(int counter, const CColor& colour, int echelonSize, const CString& sprite,
                               const CString& owner)
{
    // The index must be 0 or 1: at() throws std::out_of_range for others. The whole entry is
    // replaced, with the colour kept as text for Describe.
    m_counters.at(counter) = {ColourText(colour), echelonSize, sprite, owner};
}

void CBrelAvatar::SetCounterEchelonSize(int counter, int echelonSize)
{
    m_counters.at(counter).echelonSize = echelonSize;
}

void CBrelAvatar::SetCounterText(int attack, int defence)
{
    // Attack 3 and defence -1 give "3 - ?".
    m_counterText = Rating(attack) + " - " + Rating(defence);
}

void CBrelAvatar::SetName(const CString& name)
{
    m_name = name.GetLength() > kLongestName ? name.Mid(0, kLongestName) : name;
}

void CBrelAvatar::SetSelectionState(int state)
{
    m_selectionState = state;
    if (m_closeCounter)
        m_closeCounter->SetFrame(static_cast<short>(state));
}

void CBrelAvatar::SetDisplayFlag(int flag, bool set)
{
    m_displayFlags.at(flag) = set;
}

void CBrelAvatar::SetRotationY(float angle)
{
    m_rotation = angle;
    // m_rotation keeps the angle as asked, and only the model gets the correction: an idle turn of
    // 0.5 takes off about 1.571. The choice is made at this call, so a change of animation shows
    // in the angle only after the next SetRotationY.
    if (m_model)
        m_model->SetRotationY(m_isIdle ? angle - m_idleTurn * std::numbers::pi_v<float> : angle);
}

void CBrelAvatar::TurnModelAtScale(float angle)
{
    // m_rotation is not touched here, so Describe goes on printing the angle last given to
    // SetRotationY.
    if (!m_model || !IsShown())
        return;
    const float scale = GetScale();
    glm::mat4 rotation;
    MatrixRotationY(rotation, angle);
    glm::mat4 matrix;
    MatrixMultiply(MatrixScaling(scale, scale, scale), matrix, rotation);
    m_model->SetLocalMatrix(matrix);
}

void CBrelAvatar::Show()
{
    C3dObject::Show();
    ForEachPart([](C3dObject& part) { part.Show(); });
}

void CBrelAvatar::Hide()
{
    C3dObject::Hide();
    ForEachPart([](C3dObject& part) { part.Hide(); });
}

bool CBrelAvatar::PlayAnimation(const CString& name)
{
    // The name is recorded and true returned even without a model; m_isIdle then stays as it was.
    m_animation = name;
    if (!m_model)
        return true;
    if (CEMFXActorObject* actor = GetActor())
        actor->PlayMotion(name);
    m_isIdle = name == kIdle;
    return true;
}

void CBrelAvatar::LinkToLayer(C3dObjectGroup& layer)
{
    // Leaves the old layer first, so that the parts are not listed in two layers at once.
    UnlinkFromLayer();
    m_layer = &layer;
    UpdateWorldTransform();
    const CGraphicalObject* parent = FindParent();
    // Under a hidden parent, or with none, the parts get their group but are not put into the draw
    // list here.
    const bool drawn = parent && parent->IsVisible();
    ForEachPart([&layer, drawn](C3dObject& part) {
        part.SetGroup(&layer);
        if (drawn)
            layer.AddToDrawList(&part);
    });
}

// Taking a part out of the layer takes it out of the tree too: it is hung
// back under the avatar.
void CBrelAvatar::UnlinkFromLayer()
{
    // Being unlinked already is fine, which lets LinkToLayer and ReleaseParts call this without
    // asking.
    if (!m_layer)
        return;
    ForEachPart([this](C3dObject& part) {
        m_layer->RemoveObject(&part);
        part.SetGroup(nullptr);
        part.AttachToParent(this);
    });
    // Cleared last, because the visitor above still removes the parts through it.
    m_layer = nullptr;
}

CString CBrelAvatar::Describe() const
{
    CString text = "avatar " + m_typeName + " echelon " + CString::FromInt(m_echelonSize) + " turn " +
                   CString::FromFloatDecimals(m_idleTurn, 1) + " counters " + Flag(m_countersAlwaysShown) + "\n";
    for (std::size_t slot = 0; slot < m_attachments.size(); ++slot) {
        // An empty type marks a slot that was only created to reach a higher one.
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
            CString::FromInt(m_selectionState) + " shown " + Flag(IsShown()) + "\n";
    return text;
}

void ReleaseAvatarParts()
{
    // The loop needs a copy: ReleaseParts erases the avatar from the set, which would invalidate
    // the iterator of a loop over the set itself.
    const std::set<CBrelAvatar*> avatars = GetAvatars();
    for (CBrelAvatar* avatar : avatars)
        avatar->ReleaseParts();
}

bool HasMapObjectType(const CString& name)
{
    CGraphicalMap* map = GetCurrentGraphicalMap();
    return map && map->GetGraphics().FindObjectType(name) != nullptr;
}
