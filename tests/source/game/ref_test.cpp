/*
 * Checks references that name a game object by its id and look the object up on demand, and the
 * helpers that write and read references and flags. An object can be found while it lives under
 * its id; the reference keeps the result of its last resolution, which GetObject returns without a
 * new search. The reading tests run on text and, for what the program writes itself, on the binary
 * form too.
 */
#include "source/game/ref.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/common/fieldforms.h"
#include "source/common/fieldreading.h"
#include "tests/morvanelib/net/commandstream.h"
#include "tests/morvanelib/tokens/idsystemtest.h"

namespace
{

// Two classes with the same base and nothing of their own, so that only their type tells them
// apart when a reference is resolved to a given class.
class CUnitStandIn : public CReferenceObject
{
public:
    using CReferenceObject::CReferenceObject;
};

class CLeaderStandIn : public CReferenceObject
{
public:
    using CReferenceObject::CReferenceObject;
};

class RefTest : public CIdSystemTest
{
protected:
    void SetUp() override
    {
        CIdSystemTest::SetUp();
        // Keys such as unit and toggle_reinforce are recognised through the keyword tree, so it
        // has to exist before a reader or writer is used.
        InitKeywordTree();
    }

    // Reads the written pairs, handing each to read.
    template <class TRead>
    static void ReadBack(const std::string& bytes, bool binary, TRead read)
    {
        std::unique_ptr<CTokenReader> reader = MakeReader(bytes, binary);
        ReadPairs(*reader, read);
        // An error in the reading would otherwise pass unnoticed when the callback has already
        // stored what it wanted.
        EXPECT_TRUE(reader->IsOk()) << reader->GetErrorText().GetCharPtr();
    }
};

TEST_F(RefTest, AReadReferenceHoldsItsIdAndNoObjectUntilResolved)
{
    // The type comes first in the braces: number 5 of type 4714, the same as in the text below.
    const CID id{4714, 5};
    CRef read;
    ReadBack("unit = { id = 5 type = 4714 }", false, [&](CTokenReader& reader, int key) {
        ASSERT_EQ(key, kKeywordUnit);
        read.Read(reader);
    });
    EXPECT_EQ(read.GetID(), id);
    EXPECT_EQ(read.GetObject(), nullptr);
    EXPECT_EQ(read.GetName(), CString("SESSION"));

    EXPECT_EQ(read.Resolve(), nullptr);
    // Constructing the object with the id is enough for the lookup to find it.
    CUnitStandIn unit(id);
    EXPECT_EQ(read.GetObject(), nullptr) << "only a resolution fills the object";
    EXPECT_EQ(read.Resolve(), &unit);
    EXPECT_EQ(read.ResolveAs<CUnitStandIn>(), &unit);
    EXPECT_EQ(read.ResolveAs<CLeaderStandIn>(), nullptr) << "an object of another class is not the one named";
}

TEST_F(RefTest, AReferenceToADeletedObjectResolvesToNothing)
{
    auto unit = std::make_unique<CUnitStandIn>();
    unit->AssignNewID();
    CRef ref(unit.get(), "1st Army");
    EXPECT_EQ(ref.GetObject(), unit.get());
    EXPECT_EQ(ref.GetID(), unit->GetID());
    EXPECT_EQ(ref.GetName(), CString("1st Army"));

    // Deleting the object takes its id out of the lookup. The reference is not told, so Resolve
    // has to come before GetObject, which then gives null as well.
    unit.reset();
    EXPECT_EQ(ref.Resolve(), nullptr);
    EXPECT_EQ(ref.GetObject(), nullptr);
    EXPECT_EQ(CRef().Resolve(), nullptr);
}

// The id, not the address, names the object: a new object in the old one's
// memory is not the one referred to.
TEST_F(RefTest, AReferenceDoesNotFollowANewObjectAtTheSameAddress)
{
    // Raw storage lets the test put both objects at one address; with the heap this would be left
    // to chance. The destructors have to be called by hand for that.
    alignas(CUnitStandIn) unsigned char storage[sizeof(CUnitStandIn)];
    auto* first = new (storage) CUnitStandIn();
    first->AssignNewID();
    CRef ref(first);
    first->~CUnitStandIn();
    auto* second = new (storage) CUnitStandIn();
    // The second object gets an id of its own, so the first id finds nothing although the address
    // is in use.
    second->AssignNewID();
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(storage));
    EXPECT_EQ(ref.Resolve(), nullptr);
    EXPECT_EQ(ref.GetObject(), nullptr);
    second->~CUnitStandIn();
}

TEST_F(RefTest, AListOfReferencesTravelsAsOneKeyedBlockPerElement)
{
    CList<CRef> refs;
    for (unsigned int number : {7u, 3u, 9u}) {
        // Each unit is gone at the end of its turn, so the list is written from the stored ids
        // alone.
        CUnitStandIn unit(CID{4713, number});
        refs.AddTail(CRef(&unit));
    }
    const std::string text = Written(false, [&](CTokenWriter& writer) { WriteRefList(writer, kKeywordUnit, refs); });
    EXPECT_EQ(text, "unit={\nid=7\ntype=4713\n}\n\nunit={\nid=3\ntype=4713\n}\n\n"
                    "unit={\nid=9\ntype=4713\n}\n\n");
    // The numbers are out of order, so the check also shows that both forms keep the order of the
    // list.
    for (bool binary : {false, true}) {
        const std::string bytes = Written(binary, [&](CTokenWriter& writer) { WriteRefList(writer, kKeywordUnit, refs); });
        CList<CRef> read;
        ReadBack(bytes, binary, [&](CTokenReader& reader, int) { ReadRefInto(reader, read); });
        std::vector<unsigned int> numbers;
        for (const auto* node = read.GetHead(); node; node = node->next) {
            numbers.push_back(node->value.GetID().number);
            EXPECT_EQ(node->value.GetID().type, 4713u);
            EXPECT_EQ(node->value.GetObject(), nullptr);
        }
        EXPECT_EQ(numbers, (std::vector<unsigned int>{7, 3, 9})) << "binary " << binary;
    }
}

TEST_F(RefTest, AFlagIsWrittenOnlyWhenSetAndOnlyYesReadsAsSet)
{
    // A flag that is off leaves no trace in either form, so a reader has to take a missing key as
    // off.
    EXPECT_EQ(Written(false, [](CTokenWriter& writer) { WriteFlag(writer, kKeywordToggleReinforce, false); }), "");
    EXPECT_EQ(Written(true, [](CTokenWriter& writer) { WriteFlag(writer, kKeywordToggleReinforce, false); }), "");
    for (bool binary : {false, true}) {
        const std::string bytes = Written(binary, [](CTokenWriter& writer) { WriteFlag(writer, kKeywordToggleReinforce, true); });
        bool read = false;
        ReadBack(bytes, binary, [&](CTokenReader& reader, int key) {
            EXPECT_EQ(key, kKeywordToggleReinforce);
            read = ReadFlag(reader);
        });
        EXPECT_TRUE(read) << "binary " << binary;
    }
    struct Case
    {
        const char* text;
        bool set;
    };
    const Case cases[] = {{"toggle_reinforce = yes", true}, {"toggle_reinforce = no", false},
                          {"toggle_reinforce = 1", false}, {"toggle_reinforce = \"maybe\"", false}};
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so the case also fails if the callback is
        // never reached.
        bool read = !c.set;
        ReadBack(c.text, false, [&](CTokenReader& reader, int) { read = ReadFlag(reader); });
        EXPECT_EQ(read, c.set) << c.text;
    }
}

} // namespace
