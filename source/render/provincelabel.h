#pragma once

// Stands in for a province's name label until the labels come: whether it
// shows, and the label slot it draws through (-1 for none).
struct CProvinceLabel
{
    bool active = true;
    int slot = -1;
};
