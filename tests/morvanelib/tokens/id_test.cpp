/*
 * Exercises the id counter, the table from id to object, and the table of named references, which
 * all live in state shared by the whole program. The fixture starts that state as machine type 1,
 * so new ids carry type 4713, and tests that need another machine or counter call InitIDSystem
 * again. Objects enter the table when constructed and leave it on Unregister or destruction, so
 * scopes and declaration order decide what a lookup finds. The later tests cover shutdown and
 * starting the system without InitIDSystem.
 */
#include <gtest/gtest.h>

#include "morvanelib/net/session.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/machineidtype.h"
#include "morvanelib/tokens/referenceobject.h"
#include "tests/morvanelib/log/recordinglog.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/morvanelib/tokens/idsystemtest.h"

namespace {

CID Id(unsigned int type, unsigned int number)
{
    return CID{type, number};
}

class IdTest : public CIdSystemTest
{
};

} // namespace

TEST_F(IdTest, NewAndReserveCountPerMachine)
{
    // The type of a new id is 4712 plus the machine type, here 4712 + 3 = 4715, and the first
    // argument is the last number used, so numbering begins at 1.
    InitIDSystem(0, 3);
    EXPECT_EQ(CID::New(), Id(4715, 1));
    EXPECT_EQ(CID::New(), Id(4715, 2));
    InitIDSystem(10, 3);
    // Reserve returns the first number of its block. From a counter of 10, Reserve(4) gives 11 and
    // the next new id is 16, so 11 to 15 are taken.
    EXPECT_EQ(CID::Reserve(4), Id(4715, 11));
    EXPECT_EQ(CID::New(), Id(4715, 16));
}

TEST_F(IdTest, BaseIdentitiesOutliveANewGame)
{
    CReferenceObject base(Id(4712, 3));
    CReferenceObject runtime(Id(4713, 3));
    EXPECT_EQ(LookupPersistentObject(Id(4712, 3)), &base);
    EXPECT_EQ(LookupPersistentObject(Id(4713, 3)), &runtime);
    // A restart drops registrations except those of type 4712. The runtime object still exists but
    // is no longer registered, so its Unregister reports false.
    InitIDSystem(0, 2);
    EXPECT_EQ(LookupPersistentObject(Id(4712, 3)), &base);
    EXPECT_EQ(LookupPersistentObject(Id(4713, 3)), nullptr);
    EXPECT_FALSE(runtime.IsRegistered());
    EXPECT_FALSE(runtime.Unregister());
}

TEST_F(IdTest, SetIdOfTheNullIdGivesAFreshOne)
{
    CReferenceObject object(Id(4713, 7));
    InitIDSystem(40, 1);
    // The null id asks for the next id of this machine, 40 + 1 = 41, and the call also registers
    // the object again after the restart dropped it.
    EXPECT_TRUE(object.SetID(CID()));
    EXPECT_EQ(object.GetID(), Id(4713, 41));
    EXPECT_EQ(LookupPersistentObject(Id(4713, 7)), nullptr);
    EXPECT_EQ(LookupPersistentObject(Id(4713, 41)), &object);
    object.AssignNewID();
    EXPECT_EQ(object.GetID(), Id(4713, 42));
    EXPECT_EQ(LookupPersistentObject(Id(4713, 42)), &object);
}

TEST_F(IdTest, UnregisterLeavesAnIdThatNamesNothing)
{
    // Unregister overwrites the type with 0xFFFE and keeps the number 7, which yields exactly the
    // id this object holds.
    CReferenceObject other(Id(0xFFFE, 7));
    {
        CReferenceObject object(Id(4713, 7));
        EXPECT_TRUE(object.Unregister());
        EXPECT_EQ(LookupPersistentObject(Id(4713, 7)), nullptr);
        EXPECT_EQ(object.GetID().type, 0xFFFEu);
        // The destructor's Unregister must not take out the other object,
        // which holds the overwritten id.
    }
    EXPECT_EQ(LookupPersistentObject(Id(0xFFFE, 7)), &other);
}

TEST_F(IdTest, ALaterRegistrationShadowsAnEarlierOne)
{
    CReferenceObject first(Id(4713, 9));
    {
        CReferenceObject second(Id(4713, 9));
        EXPECT_EQ(LookupPersistentObject(Id(4713, 9)), &second);
        // Setting an object's own id again moves its entry ahead of the others with that id.
        // Unregistering it then uncovers the second object instead of emptying the id.
        EXPECT_TRUE(first.SetID(first.GetID()));
        EXPECT_EQ(LookupPersistentObject(Id(4713, 9)), &first);
        EXPECT_TRUE(first.Unregister());
        EXPECT_EQ(LookupPersistentObject(Id(4713, 9)), &second);
    }
    EXPECT_EQ(LookupPersistentObject(Id(4713, 9)), nullptr);
}

TEST_F(IdTest, ADuplicateIdIsLoggedAndRegisteredAnyway)
{
    std::vector<CString> log;
    SetLogManager(new CRecordingLog(&log));
    CReferenceObject first(Id(4713, 2));
    CReferenceObject second(Id(4713, 2));
    // Detached before the ASSERT, which can leave the test early, because the recording log writes
    // into a local vector.
    SetLogManager(nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Failed to create id 2 4713. Allready exists in game.\n");
    EXPECT_EQ(LookupPersistentObject(Id(4713, 2)), &second);
}

TEST_F(IdTest, ShadowedObjectLeavesNoEntryBehind)
{
    CReferenceObject newer(Id(4713, 4));
    {
        CReferenceObject older(Id(4713, 4));
        // Puts newer ahead of older without adding a second entry for it, so one Unregister at the
        // end is enough to empty the id.
        newer.SetID(Id(4713, 4));
    }
    EXPECT_EQ(LookupPersistentObject(Id(4713, 4)), &newer);
    EXPECT_TRUE(newer.Unregister());
    EXPECT_EQ(LookupPersistentObject(Id(4713, 4)), nullptr);
}

TEST_F(IdTest, SyncMovesOnlyThisMachinesCounter)
{
    struct Case {
        int machineType;
        CID synced;
        unsigned int nextNumber;
    };
    const Case cases[] = {
        {3, Id(4715, 500), 501},
        // 4715 - 4712 is 3, so on a machine of type 2 this is another machine's id.
        {2, Id(4715, 500), 1},
        {1, Id(4715, 500), 1},
        // A number 0 would restart the counter under the loaded objects.
        {2, Id(4714, 0), 1},
    };
    for (const Case& c : cases) {
        // Restarting at 0 for each case means an ignored sync shows up as number 1.
        InitIDSystem(0, c.machineType);
        SyncIDCounter(c.synced);
        EXPECT_EQ(CID::New().number, c.nextNumber) << c.machineType << " " << c.synced.number;
    }
}

TEST_F(IdTest, SyncKeepsTheLoadedObjects)
{
    CReferenceObject loaded(Id(4713, 12));
    // Sync touches the counter alone, whereas InitIDSystem would have dropped this object of type
    // 4713.
    SyncIDCounter(Id(4713, 12));
    EXPECT_EQ(LookupPersistentObject(Id(4713, 12)), &loaded);
    EXPECT_EQ(CID::New(), Id(4713, 13));
}

// An object given an id of this machine's type above its counter moves the
// counter past it: a new id never repeats it, and the counter a save keeps
// is the one the game goes on with. Ids of other types move nothing.
TEST_F(IdTest, AnOwnIdAboveTheCounterMovesTheCounterPastIt)
{
    InitIDSystem(5, 1);
    CReferenceObject named(Id(4713, 900));
    CReferenceObject below(Id(4713, 3));
    CReferenceObject other(Id(4714, 2000));
    CReferenceObject base(Id(4712, 5000));
    EXPECT_EQ(GetLastIDOfMachine(), Id(4713, 900));
    EXPECT_EQ(CID::New(), Id(4713, 901));
}

TEST_F(IdTest, MachineIdTableHoldsTheHighestNumberPerType)
{
    CReferenceObject a(Id(4713, 8));
    // As a signed number this would be negative and lose to 8, so it pins the comparison as
    // unsigned.
    CReferenceObject b(Id(4713, 0x80000000u));
    CReferenceObject c(Id(4715, 2));
    CReferenceObject base(Id(4712, 30));
    // 4716 - 4712 is 4, one past the last row of a table with four rows. Type 4714 has no object,
    // and its row still carries the type, with number 0.
    CReferenceObject outside(Id(4716, 99));
    CArray<CID> table;
    InitMachineIdTable(table, 4);
    ASSERT_EQ(table.GetSize(), 4);
    EXPECT_EQ(table.GetAt(0), Id(4712, 30));
    EXPECT_EQ(table.GetAt(1), Id(4713, 0x80000000u));
    EXPECT_EQ(table.GetAt(2), Id(4714, 0));
    EXPECT_EQ(table.GetAt(3), Id(4715, 2));
}

TEST_F(IdTest, ShutdownForgetsEveryRegistration)
{
    CReferenceObject object(Id(4713, 1));
    ShutdownIDSystem();
    EXPECT_FALSE(object.IsRegistered());
    EXPECT_EQ(LookupPersistentObject(Id(4713, 1)), nullptr);
    // Without the tables an object can't be registered again; SetID reports that as false.
    EXPECT_FALSE(object.SetID(Id(4713, 1)));
    EXPECT_FALSE(object.Unregister());
}

TEST_F(IdTest, NamedReferences)
{
    CSession first(OfflineSessionParameters("game"));
    CSession second(OfflineSessionParameters("game"));
    CSession lobby(OfflineSessionParameters("METASESSION"));
    EXPECT_EQ(FindNamedReference("game"), &first);
    EXPECT_EQ(FindNamedReference("GAME"), nullptr);
    // Each call takes away one registration of the name, so with two sessions called "game" the
    // name goes only after the second call.
    RemoveNamedReference("game");
    EXPECT_EQ(FindNamedReference("game"), &first);
    RemoveNamedReference("game");
    EXPECT_EQ(FindNamedReference("game"), nullptr);
    EXPECT_EQ(FindNamedReference("METASESSION"), &lobby);
    InitIDSystem(0, 1);
    EXPECT_EQ(FindNamedReference("METASESSION"), nullptr);
}

TEST_F(IdTest, RegisteringANameStartsTheIdSystem)
{
    ShutdownIDSystem();
    EXPECT_EQ(FindNamedReference("game"), nullptr);
    CSession session(OfflineSessionParameters("game"));
    EXPECT_EQ(FindNamedReference("game"), &session);
    // Started by the name alone, the system runs as machine type 0, hence 4712 + 0.
    EXPECT_EQ(CID::New().type, 4712u);
}
