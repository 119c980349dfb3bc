#pragma once

class CScrollListbox;

// The scroll position a rebuild of the listbox should keep: the
// scrollbar's value, or kNoScrollValue when the listbox has no scrollbar.
inline constexpr float kNoScrollValue = -1.0f;
float GetScrollValue(const CScrollListbox& list);
// Puts the scrollbar back and tells its observers; a listbox without one,
// or kNoScrollValue, is left alone.
void SetScrollValue(CScrollListbox& list, float value);
