// Forwards to the shared log capture helper of the tests.
#pragma once
#include "../../common/LogCapture.h"
