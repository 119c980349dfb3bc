/*
 * Checks the order in which the manager calls back for its instances and the life of the kit's
 * global manager. A recording callback turns the calls into strings, which are compared as one
 * list, so a wrong order fails as surely as a missing call.
 */
#include "morvanelib/graphics/actormanager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvanelib/graphics/actorinstance.h"
#include "tests/morvanelib/graphics/actortexts.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{
// Writes down what the manager asks, by the instances' names.
class CRecordingCallBack : public CActorUpdateCallBack
{
public:
    // Holds a reference, so the vector has to outlive the callback and the manager that owns it.
    explicit CRecordingCallBack(std::vector<std::string>& calls) : m_calls(calls) {}

    void OnUpdateVisibilityFlags(CActorInstance& instance) override { m_calls.push_back("flags " + Name(instance)); }
    void OnUpdate(CActorInstance& instance, float seconds) override
    {
        // Three characters turn "0.500000" into "0.5", enough for the step used here.
        m_calls.push_back("update " + Name(instance) + " " + std::to_string(seconds).substr(0, 3));
    }
    void OnRender(CActorInstance& instance) override { m_calls.push_back("render " + Name(instance)); }

private:
    // Reads the user data as a C string, so an instance needs its name set before the manager
    // first updates or renders it.
    static std::string Name(const CActorInstance& instance) { return static_cast<const char*>(instance.GetUserData()); }

    std::vector<std::string>& m_calls;
};

TEST(ActorManagerTest, InstancesAreWalkedParentsFirstAndOnlyVisibleOnesRender)
{
    CString fault;
    const std::unique_ptr<CActor> actor = CActor::Read(*MakeTextReader(SmallActorText()), fault);
    std::vector<std::string> calls;
    CActorManager manager;
    manager.SetCallBack(std::make_unique<CRecordingCallBack>(calls));
    // The gun is created before the body it will hang on, so creation order alone would give a
    // different list from the one expected.
    std::unique_ptr<CActorInstance> gun = manager.CreateInstance(*actor);
    std::unique_ptr<CActorInstance> body = manager.CreateInstance(*actor);
    std::unique_ptr<CActorInstance> flag = manager.CreateInstance(*actor);
    gun->SetUserData(const_cast<char*>("gun"));
    body->SetUserData(const_cast<char*>("body"));
    flag->SetUserData(const_cast<char*>("flag"));
    body->AttachToNode(*gun, 1);
    flag->SetVisible(false);
    manager.Update(0.5f);
    manager.Render();
    // The hidden flag is still asked for its visibility and updated; it is missing from the render
    // calls alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"flags body", "update body 0.5", "flags gun", "update gun 0.5",
                                               "flags flag", "update flag 0.5", "render body", "render gun"}));
    flag.reset();
    EXPECT_EQ(manager.GetInstanceCount(), 2);
}

TEST(ActorManagerTest, TheKitsManagerLivesFromItsStartToItsShutdownAndInstancesMayOutliveIt)
{
    EXPECT_EQ(GetActorManager(), nullptr);
    StartActorKit();
    ASSERT_NE(GetActorManager(), nullptr);
    CString fault;
    const std::unique_ptr<CActor> actor = CActor::Read(*MakeTextReader(SmallActorText()), fault);
    std::unique_ptr<CActorInstance> instance = GetActorManager()->CreateInstance(*actor);
    GetActorManager()->Update(0.1f);
    ShutdownActorKit();
    EXPECT_EQ(GetActorManager(), nullptr);
    // By now the manager is gone, so the instance's destruction must not reach back into it.
    instance.reset();
}
} // namespace
