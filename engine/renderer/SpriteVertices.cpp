/*
 * Flattens a mesh's indexed triangles into a plain triangle list of (x, y, u, v) floats,
 * transformed by a 3x3 matrix and a UV transform, and computes the UV transform for one
 * spritesheet frame. AppendMeshTriangles expands list or fan indices and hands each chosen index
 * to Append, which writes one vertex.
 */
#include "engine/renderer/SpriteVertices.h"
#include "engine/renderer/BuiltInMeshes.h"

#include <GL/glew.h>

#include <algorithm>

namespace
{
void Append(const MeshGeometry& mesh, std::size_t vertex, const Matrix3& m, const UvTransform& uv, std::vector<float>& out)
{
    const float x = mesh.positions[2 * vertex];
    const float y = mesh.positions[2 * vertex + 1];
    float u = 0.0f;
    float v = 0.0f;
    // Any attribute width other than two (a colour, say) leaves u and v at 0, so every vertex maps
    // to the transform's offset.
    if (mesh.attributeSize == 2)
    {
        u = mesh.attribute[2 * vertex];
        v = mesh.attribute[2 * vertex + 1];
    }
    // The point is taken as (x, y, 1), so m[6] and m[7] add the translation; m[2], m[5] and m[8]
    // are not read.
    out.push_back(m.m[0] * x + m.m[3] * y + m.m[6]);
    out.push_back(m.m[1] * x + m.m[4] * y + m.m[7]);
    out.push_back(uv.offsetU + u * uv.scaleU);
    out.push_back(uv.offsetV + v * uv.scaleV);
}
}

int AppendMeshTriangles(const MeshGeometry& mesh, unsigned int count, const Matrix3& toWorld, const UvTransform& uv,
                        std::vector<float>& out)
{
    const std::size_t available = mesh.indices.size();
    // A count beyond the mesh's indices is clamped to the indices it has.
    const std::size_t used = std::min<std::size_t>(count, available);
    if (mesh.primitive == GL_TRIANGLES)
    {
        // Only whole triangles: a count of 8 gives 6 vertices, and the last two indices are
        // dropped.
        const std::size_t whole = used / 3 * 3;
        for (std::size_t k = 0; k < whole; ++k)
            Append(mesh, mesh.indices[k], toWorld, uv, out);
        return static_cast<int>(whole);
    }
    if (mesh.primitive == GL_TRIANGLE_FAN)
    {
        if (used < 3)
            return 0;
        // Each fan triangle shares index 0: five indices give (0,1,2), (0,2,3) and (0,3,4), which
        // is 9 vertices, or 3 × (5 − 2).
        for (std::size_t i = 1; i + 1 < used; ++i)
        {
            Append(mesh, mesh.indices[0], toWorld, uv, out);
            Append(mesh, mesh.indices[i], toWorld, uv, out);
            Append(mesh, mesh.indices[i + 1], toWorld, uv, out);
        }
        return static_cast<int>(3 * (used - 2));
    }
    return 0;
}

UvTransform SheetFrame(int index, float frameWidth, float frameHeight, int columns)
{
    // Columns of 0 or fewer count as one column, and a negative index counts as frame 0.
    const int perRow = std::max(columns, 1);
    const int frame = std::max(index, 0);
    UvTransform transform;
    transform.offsetU = static_cast<float>(frame % perRow) * frameWidth;
    // Rows count down from the top: index 5 in 4 columns with frameHeight 0.25 is row 1, so
    // offsetV = 1 − 2 × 0.25 = 0.5.
    transform.offsetV = 1.0f - static_cast<float>(frame / perRow + 1) * frameHeight;
    transform.scaleU = frameWidth;
    transform.scaleV = frameHeight;
    return transform;
}
