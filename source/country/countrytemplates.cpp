/*
 * Reads division templates from a file and rebuilds the saved set from the defaults, padded to a
 * minimum size.
 */
#include "source/country/country.h"

#include "source/common/fieldreading.h"
#include "source/units/divisiontemplate.h"

namespace {

constexpr int kSavedTemplateCount = 12;

} // namespace

// name = { template } pairs up to the "}".
void CCountry::ReadTemplates(CArray<CDivisionTemplate*>& list, CTokenReader& reader)
{
    ReadEachField(reader, [&list](CTokenReader& entryReader, int) {
        auto* divisionTemplate = new CDivisionTemplate(CString(entryReader.GetKey().text));
        ReadBlockInto(entryReader, *divisionTemplate);
        list.Add(divisionTemplate);
    });
}

int CCountry::RebuildSavedTemplates()
{
    // The list owns its templates, so pointers taken from it earlier are dead after this.
    for (CDivisionTemplate* divisionTemplate : m_savedTemplates)
        delete divisionTemplate;
    m_savedTemplates.RemoveAll();
    for (const CDivisionTemplate* defaultTemplate : m_defaultTemplates) {
        // A separate object, so that the delete loop above never frees a default.
        auto* copy = new CDivisionTemplate(defaultTemplate->GetName());
        *copy = *defaultTemplate;
        m_savedTemplates.Add(copy);
    }
    // With 10 defaults this adds PW_TEMPLATE_10 and PW_TEMPLATE_11; 12 or more are kept unpadded.
    while (m_savedTemplates.GetSize() < kSavedTemplateCount)
        m_savedTemplates.Add(new CDivisionTemplate("PW_TEMPLATE_" + CString::FromInt(m_savedTemplates.GetSize())));
    return m_savedTemplates.GetSize();
}
