/*
 * Turns a button's state into what the player sees and hears: RefreshVisual picks a frame from the
 * state, ChangeFrame stores and shows it with its sound, and the tooltip rests or leaves. The
 * optional caption quad takes its size and drawing order from the graphical object, so code that
 * reorders or replaces the object puts the quad after it again. Position, layer and frame are kept
 * in fields, from which SetSprite restores them on a new picture.
 */
#include "morvanelib/gui/guibutton.h"

#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/textsprite.h"
#include "morvanelib/graphics/textspritetype.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guisprite.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/gui/textquad.h"
#include "morvanelib/input/keystroke.h"
#include "morvanelib/platform/sound.h"

namespace
{
constexpr int kNoSound = -1;
// Also used as an index into kFormatWords, so it has to stay the position of "centre".
constexpr int kCentred = 2;

const char* const kFormatWords[] = {"left", "right", "centre"};

int FindNamedSound(const CString& name)
{
    return name.IsEmpty() ? kNoSound : CSound::FindSound(name, true);
}

void PlayIfAny(int sound)
{
    if (sound != kNoSound)
        GetSound()->PlaySound(sound);
}

CFont* FindFont(CGraphics* graphics, const CString& name)
{
    return graphics && !name.IsEmpty() ? dynamic_cast<CFont*>(graphics->GetFont(name)) : nullptr;
}
} // namespace

// Shifts an offset to the anchor the orientation names. With a reference of 801 by 600, the centre
// orientation puts (10, -5) at (10 + 400, -5 + 300) = (410, 295); an orientation not listed leaves
// the point as it is.
CPoint<int> PlaceByOrientation(int orientation, int x, int y, CPoint<int> reference)
{
    const int width = reference.x;
    const int height = reference.y;
    switch (orientation)
    {
    case kOrientationUpperRight:
        return {x + width, y};
    case kOrientationLowerLeft:
        return {x, y + height};
    case kOrientationLowerRight:
        return {x + width, y + height};
    case kOrientationCenter:
        return {x + width / 2, y + height / 2};
    case kOrientationCenterUp:
        return {x + width / 2, y};
    case kOrientationCenterDown:
        return {x + width / 2, y + height};
    default:
        return {x, y};
    }
}

CGuiButton::CGuiButton(const CButtonType* type, CGraphics* graphics, CGui* gui, const CGuiButtonSettings& settings)
    : CButton(type, gui), m_graphics(graphics), m_position(settings.position), m_creationPosition(settings.position),
      m_caption(settings.caption), m_fontName(settings.fontName), m_parent(settings.parent),
      m_orientation(settings.orientation), m_reference(settings.reference), m_size(settings.size),
      m_buttonType(type), m_rotation(settings.rotation)
{
    if (type && !type->GetShortcut().IsEmpty())
        SetShortcut(ParseKeyName(type->GetShortcut().GetCharPtr()));
    if (graphics)
        m_object = MakeObject(settings.sprite);
    // ReadSounds has to stay inside this check, because the click sound may come from the object
    // itself.
    if (m_object)
    {
        SetPosition(m_position.x, m_position.y);
        MakeCaptionQuad();
        m_object->SetRotation(m_rotation);
        m_graphics->RegisterGuiObject(m_object, this);
        m_object->SetFrame(m_frame);
        ReadSounds();
    }
    m_tooltip.CreateBox(gui, settings.tooltip, m_position);
    m_tooltip.SetTexts(settings.tooltipText, settings.delayedTooltipText);
    m_font = FindFont(graphics, m_fontName);
}

CGuiButton::~CGuiButton()
{
    // A quad is made only over an object, and an object only with graphics, so m_graphics needs no
    // null check here or below.
    if (m_captionQuad)
        m_graphics->Remove2dObject(m_captionQuad, false);
    if (!m_object)
        return;
    m_graphics->UnregisterGuiObject(m_object, this);
    m_graphics->Remove2dObject(m_object, false);
}

// A sprite type of the text kind draws the caption itself.
C2dObject* CGuiButton::MakeObject(const CString& sprite)
{
    // There are three outcomes: a known sprite that is not of the text kind gives a plain screen
    // object; otherwise a caption and font name together give a text object, with an unknown
    // sprite name passed on as an empty string; without both the result is null.
    const bool captioned = !m_caption.IsEmpty() && !m_fontName.IsEmpty();
    const bool knownSprite = !sprite.IsEmpty() && m_graphics->FindSpriteType(sprite);
    if (knownSprite && !dynamic_cast<CTextSpriteType*>(m_graphics->FindSpriteType(sprite)))
        return m_graphics->CreateScreenObject(sprite, m_parent, false, CString());
    if (!captioned)
        return nullptr;
    const int values[6] = {0, 0, 0, 0, kCentred, 1};
    return m_graphics->CreateTextObject(knownSprite ? sprite : CString(), m_caption, m_fontName,
                                        CString(kFormatWords[kCentred]), values, m_parent);
}

void CGuiButton::MakeCaptionQuad()
{
    // Does nothing once a quad exists, so SetText can call it on each change. A text sprite is
    // left out because it draws the caption itself, which would otherwise appear twice.
    if (m_captionQuad || !m_object || m_caption.IsEmpty() || m_fontName.IsEmpty() ||
        dynamic_cast<CTextSprite*>(m_object))
        return;
    CTextQuadSettings quad;
    quad.fontName = m_fontName;
    quad.caption = m_caption;
    quad.format = m_buttonType ? m_buttonType->GetFormat() : kCentred;
    quad.orientation = m_orientation;
    quad.reference = m_reference;
    m_captionQuad = new CTextQuad(m_graphics, quad);
    FitCaptionQuad();
    PutCaptionAfterObject();
    PlaceCaptionQuad();
    if (m_object->IsShown())
        m_captionQuad->Show();
}

// A sprite has its size once its picture is loaded, at the latest when shown.
void CGuiButton::FitCaptionQuad()
{
    if (!m_captionQuad)
        return;
    // Each axis falls back on its own: a type size of 120 by 0 over a sprite of 100 by 30 gives a
    // box of 120 by 30.
    const CPoint<int> spriteSize = GetPixelSize(m_object);
    m_captionQuad->SetBoxWidth(m_size.x ? m_size.x : spriteSize.x);
    m_captionQuad->SetBoxHeight(m_size.y ? m_size.y : spriteSize.y);
}

void CGuiButton::PutCaptionAfterObject()
{
    if (!m_captionQuad)
        return;
    m_captionQuad->DetachFromParent();
    if (m_object->FindParent())
        m_captionQuad->InsertAfter(m_object);
}

// The quad draws at its orientation's anchor moved by its translation.
void CGuiButton::PlaceCaptionQuad()
{
    // The quad already holds the orientation and reference, so it gets the raw position; the
    // anchor would otherwise count twice. For lower right, 800 by 600 and (-50, -20), the object
    // goes to (750, 580) while the quad's offset stays (-50, -20).
    if (m_captionQuad)
        OffsetContainer(m_captionQuad, m_position.x, m_position.y);
}

// The click sound falls back on the graphical object's own.
void CGuiButton::ReadSounds()
{
    if (!m_buttonType)
        return;
    m_overSound = FindNamedSound(m_buttonType->GetOverSound());
    m_upSound = FindNamedSound(m_buttonType->GetUpSound());
    m_downSound = FindNamedSound(m_buttonType->GetDownSound());
    const CString& clickSound = m_buttonType->GetClickSound();
    m_clickSound = FindNamedSound(clickSound.IsEmpty() ? m_object->GetClickSound() : clickSound);
}

// Takes the pieces off the screen without deleting them; the destructor removes them from the
// graphics.
void CGuiButton::Release()
{
    m_tooltip.Release();
    if (m_object)
    {
        m_object->DetachFromParent();
        m_object->Hide();
    }
    if (m_captionQuad)
    {
        m_captionQuad->DetachFromParent();
        m_captionQuad->Hide();
    }
    CButton::Release();
}

void CGuiButton::Show()
{
    SetVisibleFlag(true);
    if (m_object)
        m_object->Show();
    if (m_captionQuad)
    {
        // Measured after the object is shown, since its size may have been unknown when the quad
        // was made.
        FitCaptionQuad();
        m_captionQuad->Show();
    }
    m_tooltip.ShowBox();
}

void CGuiButton::Hide()
{
    SetVisibleFlag(false);
    if (m_object)
        m_object->Hide();
    if (m_captionQuad)
        m_captionQuad->Hide();
    m_tooltip.HideBox();
}

// The value is kept for SetSprite to put on the next picture; GetLayer asks the object instead and
// gives 0 without one.
void CGuiButton::SetLayer(int layer)
{
    m_layer = static_cast<unsigned short>(layer);
    if (m_object)
        m_object->SetLayer(static_cast<short>(layer));
    if (m_captionQuad)
        m_captionQuad->SetLayer(static_cast<short>(layer));
}

int CGuiButton::GetLayer() const
{
    return m_object ? m_object->GetLayer() : 0;
}

CPoint<int> CGuiButton::GetSize() const
{
    const CPoint<short> size = GetObjectSize();
    return {size.x, size.y};
}

CPoint<short> CGuiButton::GetObjectSize() const
{
    const CPoint<int> size = GetPixelSize(m_object);
    return {static_cast<short>(size.x), static_cast<short>(size.y)};
}

void CGuiButton::AttachTo(C2dObject* parent)
{
    m_parent = parent;
    if (!m_object)
        return;
    m_object->DetachFromParent();
    m_object->AttachToParent(parent);
    PutCaptionAfterObject();
}

// Changes two separate orders: the picture's among its siblings and the button's in the GUI's
// object list. The caption has to follow the picture each time.
void CGuiButton::BringToFront()
{
    if (m_object)
    {
        m_graphics->Add2dObject(m_object, m_parent);
        PutCaptionAfterObject();
    }
    if (GetGui())
        GetGui()->MoveToHead(this);
}

void CGuiButton::SendToBack()
{
    if (m_object)
    {
        m_graphics->Insert2dObject(m_object, m_parent);
        PutCaptionAfterObject();
    }
    if (GetGui())
        GetGui()->MoveToTail(this);
}

int CGuiButton::GetFrameOverride() const
{
    return m_frameOverride;
}

// A sprite's layer is its frame selector: the picture stays whatever the
// state, also on a picture that SetSprite puts in its place. -1 hands the
// picture back to the state.
void CGuiButton::SetFrameOverride(int frameOverride)
{
    m_frameOverride = frameOverride;
    // -1 is stored as 65535 in the unsigned field and turns back into -1 when SetSprite casts it
    // to short.
    m_layer = static_cast<unsigned short>(frameOverride);
    if (m_object)
        m_object->SetLayer(static_cast<short>(frameOverride));
}

void CGuiButton::SetPosition(short x, short y)
{
    m_position = {x, y};
    if (m_object)
        m_object->SetLocalPosition(PlaceByOrientation(m_orientation, x, y, m_reference));
    PlaceCaptionQuad();
}

// The caption quad has a font of its own: the type's, or the fallback.
void CGuiButton::SetText(const CString& text, CFont* font)
{
    // Set before MakeCaptionQuad, which reads it: a sprite button built without a caption gets its
    // quad here, provided it has a font name.
    m_caption = text;
    CFont* drawn = font ? font : m_font;
    MakeCaptionQuad();
    const int format = m_buttonType ? m_buttonType->GetFormat() : kCentred;
    if (m_captionQuad)
        m_captionQuad->SetText(text, drawn, format);
    else if (m_object && drawn)
        m_object->SetText(text);
}

void CGuiButton::SetEffectValue(float value)
{
    if (m_object)
        m_object->SetExtraFloat(value);
}

void CGuiButton::SetClipMargins(int right, int bottom, int left, int top)
{
    ::SetClipMargins(m_object, right, bottom, left, top);
}

// The new object takes the old one's place among its siblings.
bool CGuiButton::SetSprite(const CString& spriteType)
{
    if (!m_graphics || !m_graphics->FindSpriteType(spriteType))
        return false;
    // The old object's place is read before the object is removed. A first child has no previous
    // sibling to insert after, so that case is kept apart.
    C2dObject* old = m_object;
    C2dObject* parent = old ? static_cast<C2dObject*>(old->FindParent()) : m_parent;
    const bool wasFirst = old && parent && parent->GetFirstChild() == old;
    C2dObject* previous = old && !wasFirst ? old->GetBackLink() : nullptr;
    if (old)
    {
        m_graphics->UnregisterGuiObject(old, this);
        m_graphics->Remove2dObject(old, false);
    }
    m_object = MakeObject(spriteType);
    if (!m_object)
        return false;
    m_object->DetachFromParent();
    if (wasFirst)
        m_object->InsertAsFirstChild(parent);
    else if (previous)
        m_object->InsertAfter(previous);
    else
        m_graphics->Add2dObject(m_object, m_parent);
    m_graphics->RegisterGuiObject(m_object, this);
    // The new picture has none of the button's state, so frame, layer and position are written
    // again from the fields.
    m_object->SetFrame(static_cast<short>(m_frame));
    m_object->SetLayer(static_cast<short>(m_layer));
    SetPosition(m_position.x, m_position.y);
    PutCaptionAfterObject();
    return true;
}

void CGuiButton::OnClicked()
{
    if (m_clickSound != kNoSound && !GetSound()->IsSoundPlaying(m_clickSound))
        GetSound()->PlaySound(m_clickSound);
}

void CGuiButton::RefreshVisual(CCursorDevice*)
{
    switch (m_state)
    {
    case kStateUp:
        ShowUp();
        break;
    case kStateDown:
        ShowDown();
        break;
    case kStateOver:
        ShowOver();
        break;
    case kStateDisabled:
        ShowDisabled();
        break;
    default:
        break;
    }
}

bool CGuiButton::ChangeFrame(unsigned short frame, int sound)
{
    // Compared before it is stored, so repeating a state is silent while SetFrame still runs each
    // time. As m_frame starts at kFrameUp, a first ShowUp on a new button plays nothing; going
    // from 1 to 3 plays the over sound once.
    const bool changed = m_frame != frame;
    m_frame = frame;
    if (changed)
        PlayIfAny(sound);
    if (m_object)
        m_object->SetFrame(static_cast<short>(frame));
    return changed;
}

void CGuiButton::ShowUp()
{
    ChangeFrame(kFrameUp, m_upSound);
    m_tooltip.Leave();
}

void CGuiButton::ShowDown()
{
    ChangeFrame(kFrameDown, m_downSound);
    m_tooltip.Leave();
}

void CGuiButton::ShowOver()
{
    // Observers hear Entered only on the change to the over frame, whereas Rest runs on each call.
    // Coming back from the down frame counts as entering again.
    if (ChangeFrame(kFrameOver, m_overSound))
        NotifyAll(&CButtonObserver::Entered);
    m_tooltip.Rest(m_position);
}

void CGuiButton::ShowDisabled()
{
    ChangeFrame(kFrameDisabled, kNoSound);
    m_tooltip.Leave();
}
