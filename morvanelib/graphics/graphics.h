#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/devicetypes.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/graphicsobjectlink.h"
#include "morvanelib/graphics/objecttype.h"
#include "morvanelib/graphics/primitiverecords.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/graphics/widgetlinks.h"
#include "morvanelib/tokens/factory.h"
#include "morvanelib/tokens/persistent.h"

class C3dObject;
class C3dObjectGroup;
class CCamera;
class CCameraView;
class CShaderEffect;
class CGraphicsDevice;
class CGraphicsSettings;
class CGuiObject;
class CLight;
class CLightType;
class CLostDeviceInterface;
class CMeshMaterial;
struct CMeshPart;
class CPieChart;
class CTexture;
class TGraphicsSystem;
class TTimer;
struct SDL_Window;

// The one graphics device of the program and what lives as long as it. It
// is made after the window exists and the graphics settings are read, and is
// reached anywhere through GetGraphics. A device that cannot be made throws
// CGraphicsException.
//
// It is also the reader of the ".gfx" files (its persistent part takes their
// top-level blocks, its factory the type keywords), the registry of the
// types, of the screen trees and the links the hit test walks, and draws the
// frame's passes.
class CGraphics : public CFactory, public CPersistent
{
public:
    static constexpr unsigned int kTypeBuckets = 511;

    // Draws with OpenGL into the window, which was made for OpenGL.
    CGraphics(SDL_Window* window, CGraphicsSettings& settings);
    // Draws with the devices the system makes (the null ones in tests).
    CGraphics(std::unique_ptr<TGraphicsSystem> system, CGraphicsSettings& settings);
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;
    virtual ~CGraphics();

    // True only when the device can draw now; finds a lost device and resets
    // it. A frame that resets still draws nothing.
    bool TestDevice();
    // Full screen takes the size and refresh rate; a window keeps its size.
    void ResetDevice(std::pair<int, int> size, int refreshRate, bool fullScreen);
    bool IsDeviceUsable() const { return m_deviceUsable; }

    // With the flag also clears to opaque black.
    void BeginScene(bool clear);
    void EndScene();
    void Clear();
    void ClearToColor(int red, int green, int blue);
    void ClearDepth();
    // Counts the frame; 0 without presenting while the device is lost.
    int Present();

    int GetFrameCount() const { return m_frameCount; }
    std::pair<int, int> GetScreenSize() const { return m_screenSize; }
    void SetWireframe(bool wireframe);
    // Brightness 1 keeps the colours; it is kept to 0.1 .. 1.9.
    void SetGamma(float brightness);
    void SetDefaultRenderStates();

    void RegisterLostDeviceObject(CLostDeviceInterface* object);
    // Removes the first entry of the object; false when there is none.
    bool UnregisterLostDeviceObject(CLostDeviceInterface* object);
    bool WasDeviceReset() const { return m_deviceWasReset; }
    void SetDeviceResetFlag(bool reset) { m_deviceWasReset = reset; }

    // The bytes the device holds per kind of resource, as report lines.
    CString LogVideoMemoryUsage() const;

    CCameraView* GetMainCamera() const { return m_mainCamera.get(); }
    CGraphicsDevice* GetDevice() const { return m_device.get(); }
    CTextureHandler& GetTextureHandler() { return m_textureHandler; }
    CEffectHandler& GetEffectHandler() { return m_effectHandler; }
    CGraphicsSettings& GetSettings() const { return *m_settings; }

    // Types. The factory makes a type for a type keyword, or skips the entry
    // and answers null; the game's graphics add their own keywords first.
    // An entry whose value is no block is recorded as "Malformed" and
    // makes nothing.
    virtual CObjectType* CreateObjectType(CTokenReader& reader, int key);
    CPersistent* Create(CTokenReader& reader, int key) override;
    // Reads one top-level block of a ".gfx" file into its registry.
    void ReadField(CTokenReader& reader, int key) override;
    // Reads a whole ".gfx" file; false when it cannot be opened.
    bool ReadTypeFile(const CString& fileName);
    // A registry holds every entry of a name; a lookup finds the last read.
    // The fonts registry first, then the bitmap fonts.
    CObjectType* GetFont(const CString& name) const;
    CObjectType* FindSpriteType(const CString& name) const;
    CObjectType* FindObjectType(const CString& name) const;
    CObjectType* FindLightType(const CString& name) const;
    int GetSpriteTypeCount() const { return m_spriteTypes.GetSize(); }
    int GetObjectTypeCount() const { return m_objectTypes.GetSize(); }
    // A new instance of the 3D object type, added to the group; an unknown
    // name is logged and gives null.
    C3dObject* CreateObjectOfType(const CString& typeName, C3dObjectGroup& parent);
    C2dObject* CreateScreenObject(const CString& typeName, C2dObject* parent, bool overlay, const CString& text);
    // A type missing from the sprite types is made with default values.
    C2dObject* CreateTextObject(const CString& typeName, const CString& text, const CString& font,
                                const CString& format, const int values[6], C2dObject* parent);
    // After all ".gfx" files are read: every object type, then every sprite
    // type, of phase 0 loads, redrawing the loading screen as it goes.
    void LoadStartupTypes();
    // The sprite types, then the object types, of the phase, bucket by
    // bucket. Entering the game unloads phase 1 and loads phase 2; entering
    // the front end the other way round.
    void LoadTypes(int phase);
    void UnloadTypes(int phase);
    std::vector<CMeshMaterial*>& GetMaterials() { return m_materials; }

    // Screen trees and links.
    C2dObject& GetMainRoot() { return m_mainRoot; }
    C2dObject& GetOverlayRoot() { return m_overlayRoot; }
    void AttachToRoot(C2dObject* object);
    void AttachToOverlay(C2dObject* object);
    void Add2dObject(C2dObject* object, C2dObject* parent);
    // Links the object in before the target (the parent, else the main
    // root), or after the target's first child when the target ends its
    // chain.
    void Insert2dObject(C2dObject* object, C2dObject* parent);
    CPieChart* CreatePieChartObject(C2dObject* parent);
    // Hides the object and deletes it now, or with the keep flag at the next
    // hit test.
    void Remove2dObject(C2dObject* object, bool keep);
    void DeleteObject(C3dObject* object, C3dObjectGroup* parent);
    void RegisterGuiObject(C2dObject* object, CGuiObject* widget);
    void InsertGuiObjectAfter(C2dObject* object, CGuiObject* widget, C2dObject* earlier);
    bool UnregisterGuiObject(C2dObject* object, CGuiObject* widget);
    void Register3dObject(C3dObject* object, CGuiObject* widget);
    bool Unregister3dObject(C3dObject* object, CGuiObject* widget);
    void RegisterHitTestLink(CGuiObject* widget);
    void UnregisterHitTestLink(CGuiObject* widget);
    void ClearWidgetLinks() { m_widgetLinks.RemoveAll(); }
    void ClearPickLinks() { m_pickLinks.RemoveAll(); }
    // Null when the light type is unknown.
    CLight* AddLight(const CString& typeName, C3dObjectGroup* root);
    void AddAnimatedObject(C3dObject* object, C3dObjectGroup* parent);
    void UpdateAnimatedObjects();
    // The links under the screen point (pixels from the top left), topmost
    // 3D pick first; each widget found is told that it is hit.
    const CList<CGraphicsObjectLink>& HitTest(float x, float y);
    const CList<C2dObject*>& GetCreatedObjects() const { return m_createdObjects; }
    // The shown objects the last 2D walk found under the cursor, topmost
    // last.
    const CList<C2dObject*>& GetObjectsUnderCursor() const { return m_underCursorList; }

    // Draws one frame of the loading screen; the engine's draws nothing.
    virtual void ShowLoadingProgress() {}

    // Camera views and the frame's passes.
    CCameraView* AddCamera(std::pair<int, int> position, std::pair<int, int> size, const glm::vec3& eye,
                           const glm::vec3& lookAt, const glm::vec3& up, bool orthographic, float fieldOfView,
                           float aspect, float nearPlane, float farPlane, int pickObjects);
    void RemoveCamera(CCameraView* view);
    CCameraView* GetCurrentCameraView() const { return m_currentCameraView; }
    void RenderFrame(CCameraView& view, C3dObject& root, bool beginScene);
    void DrawAll(bool beginScene);
    void DrawOverlay(bool beginScene);
    // Every visible object of the scene through the one effect, whose
    // technique and passes the caller owns.
    void DrawSceneWithEffect(C3dObjectGroup& scene, const glm::mat4& view, const glm::mat4& projection,
                             CShaderEffect& effect);
    void SetPassStates(std::uint32_t color, bool add, bool textureColor, bool textureOnly);
    void RestorePassStates();
    float GetFramesPerSecond() const { return m_framesPerSecond; }
    // The records the 2D pass draws as triangle strips after its tree; not
    // owned.
    void AddStrip(CStripRecord* strip) { m_strips.AddTail(strip); }
    void ClearStrips() { m_strips.RemoveAll(); }

    // The shadow map.
    void CreateShadowMap();
    void ReleaseShadowMap();
    void RenderShadowMap(CCameraView& view, C3dObject& root, const void* ignored, float scale);
    bool BeginEffectPass(const CCamera& camera, const CLight& light);
    void EndEffectPass();
    CShaderEffect* GetShadowEffect() const { return m_shadowEffect.get(); }
    CTexture* GetShadowTexture() const { return m_shadowTexture.get(); }
    bool IsShadowMapUsable() const { return m_shadowMapUsable; }

    // Vertex buffers from lists of points, null when the request has no
    // layout; the caller owns them.
    std::unique_ptr<CStripRecord> CreateStripFromPoints(const CStripRequest& request);
    std::unique_ptr<CPrimitiveRecord> CreatePrimitive(const CPrimitiveRequest& request);
    // The waits of a lost device go through this (milliseconds); tests wait
    // for nothing.
    void SetSleepFunction(void (*sleep)(int milliseconds)) { m_sleep = sleep; }

private:
    CPresentParameters MakePresentParameters();
    int ChooseMultisampling() const;
    void LogCreation(const CPresentParameters& parameters) const;
    void CreateDevice(CPresentParameters& parameters);
    void UseDisplayFormat();
    void MakeMainCamera();
    void ReleaseDeviceObjects();
    void RestoreDeviceObjects();
    void ClearBuffers(unsigned int flags, std::uint32_t color);
    void ReadTypeGroup(CTokenReader& reader, CHashTable<CObjectType, CObjectTypeName>& registry);
    void LoadTypeForPhase(CObjectType& type, int phase);
    void DeleteTypes();
    void Walk2dTree(const glm::mat4& parentWorld, C2dObject* first, bool findCursor);
    void Begin2dPass();
    void DrawDrawnList();
    void WalkScene(C3dObjectGroup& group, const glm::mat4* viewProjection, CShaderEffect* effect);
    void DrawSceneQueues(const glm::mat4* viewProjection, CShaderEffect* effect);
    void DrawPart(C3dObject& object, const CMeshPart& part, const glm::mat4* viewProjection, CShaderEffect* effect);
    void DrawQueuedParts(C3dObject& object, const glm::mat4* viewProjection, CShaderEffect* effect);
    void UpdateFrameRate();
    void AddCreatedObject(C2dObject* object, C2dObject* parent, bool overlay);
    void Pick3dObjects(float x, float y);
    void ForgetDrawnObject(C2dObject* object);
    void DumpShadowMap();
    void StartShadows();

    std::unique_ptr<TGraphicsSystem> m_system;
    std::unique_ptr<CGraphicsDevice> m_device;
    int m_adapter = 0;
    int m_redBits = 0;
    int m_greenBits = 0;
    int m_blueBits = 0;
    int m_alphaBits = 0;
    int m_bytesPerPixel = 0;
    std::pair<int, int> m_screenSize;
    bool m_fullScreen;
    bool m_wireframe = false;
    CGraphicsSettings* m_settings;
    std::unique_ptr<CCameraView> m_mainCamera;
    int m_frameCount = 0;
    std::vector<CLostDeviceInterface*> m_lostDeviceObjects;
    bool m_deviceUsable = true;
    CPresentParameters m_parameters;
    bool m_deviceWasReset = false;
    std::unique_ptr<TTimer> m_clock;
    void (*m_sleep)(int milliseconds);

    CTextureHandler m_textureHandler;
    CEffectHandler m_effectHandler;
    CHashTable<CObjectType, CObjectTypeName> m_fonts{kTypeBuckets};
    CHashTable<CObjectType, CObjectTypeName> m_bitmapFonts{kTypeBuckets};
    CHashTable<CObjectType, CObjectTypeName> m_spriteTypes{kTypeBuckets};
    CHashTable<CObjectType, CObjectTypeName> m_lightTypes{kTypeBuckets};
    CHashTable<CObjectType, CObjectTypeName> m_objectTypes{kTypeBuckets};
    std::vector<CMeshMaterial*> m_materials;

    C2dObject m_mainRoot;
    C2dObject m_overlayRoot;
    CList<C2dObject*> m_createdObjects;
    // The node of each created object, so that removing one walks nothing.
    std::unordered_map<const C2dObject*, CList<C2dObject*>::CNode*> m_createdNodes;
    CList<C2dObject*> m_deferredDeletions;
    CList<CGraphicsObjectLink> m_hitTestLinks;
    CWidgetLinks m_widgetLinks;
    CList<CGraphicsObjectLink> m_pickLinks;
    CList<C2dObject*> m_drawnList;
    CList<C2dObject*> m_underCursorList;
    CList<CGraphicsObjectLink> m_hitResult;
    CList<CCameraView*> m_cameras;
    CList<CLight*> m_lights;
    CList<CAnimatedEntry> m_animatedObjects;
    CList<CStripRecord*> m_strips;
    float m_hitX = 0.0f;
    float m_hitY = 0.0f;

    CCameraView* m_currentCameraView = nullptr;
    float m_framesPerSecond = 0.0f;
    int m_frameRateFrames = 0;
    // Milliseconds of the clock at the last update of the figure.
    double m_frameRateTime = 0.0;
    // The 3D pass's queues: parts by texture, blended and depth-free objects.
    std::map<int, std::vector<std::pair<C3dObject*, const CMeshPart*>>> m_textureQueue;
    std::vector<C3dObject*> m_blendedQueue;
    std::vector<C3dObject*> m_depthFreeQueue;

    bool m_shadowMapUsable = false;
    bool m_restoreShadowMap = false;
    std::unique_ptr<CTexture> m_shadowTexture;
    std::unique_ptr<CShaderEffect> m_shadowEffect;
};

// Counters of the shadow map's dumps: one picture when the first reaches 0,
// one per pass while the second counts down.
int& GetShadowDumpCounter();
int& GetShadowSeriesCounter();

// The live graphics object, or null.
CGraphics* GetGraphics();

// Objects counted by the passes of the frame being drawn: 3D objects found
// visible and 2D objects met. Every scene begin sets both to 0.
int& GetRenderedObjectCount();
int& GetRendered2dObjectCount();
