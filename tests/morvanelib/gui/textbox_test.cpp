/*
 * Tests text boxes, text quads and the mock font on a null graphics device. The fixture builds the
 * device first and then a screen on top of it; a test usually loads a small layout, creates a box
 * by name and checks its text, placement, visibility or the objects left on the device.
 */
#include "morvanelib/gui/textbox.h"

#include <gtest/gtest.h>

#include "morvanelib/graphics/fixedmetricsfont.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/mockfont.h"
#include "morvanelib/gui/textquad.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/gui/guireading.h"
#include "tests/support/fixturepath.h"

namespace
{

// Text boxes of the given layout on a 1024 x 768 null device.
class TextBoxTest : public NullGraphicsTest
{
protected:
    TextBoxTest()
    {
        Make();
        m_gui = std::make_unique<CGui>(m_graphics.get());
    }
    // The screen was given a plain pointer to the graphics, so it is destroyed before the base
    // class takes the device down.
    ~TextBoxTest() override { m_gui.reset(); }

    void Load(const std::string& layout)
    {
        const auto reader = MakeTextReader(layout);
        m_gui->Read(*reader);
        m_gui->ForEachType();
    }

    std::unique_ptr<CGui> m_gui;
};

TEST_F(TextBoxTest, SettingTheCurrentTextRendersNothing)
{
    Load(R"(guitypes = { textBoxType = { name = "box" text = "same" maxWidth = 100 } })");
    CTextBox* box = m_gui->CreateTextBox("box");
    // The type already supplied "same", so nothing changes; of the two calls with "other" below,
    // only the first renders.
    EXPECT_FALSE(box->SetText("same"));
    EXPECT_EQ(box->GetRenderCount(), 0);
    EXPECT_TRUE(box->SetText("other"));
    EXPECT_FALSE(box->SetText("other"));
    EXPECT_EQ(box->GetRenderCount(), 1);
    EXPECT_EQ(box->GetText().GetString(), "other");
}

TEST_F(TextBoxTest, TheOrientationPlacesTheBoxInTheScreen)
{
    struct Case
    {
        const char* orientation;
        const char* format;
        int maxWidth;
        CPoint<int> placed;
    };
    // The position is added to an anchor on the 1024 x 768 screen and is not clamped: the right
    // edge gives 1024 + 10 = 1034. The "centre" format also moves the box left by half its width
    // in whole pixels, 512 - 201 / 2 = 412.
    const Case cases[] = {
        {"CENTER", "centre", 201, {412, 384}}, {"CENTER", "left", 100, {522, 394}},
        {"UPPER_LEFT", "left", 0, {10, 10}},   {"UPPER_RIGHT", "left", 0, {1034, 10}},
        {"LOWER_LEFT", "left", 0, {10, 778}},  {"LOWER_RIGHT", "left", 0, {1034, 778}},
        {"CENTER_UP", "left", 0, {522, 10}},   {"CENTER_DOWN", "left", 0, {522, 778}},
    };
    // The centred one of width 201 stays where its type puts it, (0, 0);
    // the others are moved to (10, 10).
    for (const Case& c : cases)
    {
        // Each round reads another type named "box" into the same screen, and the box created next
        // must follow the newest one.
        Load(std::string("guitypes = { textBoxType = { name = \"box\" orientation = ") + c.orientation +
             " format = " + c.format + " maxWidth = " + std::to_string(c.maxWidth) + " } }");
        CTextBox* box = m_gui->CreateTextBox("box");
        if (c.maxWidth != 201)
            box->SetPosition(10, 10);
        EXPECT_EQ(box->GetPlacedPosition(), c.placed) << c.orientation << " " << c.format;
    }
}

TEST_F(TextBoxTest, PopupsShowAndHideTheTextObjectOnce)
{
    // A name without a type still yields a usable box, whose text object starts hidden.
    CTextBox* box = m_gui->CreateTextBox("missing");
    ASSERT_NE(box->GetTextObject(), nullptr);
    EXPECT_FALSE(box->GetTextObject()->IsVisible());
    box->ShowPopup();
    // Popups are not counted: after two shows a single hide is enough.
    box->ShowPopup();
    EXPECT_TRUE(box->GetTextObject()->IsVisible());
    box->HidePopup();
    EXPECT_FALSE(box->GetTextObject()->IsVisible());
    EXPECT_FALSE(box->IsPoppedUp());
}

TEST_F(TextBoxTest, AnUnknownFontTakesTheFallbackLoggedOncePerName)
{
    Load(R"(guitypes = { textBoxType = { name = "box" font = "no_such_font" } })");
    m_gui->CreateTextBox("box");
    m_gui->CreateTextBox("box");
    int lines = 0;
    // The comparison adds 1 for a matching line and 0 for the others; two boxes with the same bad
    // font must leave one line.
    for (const std::string& line : m_log.GetLines(LOG_ERROR))
        lines += line.find("Unknown font no_such_font") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(TextBoxTest, AKnownFontGivesTheBoxItsColour)
{
    ASSERT_TRUE(m_graphics->ReadTypeFile(FixturePath("/../../game/interface/core.gfx").c_str()));
    auto* font = dynamic_cast<CFont*>(m_graphics->GetFont("fps"));
    // Without this stop a failed lookup or cast would be dereferenced below.
    ASSERT_NE(font, nullptr);
    Load(R"(guitypes = { textBoxType = { name = "box" font = "fps" maxWidth = 50 } })");
    CTextBox* box = m_gui->CreateTextBox("box");
    // Red goes in first, so that the white seen afterwards can only come from the box, whose type
    // names no colour.
    font->PushColor(CColor(1.0f, 0.0f, 0.0f, 1.0f));
    box->ApplyColor();
    EXPECT_TRUE(font->GetColor().IsWhite());
}

TEST_F(TextBoxTest, AReleasedBoxIsGoneFromTheScreenAtTheNextDispatch)
{
    CTextBox* box = m_gui->CreateTextBox("missing");
    box->Show();
    const int created = m_graphics->GetCreatedObjects().GetSize();
    box->Release();
    // Release hides the text at once but leaves the object alive until the next dispatch, so the
    // box may still be asked here and must not be touched after HandleInput.
    EXPECT_FALSE(box->GetTextObject()->IsVisible());
    CInputEventList events;
    // Null devices and an empty event list are enough to carry out the pending removal.
    m_gui->HandleInput(nullptr, nullptr, events);
    EXPECT_EQ(m_graphics->GetCreatedObjects().GetSize(), created - 1);
}

TEST_F(TextBoxTest, AnEmptyTextQuadDrawsInTwoHundredSquare)
{
    CTextQuadSettings settings;
    settings.caption = "x";
    // Neither width nor height was set, which is what makes both sizes fall back to 200.
    const CTextQuad quad(m_graphics.get(), settings);
    EXPECT_EQ(quad.GetDrawSize(), (CPoint<int>{200, 200}));
    EXPECT_EQ(quad.GetSize(), (CPoint<short>{200, 200}));
}

TEST_F(TextBoxTest, AWrappingTextQuadBreaksItsCaptionAtBlanks)
{
    CTextQuadSettings settings;
    settings.width = 5 * CFixedMetricsFont::kAdvance;
    settings.height = 10;
    settings.caption = "one two three";
    settings.wrap = true;
    CTextQuad quad(m_graphics.get(), settings);
    // Five characters fit a line. "one two" needs seven and "two three" nine, so both blanks
    // become breaks, while "three" just fits. The height grows to three rows, past the 10 asked
    // for.
    EXPECT_EQ(quad.GetCaption().GetString(), "one\ntwo\nthree");
    EXPECT_EQ(quad.GetSize(), (CPoint<short>{5 * CFixedMetricsFont::kAdvance, 3 * CFixedMetricsFont::kHeight}));
    quad.SetText("a b", nullptr, 2);
    EXPECT_EQ(quad.GetCaption().GetString(), "a b");
    EXPECT_EQ(quad.GetFormat(), 2);
}

TEST(MockFontTest, FixedMetrics)
{
    const CMockFont font;
    EXPECT_EQ(font.GetTextWidth(""), 0);
    EXPECT_EQ(font.GetTextWidth("abc"), 48);
    // Blanks and line breaks are 16 wide like other characters.
    EXPECT_EQ(font.GetTextWidth(" \n"), 32);
    EXPECT_EQ(font.GetHeight(), 16);
    EXPECT_EQ(font.GetName().GetString(), "Mock GUI Fixed 16x16 Default Format");
}

} // namespace
