/*
 * Keeps a process-wide map from lower-cased screen names to openers. Registration and lookup
 * therefore ignore case, and a later registration under the same name replaces the earlier one.
 */
#include "DemoScreens.h"

#include <map>

namespace velda::demo {

namespace {
std::map<QString, Opener>& registro()
{
    static std::map<QString, Opener> r;
    return r;
}
} // namespace

void registroPantalla(const QString& nombre, Opener opener)
{
    registro()[nombre.toLower()] = std::move(opener);
}

bool abroPantallaDemo(const QString& nombre, MDI& main)
{
    const auto it = registro().find(nombre.toLower());
    // A name registered with an empty opener counts as unknown.
    if (it == registro().end() || !it->second)
        return false;
    it->second(main);
    return true;
}

QStringList pantallas()
{
    QStringList nombres;
    for (const auto& [nombre, opener] : registro())
        nombres << nombre;
    return nombres;
}

} // namespace velda::demo
