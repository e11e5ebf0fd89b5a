#pragma once

namespace velda {
// Registers every screen a scripted run can open through VELDA_DEMO_SCREEN.
void registroPantallasDemo();
} // namespace velda
