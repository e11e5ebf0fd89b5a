#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace velda {

class MDI;

// Screens a scripted run opens by name once the main window is up, so that
// scripts/screenshot can picture them: the program reads VELDA_DEMO_SCREEN and
// calls abroPantallaDemo with it. Each subsystem registers its screens from the
// program's registration list (src/app/DemoScreens.cpp); an opener usually
// builds its screen over the session and shows it modally.
namespace demo {

using Opener = std::function<void(MDI& main)>;

void registroPantalla(const QString& nombre, Opener opener);
// False when no screen has that name.
bool abroPantallaDemo(const QString& nombre, MDI& main);
QStringList pantallas();

} // namespace demo
} // namespace velda
