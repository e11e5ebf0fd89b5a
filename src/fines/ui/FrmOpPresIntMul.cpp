/*
 * Offers the generation of one fine's presentation and, once it exists, the printing of its
 * payment form. Generar runs genero, which asks the destination through destino_, fills the
 * generation options, runs generarPresentacionMulta with the progress bar and records the archive;
 * Salir closes the dialog. destino_ and formulario_ can be replaced, and formulario_ runs only
 * after a generation that ended without an Error.
 */
#include "FrmOpPresIntMul.h"

#include "fines/PresentacionMulta.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Escritorio.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"
#include "forms/ui/TrabajoLargo.h"
#include "generation/ui/FrmRutaXml.h"
#include "shell/Session.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace velda {

FrmOpPresIntMul::FrmOpPresIntMul(QWidget* parent, Session& session, int tipoMulta) : QDialog(parent), s_(session), tipoMulta_(tipoMulta)
{
    setObjectName(QStringLiteral("FrmOpPresIntMul"));
    setWindowTitle(QStringLiteral("Imprimir y generar declaración jurada"));
    ayuda::asigno(this, ayuda::Tema::PresentacionMulta);
    setScreenFrame(this);
    // Default destination question; it fills the path and the overwrite choice passed by reference
    // and returns false when cancelled.
    destino_ = [this](QWidget* p, const QString& prefijo, QString& ruta, bool& sobre) {
        return FrmRutaXml::pregunto(p, s_.settings, prefijo, ruta, sobre);
    };

    lblComentario_ = new QLabel(this);
    lblComentario_->setObjectName(QStringLiteral("lblComentario"));
    auto* titulo = new QLabel(QStringLiteral("Seleccione su opción"), this);
    auto* fra = new QGroupBox(this);
    auto* g = new QGridLayout(fra);
    g->addWidget(new QLabel(QStringLiteral("Web"), fra), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Presentación  y  pago"), fra), 1, 0);

    cmdMant_ = new ButtonColumn(this);
    cmdMant_->addButton(QStringLiteral("Generar"), QStringLiteral(";ACC=FG;ENABLED=1;VISIBLE=1;"),
                        QStringLiteral("Generar la presentación y el formulario de pago"));
    cmdMant_->addButton(QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=1;VISIBLE=1;"));
    barra_ = new QProgressBar(this);
    barra_->setObjectName(QStringLiteral("prgBarra"));
    barra_->hide();

    vbox({lblComentario_, hbox({{vbox({titulo, fra}), 1}, cmdMant_}), barra_}, this);
    connect(cmdMant_, &ButtonColumn::action, this, &FrmOpPresIntMul::accion);
    applyMode(this, 1);
}

void FrmOpPresIntMul::setComentario(const QString& texto)
{
    lblComentario_->setText(texto);
}

void FrmOpPresIntMul::accion(const QString& acc)
{
    if (acc == u"S") {
        reject();
        return;
    }
    if (acc == u"FG")
        genero();
}

void FrmOpPresIntMul::genero()
{
    // Cleared first, so a cancel or a failure leaves archivo() empty.
    archivo_.clear();
    try {
        const Session& s = s_;
        const QString prefijo = prefijoMulta(s.agent.cuit, s.current.anio, s.current.periodo, tipoMulta_);
        OpcionesGeneracion op;
        // A cancelled destination ends here: nothing is generated and no form is printed.
        if (!destino_(this, prefijo, op.destino, op.sobreescribir))
            return;
        op.programaZip = s_.settings.zipProgram();
        // trabajo lives to the end of the try block, so the progress callback taken from it stays
        // valid for the whole generation.
        TrabajoLargo trabajo(barra_);
        op.progreso = trabajo.progreso();
        const ResultadoGeneracion r = generarPresentacionMulta(s_.db.aplicacion, s_.agent, s_.current, tipoMulta_, op);
        archivo_ = r.archivo;
        // Warnings of a successful generation are shown one by one, before the folder offer.
        for (const QString& a : r.avisos)
            msg::showWarning(this, a);
    } catch (const Error& e) {
        // Any Error returns before the folder offer and the payment form.
        msg::showError(this, e.message());
        return;
    }
    ofrezcoAbrirCarpeta(this, presentacion::kGenerada, archivo_);
    // The payment form goes with an archive that exists, never without one.
    if (formulario_)
        formulario_();
}

} // namespace velda
