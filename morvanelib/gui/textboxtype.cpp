/*
 * Reads a text box description from a layout file, writes it back out as a description, and builds
 * text boxes from it. One key table drives both the reading and the describing, while nested text
 * blocks are handled by hand beside it. Resolve turns the orientation word into the number that
 * CreateWidget hands on, so it has to run after the reading and before the first widget is made.
 */
#include "morvanelib/gui/textboxtype.h"

#include "morvanelib/graphics/textblock.h"
#include "morvanelib/gui/orientation.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

CTextBoxType::CTextBoxType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

// Defined here because the header only declares CTextBlock, and destroying the unique_ptrs needs
// the full type.
CTextBoxType::~CTextBoxType() = default;

std::unique_ptr<CTextBoxType> CTextBoxType::CreateBuiltInDefault(CGraphics* graphics, CGui* gui)
{
    auto type = std::make_unique<CTextBoxType>(graphics, gui);
    type->SetName(CString("defaultTextBox"));
    type->m_font = CString("Main_14");
    type->m_borderSize = {4, 4};
    type->m_maxWidth = 300;
    type->m_maxHeight = 20;
    return type;
}

// Each row ties a keyword to the name it is described by and the member it fills. A field added
// here is both read and described, with no change to ReadField or Describe.
const CGuiKey<CTextBoxType> CTextBoxType::kKeys[] = {
    {kKeywordPosition, "position", &CTextBoxType::m_position},
    {kKeywordOrientation, "orientation", &CTextBoxType::m_orientation},
    {kKeywordFont, "font", &CTextBoxType::m_font},
    {kKeywordText, "text", &CTextBoxType::m_text, kKeyLocalised},
    {kKeywordFormat, "format", &CTextBoxType::m_format, kKeyAlignment},
    {kKeywordBorderSize, "borderSize", &CTextBoxType::m_borderSize},
    {kKeywordMaxWidth, "maxWidth", &CTextBoxType::m_maxWidth},
    {kKeywordMaxHeight, "maxHeight", &CTextBoxType::m_maxHeight},
    {kKeywordFixedsize, "fixedsize", &CTextBoxType::m_fixedSize},
    {kKeywordTextureFile, "textureFile", &CTextBoxType::m_textureFile},
};

// The table is tried first, then the text block, and whatever neither knows goes to the base
// class.
void CTextBoxType::ReadField(CTokenReader& reader, int key)
{
    if (ReadKey<CTextBoxType>(reader, key, kKeys))
        return;
    if (key == kKeywordTextblock)
        ReadTextBlock(reader);
    else
        CGuiType::ReadField(reader, key);
}

void CTextBoxType::ReadTextBlock(CTokenReader& reader)
{
    // Owned locally until the reader is known to be fine, so the early return below frees the
    // block.
    auto textBlock = std::make_unique<CTextBlock>();
    ReadBlockInto(reader, *textBlock);
    if (!reader.IsOk())
    {
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_DEBUG)
            << "Error reading textblock in file " << reader.GetFileName() << "\n";
        return;
    }
    m_textBlocks.push_back(std::move(textBlock));
}

void CTextBoxType::Describe(CGuiTypeDescription& description) const
{
    DescribeKeys<CTextBoxType>(description, kKeys);
    for (const auto& textBlock : m_textBlocks)
    {
        description.Begin("textblock");
        description.Key("font", textBlock->GetFont());
        description.Key("size", textBlock->GetSize());
        description.Key("position", textBlock->GetPosition());
        const CColor::RGBA color = textBlock->GetColor().GetRGBA();
        // Only the three colour channels are described.
        const float rgb[3] = {color.r, color.g, color.b};
        description.Key("color", rgb);
        description.Key("format", textBlock->GetFormat());
        description.Key("text", textBlock->GetText());
        description.End();
    }
}

// Until this has run the number is 0, whatever the orientation word says.
void CTextBoxType::Resolve(const CGuiTypeTable&)
{
    m_orientationNumber = ::GetOrientationNumber(m_orientation);
}

CTextBox* CTextBoxType::CreateWidget(C2dObject* parent, int referenceWidth, int referenceHeight) const
{
    CTextBoxSettings settings;
    settings.textureFile = m_textureFile;
    settings.fontName = m_font;
    // Sizes are cut to 16 unsigned bits and positions to a short, so a maximum width of -1 arrives
    // as 65535.
    settings.maxWidth = static_cast<std::uint16_t>(m_maxWidth);
    settings.maxHeight = static_cast<std::uint16_t>(m_maxHeight);
    settings.border = m_borderSize;
    settings.position = {static_cast<short>(m_position.x), static_cast<short>(m_position.y)};
    settings.text = m_text;
    settings.typeName = GetName();
    settings.parent = parent;
    settings.format = m_format;
    settings.fixedSize = m_fixedSize;
    settings.orientation = m_orientationNumber;
    settings.reference = {referenceWidth, referenceHeight};
    // The type keeps no pointer to the new box; it only passes itself along as the box's type.
    return new CTextBox(this, GetGraphics(), GetGui(), settings);
}
