/*
 * Edits the local matrix, whose row 3 is the translation and whose rows 0 to 2 are the scaled
 * axes. The one-axis rotation setters rebuild those axes, while Translate, Rotate, Transform and
 * SetScale build on what is there, so the order of calls matters. m_scale separately records the
 * last SetScale factor.
 */
#include "morvanelib/graphics/3dobject.h"

#include "morvanelib/graphics/matrixoperations.h"

namespace
{
// Replaces the matrix by the rotation, keeping its translation with w = 1.
void SetRotationKeepingTranslation(glm::mat4& local, const glm::mat4& rotation)
{
    // Must be copied before the assignment below overwrites row 3.
    const glm::vec3 translation(local[3]);
    local = rotation;
    local[3] = glm::vec4(translation, 1.0f);
}
} // namespace

void C3dObject::Translate(const glm::vec3& offset)
{
    MatrixMultiply(GetLocalMatrix(), LocalMatrix(), MatrixTranslation(offset.x, offset.y, offset.z));
}

void C3dObject::Rotate(float x, float y, float z)
{
    RotateFrameX(LocalMatrix(), x);
    RotateFrameY(LocalMatrix(), y);
    RotateFrameZ(LocalMatrix(), z);
}

void C3dObject::SetRotationX(float angle)
{
    // Any earlier turn about the other axes is lost too. m_scale is not reset, so a later
    // SetRotationY applies it again.
    glm::mat4 rotation;
    MatrixRotationX(rotation, angle);
    SetRotationKeepingTranslation(LocalMatrix(), rotation);
}

void C3dObject::SetRotationY(float angle)
{
    glm::mat4 rotation;
    MatrixRotationY(rotation, angle);
    MatrixScaleAll(rotation, rotation, m_scale);
    SetRotationKeepingTranslation(LocalMatrix(), rotation);
}

void C3dObject::SetRotationZ(float angle)
{
    glm::mat4 rotation;
    MatrixRotationZ(rotation, angle);
    SetRotationKeepingTranslation(LocalMatrix(), rotation);
}

void C3dObject::SetScale(float scale)
{
    // Holds the last factor, not the product: after SetScale(2) twice the axes have grown
    // fourfold, yet GetScale gives 2 and SetRotationY rebuilds them with 2.
    m_scale = scale;
    MatrixMultiply(MatrixScaling(scale, scale, scale), LocalMatrix(), GetLocalMatrix());
}

void C3dObject::SetOrientation(float x, float y, float z, const glm::vec3& position)
{
    // Starting from identity discards the old translation and any scale in the matrix; m_scale
    // stays.
    SetMatrixIdentity(LocalMatrix());
    Rotate(x, y, z);
    Translate(position);
}

void C3dObject::Transform(const glm::mat4& matrix)
{
    MatrixMultiply(GetLocalMatrix(), LocalMatrix(), matrix);
}

void C3dObject::SetPosition3d(const glm::vec3& position)
{
    LocalMatrix()[3] = glm::vec4(position, 1.0f);
}
