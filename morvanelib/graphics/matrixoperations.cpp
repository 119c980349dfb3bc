/*
 * Implements the engine's row-vector mathematics on GLM types. Since an engine row is stored as a
 * GLM column, matrix[r] yields a whole row, and most functions are weighted sums of such rows.
 * MatrixTransformRow carries the full 4x4 products and Vector3Transform the 3x3 ones, while all
 * the axis rotations come from PlaneRotation. The projection, view, translation and scaling
 * builders return GLM's results untouched, because GLM's columns already read as the engine's
 * rows.
 */
#include "morvanelib/graphics/matrixoperations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

namespace
{
// The rotation's 3x3 with (c, s) at the rows and columns of the two axes it
// turns: rows first and second get (c, s) and (-s, c).
glm::mat3 PlaneRotation(int first, int second, float angle)
{
    // Turns the first axis towards the second: with axes 0 and 1 and a quarter turn, the row (1,
    // 0, 0) becomes (0, 1, 0).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    glm::mat3 rotation(1.0f);
    rotation[first][first] = c;
    rotation[first][second] = s;
    rotation[second][first] = -s;
    rotation[second][second] = c;
    return rotation;
}

// The axes turned by a rotation about X, Y and Z, in the helper library's
// order of signs.
constexpr int kTurned[3][2] = {{1, 2}, {2, 0}, {0, 1}};

glm::mat3 AxisRotation(int axis, float angle)
{
    // The pairs are cyclic: X turns Y towards Z, Y turns Z towards X, Z turns X towards Y.
    // Swapping a pair would reverse the direction of the turn.
    return PlaneRotation(kTurned[axis][0], kTurned[axis][1], angle);
}

glm::mat4 AxisRotation4(int axis, float angle)
{
    return glm::mat4(AxisRotation(axis, angle));
}

void RotateFrame(glm::mat4& frame, int axis, float angle)
{
    const glm::mat3 rotation = AxisRotation(axis, angle);
    // Only the three axis rows are turned. Row 3 and the last column stay, so the frame keeps its
    // position while it turns about the outer space's axes.
    for (int row = 0; row < 3; ++row)
    {
        glm::vec3 axisRow(frame[row]);
        Vector3Transform(axisRow, rotation);
        frame[row] = glm::vec4(axisRow, frame[row][3]);
    }
}
} // namespace

void SetMatrixIdentity(glm::mat4& matrix)
{
    matrix = glm::mat4(1.0f);
}

void SetMatrixDiagonal(glm::mat4& matrix, const glm::vec4& diagonal)
{
    matrix = glm::mat4(0.0f);
    for (int index = 0; index < 4; ++index)
        matrix[index][index] = diagonal[index];
}

void SetMatrix3Diagonal(glm::mat3& matrix, const glm::vec3& diagonal)
{
    matrix = glm::mat3(0.0f);
    for (int index = 0; index < 3; ++index)
        matrix[index][index] = diagonal[index];
}

void BuildMatrixFromRows(glm::mat4& matrix, const glm::vec4& row0, const glm::vec4& row1, const glm::vec4& row2,
                         const glm::vec4& row3)
{
    // GLM's constructor takes columns, which here are the engine's rows, so nothing is transposed.
    matrix = glm::mat4(row0, row1, row2, row3);
}

void MatrixTransformRow(glm::vec4& out, const glm::vec4& row, const glm::mat4& matrix)
{
    // Summed in a local, because Vector4Transform passes the same vector as input and output.
    glm::vec4 result(0.0f);
    for (int k = 0; k < 4; ++k)
        result += row[k] * matrix[k];
    out = result;
}

void MatrixMultiply(const glm::mat4& a, glm::mat4& out, const glm::mat4& b)
{
    // The local result lets out be the same matrix as a or b. In GLM's own operator this product
    // is b * a.
    glm::mat4 result;
    for (int row = 0; row < 4; ++row)
        MatrixTransformRow(result[row], a[row], b);
    out = result;
}

void Vector4Transform(glm::vec4& vector, const glm::mat4& matrix)
{
    MatrixTransformRow(vector, vector, matrix);
}

void MatrixTimesColumn(glm::vec4& out, const glm::mat4& matrix, float a, float b, float c, float d)
{
    const glm::vec4 column(a, b, c, d);
    // Here each element is a row's dot product with the column, where MatrixTransformRow sums
    // whole rows by weight.
    for (int row = 0; row < 4; ++row)
        out[row] = glm::dot(matrix[row], column);
}

void Vector3Transform(glm::vec3& vector, const glm::mat3& matrix)
{
    // The whole sum is formed before the assignment, so all three terms use the old components.
    vector = vector.x * matrix[0] + vector.y * matrix[1] + vector.z * matrix[2];
}

void TransformPointNoDivide(glm::vec3& vector, const glm::mat4& matrix)
{
    Vector3Transform(vector, glm::mat3(matrix));
    vector += glm::vec3(matrix[3]);
}

void MatrixScaleAll(glm::mat4& out, const glm::mat4& matrix, float factor)
{
    // The corner element is scaled too, so an affine matrix does not stay affine unless the factor
    // is 1; use MatrixScaling to scale points.
    out = matrix * factor;
}

void MatrixRotationX(glm::mat4& matrix, float angle)
{
    matrix = AxisRotation4(0, angle);
}

void MatrixRotationY(glm::mat4& matrix, float angle)
{
    matrix = AxisRotation4(1, angle);
}

void MatrixRotationZ(glm::mat4& matrix, float angle)
{
    matrix = AxisRotation4(2, angle);
}

void Matrix3RotationX(glm::mat3& matrix, float angle)
{
    matrix = AxisRotation(0, angle);
}

void Matrix3RotationY(glm::mat3& matrix, float angle)
{
    matrix = AxisRotation(1, angle);
}

void Matrix3RotationZ(glm::mat3& matrix, float angle)
{
    matrix = AxisRotation(2, angle);
}

void RotateFrameX(glm::mat4& frame, float angle)
{
    RotateFrame(frame, 0, angle);
}

void RotateFrameY(glm::mat4& frame, float angle)
{
    RotateFrame(frame, 1, angle);
}

void RotateFrameZ(glm::mat4& frame, float angle)
{
    RotateFrame(frame, 2, angle);
}

void AffineMultiply(glm::mat4& a, const glm::mat4& b)
{
    const glm::mat3 upper(b);
    for (int row = 0; row < 4; ++row)
    {
        glm::vec3 part(a[row]);
        Vector3Transform(part, upper);
        // Only the position row takes up b's translation; the axis rows are directions. A position
        // (1, 0, 0) times a quarter turn about Z with translation (5, 0, 0) gives (5, 1, 0).
        if (row == 3)
            part += glm::vec3(b[3]);
        a[row] = glm::vec4(part, a[row][3]);
    }
}

void MatrixToQuaternion(glm::vec4& out, const glm::mat4& m)
{
    out = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const float trace = m[0][0] + m[1][1] + m[2][2] + 1.0f;
    // For a rotation this sum is four times w squared. The identity gives 4, so s is 0.25 and w is
    // 1. Near a half turn it approaches 0 and dividing by its root would fail, hence the other
    // branches.
    if (trace > 0.00001f)
    {
        const float s = 0.5f / std::sqrt(trace);
        out = glm::vec4((m[1][2] - m[2][1]) * s, (m[2][0] - m[0][2]) * s, (m[0][1] - m[1][0]) * s, 0.25f / s);
    }
    else if (m[1][1] < m[0][0] && m[0][0] > m[2][2])
    {
        // The largest diagonal element picks the component to start from, which keeps the root
        // well above 0; s is four times that component. A half turn about X has the diagonal (1,
        // -1, -1), so s is 4 and x is 1.
        const float s = 2.0f * std::sqrt(m[0][0] + 1.0f - m[1][1] - m[2][2]);
        out = glm::vec4(0.25f * s, (m[1][0] + m[0][1]) / s, (m[2][0] + m[0][2]) / s, (m[2][1] - m[1][2]) / s);
    }
    else if (m[1][1] > m[2][2])
    {
        const float s = 2.0f * std::sqrt(m[1][1] + 1.0f - m[0][0] - m[2][2]);
        out = glm::vec4((m[1][0] + m[0][1]) / s, 0.25f * s, (m[2][1] + m[1][2]) / s, (m[2][0] - m[0][2]) / s);
    }
    else
    {
        const float s = 2.0f * std::sqrt(m[2][2] + 1.0f - m[0][0] - m[1][1]);
        out = glm::vec4((m[2][0] + m[0][2]) / s, (m[2][1] + m[1][2]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s);
    }
}

float BoxHalfDiagonal(const CBox& box)
{
    // The radius of the sphere about the box's centre that just encloses it.
    return glm::length(box.maximum - box.minimum) * 0.5f;
}

bool RayBoxIntersect(const CRay& ray, const CBox& box, glm::vec3* nearPoint, glm::vec3* farPoint)
{
    // Starts with an unbounded stretch of the ray and cuts it down by each axis in turn. The
    // parameters count in lengths of the direction, which need not be normalized.
    float tNear = -std::numeric_limits<float>::max();
    float tFar = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis)
    {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside,
        // and otherwise the axis sets no limit. A start exactly on a face counts as inside.
        if (direction == 0.0f)
        {
            if (origin < box.minimum[axis] || origin > box.maximum[axis])
                return false;
            continue;
        }
        float t1 = (box.minimum[axis] - origin) / direction;
        float t2 = (box.maximum[axis] - origin) / direction;
        // With a negative direction the ray meets the maximum face first.
        if (t1 > t2)
            std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        // Either the stretches of two axes do not overlap or the box lies wholly behind the
        // origin. For a box from 2 to 5 on one axis, a ray starting at 3 with direction 1 has the
        // stretch -1 to 2 and still hits. On a miss the output points are left unwritten.
        if (tNear > tFar || tFar < 0.0f)
            return false;
    }
    if (nearPoint)
        *nearPoint = ray.origin + ray.direction * tNear;
    if (farPoint)
        *farPoint = ray.origin + ray.direction * tFar;
    return true;
}

glm::mat4 MatrixLookAtLH(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up)
{
    return glm::lookAtLH(eye, target, up);
}

glm::mat4 MatrixPerspectiveFovLH(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    // The field of view is vertical and in radians; depth runs from 0 at the near plane to 1 at
    // the far one.
    return glm::perspectiveLH_ZO(fieldOfView, aspect, nearPlane, farPlane);
}

glm::mat4 MatrixOrthoRH(float width, float height, float nearPlane, float farPlane)
{
    // The volume is centred on the origin: at 800 by 600, the point (400, 300) lands on the corner
    // (1, 1).
    return glm::orthoRH_ZO(-width / 2.0f, width / 2.0f, -height / 2.0f, height / 2.0f, nearPlane, farPlane);
}

// Roll, then pitch, then yaw.
glm::mat4 MatrixRotationYawPitchRoll(float yaw, float pitch, float roll)
{
    glm::mat4 result;
    // The left factor acts first, so roll stands leftmost. The next call reuses result as both
    // input and output, which MatrixMultiply allows.
    MatrixMultiply(AxisRotation4(2, roll), result, AxisRotation4(0, pitch));
    MatrixMultiply(result, result, AxisRotation4(1, yaw));
    return result;
}

glm::mat4 MatrixTranslation(float x, float y, float z)
{
    return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
}

glm::mat4 MatrixScaling(float x, float y, float z)
{
    return glm::scale(glm::mat4(1.0f), glm::vec3(x, y, z));
}
