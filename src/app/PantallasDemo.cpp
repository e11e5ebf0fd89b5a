#include "PantallasDemo.h"

#include "shell/Session.h"
#include "shell/ui/DemoScreens.h"
#include "shell/ui/FrmAcercaDe.h"
#include "shell/ui/FrmAyuda.h"
#include "shell/ui/FrmInicioMensaje.h"
#include "shell/ui/MDI.h"

namespace velda {

void registroPantallasDemo()
{
    using demo::registroPantalla;
    registroPantalla(QStringLiteral("acercade"), [](MDI& main) {
        FrmAcercaDe acerca(false, &main);
        acerca.exec();
    });
    registroPantalla(QStringLiteral("bienvenida"), [](MDI& main) {
        FrmInicioMensaje bienvenida(main.session().db.sistema, &main);
        bienvenida.exec();
    });
    registroPantalla(QStringLiteral("ayuda"), [](MDI& main) {
        FrmAyuda ayuda(&main, main.session().paths.appDir);
        ayuda.exec();
    });
    // Screens of the other subsystems are added here as they arrive.
}

} // namespace velda
