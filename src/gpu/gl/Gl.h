// The OpenGL 4.3 core prototypes, included by the backend's implementation files only.
#pragma once

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
