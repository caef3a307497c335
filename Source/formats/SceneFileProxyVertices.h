// The UV proxy as scene files give it back: its mesh read as plain vertices
// at the file's layout positions of its UVs.
#pragma once

class TextureProxy;

// The proxy's vertices become proxy vertices at their UVs, each standing
// for the source vertex at its corners (through the face pairs), so that
// selections pass between the two as they do for a proxy built in the
// program. Requires the source and the pairs to be set; drops the proxy's
// subdivision levels, which would refer to the vertices replaced.
void adoptProxyVertices(TextureProxy& proxy);
