/*
 * Checks a group that owns 3D objects, places them in a tree under its root, keeps a draw list and
 * passes its lights to a device. Objects on the heap go to the group, while those on the stack
 * must be taken out before it is destroyed. Update carries matrices from the root down, so world
 * matrices are read after it. The fakes record device calls and count deletions, which makes slot
 * use and ownership visible.
 */
#include "morvanelib/graphics/3dobjectgroup.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "morvanelib/graphics/light.h"

namespace {

// Ignores the light data and keeps the calls in order, since what matters is which slot is set,
// enabled or disabled, and when.
class CRecordingLightDevice : public TLightDevice
{
public:
    void SetLight(int index, const CDeviceLight&) override { calls.push_back("set " + std::to_string(index)); }
    void LightEnable(int index, bool enabled) override
    {
        calls.push_back((enabled ? "enable " : "disable ") + std::to_string(index));
    }

    std::vector<std::string> calls;
};

// Counts its deletions, so that ownership can be checked.
class CCountedObject : public C3dObject
{
public:
    explicit CCountedObject(int& deletions) : m_deletions(deletions) {}
    ~CCountedObject() override { ++m_deletions; }

private:
    // A reference to the test's counter, which must therefore outlive each object, including those
    // deleted by the group's destructor.
    int& m_deletions;
};

glm::mat4 Translation(float x, float y, float z)
{
    return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
}

TEST(C3dObjectGroupTest, EnabledLightsTakeTheSlotsFromZeroAndTheRestAreTurnedOff)
{
    CLight first;
    CLight off;
    off.SetEnabled(false);
    CLight third;
    C3dObjectGroup group;
    for (CLight* light : {&first, &off, &third})
        group.AddLight(light);
    CRecordingLightDevice device;

    EXPECT_EQ(group.ApplyLights(device), 2);

    // The disabled light turns off slot 1 but does not use it up, so the third light takes that
    // slot right after. The slots left over, 2 to 7, are then turned off so that no earlier light
    // stays on.
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"set 0", "enable 0", "disable 1", "set 1", "enable 1", "disable 2",
                                        "disable 3", "disable 4", "disable 5", "disable 6", "disable 7"}));
}

TEST(C3dObjectGroupTest, AChildIsPlacedByItsParentAndSiblingsStayApart)
{
    C3dObjectGroup group;
    auto* parent = new C3dObject();
    auto* sibling = new C3dObject();
    auto* child = new C3dObject();
    parent->SetLocalMatrix(Translation(1, 2, 3));
    sibling->SetLocalMatrix(Translation(10, 0, 0));
    child->SetLocalMatrix(glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)) * Translation(0, 5, 0));
    group.AddObject(parent);
    group.AddObject(sibling);
    group.AddObject(child);
    // AddObject has already hung the child under the root, so it is detached before it gets its
    // new parent. It stays a member of the group.
    child->DetachFromParent();
    child->AttachToParent(parent);
    group.GetRoot().SetLocalMatrix(Translation(0, 0, 100));

    EXPECT_TRUE(group.IsChanged());
    group.Update();
    EXPECT_FALSE(group.IsChanged());

    const glm::vec4 origin(0, 0, 0, 1);
    EXPECT_EQ(parent->GetWorldMatrix() * origin, glm::vec4(1, 2, 103, 1));
    EXPECT_EQ(sibling->GetWorldMatrix() * origin, glm::vec4(10, 0, 100, 1));
    EXPECT_EQ(child->GetWorldMatrix(), parent->GetWorldMatrix() * child->GetLocalMatrix());
    // The local matrix moves first and then scales, taking the origin to (0, 10, 0). The parent
    // adds (1, 2, 3) and the root (0, 0, 100), which makes (1, 12, 103).
    EXPECT_EQ(child->GetWorldMatrix() * origin, glm::vec4(1, 12, 103, 1));
}

TEST(C3dObjectGroupTest, RemovingGivesTheObjectBackAndTakesOnlyItsFirstDrawListPlace)
{
    C3dObjectGroup group;
    auto* kept = new C3dObject();
    // Lives on the stack, so the group must give it up before its destructor deletes the members.
    C3dObject removed;
    group.AddObject(kept);
    group.AddObject(&removed);
    for (C3dObject* object : {&removed, kept, &removed})
        group.AddToDrawList(object);

    group.RemoveObject(&removed);

    EXPECT_EQ(group.GetMembers().size(), 1u);
    EXPECT_EQ(group.GetDrawList(), (std::deque<C3dObject*>{kept, &removed}));
    EXPECT_EQ(group.GetRoot().GetFirstChild(), kept);
    EXPECT_EQ(kept->GetNextSibling(), nullptr);
}

TEST(C3dObjectGroupTest, DeleteAllDeletesMembersHungUnderEachOther)
{
    int deletions = 0;
    {
        C3dObjectGroup group;
        auto* parent = new CCountedObject(deletions);
        auto* child = new CCountedObject(deletions);
        group.AddObject(parent);
        group.AddObject(child);
        // Hanging one member under another must not lead to a second deletion through the parent:
        // two objects give exactly two deletions.
        child->DetachFromParent();
        child->AttachToParent(parent);
        group.RebuildDrawList();
        EXPECT_EQ(group.GetDrawList().size(), 2u);

        group.DeleteAll();
        EXPECT_EQ(deletions, 2);
        EXPECT_TRUE(group.GetDrawList().empty());
        EXPECT_EQ(group.GetRoot().GetFirstChild(), nullptr);

        // Shows that the group can be used again after DeleteAll, and that its destructor deletes
        // what it still holds, bringing the total to 3.
        group.AddObject(new CCountedObject(deletions));
    }
    EXPECT_EQ(deletions, 3);
}

TEST(C3dObjectGroupTest, ClearForgetsMembersWithoutDeletingThem)
{
    int deletions = 0;
    CCountedObject object(deletions);
    {
        C3dObjectGroup group;
        group.AddObject(&object);
        group.Clear();
        EXPECT_TRUE(group.GetMembers().empty());
        // The object outlives the group and its root, so its link to the root is cut while both
        // still exist.
        object.DetachFromParent();
    }
    EXPECT_EQ(deletions, 0);
}

} // namespace
