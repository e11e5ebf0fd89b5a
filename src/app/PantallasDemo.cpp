#include "PantallasDemo.h"

#include "shell/Session.h"
#include "shell/ui/DemoScreens.h"
#include "shell/ui/FrmAcercaDe.h"
#include "shell/ui/FrmAyuda.h"
#include "shell/ui/FrmCerrando.h"
#include "shell/ui/FrmInicioMensaje.h"
#include "shell/ui/MDI.h"

#include <QEventLoop>
#include <QTimer>

namespace velda {

namespace {
void espero(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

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
    // The start-up screen and the closing banner as they look while they work; nothing runs.
    registroPantalla(QStringLiteral("inicio"), [](MDI& main) {
        FrmAcercaDe inicio(true, &main);
        inicio.setSecuencia([](FrmAcercaDe& p) {
            p.setProgreso(QStringLiteral("Vinculando tablas..."));
            espero(8000);
            return true;
        });
        inicio.exec();
    });
    registroPantalla(QStringLiteral("cerrando"), [](MDI& main) {
        FrmCerrando cerrando([] { espero(8000); }, &main);
        cerrando.exec();
    });
    // Screens of the other subsystems are added here as they arrive.
}

} // namespace velda
