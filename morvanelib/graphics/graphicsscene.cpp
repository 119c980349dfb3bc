/*
 * Manages the scene's 2D and 3D objects, lights and cameras and finds out which of them lie under
 * the cursor. 2D objects hang in two trees, the main and the overlay root, while separate link
 * lists tie objects to widgets. HitTest brings these together: it picks through the cameras, asks
 * the linked widgets and reads the under-cursor list, then marks the widgets found. An object has
 * to leave the lists that name it before it is deleted, since they hold plain pointers.
 */
#include "morvanelib/graphics/graphics.h"

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/graphics/lighttype.h"
#include "morvanelib/graphics/piechart.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/platform/timer.h"

namespace
{
constexpr float kFarthestPick = 100000.0f;

// Nodes marked deleted can still stand in the chain and are skipped. Returns null when no live
// node holds the value.
template <class T>
typename CList<T>::CNode* FindNode(const CList<T>& list, const T& value)
{
    for (typename CList<T>::CNode* node = list.GetHead(); node; node = node->next)
    {
        if (!node->deleted && node->value == value)
            return node;
    }
    return nullptr;
}

bool ViewportHolds(const CViewport& viewport, float x, float y)
{
    return static_cast<float>(viewport.x) <= x && x <= static_cast<float>(viewport.x + viewport.width) &&
           static_cast<float>(viewport.y) <= y && y <= static_cast<float>(viewport.y + viewport.height);
}
} // namespace

void CGraphics::AttachToRoot(C2dObject* object)
{
    object->DetachFromParent();
    object->AttachToParent(&m_mainRoot);
}

void CGraphics::AttachToOverlay(C2dObject* object)
{
    object->DetachFromParent();
    object->AttachToParent(&m_overlayRoot);
}

void CGraphics::Add2dObject(C2dObject* object, C2dObject* parent)
{
    object->DetachFromParent();
    object->AttachToParent(parent ? parent : &m_mainRoot);
}

// A target with no next sibling but with children hands over to its second child; any other target
// gets the object directly in front of itself. With children A, B, C the result is A, object, B,
// C.
void CGraphics::Insert2dObject(C2dObject* object, C2dObject* parent)
{
    object->DetachFromParent();
    C2dObject* target = parent ? parent : &m_mainRoot;
    if (!target->GetNextSibling() && target->GetFirstChild())
    {
        C2dObject* child = target->GetFirstChild();
        if (!child->GetNextSibling())
        {
            // The chain ends with that child: the object follows it.
            child->SetNextSibling(object);
            object->SetBackLink(child);
            return;
        }
        target = child->GetNextSibling();
    }
    // The back link leads to the parent for a first child and to the previous sibling otherwise,
    // so a comparison finds the pointer to replace. The links must change together, or the chain
    // breaks in one direction.
    C2dObject* back = target->GetBackLink();
    if (back)
    {
        if (back->GetFirstChild() == target)
            back->SetFirstChild(object);
        else
            back->SetNextSibling(object);
    }
    object->SetBackLink(back);
    object->SetNextSibling(target);
    target->SetBackLink(object);
}

CPieChart* CGraphics::CreatePieChartObject(C2dObject* parent)
{
    auto* chart = new CPieChart(m_screenSize, *this, nullptr);
    AddCreatedObject(chart, parent, false);
    return chart;
}

// Objects recorded by AddCreatedObject are also taken out of the tree and the created list. With
// keep set the object outlives this call, and the next HitTest deletes it.
void CGraphics::Remove2dObject(C2dObject* object, bool keep)
{
    object->Hide();
    if (const auto created = m_createdNodes.find(object); created != m_createdNodes.end())
    {
        object->DetachFromParent();
        m_createdObjects.RemoveNode(created->second);
        m_createdNodes.erase(created);
    }
    m_widgetLinks.RemoveFirstOf(object);
    if (keep)
    {
        m_deferredDeletions.AddTail(object);
        return;
    }
    ForgetDrawnObject(object);
    delete object;
}

// The hit test reads the under-cursor list of the last 2D pass, which must
// not keep an object that is gone; the drawn list lives only in its pass.
void CGraphics::ForgetDrawnObject(C2dObject* object)
{
    m_underCursorList.RemoveEvery(object);
}

void CGraphics::DeleteObject(C3dObject* object, C3dObjectGroup* parent)
{
    object->Hide();
    if (C3dObjectGroup* container = object->GetGroup())
        container->RemoveObject(object);
    else if (parent)
        parent->RemoveObject(object);
    // A link left behind would make Pick3dObjects call the deleted object; the search ends at the
    // first match.
    for (CList<CGraphicsObjectLink>::CNode* node = m_pickLinks.GetHead(); node; node = node->next)
    {
        if (!node->deleted && node->value.object == object)
        {
            m_pickLinks.RemoveNode(node);
            break;
        }
    }
    delete object;
}

void CGraphics::RegisterGuiObject(C2dObject* object, CGuiObject* widget)
{
    m_widgetLinks.AddTail({widget, object});
}

void CGraphics::InsertGuiObjectAfter(C2dObject* object, CGuiObject* widget, C2dObject* earlier)
{
    m_widgetLinks.InsertAfter({widget, object}, {widget, earlier});
}

bool CGraphics::UnregisterGuiObject(C2dObject* object, CGuiObject* widget)
{
    return m_widgetLinks.Remove({widget, object});
}

void CGraphics::Register3dObject(C3dObject* object, CGuiObject* widget)
{
    m_pickLinks.AddTail({widget, object});
}

bool CGraphics::Unregister3dObject(C3dObject* object, CGuiObject* widget)
{
    return m_pickLinks.RemoveNode(FindNode(m_pickLinks, CGraphicsObjectLink{widget, object}));
}

void CGraphics::RegisterHitTestLink(CGuiObject* widget)
{
    m_hitTestLinks.AddTail({widget, nullptr});
}

void CGraphics::UnregisterHitTestLink(CGuiObject* widget)
{
    m_hitTestLinks.RemoveNode(FindNode(m_hitTestLinks, CGraphicsObjectLink{widget, nullptr}));
}

// Returns null when the name is unknown or its type is not a light type. A new light enters the
// scene's list, and the group's as well when a root is given.
CLight* CGraphics::AddLight(const CString& typeName, C3dObjectGroup* root)
{
    auto* type = dynamic_cast<CLightType*>(FindLightType(typeName));
    if (!type)
        return nullptr;
    CLight* light = type->CreateLight();
    m_lights.AddTail(light);
    if (root)
        root->AddLight(light);
    return light;
}

void CGraphics::AddAnimatedObject(C3dObject* object, C3dObjectGroup* parent)
{
    m_animatedObjects.AddTail({object, parent, m_clock->GetTime()});
    object->StartAnimation(0.0f);
    object->Show();
}

void CGraphics::UpdateAnimatedObjects()
{
    const double now = m_clock->GetTime();
    // A node removed in the loop is still read for its next pointer, so removal during the walk
    // has to leave it in place; RemoveMarked takes such nodes out afterwards.
    m_animatedObjects.BeginWalk();
    for (CList<CAnimatedEntry>::CNode* node = m_animatedObjects.GetHead(); node; node = node->next)
    {
        if (node->deleted)
            continue;
        CAnimatedEntry& entry = node->value;
        // The end is tested before advancing, so an object that finishes in this step is deleted
        // by a later call. Started at 12.0 and updated at 12.5, it is advanced to 0.5.
        if (!entry.object->IsAnimationFinished())
        {
            entry.object->AdvanceAnimation(static_cast<float>(now - entry.startTime));
            continue;
        }
        DeleteObject(entry.object, entry.parent);
        m_animatedObjects.RemoveNode(node);
    }
    m_animatedObjects.RemoveMarked();
}

CCameraView* CGraphics::AddCamera(std::pair<int, int> position, std::pair<int, int> size, const glm::vec3& eye,
                                  const glm::vec3& lookAt, const glm::vec3& up, bool orthographic, float fieldOfView,
                                  float aspect, float nearPlane, float farPlane, int pickObjects)
{
    const CViewport viewport{position.first, position.second, size.first, size.second, 0.0f, 1.0f};
    auto* view = new CCameraView(viewport, pickObjects, orthographic, fieldOfView, aspect, nearPlane, farPlane, eye,
                                 lookAt, up);
    m_cameras.AddTail(view);
    return view;
}

void CGraphics::RemoveCamera(CCameraView* view)
{
    m_cameras.RemoveNode(FindNode(m_cameras, view));
    m_cameras.RemoveMarked();
    if (m_currentCameraView == view)
        m_currentCameraView = nullptr;
    delete view;
}

// One best distance over every view: the nearest object of all wins, and a
// later view may append the same candidate again.
void CGraphics::Pick3dObjects(float x, float y)
{
    float best = kFarthestPick;
    const CGraphicsObjectLink* candidate = nullptr;
    for (CList<CCameraView*>::CNode* node = m_cameras.GetHead(); node; node = node->next)
    {
        CCameraView& view = *node->value;
        const CViewport& viewport = view.viewport;
        if (node->deleted || !ViewportHolds(viewport, x, y) || !view.camera.IsActive())
            continue;
        const glm::mat4& projection = *view.camera.GetProjectionMatrix();
        // Makes a view-space direction with depth 1. For a width of 800, x = 600 gives 0.5, and a
        // projection entry of 2 makes that 0.25. y changes sign because screen rows count
        // downwards.
        const glm::vec3 ray((2.0f * x / static_cast<float>(viewport.width) - 1.0f) / projection[0][0],
                            -(2.0f * y / static_cast<float>(viewport.height) - 1.0f) / projection[1][1], 1.0f);
        if (view.pickObjects)
        {
            for (CList<CGraphicsObjectLink>::CNode* link = m_pickLinks.GetHead(); link; link = link->next)
            {
                auto* object = static_cast<C3dObject*>(link->value.object);
                // An object tied to a camera view can be picked only through that view; one
                // without a view, through any.
                if (link->deleted || !object->IsVisible() ||
                    (object->GetCameraView() && object->GetCameraView() != &view))
                    continue;
                const float distance = object->GetHitDistance(*view.camera.GetViewMatrix(), ray, view.orthographic);
                // Hits at distance 1 or nearer are ignored, as are those at kFarthestPick or
                // beyond. On a tie the earlier link stays.
                if (distance > 1.0f && distance < best)
                {
                    best = distance;
                    candidate = &link->value;
                }
            }
        }
        if (candidate)
            m_hitResult.AddTail(*candidate);
    }
}

// The result belongs to the scene and holds until the next call, which empties it first. 3D picks
// come first in it, then the hit-test links, then the 2D objects.
const CList<CGraphicsObjectLink>& CGraphics::HitTest(float x, float y)
{
    m_hitResult.RemoveAll();
    // Deferred objects must go before the under-cursor list is read below, or it would still name
    // deleted ones.
    for (CList<C2dObject*>::CNode* node = m_deferredDeletions.GetHead(); node; node = node->next)
    {
        ForgetDrawnObject(node->value);
        delete node->value;
    }
    m_deferredDeletions.RemoveAll();
    m_hitX = x;
    m_hitY = y;
    Pick3dObjects(x, y);
    for (CList<CGraphicsObjectLink>::CNode* node = m_hitTestLinks.GetHead(); node; node = node->next)
    {
        CGuiObject* widget = node->value.widget;
        if (!node->deleted && widget->IsVisible() && widget->HitTest(x, y))
            m_hitResult.AddTail(node->value);
    }
    // Walked from the tail, so the object entered last is reported first; those without a visible
    // widget are left out.
    for (CList<C2dObject*>::CNode* under = m_underCursorList.GetTail(); under; under = under->prev)
    {
        if (const CGraphicsObjectLink* link = m_widgetLinks.FindVisible(under->value))
            m_hitResult.AddTail(*link);
    }
    for (CList<CGraphicsObjectLink>::CNode* node = m_hitResult.GetTail(); node; node = node->prev)
        node->value.widget->SetHovered();
    return m_hitResult;
}
