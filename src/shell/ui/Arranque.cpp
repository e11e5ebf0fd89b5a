#include "Arranque.h"

#include "FrmAcercaDe.h"
#include "forms/ui/MsgLib.h"
#include "shell/ConfigWin.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QApplication>

namespace velda {

namespace {
// Messages get the normal pointer while start-up keeps the hourglass.
template <typename F> void conFlecha(F&& f)
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    f();
    QApplication::restoreOverrideCursor();
}
} // namespace

Inicio ejecutoInicio(FrmAcercaDe& pantalla, Session& session, const QStringList& argumentos, const QLocale& regional)
{
    pantalla.setProgreso(QStringLiteral("Verificando configuración del sistema..."));
    const Reporte reporte = [&](const QString& texto) { conFlecha([&] { msg::showError(&pantalla, texto); }); };
    verificoConfiguracionRegional(regional, reporte);

    pantalla.setProgreso(QStringLiteral("Realizando mantenimiento del sistema..."));
    try {
        pantalla.setProgreso(QStringLiteral("Cargando contribuyente...."));
        const QString linea = obtenerLineaComando(argumentos);
        verificoArchivosDelHost(session.paths);
        const QString clave = session.settings.databasePassword();
        StartupHooks hooks;
        hooks.progress = [&](const QString& texto) { pantalla.setProgreso(texto); };
        hooks.info = [&](const QString& texto) { conFlecha([&] { msg::showInfo(&pantalla, texto); }); };
        runStartup(linea, session.paths, clave, session.db, session.agent, hooks);
    } catch (const Error& e) {
        const bool enUso = e.kind() == err::InUse || e.kind() == err::ExclusiveInUse;
        conFlecha([&] {
            if (enUso)
                msg::showInfo(&pantalla, e.message());
            else
                msg::showError(&pantalla, e.message());
        });
        session.db.aplicacion.close();
        session.db.sistema.close();
        session.db.contribuyentes.close();
        return enUso ? Inicio::EnUso : Inicio::Fallido;
    }
    return Inicio::Listo;
}

} // namespace velda
