#pragma once
// The one place that includes GL. Entry points come from libGLESv2, whose
// dispatch follows whatever context SDL made current (ES, or desktop core as a fallback).
#include <GLES3/gl3.h>
