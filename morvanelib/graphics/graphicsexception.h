#pragma once

#include "morvanelib/core/exception.h"

// No graphics device could be made; the description names the reason.
class CGraphicsException : public CException
{
public:
    using CException::CException;
};
