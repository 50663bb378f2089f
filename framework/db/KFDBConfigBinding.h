// What the generated schema binding sees: the registry and the name "string" that
// the binding's declarations use for script strings.
#pragma once
#include <string>
#include "db/KFDBInfoFinderImpl.h"

using std::string;
