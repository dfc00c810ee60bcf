// Turning shader library functions into GL programs, and the binding contract that the library's
// GLSL is written against.
//
// The library file: a prelude shared by every function at the top, then sections, each opened by
// a line `#pragma function <name> <vertex|fragment>` and running to the next such line. Each
// section defines `void main()` and is compiled as its own stage from:
//
//   #version 430 core
//   #define XIMO_VERTEX 1            (or #define XIMO_FRAGMENT 1)
//   <binding prelude, below>
//   #line 1
//   <library prelude>
//   #line <file line of the section's first line>
//   <section>
//
// so the driver's log gives the library file's own line numbers. The prelude must not contain a
// #version line. Varyings between the two functions of a pipeline use explicit
// `layout(location = N)`; the fragment section declares its own `layout(location = 0) out vec4`.
//
// Buffer slots. A pipeline's vertex function sees vertex slots 0–3, its fragment function
// fragment slots 0–3 (setVertexBytes / setVertexBuffer, setFragmentBytes). The binding prelude of
// each stage declares that stage's four slots as read-only storage blocks of 32-bit words — vertex
// slots at bindings 0–3, fragment slots at bindings 4–7 — and a `uniform uint` array of four word
// offsets (`ximoVertexSlotBase` in the vertex stage, `ximoFragmentSlotBase` in the fragment stage;
// a uniform name shared by two stages would be one uniform in GL) that the backend sets per draw,
// so a buffer bound at any byte offset that is a multiple of 4 works without buffer-range
// alignment. Sections read their stage's slots with
//
//   uint  slotWord(int slot, uint word)    the 32-bit word `word` from the slot's start
//   float slotFloat(int slot, uint word)   the same word as a float
//   vec4  slotVec4(int slot, uint index)   words 4·index … 4·index + 3 (the 16-byte element
//   `index`)
//
// with constant slot numbers. A slot no call has set reads zeros; reads past a buffer's end are
// the section's mistake.
//
// Constant slots. A line `#pragma constant-slots <slot>…` inside a section (for example
// `#pragma constant-slots 0 1 2`) declares those of its stage's slots constant: the section reads
// at most 16 KB from each (`constantSlotBytes`) and the same accessors serve them, from a std140
// uniform block `{ uvec4 words[1024]; }` at the slot's binding instead of a storage block, which
// llvmpipe reads much faster per vertex. The backend binds every slot both ways, a range of up to
// 16 KB starting at the bound offset rounded down to GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, with the
// rest of the offset going to the shader as the slot's word offset; inline bytes are placed at
// aligned offsets, so they need no word offset. A buffer bound at an unaligned offset therefore
// works too, but its 16 KB count from the aligned offset below it. Large slots (the swimmer's
// poses) stay storage slots. The pragma line itself compiles as an empty line.
//
// Textures: fragment texture slots 0 and 1 are `uniform sampler2D ximoTexture0, ximoTexture1`
// (texture units 0 and 1), declared in the fragment stage only. Texture row 0 is the image's top
// row, so uv (0, 0) samples the image's top-left corner. Loaded images sample trilinearly with
// clamp-to-edge.
//
// Geometry: no vertex attributes; sections use gl_VertexID (the index value in indexed draws,
// vertexStart + i otherwise) and gl_InstanceID (from 0). The clip space is GL's: y up, z −1…1;
// depth clears to 1.0 and the depth test passes when smaller.
#pragma once

#include <cstddef>
#include <string>

#include "gpu/EncoderRules.h"
#include "gpu/ShaderSource.h"

namespace ximo::gpu::gl {

class Context;

// The most a section reads from one constant slot.
inline constexpr std::size_t constantSlotBytes = 16384;
// The vertex stage's buffer slots take bindings 0…3, the fragment stage's the next four.
inline constexpr int stageCount = 2;
inline constexpr int firstFragmentBinding = bufferSlotCount;
inline constexpr int bindingCount = stageCount * bufferSlotCount;

// The complete GLSL text that one function is compiled from (the layout above). Needs no context:
// the library's validation with glslangValidator uses it too.
std::string stageSource(const ShaderLibrarySource& library, const ShaderFunctionSource& function);

// A linked program, with the uniform locations the backend sets per draw.
struct LinkedProgram {
  unsigned program = 0;
  int vertexSlotBase = -1;  // -1 when the stage reads no slot
  int fragmentSlotBase = -1;
  unsigned vertexConstantSlots = 0;  // bit s: slot s is a uniform block
  unsigned fragmentConstantSlots = 0;
};

// One function with the library it comes from.
struct StageFunction {
  const ShaderLibrarySource& library;
  const ShaderFunctionSource& function;
};

// Compiles both functions and links them; throws Error carrying the function or pipeline name and
// the driver's log. The context must be current.
LinkedProgram linkProgram(const Context& context, StageFunction vertex, StageFunction fragment,
                          const std::string& label);

}  // namespace ximo::gpu::gl
