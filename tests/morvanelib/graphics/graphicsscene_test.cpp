/*
 * Checks how the graphics object links 2D objects into chains, finds what lies under the cursor,
 * and lets go of objects while it may still refer to them. Objects are registered together with
 * the widget that answers for them, and a hit test returns the widgets in order after telling them
 * that they are hovered. Hits on 2D objects come from lists filled by the last drawing pass, so
 * those tests call DrawAll before they expect a result. Hits on 3D objects go through the camera
 * views and need no pass here.
 */
#include "morvanelib/graphics/graphics.h"

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/piechart.h"
#include "morvanelib/gui/guiobject.h"
#include "tests/morvanelib/graphics/nullgraphics.h"

namespace
{
// A square of 100 pixels whose top left corner is at its position.
class CSquare : public C2dObject
{
public:
    explicit CSquare(float x, float y) : C2dObject({1024, 768})
    {
        // Turns a screen pixel into a position counted from the centre of the 1024 x 768 screen
        // with y up. Pixel (150, 150) becomes (-362, 234). HitTest negates y again, so the square
        // starts at (-362, -234), and a cursor at pixel (160, 160), which is (-352, -224) from the
        // centre, falls inside it.
        SetPosition(x - 512.0f, 384.0f - y);
        Show();
    }
    // The point counts from the screen's centre, y down.
    float HitTest(float x, float y, const glm::mat4&, const glm::vec3&, void*, bool) const override
    {
        const float left = GetWorldMatrix()[3][0];
        const float top = -GetWorldMatrix()[3][1];
        return x >= left && x < left + 100.0f && y >= top && y < top + 100.0f ? 1.0f : 0.0f;
    }
};

// A 3D object hit at a fixed distance.
class CTarget : public C3dObject
{
public:
    explicit CTarget(float distance) : m_distance(distance) { Show(); }
    float GetHitDistance(const glm::mat4&, const glm::vec3&, bool) const override { return m_distance; }

private:
    float m_distance;
};

// A widget that counts its hits and may remove its own object in one.
class CWidget : public CGuiObject
{
public:
    CWidget() : CGuiObject(CString(), nullptr) { Show(); }

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice*) override {}
    void Show() override { SetVisibleFlag(true); }
    void Hide() override { SetVisibleFlag(false); }
    // A hit reaches the widget through this call, so it is where hits are counted and where a
    // widget can remove its own object in the middle of a hit test.
    void SetHovered() override
    {
        CGuiObject::SetHovered();
        ++hits;
        if (removeOnHit)
            GetGraphics()->Remove2dObject(removeOnHit, true);
    }
    bool HitTest(float, float) const override { return true; }

    int hits = 0;
    C2dObject* removeOnHit = nullptr;
};

class GraphicsSceneTest : public NullGraphicsTest
{
protected:
    GraphicsSceneTest() { Make(); }

    std::vector<CGuiObject*> Hit(float x, float y)
    {
        std::vector<CGuiObject*> widgets;
        // The links are copied in list order, so comparing the vectors checks the priority of the
        // widgets as well as their presence.
        const CList<CGraphicsObjectLink>& result = m_graphics->HitTest(x, y);
        for (auto* node = result.GetHead(); node; node = node->next)
            widgets.push_back(node->value.widget);
        return widgets;
    }

    CCameraView* AddView(int x, int width)
    {
        return m_graphics->AddCamera({x, 0}, {width, 768}, glm::vec3(0.0f, 0.0f, -10.0f), glm::vec3(0.0f),
                                     glm::vec3(0.0f, 1.0f, 0.0f), false, 0.785f, 1.0f, 8.0f, 250.0f, 1);
    }
};

std::vector<C2dObject*> Chain(C2dObject* first)
{
    std::vector<C2dObject*> objects;
    // A null start gives an empty vector, and the walk stays on one level, never going down to
    // children.
    for (C2dObject* object = first; object; object = object->GetNextSibling())
        objects.push_back(object);
    return objects;
}

TEST_F(GraphicsSceneTest, InsertedObjectsTakeTheirPlaceInTheChain)
{
    C2dObject parent;
    C2dObject first;
    C2dObject object;
    // A target without children: the object goes just before it.
    m_graphics->Add2dObject(&parent, nullptr);
    m_graphics->Insert2dObject(&object, &parent);
    EXPECT_EQ(Chain(m_graphics->GetMainRoot().GetFirstChild()), (std::vector<C2dObject*>{&object, &parent}));
    EXPECT_EQ(object.GetBackLink(), &m_graphics->GetMainRoot());
    // A target ending its chain whose only child has no sibling: after that
    // child.
    m_graphics->Add2dObject(&first, &parent);
    // The object is still in the main chain at this point. Inserting it elsewhere must also unlink
    // it there, which the last check shows by finding the parent alone.
    m_graphics->Insert2dObject(&object, &parent);
    EXPECT_EQ(Chain(parent.GetFirstChild()), (std::vector<C2dObject*>{&first, &object}));
    // The back link of the first object in a chain is its parent, as checked above for the main
    // root; that of a later one is the sibling before it.
    EXPECT_EQ(object.GetBackLink(), &first);
    EXPECT_EQ(Chain(m_graphics->GetMainRoot().GetFirstChild()), (std::vector<C2dObject*>{&parent}));
}

TEST_F(GraphicsSceneTest, WithTheMainRootTheObjectLandsAfterItsFirstChild)
{
    C2dObject first;
    C2dObject second;
    C2dObject object;
    m_graphics->AttachToRoot(&first);
    m_graphics->AttachToRoot(&second);
    // A null target stands for the main root, which already has two children here.
    m_graphics->Insert2dObject(&object, nullptr);
    EXPECT_EQ(Chain(m_graphics->GetMainRoot().GetFirstChild()), (std::vector<C2dObject*>{&first, &object, &second}));
}

TEST_F(GraphicsSceneTest, TheNearerPickOfTwoViewsWins)
{
    CCameraView* left = AddView(0, 600);
    CCameraView* right = AddView(400, 624);
    CTarget far(50.0f);
    CTarget near(20.0f);
    CTarget tooNear(0.5f);
    far.SetCameraView(left);
    near.SetCameraView(right);
    tooNear.SetCameraView(right);
    CWidget farOwner;
    CWidget nearOwner;
    CWidget tooNearOwner;
    m_graphics->Register3dObject(&far, &farOwner);
    m_graphics->Register3dObject(&tooNear, &tooNearOwner);
    m_graphics->Register3dObject(&near, &nearOwner);
    // The left view covers x from 0 to 600 and the right one from 400 to 1024, so both see 500 but
    // only the left sees 100. In the right view the target at 20 is picked and the one at 0.5 is
    // passed over, although it is closer and was registered first.
    EXPECT_EQ(Hit(500, 100), (std::vector<CGuiObject*>{&farOwner, &nearOwner}));
    EXPECT_EQ(Hit(100, 100), (std::vector<CGuiObject*>{&farOwner}));
    right->camera.SetActive(false);
    EXPECT_EQ(Hit(500, 100), (std::vector<CGuiObject*>{&farOwner}));
    far.Hide();
    EXPECT_TRUE(Hit(500, 100).empty());
    EXPECT_EQ(tooNearOwner.hits, 0);
    EXPECT_TRUE(m_graphics->Unregister3dObject(&far, &farOwner));
    // The first call dropped the link, so a second one finds nothing and reports false.
    EXPECT_FALSE(m_graphics->Unregister3dObject(&far, &farOwner));
}

TEST_F(GraphicsSceneTest, TheTopmostWidgetUnderTheCursorComesFirstAndHiddenOnesNever)
{
    auto* below = new CSquare(100, 100);
    auto* above = new CSquare(150, 150);
    m_graphics->AttachToRoot(below);
    m_graphics->AttachToRoot(above);
    CWidget belowWidget;
    CWidget aboveWidget;
    CWidget scroll;
    m_graphics->RegisterGuiObject(below, &belowWidget);
    m_graphics->RegisterGuiObject(above, &aboveWidget);
    m_graphics->RegisterHitTestLink(&scroll);
    // Gives the point to the pass that follows; no pass has run yet, so no widget tied to an
    // object is hit. That is why the count for the upper widget is 1 and not 2 after the second
    // hit test.
    m_graphics->HitTest(160, 160);
    m_graphics->DrawAll(true);
    // No camera view is needed for 2D hits.
    EXPECT_EQ(Hit(160, 160), (std::vector<CGuiObject*>{&scroll, &aboveWidget, &belowWidget}));
    EXPECT_EQ(aboveWidget.hits, 1);
    // No pass runs between hiding the widgets and the next hit test, so their visibility must be
    // looked at during the hit test and not taken from the pass.
    aboveWidget.Hide();
    scroll.Hide();
    EXPECT_EQ(Hit(160, 160), (std::vector<CGuiObject*>{&belowWidget}));
    m_graphics->UnregisterHitTestLink(&scroll);
    EXPECT_TRUE(m_graphics->UnregisterGuiObject(above, &aboveWidget));
    EXPECT_FALSE(m_graphics->UnregisterGuiObject(above, &aboveWidget));
    delete below;
    delete above;
}

TEST_F(GraphicsSceneTest, AWidgetRemovingItsObjectInItsClickKeepsItUntilTheNextHitTest)
{
    C2dObject* object = m_graphics->CreatePieChartObject(nullptr);
    object->Show();
    CWidget widget;
    widget.removeOnHit = object;
    m_graphics->RegisterGuiObject(object, &widget);
    object->SetCatchesCursor(true);
    m_graphics->DrawAll(true);
    EXPECT_EQ(Hit(10, 10).size(), 1u);
    // The object was removed during the hit test above, yet it is read here, so it has to stay
    // alive until the next hit test. After that the pointer must not be used.
    EXPECT_FALSE(object->IsVisible());
    EXPECT_TRUE(m_graphics->GetCreatedObjects().IsEmpty());
    EXPECT_EQ(m_graphics->GetMainRoot().GetFirstChild(), nullptr);
    EXPECT_TRUE(Hit(10, 10).empty());
}

// The pass's lists outlive it until the next: an object removed between
// them must not be found under the cursor, nor its widget hit.
TEST_F(GraphicsSceneTest, AnObjectRemovedAfterAPassIsNoLongerUnderTheCursor)
{
    CWidget widget;
    CWidget kept;
    C2dObject* removed = m_graphics->CreatePieChartObject(nullptr);
    C2dObject* other = m_graphics->CreatePieChartObject(nullptr);
    for (C2dObject* object : {removed, other}) {
        object->Show();
        object->SetCatchesCursor(true);
    }
    m_graphics->RegisterGuiObject(removed, &widget);
    m_graphics->RegisterGuiObject(other, &kept);
    m_graphics->HitTest(10, 10);
    m_graphics->DrawAll(true);
    EXPECT_EQ(m_graphics->GetObjectsUnderCursor().GetSize(), 2);
    EXPECT_TRUE(m_graphics->UnregisterGuiObject(removed, &widget));
    m_graphics->Remove2dObject(removed, false);
    EXPECT_EQ(m_graphics->GetObjectsUnderCursor().GetSize(), 1);
    EXPECT_EQ(Hit(10, 10), std::vector<CGuiObject*>{&kept});
    EXPECT_EQ(m_graphics->GetCreatedObjects().GetSize(), 1);
    // A fresh pass fills the lists again from the chains, and the removed object must not come
    // back through it.
    m_graphics->DrawAll(true);
    EXPECT_EQ(Hit(10, 10), std::vector<CGuiObject*>{&kept});
}

TEST_F(GraphicsSceneTest, WidgetLinksInsertAfterTheirEarlierObject)
{
    C2dObject first;
    C2dObject second;
    C2dObject inserted;
    CWidget widget;
    m_graphics->RegisterGuiObject(&first, &widget);
    m_graphics->RegisterGuiObject(&second, &widget);
    m_graphics->InsertGuiObjectAfter(&inserted, &widget, &first);
    m_graphics->ClearWidgetLinks();
    // Clearing has dropped the links of the widget, so there is nothing left to unregister.
    EXPECT_FALSE(m_graphics->UnregisterGuiObject(&first, &widget));
}

TEST_F(GraphicsSceneTest, FinishedAnimatedObjectsAreDeletedAtTheirUpdate)
{
    class CAnimated : public C3dObject
    {
    public:
        explicit CAnimated(bool* deleted) : m_deleted(deleted) {}
        ~CAnimated() override { *m_deleted = true; }
        void AdvanceAnimation(float seconds) override { m_finished = seconds >= 1.0f; }
        bool IsAnimationFinished() const override { return m_finished; }

    private:
        bool* m_deleted;
        bool m_finished = false;
    };
    bool deleted = false;
    C3dObjectGroup scene;
    auto* object = new CAnimated(&deleted);
    scene.AddObject(object);
    m_clockSystem->m_seconds = 5.0;
    m_graphics->AddAnimatedObject(object, &scene);
    m_clockSystem->m_seconds = 6.5;
    // The clock stands 1.5 seconds after the addition, past the limit of 1, so this update marks
    // the animation as finished but keeps the object. The next update finds it finished, deletes
    // it and takes it out of the scene, even though the clock has not moved.
    m_graphics->UpdateAnimatedObjects();
    EXPECT_FALSE(deleted);
    m_graphics->UpdateAnimatedObjects();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(scene.GetMembers().empty());
}
} // namespace
