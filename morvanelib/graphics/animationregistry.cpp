/*
 * Keeps controllers by name in two parallel vectors, where an entry's name and controller share an
 * index, so both must change together.
 */
#include "morvanelib/graphics/animationregistry.h"

#include "morvanelib/graphics/animationcontroller.h"

CAnimationRegistry::CAnimationRegistry() = default;

CAnimationRegistry::~CAnimationRegistry() = default;

void CAnimationRegistry::Register(const CString& name, std::shared_ptr<const CAnimationController> controller)
{
    for (std::size_t index = 0; index < m_names.size(); ++index)
    {
        if (m_names[index] == name)
        {
            // The replaced controller is destroyed here if nobody else shares it, which ends
            // pointers Find gave out earlier.
            m_controllers[index] = std::move(controller);
            return;
        }
    }
    m_names.push_back(name);
    m_controllers.push_back(std::move(controller));
}

// The registry keeps ownership; the pointer is good only while some owner holds the controller.
const CAnimationController* CAnimationRegistry::Find(const CString& name) const
{
    for (std::size_t index = 0; index < m_names.size(); ++index)
    {
        if (m_names[index] == name)
            return m_controllers[index].get();
    }
    return nullptr;
}

void CAnimationRegistry::Clear()
{
    m_names.clear();
    m_controllers.clear();
}

CAnimationRegistry& GetAnimationRegistry()
{
    // Built on the first call.
    static CAnimationRegistry registry;
    return registry;
}
