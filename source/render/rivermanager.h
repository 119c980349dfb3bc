#pragma once

class CCameraView;
struct CMapCamera;

// Stands in for the rivers until they come: draws nothing.
class CRiverManager
{
public:
    void Draw(const CMapCamera&, const CCameraView&, float) {}
};
