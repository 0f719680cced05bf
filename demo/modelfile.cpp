#include "modelfile.h"

std::vector<Object3ds> modelObjects(const Model& model, TextureLayout layout) {
    std::vector<Object3ds> objects;
    for (const Mesh& mesh : model) {
        Object3ds o{mesh.name, {}, {}, {}};
        for (const MeshVertex& v : mesh.vertices) {
            o.positions.insert(o.positions.end(), {static_cast<float>(v.position.x), static_cast<float>(v.position.y),
                                                   static_cast<float>(v.position.z)});
            float u, w;
            textureCoordinate(layout, v.material, v.s, v.t, &u, &w);
            o.mapping.insert(o.mapping.end(), {u, w});
        }
        for (const MeshTriangle& t : mesh.triangles) {
            o.faces.insert(o.faces.end(), {static_cast<uint16_t>(t.a), static_cast<uint16_t>(t.b),
                                           static_cast<uint16_t>(t.c), static_cast<uint16_t>(t.edges)});
        }
        objects.push_back(std::move(o));
    }
    return objects;
}

bool writeModelFile(const std::string& path, const Model& model, TextureLayout layout) {
    return write3dsFile(path, modelObjects(model, layout));
}
