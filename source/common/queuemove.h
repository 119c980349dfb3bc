#pragma once

#include "morvanelib/core/list.h"

// Moves an entry of a queue the way the screens' priority buttons ask:
// below -1 to the front, -1 one place up, 1 one place down, above 1 to the
// end; 0 and moves past either end change nothing.
template <typename T>
void MoveInQueue(CList<T>& queue, typename CList<T>::CNode* node, int direction)
{
    if (!node)
        return;
    if (direction < -1)
        queue.MoveAfter(node, nullptr);
    else if (direction == -1 && node->prev)
        queue.MoveAfter(node, node->prev->prev);
    else if (direction == 1 && node->next)
        queue.MoveAfter(node, node->next);
    else if (direction > 1)
        queue.MoveAfter(node, queue.GetTail());
}
