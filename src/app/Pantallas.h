#pragma once

#include "declarations/ui/WorkScreens.h"

namespace velda {
// The screens the declaration list's tree opens.
WorkScreens pantallasDeTrabajo();
} // namespace velda
