#pragma once

#include <memory>

// The holder of a process-wide object that is made on first use: empty until
// then, and again once released. A global holder is usable before any global
// of another file is initialised.
template <typename T>
class CProcessHolder
{
public:
    T& Get()
    {
        if (!m_object)
            m_object = std::make_unique<T>();
        return *m_object;
    }

    void Release() { m_object.reset(); }

private:
    std::unique_ptr<T> m_object;
};
