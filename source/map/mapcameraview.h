#pragma once

class CCameraView;
class CGraphics;
class CMapCamera;

// A view of the whole screen for the map camera, as the screens over the
// world map make it: field of view 0.785, near plane 8, the far plane given.
CCameraView* AddMapCameraView(CGraphics& graphics, const CMapCamera& camera, float farPlane);
