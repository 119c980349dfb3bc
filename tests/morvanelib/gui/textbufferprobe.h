#pragma once

#include "morvanelib/gui/observers.h"

// Counts the notifications of a text buffer.
class CTextBufferProbe : public CTextBufferObserver
{
public:
    void OnTextBufferEventA() override { ++eventA; }
    void OnTextChanged() override { ++changed; }
    void OnTextBufferEventC() override { ++eventC; }

    int eventA = 0;
    int changed = 0;
    int eventC = 0;
};
