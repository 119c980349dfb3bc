#pragma once

#include <functional>
#include <utility>

#include "morvanelib/tokens/persistent.h"

// Reads a block of pairs by handing each, key and value current in the
// reader, to a function: for blocks whose keys are names or numbers of the
// data rather than fixed fields.
class CPairReader : public CPersistent
{
public:
    explicit CPairReader(std::function<void(CTokenReader&)> handle) : m_handle(std::move(handle)) {}

    void ReadField(CTokenReader& reader, int) override { m_handle(reader); }

private:
    std::function<void(CTokenReader&)> m_handle;
};
