# The Blender side of the boolean bench: reads the two meshes the bench
# wrote, takes the first out of the second with the Boolean modifier and
# prints the seconds the modifier's apply took on the clock and in processor
# time, then the result's faces and its edges that do not have exactly two faces.
#
# Run as: blender -b -t 1 --factory-startup --python-exit-code 1
#         --python MeshBooleanBlenderPeer.py -- first.mesh second.mesh EXACT|FAST
#
# A mesh file holds, little-endian: int32 vertex, face and corner counts,
# float32 x y z per vertex, int32 corner count per face, int32 vertex per corner.
import array
import struct
import sys
import time

import bmesh
import bpy


def read_mesh(path, name):
    with open(path, "rb") as file:
        vertex_count, face_count, corner_count = struct.unpack("<3i", file.read(12))
        positions = array.array("f")
        positions.fromfile(file, 3 * vertex_count)
        sizes = array.array("i")
        sizes.fromfile(file, face_count)
        corners = array.array("i")
        corners.fromfile(file, corner_count)
    starts = array.array("i", [0]) * face_count
    total = 0
    for face in range(face_count):
        starts[face] = total
        total += sizes[face]
    mesh = bpy.data.meshes.new(name)
    mesh.vertices.add(vertex_count)
    mesh.vertices.foreach_set("co", positions)
    mesh.loops.add(corner_count)
    mesh.loops.foreach_set("vertex_index", corners)
    mesh.polygons.add(face_count)
    mesh.polygons.foreach_set("loop_start", starts)
    mesh.polygons.foreach_set("loop_total", sizes)
    mesh.update(calc_edges=True)
    if mesh.validate(verbose=False):
        raise SystemExit("the mesh in %s did not read cleanly" % path)
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def open_edges(mesh):
    work = bmesh.new()
    work.from_mesh(mesh)
    count = sum(1 for edge in work.edges if len(edge.link_faces) != 2)
    work.free()
    return count


def main():
    first_path, second_path, solver = sys.argv[sys.argv.index("--") + 1:][:3]
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj)
    cutter = read_mesh(first_path, "first")
    target = read_mesh(second_path, "second")
    cutter.hide_viewport = True
    modifier = target.modifiers.new("Boolean", "BOOLEAN")
    modifier.operation = "DIFFERENCE"
    modifier.solver = solver
    modifier.object = cutter
    bpy.context.view_layer.objects.active = target
    # The evaluated meshes the apply reads are made here, outside the timing.
    bpy.context.view_layer.update()
    start = time.perf_counter()
    start_processor = time.process_time()
    # No undo step: a background run keeps no history to push it onto.
    bpy.ops.object.modifier_apply("EXEC_DEFAULT", False, modifier="Boolean")
    processor = time.process_time() - start_processor
    seconds = time.perf_counter() - start
    faces = len(target.data.polygons)
    print("PEER %.6f %.6f %d %d" % (seconds, processor, faces, open_edges(target.data)), flush=True)


main()
