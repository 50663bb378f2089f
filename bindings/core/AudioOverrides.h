// Audio bindings: the facade's header for the generated code. A nil file name
// reaches the facade as null, which plays and loads nothing.
#pragma once

#include "audio/SimpleAudioEngine.h"

using namespace EngineAudio;
