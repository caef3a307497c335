// Writes the text scene file's material, instance, light and group blocks.
#include "formats/SceneFileTextBlocks.h"

#include "formats/GroupElements.h"
#include "scene/Group.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "shapes/ShapeInstance.h"

namespace {

// Turns materials, instances, lights and groups into blocks of keyword-led lines. The small line
// helpers each put one keyword and its value on a line, and the block writers call them in the
// order the file keeps. Instances and groups point at objects through the key word, and element
// groups also through the element's index, so objects must be numbered and shape blocks written
// before these numbers are used.
void writeLine(TextSceneOutput& out, const char* keyword, float value)
{
    out.keyword(keyword);
    out.real(value);
    out.endLine();
}

void writeLine(TextSceneOutput& out, const char* keyword, const Point3D& value)
{
    out.keyword(keyword);
    out.point(value);
    out.endLine();
}

void writeColourLine(TextSceneOutput& out, const char* keyword, const float* rgba)
{
    out.keyword(keyword);
    out.colour(rgba);
    out.endLine();
}

void writeNameLine(TextSceneOutput& out, const char* keyword, const String& name)
{
    out.keyword(keyword);
    out.quoted(name);
    out.endLine();
}

void writeIntegerLine(TextSceneOutput& out, const char* keyword, int value)
{
    out.keyword(keyword);
    out.integer(value);
    out.endLine();
}

// Indexed directly by the group's type, so the order here must follow the type constants from
// kVertexGroup to kObjectGroup. A new type needs an entry here as well as a wider range check in
// writeGroupBlock.
const char* const kGroupKeywords[] = { "-Vgrp", "-Egrp", "-Fgrp", "-Sgrp" };

} // namespace

void writeMaterialBlock(TextSceneOutput& out, const Material& material, const String& folder)
{
    out.line("-Mat");
    writeColourLine(out, "-dif", material.diffuse);
    writeColourLine(out, "-amb", material.ambient);
    writeColourLine(out, "-spec", material.specular);
    writeColourLine(out, "-emis", material.emission);
    writeLine(out, "-shin", material.shininess);
    writeNameLine(out, "-name", material.name);
    // A picture that did not load keeps its path, so that it loads once it is back.
    if (!material.textureFile().isEmpty())
        writeNameLine(out, "-tex", material.textureFile().withoutPrefix(folder.c_str()));
    out.line("-endMat");
}

void writeInstanceBlock(TextSceneOutput& out, const ShapeInstance& instance)
{
    out.line("-Inst");
    writeNameLine(out, "-snam", instance.name);
    if (instance.isHidden())
        out.line("-ihid");
    if (!instance.showsTexture())
        out.line("-ihidtex");
    if (instance.hasDisplayFlag(kShowNormals))
        out.line("-inorm");
    // The display state the binary file keeps for instances too.
    writeIntegerLine(out, "-shad", instance.shadingMode());
    writeIntegerLine(out, "-shadw", instance.hasDisplayFlag(kWireOverlay) ? 1 : 0);
    if (instance.hasDisplayFlag(kShapeLocked))
        out.line("-shlok");
    // The source is used without a null check: the caller gives an instance a number only when its
    // source exists and has a number itself.
    writeIntegerLine(out, "-snum", instance.sourceShape()->key);
    const float* matrix = instance.scaleMatrix();
    out.keyword("-mtx");
    for (int i = 0; i < 16; ++i)
        out.real(matrix[i]);
    out.endLine();
    out.keyword("-axis");
    for (const Vertex* point : { &instance.axisOrigin(), &instance.axisX(), &instance.axisY(), &instance.axisZ() })
        out.point(*point);
    out.endLine();
    // Only the diagonal is compared: factors 1, 1, 2 give 1, and an identity matrix gives 0.
    writeIntegerLine(out, "-sca", matrix[0] != 1 || matrix[5] != 1 || matrix[10] != 1 ? 1 : 0);
    // An odd number of negative factors turns the shape inside out, while an even number cancels.
    // Factors -1, 1, 1 count one and write -rev 0; factors -1, -1, 1 count two and write -rev 1.
    const int negative = (matrix[0] < 0 ? 1 : 0) + (matrix[5] < 0 ? 1 : 0) + (matrix[10] < 0 ? 1 : 0);
    writeIntegerLine(out, "-rev", negative % 2 == 1 ? 0 : 1);
    out.line("-endInst");
}

void writeLightBlock(TextSceneOutput& out, const Light& light)
{
    out.line("-Light");
    writeNameLine(out, "-snam", light.name);
    writeIntegerLine(out, "-ltyp", light.kind);
    // With the light at (0, 5, 0) and its target at (0, 1, 0), the next line holds 0, -4, 0;
    // adding it to this position gives the target again.
    writeLine(out, "-lpos", light.position());
    // The way to the target, not a unit direction, so the target comes back where it was.
    writeLine(out, "-ldir", Point3D(light.target).minus(light.position()));
    writeColourLine(out, "-ldif", light.diffuse);
    writeColourLine(out, "-lamb", light.ambient);
    writeColourLine(out, "-lspec", light.specular);
    writeLine(out, "-sptex", light.spotExponent);
    writeLine(out, "-sptcut", light.spotCutoff);
    writeLine(out, "-catt", light.constantAttenuation);
    writeLine(out, "-latt", light.linearAttenuation);
    writeLine(out, "-qatt", light.quadraticAttenuation);
    out.line("-endLight");
}

void writeGroupBlock(TextSceneOutput& out, const Group& group)
{
    const int type = group.type();
    // Tested before the keyword table is read, since a type out of range would index past its four
    // entries.
    if (type < kVertexGroup || type > kObjectGroup) {
        out.line("-endGrp");
        return;
    }
    out.line(kGroupKeywords[type]);
    writeNameLine(out, "-name", group.name);
    Array<Geometry*> members;
    group.liveMembers(members);
    // In member order, as the binary file keeps them.
    for (const Geometry* member : members) {
        if (type == kObjectGroup) {
            // A negative key marks an object that was not written, such as an unselected one, so
            // no member line may name it.
            if (member->key >= 0)
                writeIntegerLine(out, "-mem", member->key);
        } else if (const Shape* holder = writtenGroupHolder(group, member)) {
            // An element's index is unique only within its shape, so the holder's object number
            // goes first. Members without a written holder are dropped.
            out.keyword("-mem");
            out.integer(holder->key);
            out.integer(member->index);
            out.endLine();
        }
    }
    out.line("-endGrp");
}
