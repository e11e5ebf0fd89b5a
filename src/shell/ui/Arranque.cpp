/*
 * Drives the start-up screen through the regional checks and runStartup, turning any Error into a
 * message on that screen and a result for the caller. Messages are shown with the arrow pointer
 * over the wait cursor. On failure, all three connections are closed. A folder in use is shown as
 * information, and damaged data brings the offer of a backup restore; when the restore succeeds,
 * the whole sequence runs again.
 */
#include "Arranque.h"

#include "FrmAcercaDe.h"
#include "FrmRestauracion.h"
#include "forms/ui/MsgLib.h"
#include "shell/ConfigWin.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "store/Respaldo.h"

#include <QApplication>

namespace velda {

namespace {
// Messages get the normal pointer while start-up keeps the hourglass.
template <typename F> void conFlecha(F&& f)
{
    // Override cursors stack, so restoring pops only this arrow and the earlier wait cursor comes
    // back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    f();
    QApplication::restoreOverrideCursor();
}

// Asks whether to restore a backup over the damaged data and does it; true when one was restored.
bool ofrezcoRestaurar(QWidget* pantalla, Session& session, const QString& danio)
{
    if (!msg::confirm(pantalla, danio + QStringLiteral("\r\n\r\n¿Desea restaurar un respaldo ahora?"), QStringLiteral("Restaurar respaldo"),
                      true))
        return false;
    FrmRestauracion dlg(session.settings, pantalla);
    // Cancelling the file choice counts as not restored.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    try {
        const QString hecho =
            mensajeRestaurado(restauro(session.paths, session.db.enUso, dlg.archivo(), session.settings.databasePassword()));
        msg::showInfo(pantalla, hecho);
        return true;
    } catch (const Error& e) {
        // A failed restore is shown and counts as not restored, so start-up ends as failed.
        msg::showError(pantalla, e.message());
        return false;
    }
}
} // namespace

Inicio ejecutoInicio(FrmAcercaDe& pantalla, Session& session, const QStringList& argumentos, const QLocale& regional)
{
    pantalla.setProgreso(QStringLiteral("Verificando configuración del sistema..."));
    const Reporte reporte = [&](const QString& texto) { conFlecha([&] { msg::showError(&pantalla, texto); }); };
    // The result is ignored: wrong regional settings only warn.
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
        // Both in-use kinds lead to EnUso and are shown as information rather than as an error.
        const bool enUso = e.kind() == err::InUse || e.kind() == err::ExclusiveInUse;
        session.db.aplicacion.close();
        session.db.sistema.close();
        session.db.contribuyentes.close();
        // The way out of damaged data is a backup: offered here, since the menu that restores one is not up yet.
        bool restaurado = false;
        conFlecha([&] {
            if (enUso)
                msg::showInfo(&pantalla, e.message());
            else if (e.kind() == err::Damaged)
                restaurado = ofrezcoRestaurar(&pantalla, session, e.message());
            else
                msg::showError(&pantalla, e.message());
        });
        if (restaurado)
            return ejecutoInicio(pantalla, session, argumentos, regional);
        return enUso ? Inicio::EnUso : Inicio::Fallido;
    }
    return Inicio::Listo;
}

} // namespace velda
