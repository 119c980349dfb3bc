/*
 * Builds unit avatars from a small type file and checks their parts: the model, the rank mark, the
 * attached gun and helmet, and the close counter. The fixture writes and loads the types, so a
 * test decides by the names it asks for whether a part exists. Calls go to the avatar, and the
 * effect is read from its parts, such as matrices, type names, draw list entries and texture
 * references. Released parts, missing types and missing graphics must leave an avatar that still
 * answers, with null for what it lacks.
 */
#include "source/app/brelavatar.h"

#include <algorithm>
#include <fstream>
#include <numbers>
#include <string>

#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/actorinstance.h"
#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/render/counterobject.h"
#include "source/render/emfxactorobject.h"
#include "source/render/emfxactortype.h"
#include "tests/source/render/actortypefixture.h"

namespace
{
using ::testing::HasSubstr;

// The small actor under the names the avatar asks for: a soldier, the
// generic gun and helmet, a culture's own gun and the rank mark of a corps;
// and the close counter's type.
class BrelAvatarTest : public ActorTypeTest
{
protected:
    BrelAvatarTest()
    {
        std::ofstream file(m_folder / "avatars.gfx");
        file << "objectTypes = {";
        // One actor file serves all five names, so the tests tell parts apart by type name and not
        // by shape.
        for (const char* name : {"Soldier", "GenericGun1", "GenericHelmet1", "EastGun1", "Rank3"})
            file << " EMFXActorType = { name = \"" << name << "\" actorfile = \"" << Path("small.txt") << "\" }";
        file << " CounterType = { name = \"unit_counter_close\" } }\n";
        // Closed before the read, so that the buffered text is on disk when ReadTypeFile opens the
        // file.
        file.close();
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "avatars.gfx").c_str()));
        m_graphics->LoadStartupTypes();
    }

    // Compares addresses, so it asks for this very part and not for one of the same type.
    static bool IsDrawn(const C3dObjectGroup& layer, const C3dObject* part)
    {
        const auto& list = layer.GetDrawList();
        return std::find(list.begin(), list.end(), part) != list.end();
    }

    // The avatar stands under a shown and visible place, as a unit's does.
    C3dObject m_place;
    C3dObjectGroup m_layer;
};

TEST_F(BrelAvatarTest, CorpsAndLargerWearTheRankOfTheirSizeAboveTheModel)
{
    const struct
    {
        int echelon;
        // The rank type's number is one above the size: size 2 finds Rank3, while size 3 asks for
        // Rank4, which the type file lacks. Size 3 stands here twice so that the log count below
        // can tell one line in all from one line per avatar.
        bool ranked;
    } cases[] = {{1, false}, {2, true}, {3, false}, {3, false}};
    for (const auto& entry : cases)
    {
        CBrelAvatar avatar("Soldier", entry.echelon, m_graphics.get(), 0.0f);
        ASSERT_NE(avatar.GetModel(), nullptr);
        EXPECT_EQ(avatar.GetModel()->FindParent(), &avatar);
        ASSERT_EQ(avatar.GetRankModel() != nullptr, entry.ranked) << entry.echelon;
        if (entry.ranked)
        {
            EXPECT_EQ(avatar.GetRankModel()->GetObjectType()->GetName(), CString("Rank3"));
            // Column 3 of the matrix is the translation, so the mark stands 7 units up in its
            // parent's space.
            EXPECT_EQ(glm::vec3(avatar.GetRankModel()->GetLocalMatrix()[3]), glm::vec3(0.0f, 7.0f, 0.0f));
        }
        EXPECT_FALSE(avatar.IsShown()) << "made hidden";
    }
    const std::vector<std::string> errors = m_log.GetLines(LOG_ERROR);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& line) { return line.find("'Rank4'") != std::string::npos; }),
              1) << "two corps without their rank type, one line";
}

// The close counter needs only its type: without a model the unit still
// stands in its province's stack.
TEST_F(BrelAvatarTest, TheCloseCounterIsMadeWithoutTheModelShowsTheSelectionAndGoesWithTheParts)
{
    // No type is called Nobody, so the second round has a counter but no model.
    for (const char* model : {"Soldier", "Nobody"})
    {
        CBrelAvatar avatar(model, 0, m_graphics.get(), 0.0f);
        CCounterObject* counter = avatar.GetCloseCounter();
        ASSERT_NE(counter, nullptr) << model;
        EXPECT_TRUE(counter->IsShown()) << model;
        EXPECT_EQ(counter->FindParent(), nullptr) << "the stack places it, not the avatar";
        avatar.SetSelectionState(2);
        EXPECT_EQ(counter->GetSelectionState(), 2) << model;
        // The release comes while the avatar still lives, so the avatar has to forget its counter
        // and answer null afterwards.
        ReleaseAvatarParts();
        EXPECT_EQ(avatar.GetCloseCounter(), nullptr) << model;
    }
    EXPECT_EQ(CBrelAvatar("Soldier", 0, nullptr, 0.0f).GetCloseCounter(), nullptr) << "no graphics";
}

TEST_F(BrelAvatarTest, AnAvatarWithoutItsModelTypeHasNoPartsAndTakesEveryCall)
{
    CBrelAvatar avatar("Nobody", 3, m_graphics.get(), 0.2f);
    // Callers need not check for a model first. The gun slot stays empty too, although the type
    // EastGun1 exists, because there is nothing to attach it to.
    avatar.AttachAtGunNode("East", "Gun1");
    avatar.SetRotationY(1.0f);
    avatar.PlayAnimation("move");
    avatar.Show();
    EXPECT_EQ(avatar.GetModel(), nullptr);
    EXPECT_EQ(avatar.GetRankModel(), nullptr);
    EXPECT_EQ(avatar.GetSubModel(1), nullptr);
    EXPECT_EQ(CBrelAvatar("Soldier", 0, nullptr, 0.0f).GetModel(), nullptr) << "no graphics";
}

// The culture's own type, else the generic one, else nothing; a second
// helmet replaces the first.
TEST_F(BrelAvatarTest, SubModelsTakeTheCulturesTypeElseTheGenericOneAndFollowTheirNode)
{
    CBrelAvatar avatar("Soldier", 0, m_graphics.get(), 0.0f);
    avatar.AttachSubModel("East", "Gun1", 1, "arm");
    // Slot 1 holds the gun and slot 0 the helmet; the type name is the culture followed by the
    // part, here EastGun1.
    auto* gun = dynamic_cast<CEMFXActorObject*>(avatar.GetSubModel(1));
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GetActorType().GetName(), CString("EastGun1"));
    EXPECT_TRUE(gun->IsAttached());
    // There is no WestGun1, so the same slot now takes GenericGun1 in place of the eastern gun.
    avatar.AttachSubModel("West", "Gun1", 1, "arm");
    ASSERT_NE(avatar.GetSubModel(1), nullptr);
    EXPECT_EQ(dynamic_cast<CEMFXActorObject*>(avatar.GetSubModel(1))->GetActorType().GetName(),
              CString("GenericGun1"));
    avatar.AttachAtHelmetNode("East", "Helmet1");
    ASSERT_NE(avatar.GetSubModel(0), nullptr);
    // The helmet is made and kept in its slot even though the actor has no node for it to follow.
    EXPECT_FALSE(dynamic_cast<CEMFXActorObject*>(avatar.GetSubModel(0))->IsAttached()) << "no node of that name";
    // Neither EastHelmet9 nor GenericHelmet9 exists. The slot ends empty instead of keeping the
    // helmet from before, while the description still records the request under the culture's
    // name.
    avatar.AttachSubModel("East", "Helmet9", 0, "arm");
    EXPECT_EQ(avatar.GetSubModel(0), nullptr);
    EXPECT_THAT(avatar.Describe().GetString(), HasSubstr("attach 0 EastHelmet9 at arm\n"));
}

// While idle the model turns less by the idle turn in half turns.
TEST_F(BrelAvatarTest, TheIdleModelTurnsLessByTheIdleTurnAndTheAvatarNotAtAll)
{
    const struct
    {
        const char* animation;
        // With an idle turn of 0.2 the idle model stands at 1 - 0.2 * pi, about 0.372 radians, and
        // the moving one at the full 1.
        float modelAngle;
    } cases[] = {{"idle", 1.0f - 0.2f * std::numbers::pi_v<float>}, {"move", 1.0f}};
    for (const auto& entry : cases)
    {
        CBrelAvatar avatar("Soldier", 0, m_graphics.get(), 0.2f);
        // The animation is set before the turn, because the angle the model gets depends on
        // whether it is idle.
        avatar.PlayAnimation(entry.animation);
        avatar.SetRotationY(1.0f);
        C3dObject expected;
        expected.SetRotationY(entry.modelAngle);
        // Only the 3 x 3 rotation part is compared, against an object turned directly to the
        // expected angle. The avatar's own matrix stays the identity, so code that needs the
        // facing has to ask the model.
        for (int column = 0; column < 3; ++column)
        {
            for (int row = 0; row < 3; ++row)
                EXPECT_NEAR(avatar.GetModel()->GetLocalMatrix()[column][row], expected.GetLocalMatrix()[column][row],
                            1e-5f)
                    << entry.animation;
        }
        EXPECT_EQ(avatar.GetLocalMatrix(), glm::mat4(1.0f));
    }
}

// The ray comes down from above; the pick matrix moves the eye there.
TEST_F(BrelAvatarTest, TheModelIsHitByARayInItsSpaceUnlessCountersStandForIt)
{
    CBrelAvatar avatar("Soldier", 0, m_graphics.get(), 0.0f);
    auto* model = dynamic_cast<CEMFXActorObject*>(avatar.GetModel());
    ASSERT_NE(model, nullptr);
    GetActorManager()->Update(0.0f);
    const CBox box = model->GetInstance().GetBounds();
    // The ray starts 10 units above the centre of the bounds and goes straight down, so it passes
    // through that centre; moved 100 units along x it misses.
    const glm::vec3 above = (box.minimum + box.maximum) / 2.0f + glm::vec3(0.0f, 10.0f, 0.0f);
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    const auto eyeAt = [](const glm::vec3& eye) { return glm::inverse(glm::translate(glm::mat4(1.0f), eye)); };
    // A hit answers 1 and a miss -1; an avatar that cannot be hit at all gives the same -1.
    EXPECT_EQ(avatar.HitTest(0.0f, 0.0f, eyeAt(above), down), 1.0f);
    EXPECT_EQ(avatar.HitTest(0.0f, 0.0f, eyeAt(above + glm::vec3(100.0f, 0.0f, 0.0f)), down), -1.0f);
    avatar.SetCounterMode(true);
    EXPECT_EQ(avatar.HitTest(0.0f, 0.0f, eyeAt(above), down), -1.0f) << "counter mode";
    // Counter mode goes off again before the other switch is tried, so each is seen to stop the
    // hit on its own.
    avatar.SetCounterMode(false);
    avatar.SetCountersAlwaysShown(true);
    EXPECT_EQ(avatar.HitTest(0.0f, 0.0f, eyeAt(above), down), -1.0f) << "counters always shown";
    EXPECT_EQ(CBrelAvatar("Nobody", 0, m_graphics.get(), 0.0f).HitTest(0.0f, 0.0f, eyeAt(above), down), -1.0f);
}

// An actor model has no busy answer of its own, and no model is never busy.
TEST_F(BrelAvatarTest, AnAvatarIsBusyOnlyWhenItsModelSaysSo)
{
    CBrelAvatar soldier("Soldier", 0, m_graphics.get(), 0.0f);
    soldier.PlayAnimation("attack");
    EXPECT_FALSE(soldier.IsAnimationBusy());
    EXPECT_FALSE(CBrelAvatar("Nobody", 0, m_graphics.get(), 0.0f).IsAnimationBusy());
}

// The atlas of 30 countries is 6 cells across and 5 down; an unknown
// country shows the first cell.
TEST_F(BrelAvatarTest, WithTheFlagTheModelShowsItsAtlasCellThroughTheFlagMap)
{
    auto& graphics = static_cast<CKovGraphics&>(*m_graphics);
    graphics.GetFlags().SetGrid(30);
    const CPoint<int> grid = graphics.GetFlags().GetGridSize();
    CBrelAvatar plain("Soldier", 0, m_graphics.get(), 0.0f);
    // Without the second argument the model keeps its own texture and gets no offset.
    plain.SetCountry("GER");
    auto* model = dynamic_cast<CEMFXActorObject*>(plain.GetModel());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->GetTextureOffset().has_value());

    CBrelAvatar flagged("Soldier", 0, m_graphics.get(), 0.0f);
    flagged.SetCountry("GER", true);
    auto* flagModel = dynamic_cast<CEMFXActorObject*>(flagged.GetModel());
    ASSERT_TRUE(flagModel->GetTextureOffset().has_value());
    // The first two components carry the atlas grid and the last two the cell, which is 0, 0
    // because GER is unknown here.
    EXPECT_EQ(*flagModel->GetTextureOffset(),
              glm::vec4(static_cast<float>(grid.x), static_cast<float>(grid.y), 0.0f, 0.0f));
    // The flag map is not loaded yet at the first call: that is logged, but the offset is set all
    // the same.
    EXPECT_TRUE(Logged(LOG_ERROR, "No texture 'flagmap' for the flags of unit models"));

    CTextureHandler& textures = m_graphics->GetTextureHandler();
    // This load holds one reference of its own, the 1 in the counts below.
    const int flagMap = textures.LoadTexture("flagmap", false);
    flagged.SetCountry("GER", true);
    const auto& parts = flagModel->GetActorType().GetMeshParts();
    ASSERT_FALSE(parts.empty());
    for (const auto& part : parts)
        EXPECT_EQ(part->textures[0], flagMap);
    // Each mesh part whose first texture became the flag map holds one reference besides that of
    // the load.
    EXPECT_EQ(textures.GetReferenceCount(flagMap), 1 + static_cast<int>(parts.size()));
    // The parts already show the flag map, so a repeated call must not add references, which would
    // keep the texture alive too long.
    flagged.SetCountry("GER", true);
    EXPECT_EQ(textures.GetReferenceCount(flagMap), 1 + static_cast<int>(parts.size())) << "taken once";
}

TEST_F(BrelAvatarTest, TextsShowUnknownRatingsAndKeepEightCharactersOfAName)
{
    CBrelAvatar avatar("Soldier", 0, m_graphics.get(), 0.0f);
    // The 12 prints as it is, the negative second rating as a question mark.
    avatar.SetCounterText(12, -1);
    EXPECT_THAT(avatar.Describe().GetString(), HasSubstr("ratings 12 - ?\n"));
    const struct
    {
        const char* name;
        // The name of nine characters loses its last one, and the name of exactly eight stays
        // whole. The newline in the expected text proves the cut, since an uncut name would also
        // begin with the kept part.
        const char* kept;
    } cases[] = {{"Guderian1", "Guderian"}, {"Guderian", "Guderian"}, {"Rommel", "Rommel"}};
    for (const auto& entry : cases)
    {
        avatar.SetName(entry.name);
        EXPECT_THAT(avatar.Describe().GetString(), HasSubstr(std::string("name ") + entry.kept + "\n"));
    }
}

// Showing and hiding reach every part; a linked avatar's parts are in the
// layer's draw list at once and leave it with the link or when the map's
// graphics go.
TEST_F(BrelAvatarTest, PartsFollowTheAvatarIntoAndOutOfTheLayer)
{
    m_place.Show();
    // Size 2 brings a rank mark, so together with the gun there are three parts to follow.
    auto avatar = std::make_unique<CBrelAvatar>("Soldier", 2, m_graphics.get(), 0.0f);
    avatar->AttachAtGunNode("East", "Gun1");
    avatar->AttachToParent(&m_place);
    avatar->Show();
    const C3dObject* parts[] = {avatar->GetModel(), avatar->GetRankModel(), avatar->GetSubModel(1)};
    for (const C3dObject* part : parts)
        EXPECT_TRUE(part->IsShown());
    avatar->LinkToLayer(m_layer);
    for (const C3dObject* part : parts)
    {
        EXPECT_TRUE(IsDrawn(m_layer, part));
        EXPECT_EQ(part->GetGroup(), &m_layer);
    }
    avatar->UnlinkFromLayer();
    for (const C3dObject* part : parts)
    {
        EXPECT_FALSE(IsDrawn(m_layer, part));
        EXPECT_EQ(part->FindParent(), avatar.get()) << "still the avatar's";
    }
    // Linked again so that the release below has a link to end.
    avatar->LinkToLayer(m_layer);
    avatar->Hide();
    for (const C3dObject* part : parts)
        EXPECT_FALSE(part->IsShown());
    // Takes no avatar, yet reaches this one; the avatar object outlives its parts and reports that
    // they are gone.
    ReleaseAvatarParts();
    EXPECT_TRUE(avatar->IsReleased());
    EXPECT_EQ(avatar->GetModel(), nullptr);
    EXPECT_TRUE(m_layer.GetDrawList().empty());
    // Deleting an avatar whose parts went earlier must still take it off its parent, or the place
    // would keep a child that no longer exists.
    avatar.reset();
    EXPECT_EQ(m_place.GetFirstChild(), nullptr);
}

} // namespace
