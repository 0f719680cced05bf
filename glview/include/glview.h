// Everything the OpenGL view helpers offer.
#pragma once

#include "glcontext.h"
#include "primitives.h"
#include "texture.h"
