/*
 * Sets the blending of texture stage 0 when constructed and sets it back when destroyed.
 */
#include "morvanelib/graphics/vertexcolourstage.h"

#include "morvanelib/graphics/graphicsdevice.h"

CVertexColourStage::CVertexColourStage(CGraphicsDevice& device) : m_device(device)
{
    m_device.SetTextureStageState(0, kStageColorOp, kStageOpSelectArg2);
    m_device.SetTextureStageState(0, kStageAlphaOp, kStageOpSelectArg2);
    // At stage 0 the current colour is the vertex colour, as no stage comes before it.
    m_device.SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    m_device.SetTextureStageState(0, kStageAlphaArg2, kStageArgCurrent);
}

CVertexColourStage::~CVertexColourStage()
{
    // Fixed values are set, not the earlier ones; the second arguments stay on the current colour.
    m_device.SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    m_device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
    m_device.SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
    m_device.SetTextureStageState(0, kStageAlphaArg1, kStageArgTexture);
}
