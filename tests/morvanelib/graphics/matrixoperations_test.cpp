/*
 * Checks the matrix helpers against results worked out by hand: rotations, products, row and
 * column transforms, quaternions, and a ray against a box. Points are treated as rows, so in a
 * product the left factor acts first. Most results are written through a reference passed to the
 * helper.
 */
#include "morvanelib/graphics/matrixoperations.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/ext/matrix_transform.hpp>
#include <glm/ext/scalar_constants.hpp>

namespace
{
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    for (int index = 0; index < 3; ++index)
        EXPECT_NEAR(actual[index], expected[index], 1e-5f) << index;
}

TEST(MatrixOperationsTest, RotationsAreLeftHandedAndApplyTheFirstFactorFirst)
{
    const float quarter = glm::half_pi<float>();
    struct Case
    {
        void (*rotate)(glm::mat4&, float);
        glm::vec3 from, to;
    };
    // Left-handed: a positive angle turns y to z about x, z to x about y,
    // x to y about z.
    const Case cases[] = {{MatrixRotationX, {0, 1, 0}, {0, 0, 1}},
                          {MatrixRotationY, {0, 0, 1}, {1, 0, 0}},
                          {MatrixRotationZ, {1, 0, 0}, {0, 1, 0}}};
    for (const Case& c : cases)
    {
        glm::mat4 rotation;
        c.rotate(rotation, quarter);
        glm::vec4 point(c.from, 1.0f);
        Vector4Transform(point, rotation);
        ExpectNear(glm::vec3(point), c.to);
    }

    // Scale first, then move.
    glm::mat4 product;
    // The point (1, 1, 1) is scaled to (2, 2, 2) and then moved to (3, 2, 2). With the factors
    // swapped it would move first and end at (4, 2, 2).
    MatrixMultiply(MatrixScaling(2.0f, 2.0f, 2.0f), product, MatrixTranslation(1.0f, 0.0f, 0.0f));
    glm::vec3 point(1.0f, 1.0f, 1.0f);
    TransformPointNoDivide(point, product);
    ExpectNear(point, {3.0f, 2.0f, 2.0f});
    glm::mat4 affine = MatrixScaling(2.0f, 2.0f, 2.0f);
    AffineMultiply(affine, MatrixTranslation(1.0f, 0.0f, 0.0f));
    // Exact comparison works because these small whole numbers are held exactly in a float.
    EXPECT_EQ(affine, product);
}

TEST(MatrixOperationsTest, ColumnsAndRowsAreTakenTheRightWayRound)
{
    glm::mat4 matrix;
    BuildMatrixFromRows(matrix, {1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
    glm::vec4 column;
    // The unit vector picks out one line of the matrix: taken as a column it gives the first entry
    // of each row, 1, 5, 9, 13, and taken as a row below it gives the first row itself.
    MatrixTimesColumn(column, matrix, 1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(column, glm::vec4(1, 5, 9, 13));
    glm::vec4 row;
    MatrixTransformRow(row, {1.0f, 0.0f, 0.0f, 0.0f}, matrix);
    EXPECT_EQ(row, glm::vec4(1, 2, 3, 4));
    glm::mat4 scaled;
    MatrixScaleAll(scaled, matrix, 2.0f);
    EXPECT_EQ(scaled[3][3], 32.0f);
    glm::mat3 diagonal;
    SetMatrix3Diagonal(diagonal, {1.0f, 2.0f, 3.0f});
    glm::vec3 vector(1.0f, 1.0f, 1.0f);
    Vector3Transform(vector, diagonal);
    EXPECT_EQ(vector, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(MatrixOperationsTest, QuaternionsOfEachBranch)
{
    struct Case
    {
        glm::mat4 matrix;
        glm::vec4 expected;
    };
    glm::mat4 halfX, halfY, halfZ;
    MatrixRotationX(halfX, glm::pi<float>());
    MatrixRotationY(halfY, glm::pi<float>());
    MatrixRotationZ(halfZ, glm::pi<float>());
    glm::mat4 quarterZ;
    MatrixRotationZ(quarterZ, glm::half_pi<float>());
    const float root = std::sqrt(0.5f);
    // Components are in the order x, y, z, w. The identity and the quarter turn have a positive
    // trace; a half turn has a trace of -1 and w = 0, so the result must come from the largest
    // diagonal entry, a different one for each axis.
    const Case cases[] = {{glm::mat4(1.0f), {0, 0, 0, 1}},
                          {quarterZ, {0, 0, root, root}},
                          {halfX, {1, 0, 0, 0}},
                          {halfY, {0, 1, 0, 0}},
                          {halfZ, {0, 0, 1, 0}}};
    for (const Case& c : cases)
    {
        glm::vec4 quaternion;
        MatrixToQuaternion(quaternion, c.matrix);
        for (int index = 0; index < 4; ++index)
            EXPECT_NEAR(std::abs(quaternion[index]), std::abs(c.expected[index]), 1e-5f) << index;
    }
}

TEST(MatrixOperationsTest, RaysMeetTheUnitBoxAtItsSlabs)
{
    const CBox box{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    struct Case
    {
        glm::vec3 origin;
        bool hit;
        glm::vec3 nearPoint, farPoint;
    };
    // The rays all run along +x. The second passes above the box at y = 2. The third starts
    // inside, and its near point is where the line enters the box, behind the origin. The last has
    // the box wholly behind it, which is a miss.
    const Case cases[] = {
        {{-5.0f, 0.5f, 0.5f}, true, {0.0f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f}},
        {{-5.0f, 2.0f, 0.5f}, false, {}, {}},
        {{0.5f, 0.5f, 0.5f}, true, {0.0f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f}},
        {{5.0f, 0.5f, 0.5f}, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        glm::vec3 nearPoint(-1.0f), farPoint(-1.0f);
        EXPECT_EQ(RayBoxIntersect({c.origin, {1.0f, 0.0f, 0.0f}}, box, &nearPoint, &farPoint), c.hit);
        if (!c.hit)
            continue;
        ExpectNear(nearPoint, c.nearPoint);
        ExpectNear(farPoint, c.farPoint);
    }
    // Both point arguments may be null when only the answer matters. The direction need not have
    // unit length.
    EXPECT_TRUE(RayBoxIntersect({{-1.0f, -1.0f, 0.5f}, {1.0f, 1.0f, 0.0f}}, box, nullptr, nullptr));
    // The diagonal is the root of 4 + 9 + 36, which is 7, and half of it is 3.5.
    EXPECT_FLOAT_EQ(BoxHalfDiagonal({{0.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 6.0f}}), 3.5f);
}
} // namespace
