/*
 * Runs the Exportar command of a detail screen. It gets a destination from the caller's chooser,
 * or from a save dialog when none is given. It writes the current declaration's records of the
 * record type there while a TrabajoLargo is held. It then reports how many records were written,
 * or shows the error and stops.
 */
#include "Exportar.h"

#include "forms/ui/Escritorio.h"
#include "forms/ui/MsgLib.h"
#include "forms/ui/TrabajoLargo.h"
#include "import/Exportacion.h"
#include "shell/Session.h"

#include <QDir>

namespace velda::importacion::ui {

namespace {
DestinoExportacion dialogo(QWidget* parent, Session& s, int idTipoReg)
{
    // The suggested name joins the kind (Ventas for type 1, Obras for any other type) with the
    // current year and period, separated by a space and a dash.
    const QString nombre = QStringLiteral("%1 %2-%3")
                               .arg(idTipoReg == 1 ? QStringLiteral("Ventas") : QStringLiteral("Obras"))
                               .arg(s.current.anio)
                               .arg(s.current.periodo);
    const ArchivoElegido e =
        guardoComo(parent, s.settings, Settings::Archivos::Importacion, QStringLiteral("Exportar como archivo de importación"),
                   {{QStringLiteral("Archivo de ancho fijo (*.txt)"), QStringLiteral("txt")},
                    {QStringLiteral("Archivo delimitado por punto y coma (*.csv)"), QStringLiteral("csv")}},
                   nombre);
    // The chosen filter's index decides the format: index 0 is fixed width, and any other index is
    // delimited.
    return DestinoExportacion{e.ruta, e.tipo == 0 ? TipoArchivo::AnchoFijo : TipoArchivo::Delimitado};
}
} // namespace

void exporto(QWidget* parent, Session& s, int idTipoReg, const EligoDestino& eligo)
{
    // An empty path means the choice was cancelled, so nothing is written and no message is shown.
    const DestinoExportacion d = eligo ? eligo(parent) : dialogo(parent, s, idTipoReg);
    if (d.ruta.isEmpty())
        return;
    qint64 n = 0;
    try {
        TrabajoLargo trabajo(nullptr);
        n = exportoDeclaracion(s.db.aplicacion, s.db.sistema, s.current, idTipoReg, d.ruta, d.tipo);
    } catch (const Error& e) {
        msg::showError(parent, e.message()); // nothing was written
        return;
    }
    msg::showInfo(parent, mensajeExportados(n, QDir::toNativeSeparators(d.ruta)));
}

} // namespace velda::importacion::ui
