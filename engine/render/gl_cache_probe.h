#pragma once
// Whether the driver's shader cache already holds the renderer's shaders, told
// by building two of them. The first build in a context pays for the
// compiler's own start (several milliseconds either way); the second, the
// shadow depth program, comes out of the cache in about 0.1-0.25 ms and is
// compiled from its source in 1.1-1.6 (Mesa llvmpipe, loads 7-30 on 15
// cores). Both builds leave their programs in the cache, so the renderer's
// own builds of them, which follow, find them there. Needs a current GL
// context.
namespace eng {

// Milliseconds the second build took; negative when a build failed (the
// renderer will say why).
double TimeSecondProgramBuild();

} // namespace eng
