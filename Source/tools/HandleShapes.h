// The solids the manipulator handles are made of, modelled along local +z
// in manipulator units.
#pragma once

// How far the plates and arrow heads sit inside an axis handle's length.
constexpr float kPlaneInset = 0.2f;

// Turns local +z onto axis 0 (X), 1 (Y) or 2 (Z); the Z turn spins the flat
// handles a quarter about z, so each plate lies in its own plane.
void turnToAxis(int axis);
void drawHandleSphere(float radius, int slices, int stacks);
// A cube of that side centred on the point at distance along +z.
void drawHandleCube(float side, float at);
// A cone of 8 slices based at distance along +z.
void drawHandleCone(float radius, float height, float at);
void drawHandleLine(float from, float to);
// A thin plate (cube 0.13 scaled 0.15, 1, 1) at distance along +z.
void drawHandlePlate(float at);
// A bar (cube 0.07 scaled 0.4, 5, 1) across +z at distance along it.
void drawHandleBar(float at);
