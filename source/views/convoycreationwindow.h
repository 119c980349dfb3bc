#pragma once

class CFixedWindow;
class TInGameViewOwner;

// Where the player picks the two ends of a new convoy. Until it comes in
// full it opens nothing: the convoy settings window only drives it.
class CConvoyCreationWindow
{
public:
    CConvoyCreationWindow(TInGameViewOwner&, CFixedWindow*) {}

    // Kind 0 a resource convoy, 1 a supply convoy.
    void Open(int) {}
    void Refresh() {}
    void Hide() {}
};
