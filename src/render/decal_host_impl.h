// The program's decal host: the context, carriers' solids, face queries, the transform being
// applied and snap points, for the decals of the render data.
#pragma once

class DecalHost;

DecalHost& Render_DecalHost();
