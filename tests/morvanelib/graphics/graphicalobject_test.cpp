/*
 * Pins down how graphical objects link, move, take colour and answer hit tests, using plain object
 * values and no device. The tree tests follow child, sibling and back links through attaching,
 * detaching and deletion, and then the world matrices computed along those links. The placement
 * tests read the local matrix back, through Translation where only the position matters.
 * CRecordingType takes the place of a real 3D type, so the last two tests can see the tint and the
 * ray that a visible object passes on.
 */
#include "morvanelib/graphics/graphicalobject.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/graphics/matrixoperations.h"

namespace
{
constexpr std::pair<int, int> kScreen{800, 600};

glm::vec3 Translation(const CGraphicalObject& object)
{
    // glm stores a matrix by columns, so column 3 holds the translation.
    return glm::vec3(object.GetLocalMatrix()[3]);
}

// A 3D type whose part list the tint reaches and whose ray test records
// what it is handed.
class CRecordingType : public C3dObjectType
{
public:
    void Load(CGraphics&) override {}
    void Unload(CGraphics&) override {}
    std::vector<CMeshPart>* GetParts() const override { return &parts; }
    float Intersect(const glm::vec3& rayOrigin, const glm::vec3& rayDirection, void*, bool) const override
    {
        // Both are kept in the type's own space, as the caller has already converted them. The
        // fixed 7 tells a result passed on from the 0 of an object without a type.
        origin = rayOrigin;
        direction = rayDirection;
        return 7.0f;
    }

    // Mutable because the const GetParts and Intersect hand out or write these members.
    mutable std::vector<CMeshPart> parts = std::vector<CMeshPart>(2);
    mutable glm::vec3 origin{0.0f};
    mutable glm::vec3 direction{0.0f};
};

TEST(GraphicalObjectTest, ANewObjectIsHiddenUnlinkedAndCounted)
{
    // The count is shared by all objects in the process, so the test compares with its value at
    // the start. The inner scope runs both destructors before the last check.
    const int before = CGraphicalObject::GetLiveCount();
    {
        C2dObject flat(kScreen);
        C3dObject solid;
        EXPECT_EQ(CGraphicalObject::GetLiveCount(), before + 2);
        EXPECT_FALSE(flat.IsShown());
        EXPECT_FALSE(solid.IsVisible());
        EXPECT_EQ(flat.GetBackLink(), nullptr);
        EXPECT_EQ(flat.GetLayer(), -1);
        EXPECT_EQ(flat.GetIdentifier(), -1);
        EXPECT_EQ(solid.GetLocalMatrix(), glm::mat4(1.0f));
        solid.Show();
        EXPECT_TRUE(solid.IsVisible());
        // An object is visible only while it is both shown and in view; a new one starts in view,
        // which is why Show alone was enough above.
        solid.SetInView(false);
        EXPECT_FALSE(solid.IsVisible());
    }
    EXPECT_EQ(CGraphicalObject::GetLiveCount(), before);
}

// The back link of a first child is its parent, that of a later child its previous sibling.
// FindParent therefore has to get past the elder siblings: for third it passes second and first.
TEST(GraphicalObjectTest, TheTreeLinksFollowEveryEdit)
{
    C2dObject parent, first, second, third;
    first.AttachToParent(&parent);
    EXPECT_EQ(parent.GetFirstChild(), &first);
    EXPECT_EQ(first.GetBackLink(), &parent);
    second.AttachToParent(&parent);
    EXPECT_EQ(first.GetNextSibling(), &second);
    EXPECT_EQ(second.GetBackLink(), &first);

    // InsertAfter on the last child makes a new last child.
    third.InsertAfter(&second);
    EXPECT_EQ(second.GetNextSibling(), &third);
    EXPECT_EQ(third.GetBackLink(), &second);
    EXPECT_EQ(third.FindParent(), &parent);

    // A middle child leaves its neighbours linked.
    second.DetachFromParent();
    EXPECT_EQ(first.GetNextSibling(), &third);
    EXPECT_EQ(third.GetBackLink(), &first);
    EXPECT_EQ(second.GetBackLink(), nullptr);

    // A first child hands its place to its next sibling.
    first.DetachFromParent();
    EXPECT_EQ(parent.GetFirstChild(), &third);
    EXPECT_EQ(third.GetBackLink(), &parent);

    second.InsertAsFirstChild(&parent);
    EXPECT_EQ(parent.GetFirstChild(), &second);
    EXPECT_EQ(second.GetNextSibling(), &third);
    EXPECT_EQ(third.GetBackLink(), &second);
}

TEST(GraphicalObjectTest, ADeletedParentLeavesItsChildrenChainedWithoutAParent)
{
    // Made on the heap so that it can go before its children, which the deletion leaves alive.
    // Only the first child's back link pointed at the parent, so only that one becomes null.
    auto* parent = new C3dObject();
    C3dObject first, second;
    first.AttachToParent(parent);
    second.AttachToParent(parent);
    delete parent;
    EXPECT_EQ(first.GetBackLink(), nullptr);
    EXPECT_EQ(first.GetNextSibling(), &second);
    EXPECT_EQ(second.GetBackLink(), &first);
}

TEST(GraphicalObjectTest, ASecondChildComposesWithTheParentNotItsElderSibling)
{
    C3dObject root, parent, elder, nephew, younger;
    parent.AttachToParent(&root);
    elder.AttachToParent(&parent);
    nephew.AttachToParent(&elder);
    younger.AttachToParent(&parent);
    parent.SetPosition3d({1.0f, 2.0f, 3.0f});
    elder.SetPosition3d({100.0f, 0.0f, 0.0f});
    younger.SetPosition3d({0.0f, 10.0f, 0.0f});

    // A root has no parent: nothing changes, not even below it.
    root.SetPosition3d({50.0f, 0.0f, 0.0f});
    root.UpdateWorldTransform();
    EXPECT_EQ(root.GetWorldMatrix(), glm::mat4(1.0f));
    EXPECT_EQ(parent.GetWorldMatrix(), glm::mat4(1.0f));

    // The update reaches the whole subtree: younger gets 2 + 10 = 12 in y and nothing of elder's
    // 100 in x, while nephew gets 1 + 100 = 101. The 50 of root does not appear, because root's
    // world matrix is still the identity.
    parent.UpdateWorldTransform();
    EXPECT_EQ(glm::vec3(younger.GetWorldMatrix()[3]), glm::vec3(1.0f, 12.0f, 3.0f));
    EXPECT_EQ(glm::vec3(nephew.GetWorldMatrix()[3]), glm::vec3(101.0f, 2.0f, 3.0f));
    younger.SetPosition3d({0.0f, 20.0f, 0.0f});
    younger.UpdateWorldTransform();
    EXPECT_EQ(glm::vec3(younger.GetWorldMatrix()[3]), glm::vec3(1.0f, 22.0f, 3.0f));
}

TEST(GraphicalObjectTest, TwoDimensionalPlacementCountsFromTheTopLeftCorner)
{
    C2dObject object(kScreen);
    object.SetLocalPosition({100, 50});
    // The origin is the middle of the 800 x 600 screen and y points up: 100 - 400 = -300 and 300 -
    // 50 = 250.
    EXPECT_EQ(Translation(object), glm::vec3(-300.0f, 250.0f, -1.0f));
    EXPECT_EQ(object.GetPosition(), (CPoint<int>{100, 50}));

    object.SetScreenPosition({30, 40});
    EXPECT_EQ(object.GetScreenPosition(), (CPoint<float>{30.0f, 40.0f}));
    object.SetOwnSize({20, 10});
    // The height is taken off y: 40 - 10 = 30 with the own size, and 40 - 4 = 36 for a height of
    // 4.
    EXPECT_EQ(object.GetScreenPosition(), (CPoint<float>{30.0f, 30.0f}));
    EXPECT_EQ(object.GetScreenPositionForSize({0, 4}), (CPoint<float>{30.0f, 36.0f}));

    // Moves on from the matrix that SetLocalPosition made, which the screen position and the size
    // have left alone. A negative y goes down here: 250 - 5 = 245.
    object.Offset({5, -5});
    EXPECT_EQ(Translation(object), glm::vec3(-295.0f, 245.0f, -1.0f));
}

TEST(GraphicalObjectTest, TheTwoDimensionalHitTestIncludesEveryEdge)
{
    C2dObject object(kScreen);
    object.SetOwnSize({20, 10});
    object.SetWorldMatrix(MatrixTranslation(-100.0f, 50.0f, -1.0f));
    struct Case
    {
        float x, y, expected;
    };
    // World y is negated for the test, 50 becoming -50, so the box spans x from -100 to -80 and y
    // from -50 to -40. The first two cases are opposite corners, the last three lie just outside.
    const Case cases[] = {{-100.0f, -50.0f, 1.0f}, {-80.0f, -40.0f, 1.0f}, {-90.0f, -45.0f, 1.0f},
                          {-79.5f, -45.0f, 0.0f},  {-90.0f, -51.0f, 0.0f}, {-101.0f, -45.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(object.HitTest(c.x, c.y), c.expected) << c.x << " " << c.y;
    CGraphicalObject* base = &object;
    EXPECT_EQ(base->HitTest(-90.0f, -45.0f), 1.0f);
}

TEST(GraphicalObjectTest, ScaleCompoundsAndOnlyTheYRotationKeepsIt)
{
    C3dObject object;
    object.SetPosition3d({1.0f, 2.0f, 3.0f});
    object.SetScale(2.0f);
    // Each call multiplies the matrix, giving 2 * 2 = 4, while GetScale tells only the last
    // factor. The translation is not scaled.
    object.SetScale(2.0f);
    EXPECT_EQ(object.GetScale(), 2.0f);
    EXPECT_EQ(object.GetLocalMatrix()[0][0], 4.0f);
    EXPECT_EQ(object.GetLocalMatrix()[2][2], 4.0f);
    EXPECT_EQ(Translation(object), glm::vec3(1.0f, 2.0f, 3.0f));

    // Rebuilds the matrix from the position and the rotation, so the scale is lost. SetRotationY
    // puts in the last factor set, 2, and not the compounded 4.
    object.SetRotationX(0.0f);
    EXPECT_EQ(object.GetLocalMatrix(), MatrixTranslation(1.0f, 2.0f, 3.0f));
    object.SetRotationY(0.0f);
    EXPECT_EQ(object.GetLocalMatrix()[1][1], 2.0f);
    EXPECT_EQ(object.GetLocalMatrix()[3], glm::vec4(1.0f, 2.0f, 3.0f, 1.0f));
}

TEST(GraphicalObjectTest, ThreeDimensionalTransformsApplyTheLocalMatrixFirst)
{
    C3dObject object;
    object.SetOrientation(0.0f, glm::half_pi<float>(), 0.0f, {1.0f, 0.0f, 0.0f});
    // A quarter turn about y takes x to -z, then the translation follows.
    glm::vec4 point(1.0f, 0.0f, 0.0f, 1.0f);
    // (1, 0, 0) turns to (0, 0, -1) and then moves to (1, 0, -1). Translating first would end at
    // (0, 0, -2).
    Vector4Transform(point, object.GetLocalMatrix());
    EXPECT_NEAR(point.x, 1.0f, 1e-6f);
    EXPECT_NEAR(point.z, -1.0f, 1e-6f);

    object.Translate({0.0f, 5.0f, 0.0f});
    EXPECT_NEAR(object.GetLocalMatrix()[3][1], 5.0f, 1e-6f);
    // The given matrix acts after the local one, so it stretches the translation as well: 5 * 2 =
    // 10.
    object.Transform(MatrixScaling(1.0f, 2.0f, 1.0f));
    EXPECT_NEAR(object.GetLocalMatrix()[3][1], 10.0f, 1e-6f);
}

TEST(GraphicalObjectTest, ColourAlphaDecidesTransparencyOfAVisibleObject)
{
    CRecordingType type;
    C3dVisibleObject object(&type);
    object.SetColor(CColor(1.0f, 1.0f, 1.0f, 0.5f), 3);
    EXPECT_TRUE(object.IsTransparent());
    EXPECT_EQ(object.GetColorFlag(), 3);
    object.SetColor(CColor(1.0f, 0.0f, 0.0f, 1.0f), 1);
    EXPECT_FALSE(object.IsTransparent());
    EXPECT_EQ(object.GetColor().GetGreen(), 0.0f);

    // The tint is written into the parts of the type, so whatever else uses that type sees it too.
    object.SetTintColor(0x80FF0000);
    EXPECT_EQ(object.GetTintColor(), 0x80FF0000u);
    for (const CMeshPart& part : type.parts)
        EXPECT_EQ(part.tintColor, 0x80FF0000u);
}

TEST(GraphicalObjectTest, TheRayTestGoesIntoTheTypesSpace)
{
    C3dVisibleObject untyped(nullptr);
    EXPECT_EQ(untyped.HitTest(0.0f, 0.0f, glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f);

    CRecordingType type;
    C3dVisibleObject object(&type);
    // With the type at x = 10, a ray from x = 0 starts at -10 in the type's space. The direction
    // is not shifted by a translation.
    object.SetWorldMatrix(MatrixTranslation(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(object.HitTest(0.0f, 0.0f, glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 1.0f)), 7.0f);
    EXPECT_EQ(type.origin, glm::vec3(-10.0f, 0.0f, 0.0f));
    EXPECT_EQ(type.direction, glm::vec3(0.0f, 0.0f, 1.0f));

    // With the flag the vector is a point; a view looking down sends the
    // ray straight down.
    const glm::mat4 view = MatrixTranslation(0.0f, -5.0f, 0.0f);
    // Undoing the object's offset gives 1 - 10 = -9 in x, undoing the view's gives 2 + 5 = 7 in y.
    object.HitTest(0.0f, 0.0f, view, glm::vec3(1.0f, 2.0f, 3.0f), nullptr, true);
    EXPECT_EQ(type.origin, glm::vec3(-9.0f, 7.0f, 3.0f));
    EXPECT_EQ(type.direction, glm::vec3(0.0f, -1.0f, 0.0f));
}
} // namespace
