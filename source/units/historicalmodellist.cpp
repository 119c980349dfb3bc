#include "source/units/historicalmodellist.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/units/historicalmodel.h"
#include "source/units/subunitdefinition.h"

CHistoricalModel* CHistoricalModelList::GetByIndex(int number) const
{
    if (number < 0 || number >= m_models.GetSize())
        return nullptr;
    return m_models.GetAt(number);
}

CHistoricalModel* CHistoricalModelList::AddModel()
{
    auto* model = new CHistoricalModel(m_tag, m_models.GetSize());
    model->SetType(m_type);
    m_models.Add(model);
    return model;
}

void CHistoricalModelList::Clear()
{
    for (CHistoricalModel* model : m_models)
        delete model;
    m_models.RemoveAll();
}

void CHistoricalModelList::Verify() const
{
    const int wanted = m_type->GetTechnologies().GetSize();
    for (const CHistoricalModel* model : m_models) {
        if (model->GetLevels().GetSize() != wanted)
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Not all technologies for " << m_tag.GetLetters() << " #" << model->GetNumber() << " - "
                << m_type->GetKey() << " are defined.\n";
    }
}
