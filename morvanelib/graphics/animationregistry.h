#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"

class CAnimationController;

// Animation controllers by name for `xAnimationFile` and added animations.
// Positions count from 1; a name registered again keeps its position.
class CAnimationRegistry
{
public:
    CAnimationRegistry();
    ~CAnimationRegistry();

    void Register(const CString& name, std::shared_ptr<const CAnimationController> controller);
    // Null for a name never registered.
    const CAnimationController* Find(const CString& name) const;
    void Clear();

private:
    std::vector<CString> m_names;
    std::vector<std::shared_ptr<const CAnimationController>> m_controllers;
};

// The one the animated mesh types of the process share.
CAnimationRegistry& GetAnimationRegistry();
