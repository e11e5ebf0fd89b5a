/*
 * Registers named demo screens with demo::registroPantalla, each one a callback that gets the main
 * MDI window and opens a single dialog or screen. Screens that need a current declaration are
 * wrapped by conPrimeraDeclaracion, which sets the agent's first listed declaration as the
 * session's current before opening. The revision and fines screens instead search the list for a
 * fitting declaration. When none exists, these callbacks print a message to stderr and open
 * nothing. espero keeps events flowing for a fixed time, so the progress screens show while no
 * work runs.
 */
#include "PantallasDemo.h"

#include "Pantallas.h"
#include "declarations/Declaraciones.h"
#include "declarations/ui/FrmCopiarDDJJ.h"
#include "declarations/ui/FrmListaDDJJ.h"
#include "details/ui/DetailScreens.h"
#include "details/ui/FrmCPostales.h"
#include "details/ui/FrmDomicilio.h"
#include "fines/PresentacionMulta.h"
#include "fines/ui/FrmLiqMulta.h"
#include "fines/ui/FrmOpPresIntMul.h"
#include "forms/ui/Ayuda.h"
#include "generation/Revision.h"
#include "generation/ui/FrmLiqDDJJ.h"
#include "generation/ui/FrmRevision.h"
#include "generation/ui/FrmRutaXml.h"
#include "import/ui/FrmImportacionS.h"
#include "printing/Pedidos.h"

#include "shell/Session.h"
#include "shell/ui/DemoScreens.h"
#include "shell/ui/FrmAcercaDe.h"
#include "shell/ui/FrmCerrando.h"
#include "shell/ui/FrmInicioMensaje.h"
#include "shell/ui/Impresion.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace velda {

namespace {
// Runs a nested event loop that the single-shot timer quits after ms milliseconds; the window
// keeps repainting meanwhile.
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
    registroPantalla(QStringLiteral("ayuda"), [](MDI&) { ayuda::abro(ayuda::Tema::Contenido); });
    // The start-up screen and the closing banner as they look while they work; nothing runs.
    registroPantalla(QStringLiteral("inicio"), [](MDI& main) {
        FrmAcercaDe inicio(true, &main);
        // The sequence shows one progress text, waits 8 s and returns true.
        inicio.setSecuencia([](FrmAcercaDe& p) {
            p.setProgreso(QStringLiteral("Vinculando tablas..."));
            espero(8000);
            return true;
        });
        inicio.exec();
    });
    registroPantalla(QStringLiteral("cerrando"), [](MDI& main) {
        // The closing banner's work is only the 8 s wait.
        FrmCerrando cerrando([] { espero(8000); }, &main);
        cerrando.exec();
    });
    // The declaration list and the screens of the agent's first declaration.
    registroPantalla(QStringLiteral("lista"), [](MDI& main) {
        // pantallasDeTrabajo also installs the import and export handlers on each call.
        FrmListaDDJJ lista(main.session(), pantallasDeTrabajo(), &main);
        lista.exec();
    });
    // Takes a plain function pointer, so only captureless lambdas fit. The returned callback
    // captures it by value.
    auto conPrimeraDeclaracion = [](void (*abrir)(MDI&)) {
        return [abrir](MDI& main) {
            Session& s = main.session();
            const auto filas = cargoLista(s.db.aplicacion, s.agent.cuit, s.agent.actividad);
            if (filas.empty()) {
                std::fprintf(stderr, "velda: el agente no tiene declaraciones juradas\n");
                return;
            }
            // s.current is what the wrapped screens read, for example the copy dialog and the
            // print request.
            s.current = filas.front().key;
            abrir(main);
        };
    };
    registroPantalla(QStringLiteral("detalle"), conPrimeraDeclaracion([](MDI& main) { abrirDetalle(&main, main.session()); }));
    // The same list at the size of the screen, as an agent with thousands of records keeps it.
    registroPantalla(QStringLiteral("detalle-maximizado"), conPrimeraDeclaracion([](MDI& main) {
                         // Armed before abrirDetalle opens the list. After 500 ms it maximizes
                         // whatever modal widget is active then, and does nothing if none is.
                         QTimer::singleShot(500, &main, [] {
                             if (QWidget* w = QApplication::activeModalWidget())
                                 w->showMaximized();
                         });
                         abrirDetalle(&main, main.session());
                     }));
    registroPantalla(QStringLiteral("destino"), conPrimeraDeclaracion([](MDI& main) {
                         FrmRutaXml destino(main.session().settings, &main);
                         destino.exec();
                     }));
    // The check's list of the first declaration with problems.
    registroPantalla(QStringLiteral("revision"), [](MDI& main) {
        Session& s = main.session();
        for (const FilaDDJJ& f : cargoLista(s.db.aplicacion, s.agent.cuit, s.agent.actividad)) {
            // Fines declarations are skipped. Each remaining one is fully checked until one is not
            // clean, so the cost grows with the number of clean declarations before it.
            if (f.key.tipo == kTipoMultas)
                continue;
            const revision::Revision r = revision::revisoDeclaracion(s.db.aplicacion, s.db.sistema, f.key);
            if (!r.limpia()) {
                s.current = f.key;
                FrmRevision lista(r, s.settings, &main);
                lista.exec();
                return;
            }
        }
        std::fprintf(stderr, "velda: ninguna declaración del agente tiene problemas\n");
    });
    registroPantalla(QStringLiteral("domicilio"), conPrimeraDeclaracion([](MDI& main) {
                         Session& s = main.session();
                         // Activity 'C' passes 1 and any other passes 2, as the import screen
                         // below does.
                         detalle::ui::FrmDomicilio::Ejecutar(&main, s, s.agent.actividad == u"C" ? 1 : 2, 1);
                     }));
    registroPantalla(QStringLiteral("importacion"), conPrimeraDeclaracion([](MDI& main) {
                         Session& s = main.session();
                         importacion::ui::FrmImportacionS::Ejecutar(&main, s, s.agent.actividad == u"C" ? 1 : 2);
                     }));
    registroPantalla(QStringLiteral("cpostales"), [](MDI& main) { detalle::ui::FrmCPostales::inicializo(&main, main.session()); });
    registroPantalla(QStringLiteral("copia"), conPrimeraDeclaracion([](MDI& main) {
                         FrmCopiarDDJJ copia(main.session(), main.session().current, &main);
                         copia.exec();
                     }));
    registroPantalla(QStringLiteral("impresion"), conPrimeraDeclaracion([](MDI& main) {
                         Session& s = main.session();
                         imprimirReporte(&main, s, pedidos::detalleDeclaracion(s.current, s.agent.razonSocial));
                     }));
    registroPantalla(QStringLiteral("presentacion"), conPrimeraDeclaracion([](MDI& main) {
                         Session& s = main.session();
                         FrmLiqDDJJ::Ejecutar(&main, s, tituloPresentacion(s.current));
                     }));
    // Backup and restore call the main window's own methods, with no declaration chosen.
    registroPantalla(QStringLiteral("respaldo"), [](MDI& main) { main.respaldoDatos(); });
    registroPantalla(QStringLiteral("restauracion"), [](MDI& main) { main.restauroRespaldo(); });
    // The fines of the agent's first fine declaration.
    registroPantalla(QStringLiteral("multas"), [](MDI& main) {
        Session& s = main.session();
        for (const FilaDDJJ& f : cargoLista(s.db.aplicacion, s.agent.cuit, s.agent.actividad)) {
            if (f.key.tipo == kTipoMultas) {
                s.current = f.key;
                // The first fines declaration in cargoLista's order becomes current; the title is
                // built from it.
                FrmLiqMulta::inicializo(&main, s, tituloMultas(QStringLiteral("Pago de multas"), s.current));
                return;
            }
        }
        std::fprintf(stderr, "velda: el agente no tiene declaraciones de pago de multas\n");
    });
    // The fine's print dialog: its presentation and payment form.
    registroPantalla(QStringLiteral("presentacion-multa"), [](MDI& main) {
        Session& s = main.session();
        for (const FilaDDJJ& f : cargoLista(s.db.aplicacion, s.agent.cuit, s.agent.actividad)) {
            if (f.key.tipo == kTipoMultas) {
                s.current = f.key;
                FrmOpPresIntMul dlg(&main, s, 1);
                // The comment text comes from the current declaration's year and period.
                dlg.setComentario(comentarioPresentacionMulta(s.current.anio, s.current.periodo));
                dlg.exec();
                return;
            }
        }
        std::fprintf(stderr, "velda: el agente no tiene declaraciones de pago de multas\n");
    });
}

} // namespace velda
