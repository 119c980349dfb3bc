#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// The engine's own small matrix and vector operations. Matrices are kept in
// GLM's types with the engine's rows as GLM's columns: m[r][c] is row r,
// column c; the memory holds the sixteen floats row by row. Points are rows
// (p x M), a product A x B applies A first, the translation is row 3.

struct CRay
{
    glm::vec3 origin;
    glm::vec3 direction;
};

// An axis-aligned box by its minimum and maximum corners.
struct CBox
{
    glm::vec3 minimum;
    glm::vec3 maximum;
};

void SetMatrixIdentity(glm::mat4& matrix);
void SetMatrixDiagonal(glm::mat4& matrix, const glm::vec4& diagonal);
void SetMatrix3Diagonal(glm::mat3& matrix, const glm::vec3& diagonal);
void BuildMatrixFromRows(glm::mat4& matrix, const glm::vec4& row0, const glm::vec4& row1, const glm::vec4& row2,
                         const glm::vec4& row3);
// out := row x M.
void MatrixTransformRow(glm::vec4& out, const glm::vec4& row, const glm::mat4& matrix);
// out := A x B.
void MatrixMultiply(const glm::mat4& a, glm::mat4& out, const glm::mat4& b);
// v := v x M.
void Vector4Transform(glm::vec4& vector, const glm::mat4& matrix);
// out := M x (a, b, c, d) taken as a column.
void MatrixTimesColumn(glm::vec4& out, const glm::mat4& matrix, float a, float b, float c, float d);
// v := v x M3.
void Vector3Transform(glm::vec3& vector, const glm::mat3& matrix);
// v := v x the upper 3x3 of M + M's translation, without division by w.
void TransformPointNoDivide(glm::vec3& vector, const glm::mat4& matrix);
// All sixteen elements times the factor.
void MatrixScaleAll(glm::mat4& out, const glm::mat4& matrix, float factor);
// Left-handed rotations, angles in radians.
void MatrixRotationX(glm::mat4& matrix, float angle);
void MatrixRotationY(glm::mat4& matrix, float angle);
void MatrixRotationZ(glm::mat4& matrix, float angle);
void Matrix3RotationX(glm::mat3& matrix, float angle);
void Matrix3RotationY(glm::mat3& matrix, float angle);
void Matrix3RotationZ(glm::mat3& matrix, float angle);
// Each of the frame's three axis rows times the rotation about that axis.
void RotateFrameX(glm::mat4& frame, float angle);
void RotateFrameY(glm::mat4& frame, float angle);
void RotateFrameZ(glm::mat4& frame, float angle);
// A := A x B for two affine matrices; column 3 of A is left alone.
void AffineMultiply(glm::mat4& a, const glm::mat4& b);
// The rotation of the upper 3x3 as (x, y, z, w).
void MatrixToQuaternion(glm::vec4& out, const glm::mat4& matrix);
float BoxHalfDiagonal(const CBox& box);
// Slab test; the points where the ray enters and leaves the box are written
// where asked for. A ray starting inside enters behind its origin.
bool RayBoxIntersect(const CRay& ray, const CBox& box, glm::vec3* nearPoint, glm::vec3* farPoint);

// The helper library's matrices that the engine uses unchanged.
glm::mat4 MatrixLookAtLH(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up);
glm::mat4 MatrixPerspectiveFovLH(float fieldOfView, float aspect, float nearPlane, float farPlane);
glm::mat4 MatrixOrthoRH(float width, float height, float nearPlane, float farPlane);
glm::mat4 MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
glm::mat4 MatrixTranslation(float x, float y, float z);
glm::mat4 MatrixScaling(float x, float y, float z);
